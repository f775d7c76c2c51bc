// The retarget sweep: every shipped scene, in both languages, with each declared reference in
// turn dropped and pointed at a bare object (an object with no component and no child), is
// either refused as it loads, by a message naming the field, or loaded and played: frames run,
// every key and every control on screen is pressed and every public operation of every part is
// called, and the game plays on. It must never crash (under tools/san-build.sh, never a
// sanitizer report either).
//
// Every scene takes its own test case; by default each mutant runs once, in one of the two
// languages (alternately), and plays for fewer frames, so the suite stays quick.
// LD_RETARGET_SWEEP=full runs every mutant in both languages, for longer, and prints the
// accepted and refused counts (tools/retarget-sweep.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "frontend/MenuManager.h"
#include "level/progress.h"
#include "platform/core/Content.h"
#include "platform/core/Registry.h"
#include "platform/prefs/MemoryPrefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"

namespace {

using platform::InputEvent;
using platform::Json;
using Pointer = Json::json_pointer;

constexpr const char* kBare = "@Bare";

// The save each run starts from, cleared and filled afresh before each scene is loaded.
platform::MemoryPrefs& Save() {
    static platform::MemoryPrefs save;
    return save;
}

platform::EngineOptions SweepOptions() {
    platform::EngineOptions o = level_test::LevelOptions(11);
    o.prefs = &Save();
    return o;
}

bool Full() {
    const char* v = std::getenv("LD_RETARGET_SWEEP");
    return v && std::string(v) == "full";
}

// One edit of a scene: the value at `at` replaced (or, with no value, the key removed from
// its object).
struct Mutant {
    std::string what;    // for messages: "Canvas/Jugar: Button.onClick[0] -> bare"
    std::string object;  // the object edited, and the declared field: a refusal names one
    std::string field;
    Pointer at;
    std::optional<Json> value;
};

bool IsObjectRef(const Json& j) {
    return j.is_string() && j.get<std::string>().rfind('@', 0) == 0;
}

// The mutants of one component's field as the scene sets it, or leaves it out.
void FieldMutants(const std::string& path, const std::string& where, const std::string& field,
                  const char* slotType, const Pointer& component, const Json& c,
                  std::vector<Mutant>& out) {
    const Pointer at = component / field;
    const std::string name = where + "." + field;
    if (!c.contains(field)) {
        // Left out: pointed at the bare object instead, if it names objects at all.
        const std::string type = slotType;
        if (type == "object" || type == "component")
            out.push_back({name + " -> bare", path, field, at, Json(kBare)});
        else if (type == "list")
            out.push_back({name + " -> [bare]", path, field, at, Json::array({kBare})});
        return;
    }
    out.push_back({name + " dropped", path, field, at, std::nullopt});
    const Json& v = c[field];
    auto entry = [&](const Json& e, const Pointer& p, const std::string& label) {
        if (IsObjectRef(e)) {
            out.push_back({label + " -> bare", path, field, p, Json(kBare)});
            out.push_back({label + " -> null", path, field, p, Json(nullptr)});
        } else if (e.is_object() && e.contains("target")) {  // a bound call
            out.push_back({label + ".target -> bare", path, field, p / "target", Json(kBare)});
        }
    };
    if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i)
            entry(v[i], at / i, name + "[" + std::to_string(i) + "]");
    } else {
        entry(v, at, name);
    }
}

void ObjectMutants(const platform::Registry& registry, const Json& o, const Pointer& at,
                   const std::string& parentPath, std::vector<Mutant>& out) {
    const std::string path = (parentPath.empty() ? "" : parentPath + "/") + o.value("name", "");
    if (o.contains("components")) {
        const Json& list = o["components"];
        for (std::size_t k = 0; k < list.size(); ++k) {
            const Json& c = list[k];
            const auto* entry = registry.Find(c.value("type", ""));
            if (!entry || !entry->declaration) continue;
            const std::string where = path + ": " + entry->name;
            for (const platform::FieldDecl& f : entry->declaration->fields())
                if (f.role == platform::FieldRole::Ref)
                    FieldMutants(path, where, f.name, f.ops->typeName, at / "components" / k, c,
                                 out);
        }
    }
    if (o.contains("children"))
        for (std::size_t i = 0; i < o["children"].size(); ++i)
            ObjectMutants(registry, o["children"][i], at / "children" / i, path, out);
}

