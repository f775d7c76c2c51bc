/*
 * Turns a controller's JSON into a checked AnimController, and holds the small routines that
 * evaluate one: testing a condition, sampling a track, finding a name. ParseAnimController runs a
 * Parser over the document; it replaces clip, state and parameter names by indices and checks part
 * fields and event calls against the registry's declarations, so a bad reference fails while
 * loading. Sampling and condition tests repeat none of those checks. They rely on what parsing
 * guarantees, such as at least one key per track, keys in time order and operands of the
 * parameter's type.
 */
#include "platform/anim/AnimController.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/ContentReader.h"
#include "platform/core/Describe.h"
#include "platform/core/Registry.h"

namespace platform {

const char* ParamTypeName(ParamType t) {
    switch (t) {
        case ParamType::Bool:
            return "bool";
        case ParamType::Float:
            return "float";
        case ParamType::Int:
            return "int";
    }
    // Reached only by a value that is none of the enumerators, since each case above returns.
    return "?";
}

namespace {
// Both directions of the name mapping read this one table, so they cannot disagree. The names have
// to be string literals: TrackTypeName returns name.data() as a C string, which needs the
// terminating zero.
constexpr std::pair<std::string_view, TrackType> kTrackTypes[] = {
    {"bool", TrackType::Bool}, {"int", TrackType::Int},   {"float", TrackType::Float},
    {"vec2", TrackType::Vec2}, {"vec3", TrackType::Vec3}, {"color", TrackType::Color}};
}  // namespace

const char* TrackTypeName(TrackType t) {
    for (const auto& [name, type] : kTrackTypes)
        if (type == t) return name.data();
    return "?";
}

// Writes `out` only on a match; otherwise the caller's value stays as it was. The comma expression
// in the return assigns first and then yields true.
bool TrackTypeOf(std::string_view slotType, TrackType& out) {
    for (const auto& [name, type] : kTrackTypes)
        if (name == slotType) return out = type, true;
    return false;
}

// Switches on the value's type and reads that same member of the operand, so both must have one
// type; the parser ensures it by reading the operand as the parameter's declared type. For a bool
// `op` is ignored: an operand of false holds while the value is false.
bool AnimCondition::Holds(const ParamValue& v) const {
    switch (v.type) {
        case ParamType::Bool:
            return v.b == operand.b;
        case ParamType::Float:
            switch (op) {
                case Compare::Greater:
                    return v.f > operand.f;
                case Compare::Less:
                    return v.f < operand.f;
                case Compare::GreaterEqual:
                    return v.f >= operand.f;
                case Compare::LessEqual:
                    return v.f <= operand.f;
                // Is, Equal and NotEqual do not hold for a float; the parser refuses them for
                // float parameters.
                default:
                    return false;
            }
        case ParamType::Int:
            switch (op) {
                case Compare::Is:
                case Compare::Equal:
                    return v.i == operand.i;
                case Compare::NotEqual:
                    return v.i != operand.i;
                case Compare::Greater:
                    return v.i > operand.i;
                case Compare::Less:
                    return v.i < operand.i;
                case Compare::GreaterEqual:
                    return v.i >= operand.i;
                case Compare::LessEqual:
                    return v.i <= operand.i;
            }
    }
    return false;
}

std::array<float, 4> AnimTrack::Sample(float t) const {
    // Needs at least one key. Past these two returns t lies strictly between the first and last
    // key times, so there are at least two keys.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The segment whose start is the last key at or before t; keys are few (2 to 5), so a
    // scan beats a binary search.
    std::size_t i = 0;
    while (i + 1 < keys.size() && keys[i + 1].time <= t) ++i;
    // Here a.time <= t < b.time, so keys[i + 1] exists and the division below cannot be by zero,
    // even where two keys share a time. With keys at 0, 0.2, 0.2 and 0.5, t = 0.2 picks the third:
    // the value jumps there.
    const AnimKey& a = keys[i];
    const AnimKey& b = keys[i + 1];
    // A flag has no in-between value, so the segment's first key holds until the next key's time,
    // whatever its ease.
    if (type == TrackType::Bool) return a.value;
    // Keys at 0.2 and 0.6 put t = 0.3 at 0.25 of the way; with a linear ease, values 10 and 20
    // then give 12.5.
    const float e = Ease(a.ease, (t - a.time) / (b.time - a.time));
    std::array<float, 4> v{};
    for (std::size_t k = 0; k < v.size(); ++k) v[k] = a.value[k] + (b.value[k] - a.value[k]) * e;
    // Makes an int track move in whole steps: halfway from 0 to 3 is 1.5, which rounds to 2.
    if (type == TrackType::Int) v[0] = std::round(v[0]);
    return v;
}

// A held track ignores t, so only the value shown changes and no timing does. A track left at
// Still::Moves is sampled as usual even with reduced motion.
std::array<float, 4> AnimTrack::Sample(float t, bool reduceMotion) const {
    if (reduceMotion && still == Still::AtStart) return keys.front().value;
    if (reduceMotion && still == Still::AtEnd) return keys.back().value;
    return Sample(t);
}

// Conditions store this index in place of the name, so `params` must keep its order once
// conditions have been read.
int AnimController::FindParam(std::string_view n) const {
    for (std::size_t i = 0; i < params.size(); ++i)
        if (params[i].name == n) return static_cast<int>(i);
    return -1;
}

// The -1 for "not found" equals AnimTransition::kAny, so a caller has to check it before storing
// it as a source: an unknown name would otherwise read as "any". StateRef does that for the
// parser.
int AnimController::FindState(std::string_view n) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

namespace {

// What the registered classes declare: which parts have which fields, which classes which
// operations.
class Declarations {
public:
    explicit Declarations(const Registry& r) : registry_(r) {}

