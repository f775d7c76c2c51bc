#pragma once
#include <map>
#include <string>
#include <variant>

#include "platform/prefs/PrefStore.h"

namespace platform {

// In-memory store for tests and script mode. An integer and a float may not share a key: the
// last set decides the type, and reading the other type gives 0, as the file store does.
class MemoryPrefs final : public PrefStore {
public:
    std::int32_t GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, std::int32_t value) override;
    float GetFloat(std::string_view key) const override;
    void SetFloat(std::string_view key, float value) override;
    void Clear() { values_.clear(); }

private:
    std::map<std::string, std::variant<std::int32_t, float>, std::less<>> values_;
};

}  // namespace platform
