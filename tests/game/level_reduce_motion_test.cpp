// Reduced motion changes only what is drawn: the death, a stage change and the level-4 ending
// run frame for frame as they do with full motion (every game component's declared state,
// every object's place and every animation state the same), while the camera and the
// background's pulse stand still.
#include <gtest/gtest.h>

#include <string>
#include <typeinfo>
#include <vector>

#include "LevelFixture.h"
#include "field/MapManager_4.h"
#include "platform/core/Fields.h"
#include "platform/core/Value.h"
#include "platform/ui/Canvas.h"

namespace level_test {
namespace {

using platform::Vec3;

// The game's own components: whatever the engine draws or animates is left out.
bool IsGameComponent(const platform::Component& c) {
    return std::string_view(typeid(c).name()).starts_with("N4game");
}

// Placement on the canvas is drawing (a panel popping in scales its buttons), not play.
bool OnCanvas(const platform::Object& o) {
    for (const platform::Object* p = &o; p; p = p->parent())
        if (p->Get<platform::Canvas>()) return true;
    return false;
}

// One frame of the run as tools see it.
std::string Dump(platform::World& world) {
    std::string out = platform::FormatValue(platform::Value(world.clock().Time())) + "\n";
    for (const auto& obj : world.objects()) {
        if (obj->pendingDestroy()) continue;
        for (const auto& c : obj->components()) {
            if (auto* anim = dynamic_cast<platform::Animator*>(c.get())) {
                out += obj->name() + " animator " + anim->stateName() + "\n";
                continue;
            }
            if (!IsGameComponent(*c)) continue;
            out += obj->name() + (obj->activeInHierarchy() ? " on " : " off ");
            if (!OnCanvas(*obj)) out += platform::FormatValue(platform::Value(obj->position()));
            out += "\n";
            for (const auto& field : platform::DeclarationOf(*c).fields()) {
                platform::Value v;
                if (platform::GetField(*c, field.name, v))
                    out += "  " + field.name + " = " + platform::FormatValue(v) + "\n";
            }
        }
    }
    return out;
}

// The first line that differs, for the failure message.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    const std::size_t from = a.rfind('\n', i) == std::string::npos ? 0 : a.rfind('\n', i) + 1;
    return a.substr(from, a.find('\n', i) - from) + " / " + b.substr(from, b.find('\n', i) - from);
}

// What reduced motion keeps still, sampled every frame.
struct Motion {
    Vec3 camera;
    Vec3 pulseScale;
    float flash = 0;
    bool operator==(const Motion&) const = default;
};

class ReduceMotionTest : public LevelTest {
public:
    explicit ReduceMotionTest(std::uint64_t seed = 4) : LevelTest(seed) {}
    void TestBody() override {}
    using LevelTest::Frames;
    using LevelTest::map;
    using LevelTest::OpenLevel;
    using LevelTest::OpenLevel1;
    using LevelTest::Param;
    using LevelTest::TouchCharacter;
    using LevelTest::Untouchable;

    Motion Sample() {
        platform::Object& pivot = lvl().MapSprite->object();
        const platform::Object* flash = pivot.FindChild("Flash");
        return {camera().localPosition(), pivot.localScale(),
                flash ? flash->Get<platform::Sprite>()->color.a : 0.0f};
    }
    platform::Object& camera() { return pj().CameraAnim->object(); }

    // Runs `frames` frames, keeping the dump of each and, while the level is up, its motion.
    template <class Played>
    void Record(int frames, Played& r) {
        for (int i = 0; i < frames; ++i) {
            engine.Step(1);
            r.dumps.push_back(Dump(world()));
            if (!world().ActiveScene().starts_with("Nivel")) continue;
            r.motion.push_back(Sample());
            const auto* sprite = character().Get<platform::Sprite>();
            r.character.push_back(sprite->visible() ? sprite->color.a : 0.0f);
        }
    }
};

struct Played {
    std::vector<std::string> dumps;
    std::vector<Motion> motion;
    std::vector<float> character;  // the character's drawn alpha, 0 while hidden
};

// Level 1 through its first stage change, then a death and its banners and screen.
Played DeathAndStageChange(bool reduce) {
    using T = ReduceMotionTest;
    T t;
    Played r;
    t.prefs().SetInt(game::progress::kReduceMotion, reduce ? 1 : 0);
    t.OpenLevel1();
    EXPECT_EQ(t.world().display().reduceMotion, reduce);
    t.Untouchable();
    t.Record(T::Frames(12), r);
    EXPECT_GE(T::Get<int>(t.map(), "Dificultad"), 2) << "no stage change in the run";
    t.TouchCharacter();
    t.Record(T::Frames(4), r);
    EXPECT_TRUE(t.Param("Canvas/DeathScreen", "Death"));
    return r;
}

// Level 4 from its start past its achievement time, through the ending until the game is back
// on the menu.
Played Ending(bool reduce) {
    using T = ReduceMotionTest;
    T t;
    Played r;
    t.prefs().SetInt(game::progress::kReduceMotion, reduce ? 1 : 0);
    t.prefs().SetInt("Lvl4Unlocked", 1);
    t.OpenLevel("Nivel 4");
    t.Untouchable();
    t.Record(T::Frames(25.5), r);
    r.character.clear();  // the ending's flickers are what is looked at
    t.TouchCharacter();
    const int frames = T::Frames(34);
    for (int i = 0; i < frames && t.world().ActiveScene() != "MainMenu"; ++i) t.Record(1, r);
    EXPECT_EQ(t.world().ActiveScene(), "MainMenu");
    EXPECT_EQ(t.prefs().GetInt(AchievementKey(5)), 1);
    return r;
}

void ExpectSameTimings(const Played& full, const Played& reduced) {
    ASSERT_EQ(full.dumps.size(), reduced.dumps.size());
    for (std::size_t i = 0; i < full.dumps.size(); ++i)
        ASSERT_EQ(full.dumps[i], reduced.dumps[i])
            << "frame " << i
            << ", first difference: " << FirstDifference(full.dumps[i], reduced.dumps[i]);
}

bool Still(const std::vector<Motion>& motion) {
    for (const Motion& m : motion)
        if (!(m == motion.front())) return false;
    return !motion.empty();
}

// Whether the character, once shown, is ever hidden again or drawn fainter.
bool Flickers(const std::vector<float>& alpha) {
    for (std::size_t i = 1; i < alpha.size(); ++i)
        if (alpha[i] < alpha[i - 1] && alpha[i - 1] > 0) return true;
    return false;
}

TEST(ReduceMotion, DeathAndStageChangeKeepTheirTimingsWithCameraAndPulseStill) {
    const Played full = DeathAndStageChange(false), reduced = DeathAndStageChange(true);
    ExpectSameTimings(full, reduced);
    EXPECT_FALSE(Still(full.motion)) << "full motion shakes and pulses";
    EXPECT_TRUE(Still(reduced.motion));
}

TEST(ReduceMotion, EndingKeepsItsTimingsAndFadesInsteadOfFlickering) {
    const Played full = Ending(false), reduced = Ending(true);
    ExpectSameTimings(full, reduced);
    EXPECT_TRUE(Flickers(full.character));
    EXPECT_FALSE(Flickers(reduced.character));
    EXPECT_TRUE(Still(reduced.motion));
    ASSERT_FALSE(reduced.character.empty());
    EXPECT_EQ(reduced.character.back(), 1.0f);
}

}  // namespace
}  // namespace level_test
