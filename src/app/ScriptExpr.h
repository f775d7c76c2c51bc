#pragma once
// What script lines name: values written in a script, expressions read from the running game
// (built-in names such as `time` or `count.tag TAG`, and paths such as
// `Counter@Player.other.object.position` or `LevelManager.GetRealRandom(0, 3)`), writes to
// what a path names, and the comparisons of `expect`.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptLexer.h"
#include "platform/core/Value.h"

namespace platform {
class Engine;
class Component;
}  // namespace platform

namespace app::script {

namespace expr {
struct Path;
}  // namespace expr

// A number as a script writes it: optional sign, digits, optional fraction and exponent.
bool ParseNumber(std::string_view text, double& out);
// "(x, y)", "(x, y, z)", "(r, g, b, a)": the numbers; false when the text is not such a tuple.
bool ParseTuple(std::string_view text, std::vector<double>& out);
// true/false, none, whole numbers (int), other numbers (float), tuples (two: vec2, three: vec3,
// four: colour); anything else, and anything quoted, is a text.
platform::Value ParseLiteral(std::string_view text, bool quoted);

class Evaluator {
public:
    explicit Evaluator(platform::Engine& engine) : engine_(engine) {}

    // EXPR, every word of it.
    platform::Value Evaluate(std::span<const Word> words);
    // Writes VALUE (the words after the path) where the path names a writable member.
    void Set(std::string_view path, std::span<const Word> value);
    // Calls the operation the path ends with, with the words as arguments (or with the
    // arguments written in parentheses on the path).
    platform::Value Call(std::string_view path, std::span<const Word> args);

private:
    platform::Value Walk(const expr::Path& p);
    // The one live component the head of the path names.
    platform::Component& FindComponent(const expr::Path& p);
    void SetComponentMember(platform::Component& c, const std::string& name,
                            std::span<const Word> value, const std::string& where);
    platform::Value ValueFor(std::string_view slotType, std::span<const Word> value);
    // An operation's argument as a script writes it: a literal, or a path to an object or a
    // component.
    platform::Value Argument(const Word& word);

    platform::Engine& engine_;
};

// Whether `actual OP expected` holds, by the rules of `expect`: numbers when both read as
// numbers, tuples of numbers component by component, otherwise texts (texts without their
// quotes, booleans as true/false, a missing reference as none). Throws Error for an operator that
// cannot apply (~= on texts, ordering vectors).
bool Compare(const platform::Value& actual, std::string_view op, std::span<const Word> expected);
bool IsComparison(std::string_view word);

}  // namespace app::script