    // The field `field` of the part named `part`; nullptr if none. `partExists` tells whether
    // any registered class is that part.
    const FieldDecl* PartField(std::string_view part, std::string_view field,
                               bool& partExists) const {
        // Cleared first, so that it is right even if no entry matches.
        partExists = false;
        for (const auto& e : registry_.entries()) {
            // Several classes may be registered under one part name. An entry without the field
            // therefore does not end the search; the first one that declares it wins.
            if (e.part != part) continue;
            partExists = true;
            if (const FieldDecl* f = e.declaration->FindField(field)) return f;
        }
        return nullptr;
    }

    // An unknown class and an unknown operation both return false; `classExists` tells them apart
    // so that the caller can word its message.
    bool HasOperation(std::string_view cls, std::string_view op, bool& classExists) const {
        const Registry::Entry* e = registry_.Find(cls);
        classExists = e != nullptr;
        return e && e->declaration->FindOp(op);
    }

private:
    // Borrowed, so the registry must outlive this object.
    const Registry& registry_;
};

// Reads one controller in a single pass. Each helper gets a cursor to its own JSON value, so that
// a failure names that spot. The code after a Fail call counts on it having thrown: Params, for
// one, would go on with an unset type.
class Parser {
public:
    Parser(const Json& json, const std::string& file, const Registry& registry)
        : root_(json, file), declarations_(registry) {}

    std::shared_ptr<const AnimController> Run(const std::string& name) {
        // `about` is listed but not read below, so its content has no effect on the result.
        root_.ExpectObject(
            {"about", "realTime", "parameters", "entry", "clips", "states", "transitions"});
        auto c = std::make_shared<AnimController>();
        c->name = name;
        c->file = root_.file();
        c->realTime = root_.Bool("realTime", false);
        if (root_.Has("parameters")) Params(*c, root_["parameters"]);
        if (root_.Has("clips"))
            ForEachMember(root_["clips"], [&](const std::string& n, const JsonCursor& j) {
                c->clips.push_back(Clip(n, j));
            });
        // States looks clip names up in c.clips, and the entry and transitions look theirs up in
        // c.states and c.params. This order of reading is therefore fixed, whatever order the
        // document lists its sections in.
        States(*c, root_["states"]);
        const auto entry = root_["entry"];
        c->entry = StateRef(*c, entry);
        if (root_.Has("transitions")) {
            const auto list = root_["transitions"];
            list.ExpectArray();
            for (std::size_t i = 0; i < list.size(); ++i)
                c->transitions.push_back(Transition(*c, list.at(i)));
        }
        return c;
    }

private:
    // Sets the type and the one matching member, leaving the others at their defaults. Parameter
    // defaults and condition operands both come through here, so both carry the type that
    // AnimCondition::Holds relies on.
    static ParamValue ParamOf(ParamType t, const JsonCursor& j) {
        ParamValue v;
        v.type = t;
        switch (t) {
            case ParamType::Bool:
                v.b = j.Bool();
                break;
            case ParamType::Float:
                v.f = j.Number();
                break;
            case ParamType::Int:
                v.i = j.Int();
                break;
        }
        return v;
    }

