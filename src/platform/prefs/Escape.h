#pragma once
// Header-only, so the save-file code builds on its own (the fuzzer compiles only it).
#include <string>
#include <string_view>

namespace platform {

// Appends `s` with the escapes of a JSON string: \" \\ \b \f \n \r \t, and any other
// control character as \u00XX. The save file and the tools' printed texts both write this way.
inline void AppendEscaped(std::string& out, std::string_view s) {
    constexpr const char* hex = "0123456789abcdef";
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    out += "\\u00";
                    out += hex[c >> 4];
                    out += hex[c & 15];
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
}

}  // namespace platform
