#include "app/ScriptDump.h"

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/World.h"

namespace app::script {

namespace {

using platform::Value;

// Every float to its last bit: two runs that play alike dump the same bytes.
std::string Exact(const Value& v) {
    return platform::FormatValue(v, platform::FloatDigits::Exact);
}

void DumpComponent(platform::Component& c, std::string& out) {
    out += "  ";
    out += c.TypeName();
    out += c.enabled() ? " enabled" : " disabled";
    // By name: the state is the same whatever order a class declares its fields in.
    std::vector<const platform::FieldDecl*> fields;
    for (const platform::FieldDecl& f : platform::DeclarationOf(c).fields()) fields.push_back(&f);
    std::sort(fields.begin(), fields.end(),
              [](const auto* a, const auto* b) { return a->name < b->name; });
    for (const platform::FieldDecl* f : fields)
        out += " " + f->name + "=" + Exact(f->ops->get(f->SlotIn(c)));
    // An animation controller's current state is no declared field.
    if (Value state; c.GetDynamic("state", state)) out += " state=" + Exact(state);
    out += '\n';
}

}  // namespace

std::string DumpWorld(platform::World& world) {
    platform::Clock& clock = world.clock();
    // A copy of the random source draws the next number without moving the game's.
    platform::Random next = world.random();
    std::string out = "frame " + std::to_string(clock.Frame()) + " time " + Exact(clock.Time()) +
                      " timeScale " + Exact(clock.TimeScale()) + " scene " +
                      platform::QuoteText(world.ActiveScene()) + " clones " +
                      std::to_string(world.ClonesMade()) + " next-random " +
                      std::to_string(next.Range(0, 1 << 30)) + "\n";
    for (const auto& o : world.objects()) {
        out += platform::QuoteText(o->Path()) + " tag " + platform::QuoteText(o->tag()) +
               (o->activeSelf() ? " active" : " inactive") + " position " + Exact(o->position()) +
               " local " + Exact(o->localPosition()) + " scale " + Exact(o->localScale()) +
               " rotation " + Exact(o->localRotation()) + "\n";
        for (const auto& c : o->components()) DumpComponent(*c, out);
    }
    return out;
}

}  // namespace app::script
