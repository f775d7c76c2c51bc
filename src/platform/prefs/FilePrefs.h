#pragma once
// The durable preference store the game uses: everything the player has earned lives here.
//
// One human-readable file (format in PrefsFormat.h). Promises:
//  * Every Set is on disk when it returns. Under an advisory lock (flock on `<file>.lock` beside
//    it), the file is read again and the store merged with it by the game's rules (PrefsMerge.h),
//    so that two copies of the game on one save keep each other's progress; the merged store is
//    written to a temporary file of its own (`<file>.tmp-PID-N`) in the same directory and
//    fsync'ed, the current file is kept as the backup `<file>.bak` (a hard link to it, or a copy
//    when it is a symbolic link: the backup is always a file of the save folder's own), the
//    temporary file is renamed over `<file>`, and the directory is fsync'ed. A crash at any
//    moment leaves either the old or the new complete file, and a reader never sees anything
//    else. The memory then holds the merged store. Setting a value that is already stored (same
//    type, same bits) writes nothing (unless it completes a pair, see PrefsMerge.h).
//  * A `<file>` that is a symbolic link is read through the link; the first save puts a regular
//    file in its place, and the link's target is never written.
//  * Loading: a missing file (or a link to nothing) gives an empty store, or the backup if there
//    is one. A file that is not valid (bad JSON, duplicate keys, wrong types, integer outside 32
//    bits, float too large, over 1 MiB, empty, not a regular file) is renamed to
//    `<file>.corrupt-YYYYMMDD-HHMMSS[-N]`, a name that never replaces an existing file, and the
//    backup is loaded (a bad backup is moved aside the same way and the store starts empty). A
//    file that cannot be read at all (permission denied, a loop of links, an I/O error) is said
//    to be so and left where it is. A file that was not read is never written over: if it was
//    left or cannot be moved aside, nothing is saved this run; one that cannot be read when a
//    save reads it again is not written over by that save. Loading writes nothing.
//  * If writing fails (read-only directory, disk full), the value is still set in memory for this
//    run and the old file is left as it was; the next Set (or Save()) tries again.
//
// Problems are told through the Report sink given to the constructor, one clear sentence each,
// starting "prefs: " and naming the file. Loading reports at most one message (from within the
// constructor). A write failure is reported once per distinct failure, not on every Set; after a
// save succeeds again, that is reported too, and a later failure is reported anew. Without a sink,
// messages go to stderr.
//
// An int and a float cannot share a key: the last Set decides the type, and reading the other type
// gives 0, as with MemoryPrefs. Keys are any strings; a key that is not valid UTF-8, or a float
// that is not finite, is kept in memory only (reported once) since the file cannot hold it.
//
// Not thread-safe (like MemoryPrefs); any number of processes may share a file. POSIX only.
#include <cstddef>
#include <ctime>
#include <functional>
#include <set>
#include <string>

#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsFormat.h"
#include "platform/prefs/PrefsMerge.h"

namespace platform {

class FilePrefs final : public PrefStore {
public:
    using Report = std::function<void(const std::string& message)>;
    // The wall clock whose local time names a damaged file moved aside; std::time when empty
    // (tests set one, so the names do not depend on when they run).
    using WallClock = std::function<std::time_t()>;

    // Loads `path` (see above). Never throws for a bad or missing file. `rules` merge each save
    // with the file as it is then (the default: every key takes the latest write).
    explicit FilePrefs(std::string path, Report report = {}, WallClock clock = {},
                       prefs_merge::Policy rules = {});
    ~FilePrefs() override;
    FilePrefs(const FilePrefs&) = delete;
    FilePrefs& operator=(const FilePrefs&) = delete;

    std::int32_t GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    float GetFloat(std::string_view key) const override;
    void SetFloat(std::string_view key, float value) override;

    // $XDG_DATA_HOME/lanedash/prefs.json (when XDG_DATA_HOME is an absolute path), else
    // $HOME/.local/share/lanedash/prefs.json. Creates the directory (failure shows up later as a
    // write failure through the sink).
    static std::string DefaultPath();

    const std::string& Path() const { return path_; }
    std::string BackupPath() const { return path_ + ".bak"; }
    // True when the file holds everything in memory (false after a failed write, until a write
    // succeeds).
    bool Saved() const { return !dirty_; }
    // Writes the store now if it is not saved; returns Saved().
    bool Save();
    // Every entry, for tests and tools.
    const prefs_format::Values& Entries() const { return values_; }
    // The memory holds a half-set pair that the file does not (PrefsMerge.h): the set that
    // completes it must be written even if it sets the value held.
    bool Holding() const { return held_; }

    static constexpr std::size_t kMaxFileBytes = prefs_format::kMaxBytes;

private:
    enum class Read { kOk, kMissing, kBad, kUnreadable };
    // The file as a save finds it: what to merge with, and the text of `<file>` when it was read.
    struct OnDisk {
        prefs_format::Values values;
        std::string text;
        bool main = false;  // `<file>` itself was read (else the backup, or nothing)
    };
    Read ReadFile(const std::string& name, prefs_format::Values& out, std::string& problem,
                  std::string* text = nullptr) const;
    bool MoveAside(const std::string& name, std::string& newName, std::string& error);
    void Load();
    void Store(std::string_view key, const prefs_format::Value& value);
    // Writes the whole store safely, in the steps the promises above name; false on failure.
    bool Write();
    void TellUnstorable();
    int Lock();  // the locked lock file, or -1 when it cannot be had
    void Unlock(int fd);
    void RemoveLeftovers();
    bool ReadForMerge(OnDisk& disk);
    // A new file `<file><kind>PID-N` holding `text`, flushed; 0, or the errno with the failed step.
    int CreateTemporary(const char* kind, const std::string& text, std::string& name,
                        const char*& step);
    bool WriteTemporary(const std::string& text, std::string& tmp);
    bool KeepBackup(const OnDisk& disk);
    bool Replace(const std::string& tmp);
    std::string CannotSave() const;
    bool OpenDir(std::string& error);
    void Tell(const std::string& message);
    bool Fail(const std::string& message);  // reports once per distinct message; returns false
    std::string Full(const std::string& name) const;  // a file beside path_, for messages

    std::string path_;
    std::string dir_;   // directory of path_ ("." for a bare name)
    std::string name_;  // file name of path_ in dir_
    Report report_;
    WallClock clock_;
    prefs_merge::Policy rules_;
    int dirFd_ = -1;
    int lockFd_ = -1;
    int dirErrno_ = 0;       // why dirFd_ could not be opened
    bool blocked_ = false;   // a file that could not be read could not be moved aside: never write
    bool dirty_ = false;     // memory holds changes the file does not
    bool failing_ = false;   // the last write failed
    bool lockTold_ = false;  // that saving goes on without the lock was told
    bool tidied_ = false;    // temporary files left by a crash were removed
    std::set<std::string> reported_;    // write failures told since the last clean save
    std::set<std::string> unstorable_;  // keys told to be kept in memory only
    prefs_format::Values values_;
    prefs_format::Values base_;  // the file as this store last read or wrote it, for merging
    prefs_merge::Keys changed_;  // keys set since the last write
    bool held_ = false;          // memory holds a half-set pair the file does not (PrefsMerge.h)
};

}  // namespace platform
