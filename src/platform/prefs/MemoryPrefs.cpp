#include "platform/prefs/MemoryPrefs.h"

namespace platform {

std::int32_t MemoryPrefs::GetInt(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : 0;
}

void MemoryPrefs::SetInt(std::string_view key, std::int32_t value) {
    values_.insert_or_assign(std::string(key), value);
}

float MemoryPrefs::GetFloat(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return 0.0f;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : 0.0f;
}

void MemoryPrefs::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), value);
}

}  // namespace platform
