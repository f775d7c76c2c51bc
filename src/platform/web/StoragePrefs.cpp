/*
 * Keeps preference values in memory and mirrors the whole set as one text in a key-value storage.
 * The constructor loads the main text or, failing that, the backup, and the getters then answer
 * from memory. Both setters meet in Put, which updates the map, marks it dirty and calls Write; a
 * refused write leaves it dirty for the next Put or Save. stored_ ties loading to writing: it
 * holds the main text that the next write copies to the backup.
 */
#include "platform/web/StoragePrefs.h"

#include <iostream>

namespace platform {

namespace fmt = prefs_format;

StoragePrefs::StoragePrefs(KeyValueStorage& storage, std::string key, Report report)
    : storage_(storage), key_(std::move(key)), report_(std::move(report)) {
    Load();
}

void StoragePrefs::Tell(const std::string& message) {
    if (report_)
        report_(message);
    else
        std::cerr << message << '\n';
}

bool StoragePrefs::Read(const std::string& name, const std::string& text, fmt::Values& out,
                        std::string& problem) const {
    if (text.size() > fmt::kMaxBytes) {
        problem = fmt::Quote(name) + " is larger than " + std::to_string(fmt::kMaxBytes) + " bytes";
        return false;
    }
    fmt::ParseResult r = fmt::Parse(text);
    if (!r.ok) {
        problem = fmt::Quote(name) + " is damaged (" + r.error + ")";
        return false;
    }
    // Moved out only on success, so a bad text leaves the caller's values as they were.
    out = std::move(r.values);
    return true;
}

// The copy is made before the original is removed, so a refused Set leaves the bad text in its
// place. Numbers are tried from 1 up: with .corrupt-1 taken, the text goes to .corrupt-2 and the
// earlier copy survives.
std::string StoragePrefs::KeepAside(const std::string& name, const std::string& text,
                                    std::string& aside) {
    for (int n = 1;; ++n) {
        aside = key_ + ".corrupt-" + std::to_string(n);
        if (!storage_.Get(aside)) break;
    }
    std::string error;
    if (!storage_.Set(aside, text, error)) return error;
    storage_.Remove(name);
    return "";
}

void StoragePrefs::Load() {
    std::string told;  // one message for the whole load
    auto tell = [&told](const std::string& part) {
        told += (told.empty() ? "prefs: " : "; ") + part;
    };
    bool loaded = false;
    // The order matters: the backup is reached only when the main text is missing or bad. After a
    // load from the backup stored_ stays empty, so the next Write skips the backup copy and leaves
    // that good text alone.
    for (const std::string& name : {key_, BackupKey()}) {
        const std::optional<std::string> text = storage_.Get(name);
        if (!text) continue;
        std::string problem;
        if (Read(name, *text, values_, problem)) {
            if (name == key_)
                stored_ = *text;
            else
                tell((told.empty() ? fmt::Quote(key_) + " is missing; loaded" : "loaded") +
                     std::string(" the backup ") + fmt::Quote(name));
            loaded = true;
            break;
        }
        std::string aside;
        if (const std::string error = KeepAside(name, *text, aside); error.empty()) {
            tell(problem + ", kept as " + fmt::Quote(aside));
        } else {
            // What cannot be kept aside is never written over: it may still be mended by hand.
            blocked_ = true;
            tell(problem + " and cannot be kept aside (" + error +
                 "), so nothing is saved this session");
        }
    }
    // With both texts missing told is still empty, so a first start is silent.
    if (!told.empty() && !loaded) tell("starting with no saved progress");
    if (!told.empty()) Tell(told);
}

std::int32_t StoragePrefs::GetInt(std::string_view key) const {
    return prefs_format::ValueOf<std::int32_t>(values_, key);
}

float StoragePrefs::GetFloat(std::string_view key) const {
    return prefs_format::ValueOf<float>(values_, key);
}

void StoragePrefs::SetInt(std::string_view key, std::int32_t value) {
    Put(key, value);
}

void StoragePrefs::SetFloat(std::string_view key, float value) {
    Put(key, value);
}

void StoragePrefs::Put(std::string_view key, const fmt::Value& value) {
    const auto it = values_.find(key);
    // While dirty_ is set even an equal value goes on to Write, because an earlier change has yet
    // to reach the storage.
    if (it != values_.end() && fmt::SameValue(it->second, value) && !dirty_) return;
    // The set remembers the keys already reported, so each is told once; the value still goes into
    // the map below.
    if (const std::string why = fmt::Unstorable(key, value);
        !why.empty() && unstorable_.emplace(key).second)
        Tell("prefs: " + fmt::Quote(key) + " is kept for this session only (" + why + ")");
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
    Write();
}

bool StoragePrefs::Save() {
    return !dirty_ || Write();
}

bool StoragePrefs::Write() {
    if (blocked_) return false;
    const std::string text = fmt::Serialize(values_);
    std::string error;
    // The backup is the last text known good; the new one replaces the store in one write.
    const bool stored =
        (stored_.empty() || stored_ == text || storage_.Set(BackupKey(), stored_, error)) &&
        storage_.Set(key_, text, error);
    // The && chain stops at the first refusal, so a failed backup copy leaves the main text
    // untouched. stored_ and dirty_ keep their values here, which lets the retry start from the
    // same good text.
    if (!stored) {
        if (!failing_)
            Tell("prefs: cannot save to browser storage " + fmt::Quote(key_) + " (" + error +
                 "); changes are kept for this session and saving is tried again at the next");
        failing_ = true;
        return false;
    }
    if (failing_) Tell("prefs: " + fmt::Quote(key_) + " is saved again, with every change so far");
    failing_ = false;
    stored_ = text;
    dirty_ = false;
    return true;
}

}  // namespace platform
