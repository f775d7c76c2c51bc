/*
 * Keeps the preferences in memory and writes them back, merged with what the storage holds, as one
 * text. Load fills memory once, at construction; after that Put and Save go through Write, which
 * gets the stored side of the merge from ReadStored, while Refresh merges another page's text
 * without writing. Each merge has three sides: base_ as the common starting point, values_ with
 * changed_ for this page, and the text just read. Once Load sets blocked_, Write does nothing for
 * the rest of the session.
 */
#include "platform/web/StoragePrefs.h"

#include <iostream>

namespace platform {

namespace fmt = prefs_format;

StoragePrefs::StoragePrefs(KeyValueStorage& storage, std::string key, Report report,
                           prefs_merge::Policy rules)
    : storage_(storage),
      key_(std::move(key)),
      report_(std::move(report)),
      rules_(std::move(rules)) {
    Load();
    base_ = values_;
    refused_ = blocked_;
}

void StoragePrefs::Tell(const std::string& message) {
    if (report_)
        report_(message);
    else
        std::cerr << message << '\n';
}

// The values in out are replaced only on success, so after a bad text Load goes on to the backup
// with values_ untouched.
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
    out = std::move(r.values);
    return true;
}

std::string StoragePrefs::KeepAside(const std::string& name, const std::string& text,
                                    std::string& aside) {
    for (int n = 1;; ++n) {
        aside = key_ + ".corrupt-" + std::to_string(n);
        if (!storage_.Get(aside)) break;
    }
    std::string error;
    // The copy is stored before the original is removed, so a refused write leaves the bad text
    // where it was.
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
    for (const std::string& name : {key_, BackupKey()}) {
        const std::optional<std::string> text = storage_.Get(name);
        if (!text) continue;
        std::string problem;
        if (Read(name, *text, values_, problem)) {
            // For the backup stored_ stays empty, since it stands for the text under key_ alone.
            // If nothing has been told by then, the main text was missing, not damaged.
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
    // With neither text there, as on a first start, nothing is told.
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
    // An equal value still goes on to Write while an earlier change is unsaved or held_ marks a
    // half-set pair the storage lacks.
    if (it != values_.end() && fmt::SameValue(it->second, value) && !dirty_ && !held_) return;
    // The emplace runs only for a value that cannot be stored and succeeds once per key, so the
    // message is not repeated. The value still goes into memory.
    if (const std::string why = fmt::Unstorable(key, value);
        !why.empty() && unstorable_.emplace(key).second)
        Tell("prefs: " + fmt::Quote(key) + " is kept for this session only (" + why + ")");
    values_.insert_or_assign(std::string(key), value);
    changed_.emplace(key);
    dirty_ = true;
    Write();
}

bool StoragePrefs::Save() {
    return !dirty_ || Write();
}

bool StoragePrefs::ReadStored(fmt::Values& out, std::string& text) {
    out.clear();
    text.clear();
    const std::optional<std::string> now = storage_.Get(key_);
    if (now) {
        std::string problem;
        if (Read(key_, *now, out, problem)) {
            text = *now;
            return true;
        }
        // Not written by a page of the game (each writes a whole, checked text): kept aside.
        std::string aside;
        if (const std::string error = KeepAside(key_, *now, aside); !error.empty()) {
            if (!failing_) Tell("prefs: " + problem + " and cannot be kept aside (" + error + ")");
            return false;
        }
        Tell("prefs: " + problem + ", kept as " + fmt::Quote(aside));
        stored_.clear();
    }
    // Nothing stored: what the backup holds, if it can be read.
    std::string problem;
    // The text stays empty on this path, which tells Write there is no good text to copy over the
    // backup. A bad backup counts as an empty store here and is left in place.
    if (const auto bak = storage_.Get(BackupKey()); !bak || !Read(BackupKey(), *bak, out, problem))
        out.clear();
    return true;
}

void StoragePrefs::Refresh() {
    const std::optional<std::string> now = storage_.Get(key_);
    if (!now || *now == stored_) return;
    fmt::Values theirs;
    std::string problem;
    if (!Read(key_, *now, theirs, problem)) return;  // the next write keeps it aside
    fmt::Values base = base_;
    // Neither changed_ nor dirty_ is touched, so changes not yet saved still go out with the next
    // write.
    values_ = prefs_merge::Merge(rules_, base, values_, changed_, theirs).memory;
    base_ = std::move(theirs);
    stored_ = *now;
}

bool StoragePrefs::Write() {
    if (blocked_) return false;
    fmt::Values theirs;
    std::string current;
    bool stored = ReadStored(theirs, current);
    std::string error = "what is stored is damaged";
    // The merge gets a copy, taken into base_ only after the write succeeds; a refused write
    // leaves base_ as it was.
    fmt::Values base = base_;
    prefs_merge::Merged merged = prefs_merge::Merge(rules_, base, values_, changed_, theirs);
    const std::string text = fmt::Serialize(merged.saved);
    // The backup is the last text known good; the new one replaces the store in one write.
    stored = stored &&
             (current.empty() || current == text || storage_.Set(BackupKey(), current, error)) &&
             storage_.Set(key_, text, error);
    if (!stored) {
        if (!failing_)
            Tell("prefs: cannot save to browser storage " + fmt::Quote(key_) + " (" + error +
                 "); changes are kept for this session and saving is tried again at the next");
        // The values, changed_ and dirty_ stay as they are, so the next try carries every change
        // still waiting.
        failing_ = true;
        refused_ = true;
        return false;
    }
    if (failing_) Tell("prefs: " + fmt::Quote(key_) + " is saved again, with every change so far");
    failing_ = false;
    values_ = std::move(merged.memory);
    base_ = std::move(base);
    changed_.clear();
    held_ = merged.held;
    // Refresh compares with this and so skips our own text until another page writes a different
    // one.
    stored_ = text;
    dirty_ = false;
    return true;
}

}  // namespace platform
