#pragma once
// Script lines split into words: spaces separate words, double quotes group a word with spaces
// (escapes \r \n \" \\), '#' at the start of a word starts a comment.
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace app::script {

// A fault in the script itself (an unknown command or name, a bad value): the run stops.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

[[noreturn]] inline void Fail(const std::string& why) {
    throw Error(why);
}

// The character an escape in a quoted text stands for (\r \n \" \\); throws Error for any
// other, so a script never means one text and gets another.
char Unescape(char c);

struct Word {
    std::string text;     // quotes removed, escapes applied
    std::string raw;      // as written
    bool quoted = false;  // the whole word was one quoted text
};

// Throws Error for an unclosed quote or an unknown escape.
std::vector<Word> SplitWords(std::string_view line);

// The words as written, joined by single spaces.
std::string JoinRaw(std::span<const Word> words);

}  // namespace app::script
