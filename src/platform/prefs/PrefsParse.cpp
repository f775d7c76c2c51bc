// Reading the preference file: a strict JSON parser for its one shape.
#include <charconv>
#include <cmath>
#include <cstring>
#include <system_error>

#include "platform/prefs/PrefsFormat.h"

namespace platform::prefs_format {
namespace {

// Needs a code point up to 0x10ffff that is not a surrogate, which ParseEscape ensures. For 0x20ac
// the third branch gives e0|2, 80|02 and 80|2c, the bytes e2 82 ac.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xc0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xe0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (cp & 0x3f));
    }
}

// For a JSON number token that from_chars reported out of range: true if it is too small (it
// rounds to zero), false if too large. Uses the decimal position of the first non-zero digit.
bool IsUnderflow(std::string_view tok) {
    std::size_t i = 0;
    if (i < tok.size() && tok[i] == '-') ++i;
    const std::size_t intStart = i;
    while (i < tok.size() && tok[i] >= '0' && tok[i] <= '9') ++i;
    const std::string_view intPart = tok.substr(intStart, i - intStart);
    std::string_view fracPart;
    if (i < tok.size() && tok[i] == '.') {
        const std::size_t f = ++i;
        while (i < tok.size() && tok[i] >= '0' && tok[i] <= '9') ++i;
        fracPart = tok.substr(f, i - f);
    }
    // The exponent stops growing once it reaches 1000000000, so it stays below ten thousand
    // million however many digits follow, and cannot overflow. That is still far beyond any digit
    // position a file within the size limit can have.
    long long exp = 0;
    if (i < tok.size() && (tok[i] == 'e' || tok[i] == 'E')) {
        ++i;
        bool neg = false;
        if (i < tok.size() && (tok[i] == '+' || tok[i] == '-')) neg = tok[i++] == '-';
        for (; i < tok.size(); ++i) {
            if (exp < 1000000000) exp = exp * 10 + (tok[i] - '0');
        }
        if (neg) exp = -exp;
    }
    long long pos;  // power of ten of the first non-zero digit
    const std::size_t nz = intPart.find_first_not_of('0');
    if (nz != std::string_view::npos) {
        // In 250 the first non-zero digit is at index 0 of 3, which gives 2, for hundreds.
        pos = static_cast<long long>(intPart.size() - 1 - nz);
    } else {
        const std::size_t fz = fracPart.find_first_not_of('0');
        if (fz == std::string_view::npos) return true;  // zero (not reached: zero is in range)
        // In 0.004 the fraction has two leading zeros, which gives -3, for thousandths.
        pos = -static_cast<long long>(fz + 1);
    }
    // The sign is enough because values out of a float's range lie far from 1 on either side:
    // 1e-50 gives -50 and is too small, while 0.001e60 gives -3 + 60 = 57 and is too large.
    return pos + exp < 0;
}

// A recursive descent parser for one text, used once. Run checks the size and calls ParseTop,
// which calls ParseSection for each section, which in turn reads a key and a ParseEntry value at a
// time. They all move one cursor, i_, and return false as soon as something fails, leaving the
// message in err_.
class Parser {
public:
    explicit Parser(std::string_view text) : t_(text) {}

    ParseResult Run() {
        ParseResult r;
        if (t_.empty()) {
            r.error = "the file is empty";
            return r;
        }
        if (t_.size() > kMaxBytes) {
            r.error = "it is " + std::to_string(t_.size()) + " bytes; the limit is " +
                      std::to_string(kMaxBytes);
            return r;
        }
        if (t_.substr(0, 3) == "\xef\xbb\xbf") i_ = 3;  // a byte order mark from an editor
        if (ParseTop(r.values)) {
            r.ok = true;
        } else {
            // Entries read before the error are dropped, so a failed result never carries half a
            // file.
            r.values.clear();
            r.error = err_;
        }
        return r;
    }

private:
    // Keeps the first message and returns false, so a caller can report and give up in one
    // statement. The line is the one the cursor has reached, so call it before moving on.
    bool Fail(const std::string& msg) {
        if (err_.empty()) err_ = "line " + std::to_string(line_) + ": " + msg;
        return false;
    }

    bool AtEnd() const { return i_ >= t_.size(); }
    // Needs !AtEnd(); callers test that first.
    char Peek() const { return t_[i_]; }

