#include "app/ScriptExpr.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>
#include <optional>

#include "app/ScriptPurchase.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"
#include "platform/engine/Engine.h"

namespace app::script {

using platform::Component;
using platform::ComponentValue;
using platform::Object;
using platform::ObjectHandle;
using platform::Value;
using platform::ValueList;

// ---------------------------------------------------------------------------------------------
// Literals

bool ParseNumber(std::string_view t, double& out) {
    // Written out rather than strtod: "inf", "nan", hex and leading spaces must stay texts.
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    const std::size_t digits = i;
    while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
    bool any = i > digits;
    if (i < t.size() && t[i] == '.') {
        const std::size_t frac = ++i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        any = any || i > frac;
    }
    if (!any) return false;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
        const std::size_t exp = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) ++i;
        if (i == exp) return false;
    }
    if (i != t.size()) return false;
    out = std::strtod(std::string(t).c_str(), nullptr);
    return std::isfinite(out);
}

namespace {

std::string_view Trim(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
    return t;
}

bool IsWhole(std::string_view t) {
    std::size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    if (i == t.size()) return false;
    for (; i < t.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(t[i]))) return false;
    return true;
}

float F(double d) {
    return platform::ToFloat(d);
}

Value TupleValue(const std::vector<double>& n) {
    if (n.size() == 2) return platform::Vec2{F(n[0]), F(n[1])};
    if (n.size() == 3) return platform::Vec3{F(n[0]), F(n[1]), F(n[2])};
    return platform::Color{F(n[0]), F(n[1]), F(n[2]), F(n[3])};
}

}  // namespace