std::vector<Mutant> MutantsOf(const platform::Registry& registry, const Json& scene) {
    std::vector<Mutant> out;
    const Json& objects = scene["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i)
        ObjectMutants(registry, objects[i], Pointer("/objects") / i, "", out);
    return out;
}

void Apply(Json& scene, const Mutant& m) {
    if (m.value) {
        scene[m.at] = *m.value;
        return;
    }
    scene[m.at.parent_pointer()].erase(m.at.back());
}

// Keys a player may press on any screen.
constexpr const char* kSweepKeys[] = {"Left", "Right", "A", "D",  "Escape", "Return", "Space",
                                      "1",    "2",     "3", "Up", "Down",   "Tab",    "Backspace"};

struct Tally {
    int accepted = 0;
    int refused = 0;
};

class RetargetSweep : public game_test::GameTest,
                      public ::testing::WithParamInterface<std::string> {
public:
    RetargetSweep() : GameTest(SweepOptions()) {}
    ~RetargetSweep() override { game::MenuManager::ResetClassState(); }

    // A fresh save in English, or a well-played one in Spanish: every level open, records,
    // achievements, the tutorial seen, so the screens take the paths that show them.
    void FreshSave(int language) {
        game::MenuManager::ResetClassState();
        Save().Clear();
        prefs().SetInt(game::progress::kLanguage, language);
        if (language == 0) return;
        using game::progress::LevelSuffix;
        prefs().SetInt(game::progress::kFirstTimePlaying, 1);
        prefs().SetInt(game::progress::kTutorial, 1);
        for (int n = 1; n <= 4; ++n) {
            prefs().SetInt(game::progress::LevelKey(n, LevelSuffix::Unlocked), 1);
            prefs().SetInt(game::progress::LevelKey(n, LevelSuffix::SegRecord), 3);
            prefs().SetInt(game::progress::LevelKey(n, LevelSuffix::MsRecord), 4);
            prefs().SetInt(game::progress::AchievementKey(n), 1);
        }
    }

    void Push(InputEvent::Type type, float x, float y, const std::string& key, int finger = 1) {
        InputEvent e{};
        e.type = type;
        e.finger = finger;
        e.x = x;
        e.y = y;
        e.key = key;
        world().input().push_back(e);
    }

    void PressEveryKey() {
        for (const char* k : kSweepKeys) {
            Push(InputEvent::Type::KeyDown, 0, 0, k);
            engine.Step(1);
            Push(InputEvent::Type::KeyUp, 0, 0, k);
            engine.Step(1);
        }
    }

    // A touch on each control on screen, where a player aims, each let go a frame later.
    void PressEveryControl() {
        std::vector<platform::Vec2> at;
        for (const auto& o : world().objects()) {
            if (!o->activeInHierarchy()) continue;
            if (!o->Get<platform::Button>() && !o->Get<platform::Slider>()) continue;
            if (auto place = platform::PlaceOnCanvas(*o)) at.push_back(place->position);
        }
        for (const platform::Vec2 p : at) {
            const float x = 0.5f + p.x / platform::kCanvasWidth;
            const float y = 0.5f - p.y / platform::kCanvasHeight;
            Push(InputEvent::Type::PointerDown, x, y, {});
            engine.Step(1);
            Push(InputEvent::Type::PointerUp, x, y, {});
            engine.Step(1);
        }
        // A touch on each half of the screen, held for a while: the level's lanes.
        for (float x : {0.2f, 0.8f}) {
            Push(InputEvent::Type::PointerDown, x, 0.7f, {}, 2);
            engine.Step(20);
            Push(InputEvent::Type::PointerUp, x, 0.7f, {}, 2);
            engine.Step(1);
        }
    }

    // Every public operation of every part in the scene, with the first arguments of plain
    // kinds it takes, as a script's call would make it.
    void CallEveryOperation() {
        struct Call {
            platform::Component* c;
            const platform::OpDecl* op;
        };
        std::vector<Call> calls;
        for (const auto& o : world().objects())
            for (const auto& c : o->components())
                for (const platform::OpDecl& op : platform::DeclarationOf(*c).ops())
                    calls.push_back({c.get(), &op});
        const platform::Value kinds[] = {platform::Value(0), platform::Value(false),
                                         platform::Value(std::string("x")), platform::Value()};
        for (const Call& call : calls) {
            world().ReadyForCalls(*call.c);
            const int n = call.op->arity;
            int combos = 1;
            for (int i = 0; i < n; ++i) combos *= 4;
            for (int k = 0; k < combos; ++k) {
                std::vector<platform::Value> args;
                for (int i = 0, rest = k; i < n; ++i, rest /= 4) args.push_back(kinds[rest % 4]);
                if (platform::CallOperation(*call.c, call.op->name, args).empty()) break;
            }
        }
    }

    // Loads the scene edited by `m` (or as shipped), then plays it through.
    void RunOne(const std::string& scene, const Json& shipped, const Mutant* m, Tally& t) {
        SCOPED_TRACE(m ? m->what : std::string("as shipped"));
        Json edited = shipped;
        edited["objects"].push_back({{"name", "Bare"}});
        if (m) Apply(edited, *m);
        const std::string file = "scenes/" + scene + ".json";
        try {
            world().LoadSceneNow(scene, edited, file);
        } catch (const platform::LoadError& e) {
            ++t.refused;
            const std::string says = e.what();
            ASSERT_TRUE(m) << says;
            // The field edited, or, for a part whose neighbour on the object needs what was
            // dropped, the object.
            const bool named = says.find("field \"" + m->field + "\"") != std::string::npos ||
                               says.rfind(file + ": " + m->object + ": ", 0) == 0;
            EXPECT_TRUE(named) << m->what << ": " << says;
            return;
        }
        ++t.accepted;
        // Left alone first (a level runs into its first row and shows its banners), then every
        // key and control (the tutorial's OK starts a first run), then every operation.
        const int play = Full() ? 600 : 150;
        engine.Step(play);
        PressEveryKey();
        PressEveryControl();
        engine.Step(play);
        CallEveryOperation();
        engine.Step(Full() ? 120 : 30);
    }
};

TEST_P(RetargetSweep, EveryReferenceDroppedOrRetargetedIsRefusedOrPlays) {
    const std::string scene = GetParam();
    const Json shipped =
        engine.content().ReadJson(engine.content().PathOf("scenes", scene).string());
    const std::vector<Mutant> mutants = MutantsOf(world().registry(), shipped);
    ASSERT_FALSE(mutants.empty());
    const std::size_t stride = Full() ? 1 : 2;
    for (int language : {0, 1}) {
        Tally t;
        for (std::size_t i = 0; i <= mutants.size(); ++i) {
            // The scene as shipped first; a quick run takes every other one, each language the
            // others.
            if (i > 0 && (i - 1 + static_cast<std::size_t>(language)) % stride != 0) continue;
            FreshSave(language);
            RunOne(scene, shipped, i == 0 ? nullptr : &mutants[i - 1], t);
            if (HasFatalFailure()) return;
        }
        std::printf("retarget sweep: %s, language %d: %d mutants, %d accepted, %d refused\n",
                    scene.c_str(), language, t.accepted + t.refused - 1, t.accepted - 1, t.refused);
    }
}

// Every scene the game ships.
std::vector<std::string> Scenes() {
    return platform::Content(LD_SOURCE_DIR "/content").ListDir("scenes");
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, RetargetSweep, ::testing::ValuesIn(Scenes()),
                         [](const auto& info) {
                             std::string n = info.param;
                             for (char& ch : n)
                                 if (ch == ' ') ch = '_';
                             return n;
                         });

}  // namespace