    // The one place that counts lines. That is enough because ParseString refuses a raw newline
    // inside a string, so newlines in accepted text are all passed here.
    void SkipWs() {
        while (!AtEnd()) {
            const char c = Peek();
            if (c == '\n') {
                ++line_;
            } else if (c != ' ' && c != '\t' && c != '\r') {
                break;
            }
            ++i_;
        }
    }

    // What is at the cursor, for a message.
    std::string Found() const {
        if (AtEnd()) return "the end of the file (is it cut short?)";
        const unsigned char c = static_cast<unsigned char>(Peek());
        if (c == '"') return "a string";
        if (c == '{') return "an object";
        if (c == '[') return "an array";
        if (t_.substr(i_, 4) == "true" || t_.substr(i_, 5) == "false") return "a boolean";
        if (t_.substr(i_, 4) == "null") return "null";
        if (c >= 0x21 && c < 0x7f) return std::string("'") + static_cast<char>(c) + "'";
        static const char* hex = "0123456789abcdef";
        // Reached for control characters, spaces and bytes from 7f up, which would not show
        // clearly in a message.
        return std::string("byte 0x") + hex[c >> 4] + hex[c & 15];
    }

    // Skips blank space, then steps over c. On a mismatch the cursor stays on the unexpected
    // character so that Found can name it.
    bool Expect(char c) {
        SkipWs();
        if (!AtEnd() && Peek() == c) {
            ++i_;
            return true;
        }
        return Fail(std::string("expected '") + c + "' but found " + Found());
    }

    // On success the cursor is just past the closing quote and out holds the text with its escapes
    // resolved. On failure out may hold part of the string.
    bool ParseString(std::string& out) {
        out.clear();
        SkipWs();
        if (AtEnd() || Peek() != '"') return Fail("expected a string but found " + Found());
        ++i_;
        for (;;) {
            if (AtEnd()) return Fail("a string is not closed (is the file cut short?)");
            const unsigned char c = static_cast<unsigned char>(t_[i_]);
            if (c == '"') {
                ++i_;
                return true;
            }
            if (c == '\\') {
                if (!ParseEscape(out)) return false;
            } else if (c < 0x20) {
                return Fail(c == '\n' ? "a string is not closed on its line"
                                      : "a control character in a string must be escaped");
            } else {
                // Plain text is checked and copied a whole character at a time, so out stays valid
                // UTF-8, as Serialize requires of keys.
                const std::size_t n = Utf8SequenceLength(t_, i_);
                if (n == 0) return Fail("a string is not valid UTF-8");
                out.append(t_.substr(i_, n));
                i_ += n;
            }
        }
    }

