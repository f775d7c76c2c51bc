/*
 * Turns the words of a script line into reads, writes and calls on the running game. Reads try the
 * built-in names first, and otherwise the words are parsed into a path whose head picks one live
 * component and whose segments are followed one at a time, each step replacing the current value.
 * Writes follow the same steps but stop before the last name and assign it, converting the words
 * to suit the target. Calls turn the last name into a call segment and then read the path as
 * usual. Faults are thrown as Error, with the part of the path walked so far kept as text for the
 * messages.
 */
#include "app/ScriptExpr.h"

#include <functional>
#include <optional>

#include "app/ScriptPath.h"
#include "app/ScriptPurchase.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"

namespace app::script {

using namespace expr;

// ---------------------------------------------------------------------------------------------
// Evaluator

Component& Evaluator::FindComponent(const Path& p) {
    // Collects all matches instead of stopping at the first, because an ambiguous head is an
    // error: with two live components of the class the script must add @OBJECT, and if the object
    // name is shared too it still fails.
    std::vector<Component*> found;
    bool seen = false;
    for (const auto& o : engine_.world().objects()) {
        for (const auto& c : o->components()) {
            if (c->TypeName() != p.cls) continue;
            // Noted before the filters below, so a class whose components are all being destroyed
            // or sit on other objects is reported as "no live", not as unknown.
            seen = true;
            if (o->pendingDestroy() || (p.object && o->name() != *p.object)) continue;
            found.push_back(c.get());
        }
    }
    const std::string on = p.object ? " on an object named \"" + *p.object + "\"" : "";
    if (found.empty()) {
        // The registry is asked only when no component of the class was met, to tell a misspelt
        // class from one that merely has no instance now.
        if (!seen && !engine_.registry().Find(p.cls)) Fail("unknown class \"" + p.cls + "\"");
        Fail("no live " + p.cls + on);
    }
    if (found.size() > 1)
        Fail(std::to_string(found.size()) + " live " + p.cls + " components" + on +
             (p.object ? "" : "; name one as " + p.cls + "@OBJECT"));
    return *found.front();
}

Value Evaluator::Walk(const Path& p) {
    Value cur = Of(FindComponent(p));
    std::string where = p.cls + (p.object ? "@" + *p.object : "");
    for (std::size_t k = 0; k < p.segments.size(); ++k) {
        const Segment& s = p.segments[k];
        switch (s.kind) {
            case Segment::Kind::Index:
                cur = IndexOf(cur, s.index, where);
                where += "[" + std::to_string(s.index) + "]";
                break;
            case Segment::Kind::Call:
                cur = CallOn(cur, s, where);
                where += "." + s.name + "()";
                break;
            case Segment::Kind::Member: {
                // Member may move k forward when one dynamic name spans several segments; the
                // starting index is kept so that every name used is added to `where`.
                const std::size_t first = k;
                cur = Member(cur, p.segments, k, where);
                for (std::size_t j = first; j <= k; ++j) where += "." + p.segments[j].name;
                break;
            }
        }
    }
    return cur;
}

Value Evaluator::Evaluate(std::span<const Word> words) {
    if (words.empty()) Fail("missing expression");
    platform::World& w = engine_.world();
    const std::string& head = words[0].text;
    const auto rest = words.subspan(1);
    // Built-in names; the ones that take a word (a key, a tag, a name) take exactly one.
    struct Builtin {
        const char* name;
        bool takesWord;
        std::function<Value(const std::string&)> get;
    };
    // Built anew on each call because the getters capture this call's world by reference; they
    // must not outlive the function.
    const Builtin builtins[] = {
        {"scene", false, [&](auto&) { return Value(w.ActiveScene()); }},
        {"time", false, [&](auto&) { return Value(w.clock().Time()); }},
        {"realtime", false, [&](auto&) { return Value(w.clock().RealTime()); }},
        {"timeScale", false, [&](auto&) { return Value(w.clock().TimeScale()); }},
        {"frame", false, [&](auto&) { return Value(static_cast<int>(w.clock().Frame())); }},
        {"prefs.int", true, [&](auto& k) { return Value(static_cast<int>(w.prefs().GetInt(k))); }},
        {"prefs.float", true, [&](auto& k) { return Value(w.prefs().GetFloat(k)); }},
        {"count.tag", true, [&](auto& t) { return Value(w.CountTag(t)); }},
        {"count.name", true, [&](auto& n) { return Value(w.CountName(n)); }},
        {"count.contacts", false, [&](auto&) { return Value(engine_.ContactCount()); }},
        {"log.last", false,
         [&](auto&) { return w.log().lines().empty() ? Value() : Value(w.log().lines().back()); }},
        {"log.count", false, [&](auto&) { return Value(static_cast<int>(w.log().count())); }},
        {"purchase.inits", false, [&](auto&) { return PurchaseCount(w, "purchase.inits"); }},
        {"purchase.started", false, [&](auto&) { return PurchaseCount(w, "purchase.started"); }},
    };
    // A quoted first word is never taken as a built-in name.
    if (!words[0].quoted) {
        for (const Builtin& b : builtins) {
            // The whole word must match, so `time` is the clock while `time.x` goes on to the path
            // parser.
            if (head != b.name) continue;
            if (rest.size() != (b.takesWord ? 1u : 0u))
                Fail(std::string(b.name) + (b.takesWord ? " takes one word" : " takes no words"));
            return b.get(b.takesWord ? rest[0].text : std::string());
        }
    }
    // Joins the raw words, not their texts, because the path parser needs the quotes of
    // `Counter@"Big Door"`. Joining also mends paths split at spaces: `A.Op(0,` and `3)` become
    // `A.Op(0, 3)` again.
    return Walk(ParsePath(JoinRaw(words)));
}

// Reads forward like Walk until the member to write is reached, then hands over to the object or
// component setter. Every return from inside the loop is a completed write; falling out of it is
// an error.
void Evaluator::Set(std::string_view pathText, std::span<const Word> value) {
    if (value.empty()) Fail("set needs PATH VALUE");
    const Path p = ParsePath(pathText);
    if (p.segments.empty()) Fail("set needs a member to write: " + p.text + ".NAME");
    Value cur = Of(FindComponent(p));
    std::string where = p.cls + (p.object ? "@" + *p.object : "");
    const auto& segs = p.segments;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const Segment& s = segs[k];
        if (s.kind == Segment::Kind::Member) {
            // A dotted name can only be one dynamic member if nothing but plain names follows; a
            // later call or index means this segment has to be read first.
            bool allMembers = true;
            for (std::size_t j = k; j < segs.size(); ++j)
                allMembers = allMembers && segs[j].kind == Segment::Kind::Member;
            const auto* cv = cur.As<ComponentValue>();
            // A component's dynamic member may be dotted ("param.Speed"): all of it is the name.
            const bool dynamic =
                allMembers && cv && cv->get() && !IsComponentMember(*cv->get(), s.name);
            if (k + 1 == segs.size() || dynamic) {
                std::string name;
                for (std::size_t j = k; j < segs.size(); ++j)
                    name += (name.empty() ? "" : ".") + segs[j].name;
                if (const auto* h = cur.As<ObjectHandle>()) {
                    if (!*h) Fail(where + " is none");
                    return SetObjectMember(**h, name, value, where);
                }
                // Values that are neither object nor component are refused in LiveComponent, so
                // `.object.position.x` cannot be written; the whole vector must be set instead.
                return SetComponentMember(LiveComponent(cur, where), name, value, where);
            }
        }
        if (s.kind == Segment::Kind::Call) Fail("cannot set through the call in " + p.text);
        if (s.kind == Segment::Kind::Index) {
            cur = IndexOf(cur, s.index, where);
            where += "[" + std::to_string(s.index) + "]";
        } else {
            const std::size_t first = k;
            cur = Member(cur, segs, k, where);
            for (std::size_t j = first; j <= k; ++j) where += "." + segs[j].name;
        }
    }
    // Reached by a path ending in an index: list entries can be stepped through but not assigned.
    Fail("cannot set " + p.text + ": it must end in a member name");
}