    void Params(AnimController& c, const JsonCursor& list) {
        ForEachMember(list, [&](const std::string& n, const JsonCursor& p) {
            p.ExpectObject({"type", "default"});
            const auto type = p["type"].String();
            ParamType t;
            if (type == "bool")
                t = ParamType::Bool;
            else if (type == "float")
                t = ParamType::Float;
            else if (type == "int")
                t = ParamType::Int;
            else
                p["type"].Fail("\"" + type + "\" is not \"bool\", \"float\" or \"int\"");
            AnimParam param{n, ParamValue{}};
            // The type is needed even without a default; the value is then false, 0 or 0.0 from
            // ParamValue's initialisers.
            param.initial.type = t;
            if (p.Has("default")) param.initial = ParamOf(t, p["default"]);
            c.params.push_back(std::move(param));
        });
    }

    void States(AnimController& c, const JsonCursor& list) {
        ForEachMember(list, [&](const std::string& n, const JsonCursor& s) {
            s.ExpectObject({"clip"});
            AnimState st{n, -1};
            if (s.Has("clip")) {
                const auto clip = s["clip"].String();
                for (std::size_t i = 0; i < c.clips.size(); ++i)
                    if (c.clips[i].name == clip) st.clip = static_cast<int>(i);
                // The state did name a clip, so -1 here means "not found" and not "no clip".
                if (st.clip < 0) s["clip"].Fail("no clip \"" + clip + "\"");
            }
            c.states.push_back(std::move(st));
        });
        if (c.states.empty()) list.Fail("a controller needs at least one state");
    }

    static int StateRef(const AnimController& c, const JsonCursor& j) {
        const auto n = j.String();
        const int s = c.FindState(n);
        if (s < 0) j.Fail("unknown state \"" + n + "\"");
        return s;
    }

    AnimTransition Transition(const AnimController& c, const JsonCursor& t) {
        t.ExpectObject({"from", "to", "when", "atEnd", "duration"});
        AnimTransition tr;
        const auto from = t["from"];
        // "any" is taken before the lookup, so a state of that name could be a target but not a
        // source.
        tr.from = from.String() == "any" ? AnimTransition::kAny : StateRef(c, from);
        tr.to = StateRef(c, t["to"]);
        // kAny is -1 and equals no state index, so a transition from "any" passes this check
        // whatever its target.
        if (tr.from == tr.to)
            t["to"].Fail("a state cannot switch to itself (loop its clip instead)");
        tr.atEnd = t.Bool("atEnd", false);
        tr.duration = t.Number("duration", 0);
        // The default of 0 passes, so this fails only where the document has a `duration` to point
        // at.
        if (tr.duration < 0) t["duration"].Fail("must not be negative");
        // An absent `when` leaves the list empty, so no condition restricts the transition.
        if (t.Has("when")) {
            const auto when = t["when"];
            when.ExpectArray();
            for (std::size_t i = 0; i < when.size(); ++i)
                tr.when.push_back(Condition(c, when.at(i)));
        }
        return tr;
    }

