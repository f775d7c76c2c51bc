/*
 * Cuts a script line into words, keeping for each both its unescaped text and its spelling as
 * written. Later steps use the text for values and the spelling to rebuild paths and messages, so
 * the two must stay in step. Quotes may open anywhere in a word, and a malformed quote or escape
 * throws instead of yielding a partial list.
 */
#include "app/ScriptLexer.h"

namespace app::script {

namespace {

bool IsSpace(char c) {
    // Counting '\r' as a space drops the one left by a Windows line ending.
    return c == ' ' || c == '\t' || c == '\r';
}

}  // namespace

char Unescape(char c) {
    switch (c) {
        case 'r':
            return '\r';
        case 'n':
            return '\n';
        case '"':
            return '"';
        case '\\':
            return '\\';
        default:
            throw Error(std::string("unknown escape \\") + c + " in a quoted text");
    }
}

std::vector<Word> SplitWords(std::string_view line) {
    std::vector<Word> words;
    std::size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        if (line[i] == '#') break;  // only at the start of a word, as in a shell
        Word w;
        const std::size_t start = i;
        bool sawQuote = false, unquotedText = false;
        // Quoted and bare parts without a space between them form one word: `Counter@"Big Door".x`
        // stays whole, with its quotes in raw only.
        while (i < line.size() && !IsSpace(line[i])) {
            if (line[i] != '"') {
                w.text += line[i++];
                unquotedText = true;
                continue;
            }
            sawQuote = true;
            for (++i;; ++i) {
                if (i >= line.size()) throw Error("unclosed quote");
                if (line[i] == '"') break;
                if (line[i] == '\\') {
                    if (++i >= line.size()) throw Error("unclosed quote");
                    w.text += Unescape(line[i]);
                } else {
                    w.text += line[i];
                }
            }
            ++i;  // the closing quote
        }
        w.raw = std::string(line.substr(start, i - start));
        // `""` is a quoted empty text, while `a"b"` is not quoted, since part of it was bare.
        w.quoted = sawQuote && !unquotedText;
        words.push_back(std::move(w));
    }
    return words;
}

std::string JoinRaw(std::span<const Word> words) {
    std::string out;
    for (const Word& w : words) {
        if (!out.empty()) out += ' ';
        out += w.raw;
    }
    return out;
}

}  // namespace app::script
