/*
 * Turns a map of integers and floats into the preference file's JSON text, and holds the UTF-8,
 * quoting and equality helpers around that job. Serialize asks Unstorable about an entry before
 * writing it, so one bad key or value is left out and the rest of the file still parses.
 * Validation and quoting both step through text with Utf8SequenceLength, one sequence at a time.
 * No state is kept between calls.
 */
#include "platform/prefs/PrefsFormat.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/prefs/Escape.h"

// Writing the preference file, and what reading and writing share (UTF-8, quoting keys in
// messages). The reader is PrefsParse.cpp.

namespace platform::prefs_format {

// Needs i < s.size(), since the lead byte is read before any length check. Bytes 0x80 to 0xc1 and
// 0xf5 to 0xff cannot begin a sequence and give 0.
std::size_t Utf8SequenceLength(std::string_view s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = b(i);
    if (c < 0x80) return 1;
    std::size_t len;
    // Only the second byte ever has a narrower range: e0 80 80 fails because 0x80 is below 0xa0,
    // and ed a0 80, which would be U+D800, because 0xa0 is above 0x9f.
    unsigned char lo = 0x80, hi = 0xbf;  // allowed range of the second byte
    if (c >= 0xc2 && c <= 0xdf) {
        len = 2;
    } else if (c >= 0xe0 && c <= 0xef) {
        len = 3;
        if (c == 0xe0) lo = 0xa0;  // overlong
        if (c == 0xed) hi = 0x9f;  // surrogates
    } else if (c >= 0xf0 && c <= 0xf4) {
        len = 4;
        if (c == 0xf0) lo = 0x90;  // overlong
        if (c == 0xf4) hi = 0x8f;  // above U+10FFFF
    } else {
        return 0;
    }
    // Must come before the reads below: "\xe2\x82" asks for 3 bytes but has 2, so it gives 0
    // without touching s[2].
    if (i + len > s.size()) return 0;
    if (b(i + 1) < lo || b(i + 1) > hi) return 0;
    for (std::size_t k = 2; k < len; ++k)
        if ((b(i + k) & 0xc0) != 0x80) return 0;
    return len;
}

bool IsValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = Utf8SequenceLength(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string Quote(std::string_view key) {
    std::string out = "\"";
    // i counts bytes and shown counts characters, so the cut never falls inside a multi-byte
    // sequence.
    std::size_t i = 0, shown = 0;
    while (i < key.size() && shown < kQuoteMax) {
        const unsigned char c = static_cast<unsigned char>(key[i]);
        std::size_t n = c < 0x80 ? 1 : Utf8SequenceLength(key, i);
        if (n == 0) {  // a byte that is not UTF-8
            static const char* hex = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
            // Moves on by one byte, since a length of 0 would loop forever; a lone 0xff shows as
            // \xff.
            n = 1;
        } else if (n == 1) {
            AppendEscaped(out, key.substr(i, 1));
        } else {
            out.append(key.substr(i, n));
        }
        i += n;
        ++shown;
    }
    if (i < key.size()) out += "...";
    out += '"';
    return out;
}

std::string Unstorable(std::string_view key, const Value& value) {
    if (!IsValidUtf8(key)) return "its key is not valid UTF-8";
    // JSON has no way to write NaN or infinity.
    if (const float* f = std::get_if<float>(&value); f && !std::isfinite(*f))
        return "its value is not a finite number";
    return {};
}

std::string Serialize(const Values& values) {
    std::string out = "{\n  \"version\": " + std::to_string(kVersion) + ",\n";
    for (const bool ints : {true, false}) {
        out += ints ? "  \"ints\": {" : "  \"floats\": {";
        bool first = true;
        for (const auto& [key, value] : values) {
            if (std::holds_alternative<std::int32_t>(value) != ints) continue;
            // Tested before the separator is written, so a skipped entry leaves no stray comma and
            // does not use up `first`.
            if (!Unstorable(key, value).empty()) continue;
            out += first ? "\n    \"" : ",\n    \"";
            first = false;
            AppendEscaped(out, key);
            out += "\": ";
            char buf[64];
            const auto r = ints
                               ? std::to_chars(buf, buf + sizeof buf, std::get<std::int32_t>(value))
                               : std::to_chars(buf, buf + sizeof buf, std::get<float>(value));
            // to_chars adds no terminator; r.ptr marks the end of the digits.
            out.append(buf, r.ptr);
        }
        out += first ? "}" : "\n  }";
        out += ints ? ",\n" : "\n";
    }
    out += "}\n";
    return out;
}

bool SameValue(const Value& a, const Value& b) {
    // Once the indexes match, the std::get calls below cannot throw.
    if (a.index() != b.index()) return false;
    if (const auto* i = std::get_if<std::int32_t>(&a)) return *i == std::get<std::int32_t>(b);
    const float fa = std::get<float>(a), fb = std::get<float>(b);
    return std::memcmp(&fa, &fb, sizeof fa) == 0;
}

}  // namespace platform::prefs_format
