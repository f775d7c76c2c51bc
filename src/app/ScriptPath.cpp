// Paths: CLASS or CLASS@OBJECT, then .MEMBER, .OPERATION(ARGS) and [INDEX] steps, and what
// each step reads.
#include "app/ScriptPath.h"

#include <cctype>
#include <charconv>
#include <optional>

#include "app/ScriptExpr.h"
#include "platform/core/Fields.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace app::script::expr {

namespace {

// Reads a path left to right with one cursor, i_, and no backtracking: each helper starts at the
// cursor and leaves it just after what it consumed. It holds only a view of the text, so the text
// must outlive the parser.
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
                // The parenthesis must follow the name directly; without it the segment keeps its
                // default kind.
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
    // Hides the namespace's Fail within the class, so every syntax error quotes the full path.
    [[noreturn]] void Fail(const std::string& why) const {
        throw Error("bad path \"" + std::string(s_) + "\": " + why);
    }
    // Moves the cursor only on a match, which lets callers test one character after another.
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
    // Expects the cursor on the opening quote and leaves it past the closing one. A backslash that
    // ends the text is kept as a plain character, and the missing quote is then reported.
    std::string Quoted() {
        std::string out;
        for (++i_; i_ < s_.size() && s_[i_] != '"'; ++i_) {
            if (s_[i_] == '\\' && i_ + 1 < s_.size()) {
                out += Unescape(s_[++i_]);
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
        // No sign is accepted, so an index is never negative. from_chars reports a number too
        // large for int instead of wrapping it.
        int n = 0;
        const char* first = s_.data() + start;
        if (std::from_chars(first, s_.data() + i_, n).ec != std::errc())
            Fail("index " + std::string(s_.substr(start, i_ - start)) + " is too large");
        SkipSpaces();
        if (!Eat(']')) Fail("expected ']'");
        return n;
    }
    // Entered with the opening parenthesis already consumed, and returns once the closing one is.
    ValueList Args() {
        ValueList args;
        SkipSpaces();
        if (Eat(')')) return args;
        for (;;) {
            SkipSpaces();
            if (i_ < s_.size() && s_[i_] == '"') {
                // Bypasses ParseLiteral, so "10" in quotes is passed as a text, not an int.
                args.emplace_back(Quoted());
            } else {
                const std::size_t start = i_;
                // Counts nested parentheses so that the commas of a tuple do not split it: in
                // `((1, 2), 3)` the first comma is at depth 1 and is skipped, giving a Vec2 and
                // the int 3.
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

// Positions and scales read as two numbers, so scripts compare them with (x, y); against three
// numbers == fails because the sizes differ.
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
        // Hands out handles, not pointers, as a list that an index step can follow, as in
        // `.child[0].name`.
        ValueList children;
        for (Object* c : o.children()) children.emplace_back(c->handle());
        return children;
    }
    // Looked up after the fixed names, so a part or component called `tag` cannot be reached this
    // way; a part also wins over a component of the same name.
    if (Component* part = o.GetPart(name)) return Of(*part);
    if (Component* comp = o.GetByType(name)) return Of(*comp);
    Fail(where + " (object \"" + o.name() + "\") has no member, part or component \"" + name +
         "\"");
}

Value VectorMember(const Value& v, const std::string& name, const std::string& where) {
    // Walks both lists together, so each call must give as many names as numbers, in the same
    // order.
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

// With two numbers the z of `keep` survives: setting (1, 2) on an object at z 5 gives (1, 2, 5).
// Four numbers are refused.
platform::Vec3 ToVector(std::span<const Word> words, platform::Vec3 keep, const std::string& what) {
    std::vector<double> n;
    if (!ParseTuple(Text(words), n) || n.size() > 3)
        Fail(what + " takes a vector (x, y), got " + JoinRaw(words));
    return {F(n[0]), F(n[1]), n.size() == 3 ? F(n[2]) : keep.z};
}

}  // namespace

Path ParsePath(std::string_view text) {
    return PathParser(text).Parse();
}

// Stores the owning object's life with the pointer; readers go through get() and treat null as
// none.
Value Of(Component& c) {
    return ComponentValue{&c, c.object().life()};
}

// The check to pass before using a component taken from a Value. `where` is the path so far and
// appears in the error.
Component& LiveComponent(const Value& v, const std::string& where) {
    const auto* cv = v.As<ComponentValue>();
    if (!cv) Fail(where + " is not a component");
    if (!cv->get()) Fail(where + " is none");
    return *cv->get();
}

// Tells names the component declares from dynamic ones. Operations count too, so that a write to
// one is not taken as the start of a dotted dynamic name.
bool IsComponentMember(Component& c, std::string_view name) {
    platform::FieldSlot slot;
    return name == "enabled" || name == "object" || platform::FindField(c, name, slot) ||
           platform::HasOperation(c, name);
}

// One .MEMBER step; a component's dynamic member may span several dotted names
// ("param.Speed"), so `k` moves to the last segment used.
Value Member(const Value& cur, const std::vector<Segment>& segs, std::size_t& k,
             const std::string& where) {
    const std::string& name = segs[k].name;
    if (const auto* h = cur.As<ObjectHandle>()) {
        // Answered before the none check, so a script can ask about a reference that is missing
        // without failing.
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
    // Tested ahead of LiveComponent, which would report an empty value as "not a component"
    // instead of none.
    if (cur.IsNone()) Fail(where + " is none");
    Component& c = LiveComponent(cur, where);
    Value out;
    // Declared fields come first and hide a dynamic member of the same name.
    if (platform::GetField(c, name, out)) return out;
    if (name == "enabled") return c.enabled();
    if (name == "object") return c.object().handle();
    std::string dynamic = name;
    // Tries the shortest name first, `param`, then `param.Speed`, and stops at a call or an index.
    // k moves only on success, so the caller carries on after the last name used.
    for (std::size_t j = k;;) {
        if (c.GetDynamic(dynamic, out)) return k = j, out;
        if (++j >= segs.size() || segs[j].kind != Segment::Kind::Member) break;
        dynamic += "." + segs[j].name;
    }
    // Checked last, only to give a more helpful error for an operation named without parentheses.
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
    // Must return a copy: callers assign the result over the very value that holds the list.
    return (*list)[static_cast<std::size_t>(i)];
}

Value CallOn(const Value& cur, const Segment& s, const std::string& where) {
    Component& c = LiveComponent(cur, where);
    // As from a control, one waiting to start starts first; a script may still call one that
    // cannot start yet (a query on a disabled component).
    c.world().ReadyForCalls(c);
    Value result;
    // An empty text means the call succeeded; `result` keeps its default value if the operation
    // writes none.
    if (auto e = platform::CallOperation(c, s.name, s.args, &result); !e.empty()) Fail(e);
    return result;
}

std::string Text(std::span<const Word> words) {
    // A single word loses its quotes, but several are joined as written and keep theirs. The join
    // is also what puts `(1, 2)`, split at its space, back together for ParseTuple.
    return words.size() == 1 ? words[0].text : JoinRaw(words);
}

bool ToBool(std::span<const Word> words, const std::string& what) {
    // Compares the text without quotes, so `"true"` works as well; 1, 0 and other capitalisation
    // are refused.
    const std::string t = Text(words);
    if (t == "true") return true;
    if (t == "false") return false;
    Fail(what + " takes true or false, got " + JoinRaw(words));
}

// Fewer names can be written than ObjectMember reads: name, tag and the child list are read-only
// here. The object's current vectors are passed along so that a two-number value leaves z alone.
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

}  // namespace app::script::expr