bool ParseTuple(std::string_view text, std::vector<double>& out) {
    text = Trim(text);
    if (text.size() < 2 || text.front() != '(' || text.back() != ')') return false;
    text = text.substr(1, text.size() - 2);
    std::vector<double> numbers;
    for (;;) {
        const auto comma = text.find(',');
        double d;
        if (!ParseNumber(Trim(text.substr(0, comma)), d)) return false;
        numbers.push_back(d);
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    if (numbers.size() < 2 || numbers.size() > 4) return false;
    out = std::move(numbers);
    return true;
}

Value ParseLiteral(std::string_view text, bool quoted) {
    if (quoted) return std::string(text);
    if (text == "true") return true;
    if (text == "false") return false;
    if (text == "none") return Value();
    double d;
    if (ParseNumber(text, d)) {
        if (IsWhole(text) && d >= std::numeric_limits<int>::min() &&
            d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
        return F(d);
    }
    std::vector<double> tuple;
    if (ParseTuple(text, tuple)) return TupleValue(tuple);
    return std::string(text);
}

// ---------------------------------------------------------------------------------------------
// Paths: CLASS or CLASS@OBJECT, then .MEMBER, .OPERATION(ARGS) and [INDEX] steps.

struct Evaluator::Segment {
    enum class Kind { Member, Index, Call } kind = Kind::Member;
    std::string name;
    int index = 0;
    ValueList args;
};

struct Evaluator::Path {
    std::string text;
    std::string cls;
    std::optional<std::string> object;
    std::vector<Segment> segments;
};

namespace {

using Segment = Evaluator::Segment;
using Path = Evaluator::Path;

class PathParser {
public:
    explicit PathParser(std::string_view s) : s_(s) {}

    Path Parse() {
        Path p;
        p.text = std::string(s_);
        p.cls = Name("a class name");
        if (Eat('@')) p.object = ObjectName();
        while (i_ < s_.size()) {
            if (Eat('.')) {
                Segment seg;
                seg.name = Name("a member name");
                if (Eat('(')) {
                    seg.kind = Segment::Kind::Call;
                    seg.args = Args();
                }
                p.segments.push_back(std::move(seg));
            } else if (Eat('[')) {
                Segment seg;
                seg.kind = Segment::Kind::Index;
                seg.index = Index();
                p.segments.push_back(std::move(seg));
            } else {
                Fail("unexpected '" + std::string(1, s_[i_]) + "'");
            }
        }
        return p;
    }

private:
    [[noreturn]] void Fail(const std::string& why) const {
        throw Error("bad path \"" + std::string(s_) + "\": " + why);
    }
    bool Eat(char c) {
        if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
        return false;
    }
    void SkipSpaces() {
        while (i_ < s_.size() && s_[i_] == ' ') ++i_;
    }
    std::string Name(const char* what) {
        const std::size_t start = i_;
        while (i_ < s_.size() &&
               (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_'))
            ++i_;
        if (i_ == start) Fail(std::string("expected ") + what);
        return std::string(s_.substr(start, i_ - start));
    }
    std::string Quoted() {
        std::string out;
        for (++i_; i_ < s_.size() && s_[i_] != '"'; ++i_) {
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
                const char c = s_[++i_];
                out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
            } else {
                out += s_[i_];
            }
        }
        if (!Eat('"')) Fail("unclosed quote");
        return out;
    }
    // Object names may hold parentheses ("Row(Clone)"); a name with dots or spaces is quoted.
    std::string ObjectName() {
        if (i_ < s_.size() && s_[i_] == '"') return Quoted();
        const std::size_t start = i_;
        while (i_ < s_.size() && s_[i_] != '.' && s_[i_] != '[') ++i_;
        if (i_ == start) Fail("expected an object name after '@'");
        return std::string(s_.substr(start, i_ - start));
    }
    int Index() {
        SkipSpaces();
        const std::size_t start = i_;
        while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
        if (i_ == start) Fail("expected an index");
        int n = 0;
        const char* first = s_.data() + start;
        if (std::from_chars(first, s_.data() + i_, n).ec != std::errc())
            Fail("index " + std::string(s_.substr(start, i_ - start)) + " is too large");
        SkipSpaces();
        if (!Eat(']')) Fail("expected ']'");
        return n;
    }
    ValueList Args() {
        ValueList args;
        SkipSpaces();
        if (Eat(')')) return args;
        for (;;) {
            SkipSpaces();
            if (i_ < s_.size() && s_[i_] == '"') {
                args.emplace_back(Quoted());
            } else {
                const std::size_t start = i_;
                for (int depth = 0; i_ < s_.size(); ++i_) {
                    const char c = s_[i_];
                    if (depth == 0 && (c == ',' || c == ')')) break;
                    depth += c == '(' ? 1 : c == ')' ? -1 : 0;
                }
                args.push_back(ParseLiteral(Trim(s_.substr(start, i_ - start)), false));
            }
            SkipSpaces();
            if (Eat(')')) return args;
            if (!Eat(',')) Fail("expected ',' or ')' in the arguments");
        }
    }

    std::string_view s_;
    std::size_t i_ = 0;
};

[[noreturn]] void Fail(const std::string& why) {
    throw Error(why);
}

Value Of(Component& c) {
    return ComponentValue{&c, c.object().life()};
}

Component& LiveComponent(const Value& v, const std::string& where) {
    const auto* cv = v.As<ComponentValue>();
    if (!cv) Fail(where + " is not a component");
    if (!cv->get()) Fail(where + " is none");
    return *cv->get();
}

bool IsComponentMember(Component& c, std::string_view name) {
    platform::FieldSlot slot;
    return name == "enabled" || name == "object" || platform::FindField(c, name, slot) ||
           platform::HasOperation(c, name);
}

platform::Vec2 Flat(platform::Vec3 v) {
    return v.xy();
}

// Members of an object, its parts and its game components.
Value ObjectMember(Object& o, const std::string& name, const std::string& where) {
    if (name == "name") return o.name();
    if (name == "tag") return o.tag();
    if (name == "active") return o.activeSelf();
    if (name == "exists") return true;
    if (name == "object") return o.handle();
    if (name == "position") return Flat(o.position());
    if (name == "localPosition") return Flat(o.localPosition());
    if (name == "localScale") return Flat(o.localScale());
    if (name == "childCount") return o.childCount();
    if (name == "child") {
        ValueList children;
        for (Object* c : o.children()) children.emplace_back(c->handle());
        return children;
    }
    if (Component* part = o.GetPart(name)) return Of(*part);
    if (Component* comp = o.GetByType(name)) return Of(*comp);
    Fail(where + " (object \"" + o.name() + "\") has no member, part or component \"" + name +
         "\"");
}

Value VectorMember(const Value& v, const std::string& name, const std::string& where) {
    auto pick = [&](std::initializer_list<const char*> names, std::initializer_list<float> vals) {
        auto n = names.begin();
        for (float f : vals)
            if (name == *n++) return std::optional<Value>(f);
        return std::optional<Value>();
    };
    std::optional<Value> r;
    if (auto* p = v.As<platform::Vec2>()) r = pick({"x", "y"}, {p->x, p->y});
    if (auto* p = v.As<platform::Vec3>()) r = pick({"x", "y", "z"}, {p->x, p->y, p->z});
    if (auto* c = v.As<platform::Color>()) r = pick({"r", "g", "b", "a"}, {c->r, c->g, c->b, c->a});
    if (!r) Fail(where + " has no member \"" + name + "\"");
    return *r;
}

// One .MEMBER step; a component's dynamic member may span several dotted names
// ("param.Speed"), so `k` moves to the last segment used.
Value Member(const Value& cur, const std::vector<Segment>& segs, std::size_t& k,
             const std::string& where) {
    const std::string& name = segs[k].name;
    if (const auto* h = cur.As<ObjectHandle>()) {
        if (name == "exists") return h->Exists();
        if (!*h) Fail(where + " is none");
        return ObjectMember(**h, name, where);
    }
    if (const auto* r = cur.As<platform::RoutineHandle>()) {
        if (name == "none") return r->IsNone();
        if (name == "running") return r->Running();
        Fail(where + " is a routine: its members are none and running");
    }
    if (cur.As<platform::Vec2>() || cur.As<platform::Vec3>() || cur.As<platform::Color>())
        return VectorMember(cur, name, where);
    if (cur.IsNone()) Fail(where + " is none");
    Component& c = LiveComponent(cur, where);
    Value out;
    if (platform::GetField(c, name, out)) return out;
    if (name == "enabled") return c.enabled();
    if (name == "object") return c.object().handle();
    std::string dynamic = name;
    for (std::size_t j = k;;) {
        if (c.GetDynamic(dynamic, out)) return k = j, out;
        if (++j >= segs.size() || segs[j].kind != Segment::Kind::Member) break;
        dynamic += "." + segs[j].name;
    }
    if (platform::HasOperation(c, name))
        Fail(where + "." + name + " is an operation: call it with parentheses");
    Fail(std::string(c.TypeName()) + " has no field or member \"" + name + "\"");
}

Value IndexOf(const Value& cur, int i, const std::string& where) {
    const auto* list = cur.As<ValueList>();
    if (!list) Fail(where + " is not a list");
    if (i < 0 || static_cast<std::size_t>(i) >= list->size())
        Fail(where + " has " + std::to_string(list->size()) + " entries, no [" + std::to_string(i) +
             "]");
    return (*list)[static_cast<std::size_t>(i)];
}

Value CallOn(const Value& cur, const Segment& s, const std::string& where) {
    Component& c = LiveComponent(cur, where);
    // As from a control, one waiting to start starts first; a script may still call one that
    // cannot start yet (a query on a disabled component).
    c.world().ReadyForCalls(c);
    Value result;
    if (auto e = platform::CallOperation(c, s.name, s.args, &result); !e.empty()) Fail(e);
    return result;
}

std::string Text(std::span<const Word> words) {
    return words.size() == 1 ? words[0].text : JoinRaw(words);
}

bool ToBool(std::span<const Word> words, const std::string& what) {
    const std::string t = Text(words);
    if (t == "true") return true;
    if (t == "false") return false;
    Fail(what + " takes true or false, got " + JoinRaw(words));
}

platform::Vec3 ToVector(std::span<const Word> words, platform::Vec3 keep, const std::string& what) {
    std::vector<double> n;
    if (!ParseTuple(Text(words), n) || n.size() > 3)
        Fail(what + " takes a vector (x, y), got " + JoinRaw(words));
    return {F(n[0]), F(n[1]), n.size() == 3 ? F(n[2]) : keep.z};
}

void SetObjectMember(Object& o, const std::string& name, std::span<const Word> value,
                     const std::string& where) {
    const std::string what = where + "." + name;
    if (name == "active") return o.SetActive(ToBool(value, what));
    // A set position is a jump, not a move: collision must not sweep the path to it.
    if (name == "position") return o.Teleport(ToVector(value, o.position(), what));
    if (name == "localPosition")
        return o.SetLocalPosition(ToVector(value, o.localPosition(), what));
    if (name == "localScale") return o.SetLocalScale(ToVector(value, o.localScale(), what));
    Fail(what + " cannot be set (an object's active, position, localPosition and localScale can)");
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Evaluator

Component& Evaluator::FindComponent(const Path& p) {
    std::vector<Component*> found;
    bool seen = false;
    for (const auto& o : engine_.world().objects()) {
        for (const auto& c : o->components()) {
            if (c->TypeName() != p.cls) continue;
            seen = true;
            if (o->pendingDestroy() || (p.object && o->name() != *p.object)) continue;
            found.push_back(c.get());
        }
    }
    const std::string on = p.object ? " on an object named \"" + *p.object + "\"" : "";
    if (found.empty()) {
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
        {"log.count", false,
         [&](auto&) { return Value(static_cast<int>(w.log().lines().size())); }},
        {"purchase.inits", false, [&](auto&) { return PurchaseCount(w, "purchase.inits"); }},
        {"purchase.started", false, [&](auto&) { return PurchaseCount(w, "purchase.started"); }},
    };
    if (!words[0].quoted) {
        for (const Builtin& b : builtins) {
            if (head != b.name) continue;
            if (rest.size() != (b.takesWord ? 1u : 0u))
                Fail(std::string(b.name) + (b.takesWord ? " takes one word" : " takes no words"));
            return b.get(b.takesWord ? rest[0].text : std::string());
        }
    }
    return Walk(PathParser(JoinRaw(words)).Parse());
}

void Evaluator::Set(std::string_view pathText, std::span<const Word> value) {
    if (value.empty()) Fail("set needs PATH VALUE");
    const Path p = PathParser(pathText).Parse();
    if (p.segments.empty()) Fail("set needs a member to write: " + p.text + ".NAME");
    Value cur = Of(FindComponent(p));
    std::string where = p.cls + (p.object ? "@" + *p.object : "");
    const auto& segs = p.segments;
    for (std::size_t k = 0; k < segs.size(); ++k) {
        const Segment& s = segs[k];
        if (s.kind == Segment::Kind::Member) {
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
    Fail("cannot set " + p.text + ": it must end in a member name");
}

void Evaluator::SetComponentMember(Component& c, const std::string& name,
                                   std::span<const Word> value, const std::string& where) {
    const std::string what = where + "." + name;
    if (name == "enabled") return c.SetEnabled(ToBool(value, what));
    platform::FieldSlot slot;
    if (platform::FindField(c, name, slot)) {
        const std::string e = slot.ops->set(slot.ptr, ValueFor(slot.ops->typeName, value));
        if (!e.empty()) Fail("cannot set " + what + " to " + JoinRaw(value) + ": " + e);
        return;
    }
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
    if (type == "string") return text;
    if (type == "object" || type == "component") {
        if (text == "none" && !quoted) return Value();
        return Evaluate(value);
    }
    std::vector<double> n;
    if ((type == "vec2" || type == "vec3") && ParseTuple(text, n) && n.size() <= 3)
        return n.size() == 2 ? Value(platform::Vec2{F(n[0]), F(n[1])})
                             : Value(platform::Vec3{F(n[0]), F(n[1]), F(n[2])});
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
        if (named.As<platform::ObjectHandle>() || named.As<platform::ComponentValue>())
            return named;
    } catch (const Error&) {
        // Not a path to anything live: the word stays a text.
    }
    return literal;
}

Value Evaluator::Call(std::string_view pathText, std::span<const Word> args) {
    Path p = PathParser(pathText).Parse();
    if (p.segments.empty()) Fail("call needs CLASS.OPERATION");
    Segment& last = p.segments.back();
    if (last.kind == Segment::Kind::Call) {
        if (!args.empty()) Fail("give the arguments in parentheses or as words, not both");
    } else if (last.kind == Segment::Kind::Member) {
        last.kind = Segment::Kind::Call;
        for (const Word& a : args) last.args.push_back(Argument(a));
    } else {
        Fail("call needs CLASS.OPERATION");
    }
    return Walk(p);
}

// ---------------------------------------------------------------------------------------------
// Comparisons

bool IsComparison(std::string_view w) {
    return w == "==" || w == "!=" || w == "<" || w == "<=" || w == ">" || w == ">=" || w == "~=";
}

namespace {

constexpr double kNear = 1e-4;

// What a value reads as when compared as a text.
std::string CompareText(const Value& v) {
    if (const auto* s = v.As<std::string>()) return *s;
    if (const auto* h = v.As<ObjectHandle>()) return *h ? (*h)->name() : "none";
    if (const auto* a = v.As<platform::AssetName>()) return a->name.empty() ? "none" : a->name;
    return platform::FormatValue(v);
}

// A number: int and float values, and texts that read as numbers (a label showing "10").
// Floats compare at float precision, so `== 0.1` holds for a float field set to 0.1.
bool ActualNumber(const Value& v, double& out, bool& isFloat) {
    isFloat = v.As<float>() != nullptr;
    if (const auto* i = v.As<int>()) return out = *i, true;
    if (const auto* f = v.As<float>()) return out = *f, true;
    if (const auto* s = v.As<std::string>()) return ParseNumber(*s, out);
    return false;
}

bool ActualTuple(const Value& v, std::vector<double>& out) {
    if (const auto* p = v.As<platform::Vec2>()) return out = {p->x, p->y}, true;
    if (const auto* p = v.As<platform::Vec3>()) return out = {p->x, p->y, p->z}, true;
    if (const auto* c = v.As<platform::Color>()) return out = {c->r, c->g, c->b, c->a}, true;
    return false;
}

template <class T>
bool Ordered(const T& a, std::string_view op, const T& b) {
    if (op == "==") return a == b;
    if (op == "!=") return a != b;
    if (op == "<") return a < b;
    if (op == "<=") return a <= b;
    if (op == ">") return a > b;
    return a >= b;
}

bool Numbers(double a, bool isFloat, std::string_view op, double b) {
    if (op == "~=") return std::fabs(a - b) <= kNear;
    if (isFloat) return Ordered(platform::ToFloat(a), op, platform::ToFloat(b));
    return Ordered(a, op, b);
}

}  // namespace

bool Compare(const Value& actual, std::string_view op, std::span<const Word> expected) {
    const std::string want = Text(expected);
    const bool quoted = expected.size() == 1 && expected[0].quoted;
    double a, b;
    bool isFloat;
    if (ActualNumber(actual, a, isFloat) && ParseNumber(want, b)) return Numbers(a, isFloat, op, b);
    std::vector<double> at, bt;
    if (!quoted && ActualTuple(actual, at) && ParseTuple(want, bt)) {
        if (op != "==" && op != "!=" && op != "~=") Fail("vectors compare with == != ~= only");
        bool same = at.size() == bt.size();
        for (std::size_t i = 0; same && i < at.size(); ++i)
            same = Numbers(at[i], true, op == "~=" ? "~=" : "==", bt[i]);
        return op == "!=" ? !same : same;
    }
    if (op == "~=") Fail("~= compares numbers, got " + platform::FormatValue(actual));
    return Ordered(CompareText(actual), op, want);
}

}  // namespace app::script