    static AnimCondition Condition(const AnimController& c, const JsonCursor& j) {
        static constexpr std::pair<std::string_view, Compare> kOps[] = {
            {"is", Compare::Is},       {"==", Compare::Equal}, {"!=", Compare::NotEqual},
            {">", Compare::Greater},   {"<", Compare::Less},   {">=", Compare::GreaterEqual},
            {"<=", Compare::LessEqual}};
        j.ExpectObject({"param", "is", "==", "!=", ">", "<", ">=", "<="});
        AnimCondition cond;
        const auto pj = j["param"];
        const auto pname = pj.String();
        cond.param = c.FindParam(pname);
        if (cond.param < 0) pj.Fail("no parameter \"" + pname + "\"");
        // The declared type decides which comparisons are allowed and how the operand is read.
        const ParamType type = c.params[static_cast<std::size_t>(cond.param)].initial.type;
        // Counts matches and does not stop at the first, so that both none and several are
        // refused. A range such as above 0 and below 1 takes two entries in `when`.
        int found = 0;
        for (const auto& [key, op] : kOps) {
            if (!j.Has(key)) continue;
            ++found;
            cond.op = op;
            // Ints take every comparison, bools only "is", floats only the four orderings. This
            // has to agree with AnimCondition::Holds: a bool with "!=" let through here would be
            // tested there as equality.
            const bool ok = type == ParamType::Int ||
                            (type == ParamType::Bool && op == Compare::Is) ||
                            (type == ParamType::Float && op != Compare::Is &&
                             op != Compare::Equal && op != Compare::NotEqual);
            if (!ok)
                j[key].Fail(std::string("a ") + ParamTypeName(type) +
                            " parameter cannot be compared with \"" + std::string(key) + "\"");
            cond.operand = ParamOf(type, j[key]);
        }
        if (found != 1)
            j.Fail("a condition needs exactly one comparison (\"is\", \">\", \"<\", ...)");
        return cond;
    }

