#pragma once
// The text format of the preference file (private to FilePrefs, its tests and its fuzz target).
//
//   {
//     "version": 1,
//     "ints": {
//       "Lvl1SegRecord": 12
//     },
//     "floats": {
//       "MusicVolume": 0.8
//     }
//   }
//
// Strict JSON (RFC 8259) with this one shape. Keys are any valid UTF-8 string (escaped as JSON
// requires; "\u0000" is allowed). Integers are 32-bit; floats are written in the shortest form
// that reads back to the same bits (std::to_chars) and read with std::from_chars, so they round
// trip exactly. The parser rejects, with a line number: bad JSON, duplicate keys, a key in both
// sections, wrong value types, integers out of the 32-bit range, floats too large for a float,
// invalid UTF-8, unknown members, a missing or unsupported "version". Underflow reads as 0.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace platform::prefs_format {

using Value = std::variant<std::int32_t, float>;
using Values = std::map<std::string, Value, std::less<>>;

// What a store reads for `key`: its value as a T, or 0 when the key is missing or holds the
// other type.
template <class T>
T ValueOf(const Values& values, std::string_view key) {
    const auto it = values.find(key);
    const T* v = it == values.end() ? nullptr : std::get_if<T>(&it->second);
    return v ? *v : T{};
}

inline constexpr int kVersion = 1;
// A file larger than this is not read (it is treated as damaged), and the store never writes one.
inline constexpr std::size_t kMaxBytes = 1024 * 1024;

struct ParseResult {
    bool ok = false;
    Values values;
    std::string error;  // when !ok: e.g. `line 3: duplicate key "Language" in "ints"`
};

ParseResult Parse(std::string_view text);

// Why an entry cannot be written to the file (it then stays in memory only), or "" if it can.
std::string Unstorable(std::string_view key, const Value& value);

// The file text for `values`. Entries for which Unstorable() is non-empty are left out.
std::string Serialize(const Values& values);

bool IsValidUtf8(std::string_view s);
// Length of the valid UTF-8 sequence starting at s[i], or 0 if it is not one.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i);
// Characters of a key or token that a message shows.
inline constexpr std::size_t kQuoteMax = 48;

// A key quoted and escaped for a message, cut to a readable length.
std::string Quote(std::string_view key);

// Same type and same bits (so 0.0f and -0.0f differ, and a NaN equals itself).
bool SameValue(const Value& a, const Value& b);

}  // namespace platform::prefs_format
