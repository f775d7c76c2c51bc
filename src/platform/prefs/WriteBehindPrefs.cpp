/*
 * Keeps the game's values in memory and passes each change to a writer thread that puts it on
 * disk. The game thread updates values_, queues the change in pending_ and, outside a burst, waits
 * for the writer to go idle. The writer takes the whole queue, applies it to file_ with the lock
 * released, then leaves the merged store in merged_ for Adopt to copy back on the game thread.
 * Reads take no lock because only the game thread touches values_; mutex_ guards the queue, the
 * flags shared by both threads and merged_.
 */
#include "platform/prefs/WriteBehindPrefs.h"

#include <algorithm>
#include <variant>

namespace platform {

namespace fmt = prefs_format;

// path_ copies the path before file_ moves from it, and values_ is filled from file_, so this
// relies on the members' declaration order.
WriteBehindPrefs::WriteBehindPrefs(std::string path, FilePrefs::Report report,
                                   prefs_merge::Policy rules)
    : path_(path),
      file_(std::move(path), std::move(report), {}, std::move(rules)),
      values_(file_.Entries()) {
    writer_ = std::thread([this] { Run(); });
}

WriteBehindPrefs::~WriteBehindPrefs() {
    Flush();
    {
        // Setting stop_ under the lock keeps it from falling between the writer's check and its
        // sleep, where the wake-up would be lost.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    writer_.join();
}

std::int32_t WriteBehindPrefs::GetInt(std::string_view key) const {
    return prefs_format::ValueOf<std::int32_t>(values_, key);
}

float WriteBehindPrefs::GetFloat(std::string_view key) const {
    return prefs_format::ValueOf<float>(values_, key);
}

void WriteBehindPrefs::SetInt(std::string_view key, std::int32_t value) {
    Store(key, value);
}

void WriteBehindPrefs::SetFloat(std::string_view key, float value) {
    Store(key, value);
}

void WriteBehindPrefs::Store(std::string_view key, const fmt::Value& value) {
    const auto it = values_.find(key);
    // While a half-set pair is held, even an unchanged value goes on to the writer, because that
    // set may complete the pair.
    if (it != values_.end() && fmt::SameValue(it->second, value) && !holding_) return;
    if (it != values_.end()) {
        it->second = value;
    } else {
        values_.emplace(std::string(key), value);
    }
    const auto now = std::chrono::steady_clock::now();
    // Measured from the last change, not from the start of the drag: changes of one key at 0, 400
    // and 1200 ms make the last two a burst, as 1200 - 400 is under 1000.
    const bool burst = key == lastKey_ && now - lastSet_ < kBurst;
    lastKey_ = key;
    lastSet_ = now;

    std::unique_lock lock(mutex_);
    const auto queued = std::find_if(pending_.begin(), pending_.end(),
                                     [&](const auto& p) { return p.first == key; });
    if (queued != pending_.end()) {
        // Overwrites in place, so 0.3, 0.4 and 0.5 queued during one write leave only 0.5, at the
        // key's first position.
        queued->second = value;
    } else {
        pending_.emplace_back(std::string(key), value);
    }
    wake_.notify_one();
    if (!burst) WaitIdle(lock);
    Adopt();
}

bool WriteBehindPrefs::Flush() {
    std::unique_lock lock(mutex_);
    retry_ = true;
    wake_.notify_one();
    const bool saved = WaitIdle(lock);
    Adopt();
    return saved;
}

// Called with the lock held. Keys still waiting to be written keep the value the game set.
void WriteBehindPrefs::Adopt() {
    if (!std::exchange(fresh_, false)) return;
    values_ = merged_;
    holding_ = mergedHolding_;
    // Without this, a merge finished before the newest change would put the older value back.
    for (const auto& [key, value] : pending_) values_.insert_or_assign(key, value);
}

// Only this thread queues work, so once the writer is idle everything queued is written.
bool WriteBehindPrefs::WaitIdle(std::unique_lock<std::mutex>& lock) {
    // An empty queue is not enough: the writer empties it before it starts writing, so writing_
    // covers the batch in progress.
    idle_.wait(lock, [&] { return pending_.empty() && !retry_ && !writing_; });
    return saved_;
}

void WriteBehindPrefs::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stop_ || retry_ || !pending_.empty(); });
        if (stop_ && !retry_ && pending_.empty()) return;
        auto batch = std::move(pending_);
        // A moved-from vector has unspecified contents, so it is cleared before new changes are
        // queued.
        pending_.clear();
        const bool retry = std::exchange(retry_, false);
        writing_ = true;
        // Released during disk work so that a burst can go on queueing.
        lock.unlock();
        // Each set writes the whole store; a batch is rarely more than a key or two.
        for (const auto& [key, value] : batch) {
            if (const auto* i = std::get_if<std::int32_t>(&value)) {
                file_.SetInt(key, *i);
            } else {
                file_.SetFloat(key, std::get<float>(value));
            }
        }
        if (retry) file_.Save();
        const bool saved = file_.Saved();
        lock.lock();
        writing_ = false;
        saved_ = saved;
        merged_ = file_.Entries();
        mergedHolding_ = file_.Holding();
        fresh_ = true;
        // If more work arrived meanwhile, waiters stay asleep and the loop goes straight round
        // again.
        if (pending_.empty() && !retry_) idle_.notify_all();
    }
}

}  // namespace platform
