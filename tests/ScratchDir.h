#pragma once
// A fresh directory of a test's own, made with mkdtemp (so runs of the same test at the same
// time, in one process or many, never share one) and removed with everything in it at the end.
// Under $TMPDIR, or /tmp; `parent` overrides that.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace test_support {

class ScratchDir {
public:
    explicit ScratchDir(std::filesystem::path parent = std::filesystem::temp_directory_path()) {
        std::string templ = (parent / "lanedash-test-XXXXXX").string();
        if (!::mkdtemp(templ.data()))
            throw std::runtime_error("cannot make a directory in " + parent.string());
        path_ = templ;
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    operator const std::filesystem::path&() const { return path_; }  // NOLINT: a place to pass
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace test_support