void Evaluator::SetComponentMember(Component& c, const std::string& name,
                                   std::span<const Word> value, const std::string& where) {
    const std::string what = where + "." + name;
    // Goes through SetEnabled and takes only true or false, ahead of the field lookup.
    if (name == "enabled") return c.SetEnabled(ToBool(value, what));
    platform::FieldSlot slot;
    if (platform::FindField(c, name, slot)) {
        // The slot's own type decides how the words are read. Set returns an empty text on success
        // and the reason otherwise.
        const std::string e = slot.Set(ValueFor(slot.ops->typeName, value));
        if (!e.empty()) Fail("cannot set " + what + " to " + JoinRaw(value) + ": " + e);
        return;
    }
    // With no field of that name there is no type to go by, so the words are read as a plain
    // literal. The result "unknown" means the component does not have the name; other non-empty
    // results are reasons for refusing the value.
    const std::string e =
        c.SetDynamic(name, ParseLiteral(Text(value), value.size() == 1 && value[0].quoted));
    if (e == "unknown")
        Fail(std::string(c.TypeName()) + " has no field or member \"" + name + "\"");
    if (!e.empty()) Fail("cannot set " + what + " to " + JoinRaw(value) + ": " + e);
}

// A written value turned into what a field of that slot type takes: a text field takes the
// words as they are (`set Label.text 10` is the text "10"), a reference takes an expression
// naming an object or component, vectors and colours take tuples.
Value Evaluator::ValueFor(std::string_view type, std::span<const Word> value) {
    const std::string text = Text(value);
    const bool quoted = value.size() == 1 && value[0].quoted;
    // Comes before any literal parsing, so `true`, `10` and `none` stay texts here.
    if (type == "string") return text;
    if (type == "object" || type == "component") {
        // Unquoted `none` clears the reference and must be caught first, or it would be evaluated
        // as a path.
        if (text == "none" && !quoted) return Value();
        return Evaluate(value);
    }
    std::vector<double> n;
    // The value follows the count written, not the slot: (1, 2) gives a Vec2 even for a vec3 slot,
    // and accepting it is left to the slot.
    if ((type == "vec2" || type == "vec3") && ParseTuple(text, n) && n.size() <= 3)
        return n.size() == 2 ? Value(platform::Vec2{F(n[0]), F(n[1])})
                             : Value(platform::Vec3{F(n[0]), F(n[1]), F(n[2])});
    // Three numbers get full alpha, so (1, 0, 0) becomes (1, 0, 0, 1); read as a literal they
    // would make a Vec3.
    if (type == "color" && ParseTuple(text, n) && n.size() >= 3)
        return platform::Color{F(n[0]), F(n[1]), F(n[2]), n.size() == 4 ? F(n[3]) : 1.0f};
    return ParseLiteral(text, quoted);
}

