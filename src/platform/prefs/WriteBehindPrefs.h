#pragma once
// The game's durable store, which a control dragged through a new value every frame cannot make
// stutter. A set waits until its value is on disk, as with FilePrefs (complete file, flushed,
// backup kept), unless it changes the same key as the set just before it, less than kBurst ago:
// that is a control being moved (a volume slider), and such a set returns at once. A writer
// thread of the store's own does every write; while one is under way the next changes wait,
// and then only the newest value of each key is written.
//
// What survives: every set that is not part of a burst is on disk when it returns; everything
// set is on disk when Flush() returns or once the store is destroyed (the game's normal exit).
// The desktop loop flushes when the window loses focus too, since a phone may end a game in the
// background without asking. A crash in the middle of a burst can lose only that burst's last
// values, never the value that began it.
//
// Loading happens in the constructor, on the caller's thread, with FilePrefs' checks and
// reports. Later reports (a failed write) come from the writer thread, so the sink must be safe
// to call from any thread (the default, stderr, is). Like every store it is used from one
// thread; reads never touch the disk. Setting a value that is already stored writes nothing.
// Each write merges with the file by the game's rules (FilePrefs); what another copy of the game
// saved comes into memory with the next set or flush after a write.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/prefs/FilePrefs.h"
#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsFormat.h"

namespace platform {

class WriteBehindPrefs final : public PrefStore {
public:
    // Sets of one key closer together than this are a burst (a drag sets one every frame).
    static constexpr std::chrono::milliseconds kBurst{1000};

    explicit WriteBehindPrefs(std::string path, FilePrefs::Report report = {},
                              prefs_merge::Policy rules = {});
    // Flushes, then stops the writer.
    ~WriteBehindPrefs() override;
    WriteBehindPrefs(const WriteBehindPrefs&) = delete;
    WriteBehindPrefs& operator=(const WriteBehindPrefs&) = delete;

    std::int32_t GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    float GetFloat(std::string_view key) const override;
    void SetFloat(std::string_view key, float value) override;

    // Waits until everything set so far is written (a failed write is tried again first);
    // true when the file holds it all.
    bool Flush();

    const std::string& Path() const { return path_; }
    // Every entry, for tests and tools.
    const prefs_format::Values& Entries() const { return values_; }

private:
    void Store(std::string_view key, const prefs_format::Value& value);
    bool WaitIdle(std::unique_lock<std::mutex>& lock);
    void Adopt();  // the file's merged store, under the changes not yet written
    void Run();

    const std::string path_;
    FilePrefs file_;               // the writer's alone once the thread runs
    prefs_format::Values values_;  // what the game reads and sets
    std::string lastKey_;          // the key of the last change, and when it came
    std::chrono::steady_clock::time_point lastSet_;

    std::mutex mutex_;
    std::condition_variable wake_;  // to the writer: work, or stop
    std::condition_variable idle_;  // from the writer: nothing left to write
    // The newest value of each changed key, in the order the keys first changed.
    std::vector<std::pair<std::string, prefs_format::Value>> pending_;
    bool retry_ = false;  // Flush asks for a failed write to be tried again
    bool writing_ = false;
    bool saved_ = true;
    prefs_format::Values merged_;  // the store as the last write left it
    bool mergedHolding_ = false;   // and whether it holds a half-set pair (FilePrefs::Holding)
    bool fresh_ = false;           // merged_ is newer than values_
    bool holding_ = false;         // the game's side of mergedHolding_
    bool stop_ = false;
    std::thread writer_;  // last, so it starts once everything above exists
};

}  // namespace platform
