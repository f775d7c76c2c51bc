/*
 * Finds a level's generator by class name and works it through its declared fields and operations.
 * CheckLevelGenerator compares the component's declaration with the kContract table and returns
 * the first mismatch as text. The set, get and call helpers act on a generator already found and
 * pass a failure to Report, which logs it and lets the caller go on. Nothing here keeps state
 * between calls.
 */
#include "level/LevelGenerator.h"

#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace game {

namespace {

// One row of the contract. A row with a fieldType is checked as a field and its arity is ignored;
// a row without one is checked as an operation by arity.
struct Member {
    std::string_view name;
    const char* fieldType;  // the slot type of a field; nullptr for an operation
    int arity;              // an operation's argument count
    int fromLevel;          // the first level that calls it
};

// A row applies from its fromLevel upwards: levels 1 and 2 are checked against the first four
// rows, level 3 against five and level 4 against all seven.
constexpr Member kContract[] = {
    {generator::kActualSpeed, "float", 0, 1},     {generator::kInitialSpeed, "float", 0, 1},
    {generator::kBeginAgain, nullptr, 0, 1},      {generator::kRegenerarObstaculos, nullptr, 0, 1},
    {generator::kInitMovObstacle, nullptr, 1, 3}, {generator::kHabilitado, "bool", 0, 4},
    {generator::kInverterExist, "bool", 0, 4},
};

std::string Missing(const platform::Declaration& d, const Member& m) {
    if (m.fieldType) {
        const platform::FieldDecl* f = d.FindField(m.name);
        // Types are compared by the text of their names, so a field of the right name but another
        // type is reported as missing too.
        if (f && std::string_view(f->ops->typeName) == m.fieldType) return "";
        return std::string("no ") + m.fieldType + " field \"" + std::string(m.name) + "\"";
    }
    const platform::OpDecl* op = d.FindOp(m.name);
    if (op && op->arity == m.arity) return "";
    return "no operation \"" + std::string(m.name) + "\" taking " + std::to_string(m.arity) +
           (m.arity == 1 ? " argument" : " arguments");
}

void Report(platform::Component& caller, const std::string& what, const std::string& error) {
    caller.world().log().Write(std::string(caller.TypeName()) + ": " +
                               std::string(kGeneratorCallFailed) + ": " + what + ": " + error);
}

std::string Qualified(const platform::Component& gen, std::string_view name) {
    return std::string(gen.TypeName()) + "." + std::string(name);
}

}  // namespace

const char* GeneratorClass(int level) {
    switch (level) {
        case 1:
            return "MapManager";
        case 2:
            return "MapManager_2";
        case 3:
            return "MapManager_3";
        case 4:
            return "MapManager_4";
        default:
            return nullptr;
    }
}

platform::Component* LevelGenerator(const platform::ObjectHandle& holder, int level) {
    const char* cls = GeneratorClass(level);
    platform::Object* o = holder.get();
    // An unknown level or an empty handle gives nullptr before any lookup, so callers must test
    // the result.
    return cls && o ? o->GetByType(cls) : nullptr;
}

std::string CheckLevelGenerator(const platform::ObjectHandle& holder, int level) {
    const char* cls = GeneratorClass(level);
    if (!cls) return "";
    const std::string needed =
        std::string(cls) + ", the generator of level " + std::to_string(level);
    // The handle has to be tested before the lookup below goes through it.
    if (!holder) return "no generator object: level " + std::to_string(level) + " needs " + needed;
    platform::Component* gen = holder->GetByType(cls);
    if (!gen) return "\"" + holder->name() + "\" has no " + needed;
    const platform::Declaration& d = platform::DeclarationOf(*gen);
    for (const Member& m : kContract) {
        if (level < m.fromLevel) continue;
        if (auto why = Missing(d, m); !why.empty())
            return std::string(cls) + " has " + why + ", which level " + std::to_string(level) +
                   " uses";
    }
    return "";
}

void SetGeneratorField(platform::Component& caller, platform::Component& gen,
                       std::string_view field, const platform::Value& v) {
    // An empty string means success; any other text is the reason, and goes to the log.
    if (auto e = platform::SetField(gen, field, v); !e.empty())
        Report(caller, "setting " + Qualified(gen, field), e);
}

bool GetGeneratorField(platform::Component& caller, platform::Component& gen,
                       std::string_view field, platform::Value& out) {
    // The result tells whether out was read; after false, out must not be relied on.
    if (platform::GetField(gen, field, out)) return true;
    Report(caller, "reading " + Qualified(gen, field), "no such field");
    return false;
}

void CallGenerator(platform::Component& caller, platform::Component& gen, std::string_view op,
                   std::span<const platform::Value> args) {
    if (auto e = platform::CallOperation(gen, op, args); !e.empty())
        Report(caller, "calling " + Qualified(gen, op), e);
}

}  // namespace game
