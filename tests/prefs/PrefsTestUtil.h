#pragma once
// Helpers for the preference-store tests: a temporary directory, whole-file reads and writes,
// and a report sink that collects messages.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace prefs_test {

namespace fs = std::filesystem;

// A fresh directory, removed with everything in it at the end. On tmpfs (/dev/shm) when it can
// be, so that fsync costs nothing; PREFS_TEST_DIR overrides the parent directory.
class TempDir {
public:
    TempDir() {
        std::string parent;
        if (const char* env = std::getenv("PREFS_TEST_DIR"); env && *env) {
            parent = env;
        } else if (::access("/dev/shm", W_OK) == 0) {
            parent = "/dev/shm";
        } else {
            parent = fs::temp_directory_path().string();
        }
        std::string templ = parent + "/lanedash-prefs-test-XXXXXX";
        if (!::mkdtemp(templ.data())) throw std::runtime_error("mkdtemp failed in " + parent);
        path_ = templ;
    }
    ~TempDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Every file name in the directory and its contents (directories map to "<dir>", links to
    // "<link to TARGET>"), but for the saves' lock file, which holds nothing.
    std::map<std::string, std::string> Snapshot() const;

private:
    std::string path_;
};

// A whole number from the environment (a longer run of a stress test), else the fallback.
inline int EnvInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteAll(const std::string& path, const std::string& data) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << data;
    if (!out) throw std::runtime_error("cannot write " + path);
}

inline bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

inline std::map<std::string, std::string> TempDir::Snapshot() const {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::directory_iterator(path_)) {
        const std::string name = e.path().filename().string();
        if (name.ends_with(".lock")) continue;
        out[name] = e.is_symlink()     ? "<link to " + fs::read_symlink(e.path()).string() + ">"
                    : e.is_directory() ? "<dir>"
                                       : ReadAll(e.path().string());
    }
    return out;
}

struct Messages {
    std::vector<std::string> list;
    auto Sink() {
        return [this](const std::string& m) { list.push_back(m); };
    }
    std::string All() const {
        std::ostringstream s;
        for (const auto& m : list) s << "  [" << m << "]\n";
        return s.str();
    }
};

}  // namespace prefs_test
