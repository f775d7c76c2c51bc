#pragma once
// The preference store of the browser build: the whole store is one text in the desktop file's
// format (PrefsFormat.h), kept under one key of a KeyValueStorage (localStorage).
//
// Promises, as the desktop store makes them:
//  * Every Set is stored when it returns: the previous good text is copied to `<key>.bak`, then
//    the new text replaces `<key>` (one storage write, whole or not at all). Setting a value that
//    is already stored writes nothing.
//  * Loading: a missing text gives the backup, or an empty store. A text that cannot be read
//    (see prefs_format::Parse, or over prefs_format::kMaxBytes) is kept aside under
//    `<key>.corrupt-N`, a key not yet used, and the backup is loaded (a bad backup is kept aside
//    the same way and the store starts empty). A text that could not be kept aside is never
//    written over: nothing is saved this session.
//  * A refused write (storage full or switched off) keeps the value in memory for this session;
//    the next Set (or Save()) tries again.
// Problems are told through the Report sink, one sentence each, starting "prefs: ": at most one
// from loading, and a write failure once until a write succeeds again (which is told too).
#include <functional>
#include <set>
#include <string>

#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsFormat.h"
#include "platform/web/KeyValueStorage.h"

namespace platform {

class StoragePrefs final : public PrefStore {
public:
    using Report = std::function<void(const std::string& message)>;

    // `storage` must outlive the store. Never throws for a bad or missing text.
    StoragePrefs(KeyValueStorage& storage, std::string key, Report report);

    std::int32_t GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    float GetFloat(std::string_view key) const override;
    void SetFloat(std::string_view key, float value) override;

    // True when the storage holds everything in memory.
    bool Saved() const { return !dirty_; }
    // Writes the store now if it is not saved; returns Saved().
    bool Save();
    const prefs_format::Values& Entries() const { return values_; }
    const std::string& key() const { return key_; }
    std::string BackupKey() const { return key_ + ".bak"; }

private:
    // The text under `name` read into `out`: false (with the reason) when it is there but bad.
    bool Read(const std::string& name, const std::string& text, prefs_format::Values& out,
              std::string& problem) const;
    // Copies a bad text to a fresh `<key>.corrupt-N` and removes it; "" or why it could not.
    std::string KeepAside(const std::string& name, const std::string& text, std::string& aside);
    void Load();
    void Put(std::string_view key, const prefs_format::Value& value);
    bool Write();
    void Tell(const std::string& message);

    KeyValueStorage& storage_;
    std::string key_;
    Report report_;
    prefs_format::Values values_;
    std::string stored_;    // the text under key_, as last read or written ("" for none)
    bool blocked_ = false;  // a bad text could not be kept aside: never write over it
    bool dirty_ = false;
    bool failing_ = false;  // the last write was refused, and that was told
    std::set<std::string> unstorable_;
};

}  // namespace platform