    AnimClip Clip(const std::string& name, const JsonCursor& j) {
        j.ExpectObject({"length", "loop", "tracks", "events"});
        AnimClip clip;
        clip.name = name;
        clip.loop = j.Bool("loop", false);
        float last = 0;
        if (j.Has("tracks")) {
            const auto list = j["tracks"];
            list.ExpectArray();
            for (std::size_t i = 0; i < list.size(); ++i) {
                clip.tracks.push_back(Track(list.at(i)));
                // Track returns at least one key, in time order, so back() is the track's latest
                // time.
                last = std::max(last, clip.tracks.back().keys.back().time);
            }
        }
        if (j.Has("events")) {
            const auto list = j["events"];
            list.ExpectArray();
            for (std::size_t i = 0; i < list.size(); ++i) {
                clip.events.push_back(Event(list.at(i)));
                last = std::max(last, clip.events.back().time);
            }
            // Unlike keys, events may be listed in any order. The stable sort keeps those with
            // equal times as written, so two calls at 0.3 s keep their order.
            std::stable_sort(
                clip.events.begin(), clip.events.end(),
                [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
        }
        // Without a `length` the clip ends at its last key or event: keys up to 0.3 and an event
        // at 0.5 give 0.5. A stated length may only extend that, for example to 0.8.
        clip.length = last;
        if (j.Has("length")) {
            const auto lj = j["length"];
            clip.length = lj.Number();
            if (clip.length < last)
                lj.Fail("shorter than its last key or event (" + std::to_string(last) + " s)");
        }
        // A loop of length 0 has no span to repeat. A clip that plays once may have it: a single
        // key at time 0 just sets a pose.
        if (clip.loop && clip.length <= 0) j.Fail("a looping clip needs a length above 0");
        return clip;
    }

    AnimEvent Event(const JsonCursor& j) {
        j.ExpectObject({"time", "call"});
        AnimEvent ev;
        ev.time = j["time"].Number();
        if (ev.time < 0) j["time"].Fail("must not be negative");
        const auto cj = j["call"];
        const auto call = cj.String();
        const auto dot = call.find('.');
        // Requires exactly one dot with text on both sides: "Banner.Shown" passes, while "Banner",
        // ".Shown", "Banner." and "A.B.C" fail.
        if (dot == std::string::npos || dot == 0 || dot + 1 == call.size() ||
            call.find('.', dot + 1) != std::string::npos)
            cj.Fail("\"" + call + "\" is not Class.Operation");
        ev.component = call.substr(0, dot);
        ev.op = call.substr(dot + 1);
        bool classExists = false;
        // This proves only that the class is registered with such an operation. Whether the
        // animator's object has that component cannot be known here, as no object is involved in
        // parsing.
        const bool hasOp = declarations_.HasOperation(ev.component, ev.op, classExists);
        // Tested before `hasOp`, which is false for an unknown class too and would blame the
        // operation.
        if (!classExists) cj.Fail("no component class \"" + ev.component + "\"");
        if (!hasOp) cj.Fail(ev.component + " has no operation \"" + ev.op + "\"");
        return ev;
    }

    static void CheckPath(const JsonCursor& j, const std::string& path) {
        if (path.empty()) return;
        std::size_t start = 0;
        for (;;) {
            const auto slash = path.find('/', start);
            // On the last part `slash` is npos, and the huge count makes substr take the rest.
            // "Panel/Title" gives "Panel", then "Title" from position 6.
            const auto part = path.substr(start, slash - start);
            // An empty part means a leading, doubled or trailing slash. That test must stay first,
            // because front() needs a non-empty string.
            if (part.empty() || part == "." || part == ".." || part.front() == '@')
                j.Fail("bad path \"" + path +
                       "\": names below the animator's object, \"A/B\", \"\" for itself");
            if (slash == std::string::npos) return;
            start = slash + 1;
        }
    }

    // Settles what the track writes and, where the name tells, its value type. Position and scale
    // get their type from the first key in ReadVector, part fields from their declaration in
    // PartField. The test for "active" with an empty path has to come before the plain "active"
    // one, or it would not be reached.
    void ReadProperty(AnimTrack& t, const JsonCursor& j) {
        const auto& p = t.property;
        if (p == "position" || p == "localPosition")
            t.kind = Property::Position;
        else if (p == "localScale" || p == "scale")
            t.kind = Property::Scale;
        else if (p == "rotation")
            t.kind = Property::Rotation, t.type = TrackType::Float;
        else if (p == "active" && t.path.empty())
            j.Fail(
                "\"active\" on the animator's own object would stop the animator for good: "
                "hide a child instead");
        else if (p == "active")
            t.kind = Property::Active, t.type = TrackType::Bool;
        else if (p.find('.') != std::string::npos)
            PartField(t, j);
        else
            j.Fail("unknown property \"" + p +
                   "\" (position, localScale, rotation, active or part.field)");
    }

    void PartField(AnimTrack& t, const JsonCursor& j) {
        const auto dot = t.property.find('.');
        t.part = t.property.substr(0, dot);
        t.field = t.property.substr(dot + 1);
        if (t.part.empty() || t.field.empty() || t.field.find('.') != std::string::npos)
            j.Fail("bad property \"" + t.property + "\": expected part.field");
        bool partExists = false;
        const FieldDecl* f = declarations_.PartField(t.part, t.field, partExists);
        if (!partExists)
            j.Fail("unknown property \"" + t.property + "\": no part \"" + t.part + "\"");
        t.kind = Property::Field;
        // The colour's alpha is tried only if the part declares no field called "alpha"; a
        // declared one wins.
        if (!f && t.field == "alpha") {
            f = declarations_.PartField(t.part, "color", partExists);
            if (f && std::string_view(f->ops->typeName) == "color") {
                t.kind = Property::Alpha;
                // `property` keeps the text as written for messages, while `field` now names the
                // declared field.
                t.field = "color";
                t.type = TrackType::Float;
                return;
            }
        }
        if (!f)
            j.Fail("unknown property \"" + t.property + "\": " + t.part + " has no field \"" +
                   t.field + "\"");
        if (f->role == FieldRole::Ref)
            j.Fail("\"" + t.property + "\" is a reference, set by content");
        // Also sets the track's type, which tells ReadValue how to read the keys. A slot type not
        // in kTrackTypes falls through to the failure.
        if (TrackTypeOf(f->ops->typeName, t.type)) return;
        j.Fail("\"" + t.property + "\" is a " + f->ops->typeName +
               " field, which cannot be animated");
    }

    // Position and scale keys may be [x, y] (depth kept) or [x, y, z]; every key of a track
    // the same, so that a track never writes depth on some frames only.
    static void ReadVector(AnimTrack& t, AnimKey& k, const JsonCursor& v, bool first) {
        int n = 0;
        // A uniform scale of 1.5 is stored as x = y = 1.5 and counts as two values. Depth is kept
        // as with [x, y], and a track may mix both forms.
        if (t.kind == Property::Scale && v.IsNumber()) {
            k.value[0] = k.value[1] = v.Number();
            n = 2;
        } else {
            v.ExpectArray();
            if (v.size() < 2 || v.size() > 3) v.Fail("expected [x, y] or [x, y, z]");
            for (std::size_t i = 0; i < v.size(); ++i) k.value[i] = v.at(i).Number();
            n = static_cast<int>(v.size());
        }
        const TrackType type = n == 2 ? TrackType::Vec2 : TrackType::Vec3;
        // The first key replaces the Float that a new track starts with; later keys must match it.
        if (first)
            t.type = type;
        else if (type != t.type)
            v.Fail("every key of a track needs the same number of values");
    }

    static void ReadValue(AnimTrack& t, AnimKey& k, const JsonCursor& v, bool first) {
        // Handled before the switch because their type is not settled until the first key is read;
        // the switch would take them for Float.
        if (t.kind == Property::Position || t.kind == Property::Scale)
            return ReadVector(t, k, v, first);
        switch (t.type) {
            case TrackType::Bool:
                k.value[0] = v.Bool() ? 1.0f : 0.0f;
                break;
            case TrackType::Int:
                // Keys hold floats, which represent whole numbers exactly up to 16777216 in
                // magnitude; larger ones may be rounded.
                k.value[0] = static_cast<float>(v.Int());
                break;
            case TrackType::Float:
                k.value[0] = v.Number();
                break;
            case TrackType::Vec2:
            case TrackType::Vec3: {
                Vec3 out;
                auto e = slot_detail::LoadVec3(out, v.json());
                // The loader reports a fault as text and success as an empty string. The count is
                // checked only after it succeeds, since a Vec2 field takes exactly two values.
                if (e.empty() && t.type == TrackType::Vec2 && v.size() != 2) e = "expected [x, y]";
                if (!e.empty()) v.Fail(e);
                k.value = {out.x, out.y, out.z, 0};
                break;
            }
            case TrackType::Color: {
                Color c;
                if (auto e = slot_detail::LoadColor(c, v.json()); !e.empty()) v.Fail(e);
                k.value = {c.r, c.g, c.b, c.a};
                break;
            }
        }
    }

    AnimTrack Track(const JsonCursor& j) {
        j.ExpectObject({"path", "property", "keys", "stillAt"});
        AnimTrack t;
        t.where = j.path();
        if (j.Has("path")) {
            t.path = j["path"].String();
            CheckPath(j["path"], t.path);
        }
        t.property = j["property"].String();
        // Has to follow the path, which the "active" check reads, and precede the keys, whose
        // reading depends on the kind and type set here.
        ReadProperty(t, j["property"]);
        if (j.Has("stillAt")) {
            const auto sj = j["stillAt"];
            const std::string& at = sj.String();
            if (at == "start")
                t.still = AnimTrack::Still::AtStart;
            else if (at == "end")
                t.still = AnimTrack::Still::AtEnd;
            else
                sj.Fail("\"" + at + "\" is not start or end");
        }
        const auto keys = j["keys"];
        keys.ExpectArray();
        // AnimTrack::Sample calls front() and back() unchecked, so an empty list must not get past
        // this point.
        if (keys.size() == 0) keys.Fail("a track needs at least one key");
        for (std::size_t i = 0; i < keys.size(); ++i) {
            const auto kj = keys.at(i);
            kj.ExpectObject({"time", "value", "ease"});
            AnimKey k;
            k.time = kj["time"].Number();
            if (k.time < 0) kj["time"].Fail("must not be negative");
            // Equal times are allowed and make the value jump at that time; only a step back
            // fails. A key is pushed after all its checks, so back() is still the previous one.
            if (i > 0 && k.time < t.keys.back().time) kj["time"].Fail("keys must be in time order");
            ReadValue(t, k, kj["value"], i == 0);
            // Without an `ease` the key stays Linear. The last key's ease is checked too but has
            // no effect, as no segment starts there.
            if (kj.Has("ease")) {
                const auto ej = kj["ease"];
                if (!FindEasing(ej.String(), k.ease))
                    ej.Fail("\"" + ej.String() + "\" is not one of " + EasingChoices());
            }
            t.keys.push_back(k);
        }
        return t;
    }

    JsonCursor root_;
    Declarations declarations_;
};

}  // namespace

// The result holds its own strings and indices and no references into the arguments, so `json` and
// `registry` need to live only for this call.
std::shared_ptr<const AnimController> ParseAnimController(const Json& json, const std::string& file,
                                                          const std::string& name,
                                                          const Registry& registry) {
    return Parser(json, file, registry).Run(name);
}

}  // namespace platform