Value Evaluator::Argument(const Word& word) {
    Value literal = ParseLiteral(word.text, word.quoted);
    // An unquoted word that reads as a path naming an object or a component hands that over,
    // as the game passes one ("MapManager_3.ActualMoveObstacle"); any other word is a literal.
    if (word.quoted || !literal.As<std::string>() ||
        word.text.find_first_of(".@") == std::string::npos)
        return literal;
    try {
        Value named = Evaluate({&word, 1});
        // Only references replace the word; a path that reads as a number or text is passed as the
        // written text.
        if (named.As<platform::ObjectHandle>() || named.As<platform::ComponentValue>())
            return named;
    } catch (const Error&) {
        // Not a path to anything live: the word stays a text.
    }
    return literal;
}

Value Evaluator::Call(std::string_view pathText, std::span<const Word> args) {
    Path p = ParsePath(pathText);
    if (p.segments.empty()) Fail("call needs CLASS.OPERATION");
    Segment& last = p.segments.back();
    if (last.kind == Segment::Kind::Call) {
        if (!args.empty()) Fail("give the arguments in parentheses or as words, not both");
    } else if (last.kind == Segment::Kind::Member) {
        // `LevelManager.GetRealRandom` with the words 0 and 3 is walked just like
        // `LevelManager.GetRealRandom(0, 3)`. Unlike arguments in parentheses, which are parsed as
        // literals only, words may also name objects and components.
        last.kind = Segment::Kind::Call;
        for (const Word& a : args) last.args.push_back(Argument(a));
    } else {
        Fail("call needs CLASS.OPERATION");
    }
    return Walk(p);
}

}  // namespace app::script
