#pragma once
// The preference store: 32-bit integers and floats by string key. Four operations only; a
// missing key reads as 0. Backends: MemoryPrefs (tests, script mode) and FilePrefs (the game).
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class PrefStore {
public:
    virtual ~PrefStore() = default;
    virtual std::int32_t GetInt(std::string_view key) const = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual float GetFloat(std::string_view key) const = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
};

}  // namespace platform
