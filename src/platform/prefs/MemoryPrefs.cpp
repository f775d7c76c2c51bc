/*
 * Implements the in-memory store over one map of variants: a setter replaces the whole entry, type
 * included, and the getters share ValueOf with the file store, so both read alike.
 */
#include "platform/prefs/MemoryPrefs.h"

#include "platform/prefs/PrefsFormat.h"

namespace platform {

std::int32_t MemoryPrefs::GetInt(std::string_view key) const {
    return prefs_format::ValueOf<std::int32_t>(values_, key);
}

void MemoryPrefs::SetInt(std::string_view key, std::int32_t value) {
    values_.insert_or_assign(std::string(key), value);
}

float MemoryPrefs::GetFloat(std::string_view key) const {
    return prefs_format::ValueOf<float>(values_, key);
}

void MemoryPrefs::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
}

}  // namespace platform
