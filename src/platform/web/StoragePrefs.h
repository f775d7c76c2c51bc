#pragma once
// The preference store of the browser build: the whole store is one text in the desktop file's
// format (PrefsFormat.h), kept under one key of a KeyValueStorage (localStorage).
//
// Promises, as the desktop store makes them:
//  * Every Set is stored when it returns: the text stored now is read again and the store merged
//    with it by the game's rules (PrefsMerge.h, as the desktop file store does), so that two
//    pages of the game (two tabs, or an installed copy and a tab) keep each other's progress;
//    then the text read is copied to `<key>.bak` and the merged text replaces `<key>` (one
//    storage write, whole or not at all). Setting a value that is already stored writes nothing.
//  * Another page's write reaches this one through Refresh() (the page calls it on the
//    browser's storage event): it is merged into memory by the same rules, and nothing is
//    written.
//  * Loading: a missing text gives the backup, or an empty store. A text that cannot be read
//    (see prefs_format::Parse, or over prefs_format::kMaxBytes) is kept aside under
//    `<key>.corrupt-N`, a key not yet used, and the backup is loaded (a bad backup is kept aside
//    the same way and the store starts empty). A text that could not be kept aside is never
//    written over: nothing is saved this session.
//  * A refused write (storage full or switched off) keeps the value in memory for this session;
//    the next Set (or Save()) tries again. Refused() then tells the page, which tells the player.
// Problems are told through the Report sink, one sentence each, starting "prefs: ": at most one
// from loading, and a write failure once until a write succeeds again (which is told too).
#include <functional>
#include <set>
#include <string>

#include "platform/prefs/PrefStore.h"
#include "platform/prefs/PrefsFormat.h"
#include "platform/prefs/PrefsMerge.h"
#include "platform/web/KeyValueStorage.h"

namespace platform {

class StoragePrefs final : public PrefStore {
public:
    using Report = std::function<void(const std::string& message)>;

    // `storage` must outlive the store. Never throws for a bad or missing text. `rules` merge each
    // write with what is stored then (the default: every key takes the latest write).
    StoragePrefs(KeyValueStorage& storage, std::string key, Report report,
                 prefs_merge::Policy rules = {});

    std::int32_t GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    float GetFloat(std::string_view key) const override;
    void SetFloat(std::string_view key, float value) override;

    // True when the storage holds everything in memory.
    bool Saved() const { return !dirty_; }
    // Writes the store now if it is not saved; returns Saved().
    bool Save();
    // Takes into memory what another page stored since this one last read or wrote.
    void Refresh();
    // Progress cannot be kept in this storage: a write was refused, or what is stored could not be
    // kept aside. Stays true once it has been so (the page tells the player once).
    bool Refused() const { return refused_; }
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
    // What is stored now, to merge with; false when it is damaged and cannot be kept aside.
    bool ReadStored(prefs_format::Values& out, std::string& text);
    void Put(std::string_view key, const prefs_format::Value& value);
    bool Write();
    void Tell(const std::string& message);

    KeyValueStorage& storage_;
    std::string key_;
    Report report_;
    prefs_merge::Policy rules_;
    prefs_format::Values values_;
    prefs_format::Values base_;  // what was stored when this store last read or wrote it
    prefs_merge::Keys changed_;  // keys set since the last write
    bool held_ = false;          // memory holds a half-set pair the storage does not
    bool refused_ = false;
    std::string stored_;    // the text under key_, as last read or written ("" for none)
    bool blocked_ = false;  // a bad text could not be kept aside: never write over it
    bool dirty_ = false;
    bool failing_ = false;  // the last write was refused, and that was told
    std::set<std::string> unstorable_;
};

}  // namespace platform