    // Starts at the first digit and ends after the fourth. The digits 20ac build up as 2, 20, 20a,
    // 20ac, each step shifting by four bits.
    bool Hex4(std::uint32_t& v) {
        // Checking all four at once lets the loop read without testing for the end.
        if (i_ + 4 > t_.size()) return Fail("a \\u escape is cut short");
        v = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = t_[i_++];
            v <<= 4;
            if (c >= '0' && c <= '9') {
                v |= static_cast<std::uint32_t>(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                v |= static_cast<std::uint32_t>(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                v |= static_cast<std::uint32_t>(c - 'A' + 10);
            } else {
                return Fail("a \\u escape needs four hex digits");
            }
        }
        return true;
    }

    // Called with the cursor on the backslash; on success it ends after the whole escape,
    // including the second half of a surrogate pair.
    bool ParseEscape(std::string& out) {
        ++i_;  // the backslash
        if (AtEnd()) return Fail("a string is not closed (is the file cut short?)");
        const char c = t_[i_++];
        switch (c) {
            case '"':
                out += '"';
                return true;
            case '\\':
                out += '\\';
                return true;
            case '/':
                out += '/';
                return true;
            case 'b':
                out += '\b';
                return true;
            case 'f':
                out += '\f';
                return true;
            case 'n':
                out += '\n';
                return true;
            case 'r':
                out += '\r';
                return true;
            case 't':
                out += '\t';
                return true;
            case 'u':
                break;
            default:
                return Fail("a string has an unknown escape");
        }
        std::uint32_t cp = 0;
        if (!Hex4(cp)) return false;
        // A low surrogate has meaning only after a high one, and the branch below consumes those,
        // so one met here stands alone.
        if (cp >= 0xdc00 && cp <= 0xdfff) return Fail("a string has an unpaired surrogate escape");
        if (cp >= 0xd800 && cp <= 0xdbff) {
            std::uint32_t lo = 0;
            // At the end of the text substr gives an empty view, so a high surrogate with nothing
            // after it fails here too.
            if (t_.substr(i_, 2) != "\\u") return Fail("a string has an unpaired surrogate escape");
            i_ += 2;
            if (!Hex4(lo)) return false;
            if (lo < 0xdc00 || lo > 0xdfff)
                return Fail("a string has an unpaired surrogate escape");
            cp = 0x10000 + ((cp - 0xd800) << 10) + (lo - 0xdc00);
        }
        AppendUtf8(out, cp);
        return true;
    }

    // A JSON number token; `integral` tells it has no fraction and no exponent.
    bool ParseNumber(std::string_view& tok, bool& integral) {
        SkipWs();
        // Taken after the blank space, so the token starts at the sign or first digit.
        const std::size_t start = i_;
        const auto digit = [&] { return !AtEnd() && Peek() >= '0' && Peek() <= '9'; };
        const auto bad = [&] { return Fail("expected a number but found " + Found()); };
        integral = true;
        if (!AtEnd() && Peek() == '-') ++i_;
        if (!digit()) return bad();
        // JSON allows no leading zeros, so a 0 ends the integer part. In "ints", 012 yields the
        // token 0, and ParseSection then fails on the 1.
        if (Peek() == '0') {
            ++i_;
        } else {
            while (digit()) ++i_;
        }
        if (!AtEnd() && Peek() == '.') {
            ++i_;
            // Set by the form, not the value: 1.0 and 1e2 both count as not integral, and
            // ParseEntry refuses them in "ints".
            integral = false;
            if (!digit()) return bad();
            while (digit()) ++i_;
        }
        if (!AtEnd() && (Peek() == 'e' || Peek() == 'E')) {
            ++i_;
            integral = false;
            if (!AtEnd() && (Peek() == '+' || Peek() == '-')) ++i_;
            if (!digit()) return bad();
            while (digit()) ++i_;
        }
        // The token is a view into the text, not a copy.
        tok = t_.substr(start, i_ - start);
        return true;
    }

    // Shortens a long token for a message, since a number may run to thousands of digits. Tokens
    // are plain ASCII, so the cut cannot split a character.
    static std::string Token(std::string_view tok) {
        if (tok.size() <= kQuoteMax) return std::string(tok);
        return std::string(tok.substr(0, kQuoteMax)) + "...";
    }

    // A value in "ints" or "floats", for `key`.
    bool ParseEntry(const std::string& key, bool isInt, Value& out) {
        const char* section = isInt ? "\"ints\"" : "\"floats\"";
        SkipWs();
        // Looks at the first character before ParseNumber does, so that a string or null in the
        // value's place gives a message naming the key and section.
        const bool number = !AtEnd() && (Peek() == '-' || (Peek() >= '0' && Peek() <= '9'));
        if (!number) {
            return Fail("the value of " + Quote(key) + " in " + section +
                        " is not a number (found " + Found() + ")");
        }
        std::string_view tok;
        bool integral;
        if (!ParseNumber(tok, integral)) return false;
        if (isInt) {
            if (!integral) {
                return Fail("the value of " + Quote(key) +
                            " in \"ints\" is not an integer (found " + Token(tok) + ")");
            }
            std::int32_t v = 0;
            const auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
            // The token is already a well-formed integer, so a failure here means its size:
            // 2147483647 passes and 2147483648 does not.
            if (r.ec != std::errc() || r.ptr != tok.data() + tok.size()) {
                return Fail("the value of " + Quote(key) +
                            " in \"ints\" is outside the 32-bit range (" + Token(tok) + ")");
            }
            out = v;
            return true;
        }
        float v = 0.0f;
        const auto r = std::from_chars(tok.data(), tok.data() + tok.size(), v);
        // from_chars gives the same error for too large and too small, so IsUnderflow decides:
        // 1e-60 is accepted as zero, 1e60 falls to the error below.
        if (r.ec == std::errc::result_out_of_range && IsUnderflow(tok)) {
            // Keeps the sign, so -1e-60 reads as -0.0f.
            v = tok[0] == '-' ? -0.0f : 0.0f;
        } else if (r.ec != std::errc() || r.ptr != tok.data() + tok.size() || !std::isfinite(v)) {
            return Fail("the value of " + Quote(key) +
                        " in \"floats\" is not a finite 32-bit float (" + Token(tok) + ")");
        }
        out = v;
        return true;
    }

    // Both sections fill the same map, which is how a key repeated across them is found whichever
    // comes first.
    bool ParseSection(Values& values, bool isInt) {
        if (!Expect('{')) return false;
        SkipWs();
        // An empty section is handled before the loop. Inside it a key must follow, so a comma
        // before the closing brace fails in ParseString.
        if (!AtEnd() && Peek() == '}') {
            ++i_;
            return true;
        }
        std::string key;
        for (;;) {
            if (!ParseString(key)) return false;
            if (const auto it = values.find(key); it != values.end()) {
                // Each section stores just its own type, so the type already held tells which
                // section the key came from.
                const bool otherSection = std::holds_alternative<std::int32_t>(it->second) != isInt;
                return Fail(otherSection
                                ? "the key " + Quote(key) + " is in both \"ints\" and \"floats\""
                                : "duplicate key " + Quote(key) + " in " +
                                      (isInt ? "\"ints\"" : "\"floats\""));
            }
            if (!Expect(':')) return false;
            Value v;
            if (!ParseEntry(key, isInt, v)) return false;
            values.emplace(key, v);
            SkipWs();
            if (!AtEnd() && Peek() == ',') {
                ++i_;
                continue;
            }
            // With no comma, the section must close here; anything else is the error Expect
            // reports.
            return Expect('}');
        }
    }

    // Reads the outer object. Members may come in any order and either section may be absent,
    // which adds no entries; "version" is required, so {} parses as an object but fails at the
    // last check.
    bool ParseTop(Values& values) {
        SkipWs();
        if (AtEnd()) return Fail("the file holds only blank space");
        if (!Expect('{')) return false;
        bool seenVersion = false, seenInts = false, seenFloats = false;
        SkipWs();
        if (!AtEnd() && Peek() == '}') {
            ++i_;
        } else {
            std::string key;
            for (;;) {
                if (!ParseString(key)) return false;
                // The pointer does two jobs: it marks a member as seen, to catch repeats, and it
                // tells below which member is being read.
                bool* seen = key == "version"  ? &seenVersion
                             : key == "ints"   ? &seenInts
                             : key == "floats" ? &seenFloats
                                               : nullptr;
                if (!seen) return Fail("unknown member " + Quote(key) + " at the top level");
                if (*seen) return Fail("duplicate key " + Quote(key) + " at the top level");
                *seen = true;
                if (!Expect(':')) return false;
                if (seen == &seenVersion) {
                    std::string_view tok;
                    bool integral;
                    SkipWs();
                    // Tested here so that the message names "version" rather than giving
                    // ParseNumber's general one.
                    if (AtEnd() || !(Peek() == '-' || (Peek() >= '0' && Peek() <= '9')))
                        return Fail("\"version\" is not a number (found " + Found() + ")");
                    if (!ParseNumber(tok, integral)) return false;
                    // Compared as text, so 1.0 and 1e0 are refused although they equal 1.
                    if (tok != std::to_string(kVersion)) {
                        return Fail("format version " + Token(tok) +
                                    " is not supported (this game reads version " +
                                    std::to_string(kVersion) + "; was it written by a newer one?)");
                    }
                } else if (!ParseSection(values, seen == &seenInts)) {
                    return false;
                }
                SkipWs();
                if (!AtEnd() && Peek() == ',') {
                    ++i_;
                    continue;
                }
                if (!Expect('}')) return false;
                break;
            }
        }
        SkipWs();
        // Catches a second object or stray text after the closing brace, which would otherwise
        // pass unnoticed.
        if (!AtEnd()) return Fail("unexpected " + Found() + " after the end of the data");
        // Can wait until the end because the sections are read the same way whether or not the
        // version has been seen.
        if (!seenVersion) return Fail("there is no \"version\"");
        return true;
    }

    // A view, so the caller's text must outlive the parser.
    std::string_view t_;
    // Never goes past t_.size(), which keeps the substr calls at the cursor from throwing.
    std::size_t i_ = 0;
    int line_ = 1;
    std::string err_;
};

}  // namespace

// Makes a new parser for each call, so no cursor, line count or message carries over. The result
// owns its strings and does not refer to text.
ParseResult Parse(std::string_view text) {
    return Parser(text).Run();
}

}  // namespace platform::prefs_format
