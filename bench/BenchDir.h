#pragma once
// A fresh directory for a benchmark's files on the disk that is being measured: under
// PREFS_BENCH_DIR, or else the current directory (run from the build directory, on the real
// disk: a tmpfs makes fsync free and the figures meaningless). Label() names the file system,
// so a report shows what was measured.
#include <sys/vfs.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../tests/ScratchDir.h"

class BenchDir : public test_support::ScratchDir {
public:
    BenchDir() : ScratchDir(Parent()) {}

    std::string Label() const { return FsName() + " at " + path().string(); }

private:
    static std::filesystem::path Parent() {
        const char* env = std::getenv("PREFS_BENCH_DIR");
        return env && *env ? std::filesystem::path(env) : std::filesystem::current_path();
    }
    std::string FsName() const {
        struct statfs s {};
        if (::statfs(path().c_str(), &s) != 0) return "unknown fs";
        switch (static_cast<unsigned long>(s.f_type)) {
            case 0xEF53:
                return "ext4";
            case 0x01021994:
                return "tmpfs (fsync is free here: not a real measure)";
            case 0x58465342:
                return "xfs";
            case 0x9123683E:
                return "btrfs";
            case 0x794c7630:
                return "overlayfs";
            case 0xF2F52010:
                return "f2fs";
            default: {
                char b[32];
                std::snprintf(b, sizeof b, "fs 0x%lx", static_cast<unsigned long>(s.f_type));
                return b;
            }
        }
    }
};
