#pragma once
// Inside script mode's expressions (ScriptLiterals, ScriptPath, ScriptExpr, ScriptCompare): the
// parsed form of a path and what each of its steps reads or writes.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/ScriptLexer.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Value.h"

namespace app::script::expr {

// The engine's names the expression files use.
using platform::Component;
using platform::ComponentValue;
using platform::Object;
using platform::ObjectHandle;
using platform::Value;
using platform::ValueList;

// CLASS or CLASS@OBJECT, then .MEMBER, .OPERATION(ARGS) and [INDEX] steps.
struct Segment {
    enum class Kind { Member, Index, Call } kind = Kind::Member;
    std::string name;
    int index = 0;
    ValueList args;
};

struct Path {
    std::string text;
    std::string cls;
    std::optional<std::string> object;
    std::vector<Segment> segments;
};

// Throws Error for a path that does not parse.
Path ParsePath(std::string_view text);

std::string_view Trim(std::string_view t);
inline float F(double d) {
    return platform::ToFloat(d);
}
// The words as one text: a lone word as written, several joined as they stood.
std::string Text(std::span<const Word> words);
bool ToBool(std::span<const Word> words, const std::string& what);

platform::Value Of(platform::Component& c);
platform::Component& LiveComponent(const platform::Value& v, const std::string& where);
bool IsComponentMember(platform::Component& c, std::string_view name);
// One .MEMBER step; a component's dynamic member may span several dotted names
// ("param.Speed"), so `k` moves to the last segment used.
platform::Value Member(const platform::Value& cur, const std::vector<Segment>& segs, std::size_t& k,
                       const std::string& where);
platform::Value IndexOf(const platform::Value& cur, int i, const std::string& where);
platform::Value CallOn(const platform::Value& cur, const Segment& s, const std::string& where);
void SetObjectMember(platform::Object& o, const std::string& name, std::span<const Word> value,
                     const std::string& where);

}  // namespace app::script::expr
