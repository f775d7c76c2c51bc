// The banners that explain level 3's sliding blocks and level 4's inverter bands: shown the
// first time a save meets each, in the game's language, for a few seconds of play, never again;
// and play under them runs exactly as it would without them.
#include <sstream>
#include <string>

#include "FieldFixture.h"
#include "field/MapManager_3.h"
#include "field/MapManager_4.h"
#include "level/Hint.h"

namespace level_test {
namespace {

using platform::Object;

struct HintCase {
    const char* scene;
    const char* hint;  // the banner's object under the canvas
    const char* key;
    int language;
    const char* words;
};

class HintTest : public LevelTest, public ::testing::WithParamInterface<HintCase> {
protected:
    void Open(const HintCase& c) {
        SetPref("Lvl3Unlocked", 1);
        SetPref("Lvl4Unlocked", 1);
        OpenLevel(c.scene, c.language);
        Untouchable();
    }
    platform::Animator& Banner(const HintCase& c) {
        return Part<platform::Animator>(std::string("Canvas/") + c.hint);
    }
    // Brings on what the hint explains: the character nears a special obstacle (level 3), or
    // the generator places an inverter (level 4).
    void Meet(const HintCase& c) {
        if (std::string(c.hint) == "SlideHint") {
            auto* g3 = Any<game::MapManager_3>();
            auto* g4 = Any<game::MapManager_4>();
            for (const auto& row : g3 ? g3->ActualObstacle : g4->ActualObstacle)
                if (Object* s = SpecialIn(row.get())) {
                    g3 ? g3->InitMovObstacle(s->handle()) : g4->InitMovObstacle(s->handle());
                    return;
                }
            FAIL() << "no special obstacle on the field";
        }
        auto& g = Only<game::MapManager_4>();
        g.InvertProb = 0;
        StepUntil([&] { return g.InverterExist; }, Frames(1.5));
        ASSERT_TRUE(g.InverterExist);
    }

public:
    static Object* SpecialIn(Object* o) {
        if (!o) return nullptr;
        for (Object* child : o->children())
            if (child->tag() == "MobileObstacle") return o;
        for (Object* child : o->children())
            if (Object* s = SpecialIn(child)) return s;
        return nullptr;
    }
};

TEST_P(HintTest, ShownOnceAtTheFirstMeetingInTheGamesLanguage) {
    const HintCase& c = GetParam();
    Open(c);
    EXPECT_FALSE(Banner(c).GetBool("Aparecer"));
    Meet(c);
    EXPECT_TRUE(Banner(c).GetBool("Aparecer"));
    EXPECT_EQ(Text(std::string("Canvas/") + c.hint), c.words);
    EXPECT_EQ(Pref(c.key), 1) << "remembered at once";
    engine.Step(Frames(3.1));
    EXPECT_FALSE(Banner(c).GetBool("Aparecer")) << "gone after its few seconds";
    Meet(c);
    EXPECT_FALSE(Banner(c).GetBool("Aparecer")) << "not a second time in the run";
    // A later run on the same save: not shown again.
    Open(c);
    Meet(c);
    EXPECT_FALSE(Banner(c).GetBool("Aparecer"));
}

INSTANTIATE_TEST_SUITE_P(Hints, HintTest,
                         ::testing::Values(HintCase{"Nivel 3", "SlideHint", "HintSliding", 0,
                                                    "White blocks slide out of the middle lane"},
                                           HintCase{"Nivel 3", "SlideHint", "HintSliding", 1,
                                                    "Los bloques blancos salen del carril central"},
                                           HintCase{"Nivel 4", "InvertHint", "HintInverters", 0,
                                                    "Pink bands swap left and right"},
                                           HintCase{
                                               "Nivel 4", "InvertHint", "HintInverters", 1,
                                               "Las bandas rosas cambian izquierda y derecha"}),
                         [](const auto& info) {
                             return std::string(info.param.hint) +
                                    (info.param.language ? "Spanish" : "English");
                         });

// What a level's play is at a moment: every row, special and inverter where it is, the clock and
// the character; the hints' own banners left out, since they are all that should differ.
std::string PlayState(platform::World& world) {
    std::ostringstream out;
    for (const auto& o : world.objects()) {
        const std::string path = o->Path();
        if (path.find("Hint") != std::string::npos) continue;
        const auto p = o->position();
        out << path << ' ' << o->activeInHierarchy() << ' ' << p.x << ' ' << p.y << '\n';
    }
    return out.str();
}

class HintPlayTest : public LevelTest, public ::testing::WithParamInterface<const char*> {
protected:
    void NearASpecial() {
        if (auto* g = Any<game::MapManager_3>())
            for (const auto& row : g->ActualObstacle)
                if (Object* s = HintTest::SpecialIn(row.get()))
                    return g->InitMovObstacle(s->handle());
    }
    // The level played for 20 s by a player who dashes right and back every second, on a save
    // that has seen the hints or not.
    std::string Play(bool seen) {
        SetPref("Lvl4Unlocked", 1);
        SetPref("HintSliding", seen ? 1 : 0);
        SetPref("HintInverters", seen ? 1 : 0);
        world().random().Seed(5);
        OpenLevel(GetParam());
        Untouchable();
        for (int f = 0; f < Frames(20); ++f) {
            // The character, out of harm, meets nothing itself: it nears a special at 1 s.
            if (f == 60) NearASpecial();
            if (f % 60 == 10) pj().RightButton();
            if (f % 60 == 30) pj().SoltarDerecha();
            engine.Step(1);
        }
        return PlayState(world());
    }
};

TEST_P(HintPlayTest, PlayUnderTheHintsIsPlayWithoutThem) {
    const std::string fresh = Play(false);
    EXPECT_EQ(Pref(GetParam() == std::string("Nivel 3") ? "HintSliding" : "HintInverters"), 1)
        << "the hint was shown in this run";
    EXPECT_EQ(fresh, Play(true));
}

INSTANTIATE_TEST_SUITE_P(Levels, HintPlayTest, ::testing::Values("Nivel 3", "Nivel 4"),
                         [](const auto& info) { return std::string("Level") + info.param[6]; });

}  // namespace
}  // namespace level_test
