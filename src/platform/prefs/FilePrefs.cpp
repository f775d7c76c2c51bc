#include "platform/prefs/FilePrefs.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

namespace platform {
namespace {

namespace fmt = prefs_format;

std::string ErrorText(int e) {
    return std::generic_category().message(e);
}

bool WriteAll(int fd, const std::string& data) {
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

FilePrefs::FilePrefs(std::string path, Report report, WallClock clock, prefs_merge::Policy rules)
    : path_(std::move(path)),
      report_(std::move(report)),
      clock_(std::move(clock)),
      rules_(std::move(rules)) {
    const std::size_t slash = path_.rfind('/');
    if (slash == std::string::npos) {
        dir_ = ".";
        name_ = path_;
    } else {
        dir_ = slash == 0 ? "/" : path_.substr(0, slash);
        name_ = path_.substr(slash + 1);
    }
    std::string ignored;
    OpenDir(ignored);
    Load();
    base_ = values_;
}

FilePrefs::~FilePrefs() {
    if (lockFd_ >= 0) ::close(lockFd_);
    if (dirFd_ >= 0) ::close(dirFd_);
}

std::string FilePrefs::Full(const std::string& name) const {
    const std::size_t slash = path_.rfind('/');
    return slash == std::string::npos ? name : path_.substr(0, slash + 1) + name;
}

bool FilePrefs::OpenDir(std::string& error) {
    if (dirFd_ >= 0) return true;
    dirFd_ = ::open(dir_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ >= 0) return true;
    dirErrno_ = errno;
    error = ErrorText(dirErrno_);
    return false;
}

void FilePrefs::Tell(const std::string& message) {
    if (report_) {
        report_(message);
    } else {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
}

bool FilePrefs::Fail(const std::string& message) {
    failing_ = true;
    if (reported_.insert(message).second) Tell(message);
    return false;
}

// --- loading ----------------------------------------------------------------------------------

FilePrefs::Read FilePrefs::ReadFile(const std::string& name, fmt::Values& out, std::string& problem,
                                    std::string* textOut) const {
    problem.clear();
    if (dirFd_ < 0) {
        if (dirErrno_ == ENOENT) return Read::kMissing;
        problem = "its directory " + dir_ + " cannot be opened: " + ErrorText(dirErrno_);
        return Read::kUnreadable;
    }
    // O_NONBLOCK: a FIFO in the file's place must not hang the game.
    const int fd = ::openat(dirFd_, name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return Read::kMissing;  // a dangling link too: no file there
        problem = ErrorText(errno);
        return Read::kUnreadable;
    }
    std::string text;
    struct stat st {};
    Read failure = Read::kBad;  // what a problem found below makes of the file
    if (::fstat(fd, &st) != 0) {
        problem = ErrorText(errno);
        failure = Read::kUnreadable;
    } else if (!S_ISREG(st.st_mode)) {
        problem = "it is not a regular file";
    } else if (static_cast<std::uint64_t>(st.st_size) > kMaxFileBytes) {
        problem = "it is " + std::to_string(st.st_size) + " bytes; the limit is " +
                  std::to_string(kMaxFileBytes);
    } else {
        char buf[16384];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            if (n < 0) {
                if (errno == EINTR) continue;
                problem = ErrorText(errno);
                failure = Read::kUnreadable;
                break;
            }
            if (n == 0) break;
            text.append(buf, static_cast<std::size_t>(n));
            if (text.size() > kMaxFileBytes) {
                problem = "it is over " + std::to_string(kMaxFileBytes) + " bytes";
                break;
            }
        }
    }
    ::close(fd);
    if (!problem.empty()) return failure;
    fmt::ParseResult r = fmt::Parse(text);
    if (!r.ok) {
        problem = r.error;
        return Read::kBad;
    }
    out = std::move(r.values);
    if (textOut) *textOut = std::move(text);
    return Read::kOk;
}

bool FilePrefs::MoveAside(const std::string& name, std::string& newName, std::string& error) {
    if (dirFd_ < 0) {
        error = "its directory cannot be opened";
        return false;
    }
    const std::time_t now = clock_ ? clock_() : std::time(nullptr);
    std::tm tm{};
    ::localtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string base = name + ".corrupt-" + stamp;
    for (int n = 0; n < 1000; ++n) {
        newName = n == 0 ? base : base + "-" + std::to_string(n);
        // A hard link fails if the new name exists, so nothing is ever replaced.
        if (::linkat(dirFd_, name.c_str(), dirFd_, newName.c_str(), 0) == 0) {
            if (::unlinkat(dirFd_, name.c_str(), 0) != 0) {
                error = ErrorText(errno);
                ::unlinkat(dirFd_, newName.c_str(), 0);
                return false;
            }
            ::fsync(dirFd_);
            return true;
        }
        if (errno == EEXIST) continue;
        // No hard links here (a file system without them, or a directory in the file's place):
        // rename, once the new name is seen to be free.
        struct stat st {};
        if (::fstatat(dirFd_, newName.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0) continue;
        if (errno != ENOENT) {
            error = ErrorText(errno);
            return false;
        }
        if (::renameat(dirFd_, name.c_str(), dirFd_, newName.c_str()) != 0) {
            error = ErrorText(errno);
            return false;
        }
        ::fsync(dirFd_);
        return true;
    }
    error = "too many files are already named " + Full(base) + "-N";
    return false;
}

void FilePrefs::Load() {
    const std::string bak = name_ + ".bak";
    fmt::Values loaded;
    std::string problem;
    // Moves `name` aside; the words to add to the message.
    const auto aside = [&](const std::string& name) -> std::string {
        std::string newName, error;
        if (MoveAside(name, newName, error)) return "; kept it as " + Full(newName);
        blocked_ = true;
        return "; could not move it aside (" + error + ")";
    };
    // A file that cannot be read at all (no permission, a loop of links) may hold good progress:
    // it stays where it is, and nothing is saved over it.
    const auto leave = [&] {
        blocked_ = true;
        return std::string("; left it where it is");
    };
    const std::string saveNothing = "; nothing will be saved this run";

    const Read main = ReadFile(name_, loaded, problem);
    if (main == Read::kOk) {
        values_ = std::move(loaded);
        return;
    }
    std::string msg;
    if (main == Read::kMissing) {
        const Read b = ReadFile(bak, loaded, problem);
        if (b == Read::kMissing) return;  // the first run
        if (b == Read::kOk) {
            values_ = std::move(loaded);
            Tell("prefs: " + path_ + " is missing; loaded the backup " + Full(bak));
            return;
        }
        msg = "prefs: " + path_ + " is missing, and its backup " + Full(bak) +
              (b == Read::kUnreadable ? " cannot be read (" + problem + ")" + leave()
                                      : " is not valid (" + problem + ")" + aside(bak)) +
              "; starting with empty preferences";
    } else {
        msg = main == Read::kUnreadable
                  ? "prefs: cannot read " + path_ + " (" + problem + ")" + leave()
                  : "prefs: " + path_ + " is not valid (" + problem + ")" + aside(name_);
        const Read b = ReadFile(bak, loaded, problem);
        if (b == Read::kOk) {
            values_ = std::move(loaded);
            msg += " and loaded the backup " + Full(bak);
        } else if (b == Read::kMissing) {
            msg += "; there is no backup, so starting with empty preferences";
        } else if (b == Read::kUnreadable) {
            msg += "; the backup " + Full(bak) + " cannot be read either (" + problem + ")" +
                   leave() + "; starting with empty preferences";
        } else {
            msg += "; the backup " + Full(bak) + " is not valid either (" + problem + ")" +
                   aside(bak) + "; starting with empty preferences";
        }
    }
    if (blocked_) msg += saveNothing;
    Tell(msg);
}

// --- saving -----------------------------------------------------------------------------------

namespace {
constexpr const char* kUnchanged = "; the file on disk is unchanged";
}  // namespace

std::string FilePrefs::CannotSave() const {
    return "prefs: could not save " + path_ + ": ";
}

bool FilePrefs::Write() {
    if (blocked_) return false;  // told when loading
    TellUnstorable();
    std::string error;
    if (!OpenDir(error))
        return Fail(CannotSave() + "cannot open the directory " + dir_ + " (" + error + ")");
    // Another copy of the game may save at the same moment: it waits, then merges with this.
    const int lock = Lock();
    const bool saved = [&] {
        // 1. What is on disk now, merged in by the game's rules.
        OnDisk disk;
        if (!ReadForMerge(disk)) return false;
        fmt::Values base = base_;
        prefs_merge::Merged merged =
            prefs_merge::Merge(rules_, base, values_, changed_, disk.values);
        const std::string text = fmt::Serialize(merged.saved);
        if (text.size() > kMaxFileBytes) {
            return Fail(CannotSave() + "the preferences would take " + std::to_string(text.size()) +
                        " bytes, over the limit of " + std::to_string(kMaxFileBytes) + kUnchanged);
        }
        // 2. The new contents, complete and flushed, under a name no other write uses.
        std::string tmp;
        if (!WriteTemporary(text, tmp)) return false;
        // 3. The current file, which is good (it was just read), becomes the backup.
        const bool backedUp = KeepBackup(disk);
        // 4. The new file replaces the old one in a single step.
        if (!Replace(tmp)) return false;
        // 5. The renames reach the disk.
        if (::fsync(dirFd_) != 0) {
            return Fail("prefs: " + path_ + " was written, but its directory " + dir_ +
                        " could not be flushed (" + ErrorText(errno) +
                        "), so it may not survive a power loss");
        }
        values_ = std::move(merged.memory);
        base_ = std::move(base);
        changed_.clear();
        held_ = merged.held;
        dirty_ = false;
        if (backedUp) {
            if (failing_) Tell("prefs: " + path_ + " is saved again, with every change so far");
            failing_ = false;
            reported_.clear();
        }
        return true;
    }();
    Unlock(lock);
    return saved;
}

void FilePrefs::TellUnstorable() {
    for (const auto& [key, value] : values_) {
        const std::string why = fmt::Unstorable(key, value);
        if (!why.empty() && unstorable_.insert(key).second) {
            Tell("prefs: " + fmt::Quote(key) + " is kept for this run only, not saved to " + path_ +
                 ": " + why);
        }
    }
}

// The lock file is made by the first save (loading writes nothing) and never removed: removing
// it would let two copies each hold a lock on a different file.
int FilePrefs::Lock() {
    const std::string name = name_ + ".lock";
    if (lockFd_ < 0) {
        lockFd_ = ::openat(dirFd_, name.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
        // A directory that cannot be written fails the save itself, which says so.
        if (lockFd_ < 0 && (errno == EACCES || errno == EROFS || errno == ENOSPC)) return -1;
    }
    int err = lockFd_ < 0 ? errno : 0;
    while (!err && ::flock(lockFd_, LOCK_EX) != 0)
        if (errno != EINTR) err = errno;
    if (!err) {
        RemoveLeftovers();
        return lockFd_;
    }
    if (!std::exchange(lockTold_, true)) {
        Tell("prefs: cannot lock " + Full(name) + " (" + ErrorText(err) + "); saving " + path_ +
             " without it, so a second copy of the game saving at the same moment could undo a "
             "change");
    }
    return -1;
}

void FilePrefs::Unlock(int fd) {
    if (fd >= 0) ::flock(fd, LOCK_UN);
}

// Temporary files of a save that a crash cut short. Every save makes its own under the lock, so
// while this store holds it none is in use.
void FilePrefs::RemoveLeftovers() {
    if (std::exchange(tidied_, true)) return;
    const int fd = ::dup(dirFd_);
    if (fd < 0) return;
    DIR* d = ::fdopendir(fd);
    if (!d) {
        ::close(fd);
        return;
    }
    ::rewinddir(d);
    const std::string tmp = name_ + ".tmp", bakTmp = name_ + ".bak.tmp";
    std::vector<std::string> leftovers;
    while (const dirent* e = ::readdir(d)) {
        const std::string_view n = e->d_name;
        if (n.starts_with(tmp) || n.starts_with(bakTmp)) leftovers.emplace_back(n);
    }
    ::closedir(d);
    for (const std::string& n : leftovers) ::unlinkat(dirFd_, n.c_str(), 0);
}

bool FilePrefs::ReadForMerge(OnDisk& disk) {
    std::string problem;
    const Read main = ReadFile(name_, disk.values, problem, &disk.text);
    if (main == Read::kOk) {
        disk.main = true;
        return true;
    }
    if (main == Read::kUnreadable)
        return Fail(CannotSave() + "cannot read it (" + problem + ")" + kUnchanged);
    if (main == Read::kBad) {
        // Not one of ours (every save writes a whole, checked file): kept, as loading keeps one.
        std::string kept, error;
        if (!MoveAside(name_, kept, error)) {
            return Fail(CannotSave() + "it is not valid (" + problem +
                        ") and could not be moved aside (" + error + ")" + kUnchanged);
        }
        Tell("prefs: " + path_ + " was not valid when saving (" + problem + "); kept it as " +
             Full(kept));
    }
    // No file (a crash of a save that could not make a hard link leaves only the backup).
    disk.values.clear();
    if (ReadFile(name_ + ".bak", disk.values, problem) != Read::kOk) disk.values.clear();
    return true;
}

int FilePrefs::CreateTemporary(const char* kind, const std::string& text, std::string& name,
                               const char*& step) {
    static std::atomic<unsigned> serial{0};  // unique among the stores of this process
    const std::string stem = name_ + kind + std::to_string(::getpid()) + "-";
    int fd = -1;
    for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
        name = stem + std::to_string(++serial);
        fd = ::openat(dirFd_, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        step = "create";
        return errno;
    }
    int err = 0;
    step = nullptr;
    if (!WriteAll(fd, text)) {
        step = "write";
        err = errno;
    } else if (::fsync(fd) != 0) {
        step = "flush";
        err = errno;
    }
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (step) ::unlinkat(dirFd_, name.c_str(), 0);
    return err;
}

bool FilePrefs::WriteTemporary(const std::string& text, std::string& tmp) {
    const char* step = nullptr;
    const int err = CreateTemporary(".tmp-", text, tmp, step);
    if (!err) return true;
    // The failure, not the name (each write has its own), so that it is told once.
    return Fail(CannotSave() + "cannot " + step + " a temporary file in " + dir_ + " (" +
                ErrorText(err) + ")" + kUnchanged);
}

// A regular file is kept by a hard link, which leaves it in place, so it is never missing.
// Anything else that was read (a symbolic link) is kept as a copy of what was read: a link to a
// link's target would make the backup another name for a file outside the save folder. A copy
// is made too where hard links cannot be. False when the backup could not be updated.
bool FilePrefs::KeepBackup(const OnDisk& disk) {
    if (!disk.main) return true;  // no file to keep
    const std::string bak = name_ + ".bak";
    const auto failed = [&](int err) {
        return Fail("prefs: could not update the backup " + Full(bak) + " (" + ErrorText(err) +
                    ")");
    };
    static std::atomic<unsigned> serial{0};
    struct stat st {};
    if (::fstatat(dirFd_, name_.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) {
        const std::string stem = name_ + ".bak.tmp-" + std::to_string(::getpid()) + "-";
        for (int attempt = 0; attempt < 100; ++attempt) {
            const std::string bakTmp = stem + std::to_string(++serial);
            // Flags 0: the name itself, never what a link names.
            if (::linkat(dirFd_, name_.c_str(), dirFd_, bakTmp.c_str(), 0) == 0) {
                if (::renameat(dirFd_, bakTmp.c_str(), dirFd_, bak.c_str()) == 0) return true;
                const int err = errno;
                ::unlinkat(dirFd_, bakTmp.c_str(), 0);
                return failed(err);
            }
            if (errno != EEXIST) break;
        }
    }
    std::string copy;
    const char* step = nullptr;
    if (const int err = CreateTemporary(".bak.tmp-", disk.text, copy, step)) return failed(err);
    if (::renameat(dirFd_, copy.c_str(), dirFd_, bak.c_str()) == 0) return true;
    const int err = errno;
    ::unlinkat(dirFd_, copy.c_str(), 0);
    return failed(err);
}

bool FilePrefs::Replace(const std::string& tmp) {
    if (::renameat(dirFd_, tmp.c_str(), dirFd_, name_.c_str()) == 0) return true;
    const int err = errno;
    ::unlinkat(dirFd_, tmp.c_str(), 0);
    return Fail(CannotSave() + "cannot rename " + Full(tmp) + " to it (" + ErrorText(err) + ")" +
                kUnchanged);
}

void FilePrefs::Store(std::string_view key, const fmt::Value& value) {
    const auto it = values_.find(key);
    if (it != values_.end()) {
        if (fmt::SameValue(it->second, value) && !dirty_ && !held_) return;
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    changed_.emplace(key);
    dirty_ = true;
    Write();
}

bool FilePrefs::Save() {
    if (dirty_) Write();
    return !dirty_;
}

// --- the four operations -----------------------------------------------------------------------

std::int32_t FilePrefs::GetInt(std::string_view key) const {
    return prefs_format::ValueOf<std::int32_t>(values_, key);
}

float FilePrefs::GetFloat(std::string_view key) const {
    return prefs_format::ValueOf<float>(values_, key);
}

void FilePrefs::SetInt(std::string_view key, std::int32_t value) {
    Store(key, value);
}

void FilePrefs::SetFloat(std::string_view key, float value) {
    Store(key, value);
}

// --- where the file lives ----------------------------------------------------------------------

std::string FilePrefs::DefaultPath() {
    std::string base;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') {  // a relative XDG_DATA_HOME is invalid and ignored
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : nullptr;
        }
        base = home && *home ? std::string(home) + "/.local/share" : std::string(".");
    }
    const std::string dir = base + "/lanedash";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir + "/prefs.json";
}

}  // namespace platform
