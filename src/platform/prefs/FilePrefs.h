#pragma once
// The durable preference store the game uses: everything the player has earned lives here.
//
// One human-readable file (format in PrefsFormat.h). Promises:
//  * Every Set is on disk when it returns: the whole store is written to `<file>.tmp` in the same
//    directory, fsync'ed, the current file is hard-linked as the backup `<file>.bak`, the temporary
//    file is renamed over `<file>`, and the directory is fsync'ed. A crash at any moment leaves
//    either the old or the new complete file. Setting a value that is already stored (same type,
//    same bits) writes nothing.
//  * Loading: a missing file (or a link to nothing) gives an empty store, or the backup if there
//    is one. A file that is not valid (bad JSON, duplicate keys, wrong types, integer outside 32
//    bits, float too large, over 1 MiB, empty, not a regular file) is renamed to
//    `<file>.corrupt-YYYYMMDD-HHMMSS[-N]`, a name that never replaces an existing file, and the
//    backup is loaded (a bad backup is moved aside the same way and the store starts empty). A
//    file that cannot be read at all (permission denied, a loop of links, an I/O error) is said
//    to be so and left where it is. A file that was not read is never written over: if it was
//    left or cannot be moved aside, nothing is saved this run.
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
// Not thread-safe (like MemoryPrefs), and one process at a time per file. POSIX only.
#include <cstddef>
#include <ctime>
#include <functional>
#include <set>
#include <string>

#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsFormat.h"

namespace platform {

class FilePrefs final : public PrefStore {
public:
    using Report = std::function<void(const std::string& message)>;
    // The wall clock whose local time names a damaged file moved aside; std::time when empty
    // (tests set one, so the names do not depend on when they run).
    using WallClock = std::function<std::time_t()>;

    // Loads `path` (see above). Never throws for a bad or missing file.
    explicit FilePrefs(std::string path, Report report = {}, WallClock clock = {});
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

    static constexpr std::size_t kMaxFileBytes = prefs_format::kMaxBytes;

private:
    enum class Read { kOk, kMissing, kBad, kUnreadable };
    Read ReadFile(const std::string& name, prefs_format::Values& out, std::string& problem) const;
    bool MoveAside(const std::string& name, std::string& newName, std::string& error);
    void Load();
    void Store(std::string_view key, const prefs_format::Value& value);
    // Writes the whole store safely, in the steps the promises above name; false on failure.
    bool Write();
    void TellUnstorable();
    bool Contents(std::string& text);
    bool WriteTemporary(const std::string& tmp, const std::string& text);
    bool KeepBackup(bool& movedMain);
    bool Replace(const std::string& tmp, bool movedMain);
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
    int dirFd_ = -1;
    int dirErrno_ = 0;      // why dirFd_ could not be opened
    bool blocked_ = false;  // a file that could not be read could not be moved aside: never write
    bool dirty_ = false;    // memory holds changes the file does not
    bool failing_ = false;  // the last write failed
    std::set<std::string> reported_;    // write failures told since the last clean save
    std::set<std::string> unstorable_;  // keys told to be kept in memory only
    prefs_format::Values values_;
};

}  // namespace platform
