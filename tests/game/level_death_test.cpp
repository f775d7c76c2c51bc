// The death sequence, its banners and their timing, and the retry.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "LevelFixture.h"
#include "platform/render/Particles.h"
#include "platform/ui/Image.h"

namespace level_test {
namespace {

constexpr int kNever = -1;

// When a banner came up and went down again, in frames after the contact (frame 0). A wait of
// s seconds begun in frame f ends in frame f + Frames(s).
struct Shown {
    int on = kNever;
    int off = kNever;
    friend bool operator==(const Shown&, const Shown&) = default;
};

std::ostream& operator<<(std::ostream& o, const Shown& s) {
    return o << "{on " << s.on << ", off " << s.off << "}";
}

class DeathTest : public LevelTest {
protected:
    void SetUp() override { OpenLevel1(); }

    struct Timeline {
        Shown record, time, goal, unlock, achievement;
        int deathScreen = kNever;
    };

    // Steps frame by frame after a contact until the death screen is up (or `limit` frames),
    // noting when every banner of the overlay came and went.
    Timeline Follow(int limit = 600) {
        Timeline t;
        const std::pair<Shown*, const char*> banners[] = {
            {&t.record, "Canvas/RecordBanner"},
            {&t.time, "Canvas/RecordTime"},
            {&t.goal, "Canvas/GoalLabel"},
            {&t.unlock, "Canvas/UnlockBanner"},
            {&t.achievement, "Canvas/AchievementBanner"},
        };
        for (int frame = 0; frame <= limit; ++frame) {
            for (const auto& [shown, path] : banners) {
                const bool up = Param(path, "Aparecer");
                if (up && shown->on == kNever) shown->on = frame;
                if (!up && shown->on != kNever && shown->off == kNever) shown->off = frame;
            }
            if (Param("Canvas/DeathScreen", "Death")) {
                t.deathScreen = frame;
                break;
            }
            engine.Step(1);
        }
        return t;
    }
    // Dies with the clock at seconds:sixtieths and follows the sequence to the death screen.
    Timeline DieAt(float seconds, float sixtieths) {
        SetRun(seconds, sixtieths);
        TouchCharacter();
        return Follow();
    }
    // A death that beats no record: the shortest sequence.
    Timeline DieWithoutRecord() {
        SetPref("Lvl1SegRecord", 59);
        return DieAt(3, 0);
    }
    platform::AudioPlayer& OwnPlayer() { return *character().Get<platform::AudioPlayer>(); }
    platform::Animator& Background() {
        return *lvl().MapSprite->object().Get<platform::Animator>();
    }
};

// The burst and the dash sparks belong to their moments: a level that has just opened shows
// neither, only the running propulsion.
TEST_F(DeathTest, LevelOpensWithNoBurstOnScreen) {
    EXPECT_TRUE(Part<platform::Particles>("Personaje/Propulsion").playing());
    for (const char* effect : {"Personaje/DeathFx", "Personaje/DashFx"}) {
        EXPECT_FALSE(Part<platform::Particles>(effect).playing()) << effect;
        EXPECT_TRUE(Part<platform::Particles>(effect).live().empty()) << effect;
    }
}

TEST_F(DeathTest, ContactStopsEverythingAtOnce) {
    engine.Step(10);
    pj().RightButton();  // mid-dash, too
    engine.Step(8);
    const float x = X();
    TouchCharacter();
    EXPECT_FALSE(CharacterCollider().enabled());
    EXPECT_EQ(map().ActualSpeed, 0.0f);
    EXPECT_FALSE(pj().object().Get<platform::Sprite>()->visible());
    EXPECT_FALSE(Part<platform::Particles>("Personaje/Propulsion").playing());
    EXPECT_TRUE(Part<platform::Particles>("Personaje/DeathFx").playing());
    EXPECT_TRUE(Param("Main Camera", "Up"));
    EXPECT_FALSE(lvl().LevelMusic->IsPlaying());
    EXPECT_EQ(OwnPlayer().clip().name, "death");
    EXPECT_TRUE(OwnPlayer().IsPlaying());
    EXPECT_FALSE(CanMove());
    EXPECT_FALSE(lvl().Habilitado);
    EXPECT_FALSE(Background().enabled());
    EXPECT_EQ(Get<float>(pj(), "TotalDesp"), 0.0f);

    engine.Step(1);
    EXPECT_FALSE(Param("Main Camera", "Up"));
    EXPECT_FALSE(Param("Main Camera", "Right"));
    engine.Step(30);
    EXPECT_EQ(X(), x) << "the dash was stopped where it stood";
    const float t = Get<float>(lvl(), "ActualTime");
    engine.Step(30);
    EXPECT_EQ(Get<float>(lvl(), "ActualTime"), t);
}

TEST_F(DeathTest, OtherTagsDoNotKill) {
    for (const char* tag : {"", "Untagged", "obstaculo", "Invert", "MobileObstacle"}) {
        TouchCharacter(tag);
        engine.Step(1);
        EXPECT_TRUE(CanMove()) << tag;
        EXPECT_TRUE(lvl().Habilitado) << tag;
    }
    TouchCharacter("EndObstacle");
    EXPECT_FALSE(lvl().Habilitado);
}

struct DeathCase {
    const char* name;
    int level;
    int language;
    std::vector<std::pair<const char*, int>> stored;
    float seconds, sixtieths;
    Shown record, goal, unlock, achievement;
    int deathScreen;
    const char* goalText;  // nullptr: the generator's text stays
    std::vector<std::pair<const char*, int>> after;
};

class DeathSequenceTest : public DeathTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathSequenceTest, BannersComeInTurnThenTheDeathScreen) {
    const DeathCase& c = GetParam();
    lvl().ActualLevel = c.level;
    SetPref("Language", c.language);
    for (const auto& [key, v] : c.stored) SetPref(key, v);
    const std::string goalBefore = Text("Canvas/GoalLabel");

    const Timeline t = DieAt(c.seconds, c.sixtieths);
    EXPECT_EQ(t.record, c.record);
    EXPECT_EQ(t.time, c.record) << "the time shows with the record banner";
    EXPECT_EQ(t.goal, c.goal);
    EXPECT_EQ(t.unlock, c.unlock);
    EXPECT_EQ(t.achievement, c.achievement);
    EXPECT_EQ(t.deathScreen, c.deathScreen);
    EXPECT_EQ(Text("Canvas/GoalLabel"), c.goalText ? c.goalText : goalBefore);
    for (const auto& [key, v] : c.after) EXPECT_EQ(Pref(key), v) << key;
    if (c.record.on != kNever) {
        EXPECT_EQ(Text("Canvas/RecordTime"), std::to_string(static_cast<int>(c.seconds)) + ":" +
                                                 std::to_string(static_cast<int>(c.sixtieths)));
        EXPECT_EQ(OwnPlayer().clip().name, "record");
    }
}

// Frames: one frame, then 0.2 s (12); no record: 0.4 s (24). A record: 0.5 s (30), 1.5 s (90);
// an unlock: 0.2 s and 2 s (12, 120); an achievement the same; then 0.4 s (24).
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Runs, DeathSequenceTest,
    ::testing::Values(
        DeathCase{"NoRecordChecksNothingElse", 1, 0, {{"Lvl1SegRecord", 50}}, 41, 0,
                  {}, {}, {}, {}, 37, nullptr,
                  {{"Lvl2Unlocked", 0}, {"Achievement1", 0}, {"Lvl1SegRecord", 50}}},
        DeathCase{"FirstRunToTheGoal", 1, 0, {}, 30, 30,
                  {43, 133}, {}, {145, 265}, {}, 289, nullptr,
                  {{"Lvl2Unlocked", 1}, {"Achievement1", 0}, {"Lvl1MsRecord", 30}}},
        DeathCase{"AchievementHintEnglish", 1, 0,
                  {{"Lvl2Unlocked", 1}, {"Lvl1SegRecord", 31}}, 33, 10,
                  {43, 133}, {43, 133}, {}, {}, 157, "Achievement at 35 sec",
                  {{"Achievement1", 0}, {"Lvl1SegRecord", 33}}},
        DeathCase{"AchievementHintSpanish", 1, 1,
                  {{"Lvl2Unlocked", 1}, {"Lvl1SegRecord", 31}}, 33, 10,
                  {43, 133}, {43, 133}, {}, {}, 157, "Logro en 35 seg", {}},
        DeathCase{"RecordBelowTheGoalShowsTheGoal", 1, 0, {}, 12, 0,
                  {43, 133}, {43, 133}, {}, {}, 157, nullptr, {{"Lvl2Unlocked", 0}}},
        DeathCase{"RecordUnlockAndAchievement", 1, 0, {}, 35, 0,
                  {43, 133}, {}, {145, 265}, {277, 397}, 421, nullptr,
                  {{"Lvl2Unlocked", 1}, {"Achievement1", 1}}},
        DeathCase{"AchievementWithLevelTwoOpen", 1, 0, {{"Lvl2Unlocked", 1}}, 45, 0,
                  {43, 133}, {}, {}, {145, 265}, 289, nullptr, {{"Achievement1", 1}}},
        DeathCase{"LevelTwoGoalShowsItsBanner", 2, 0, {}, 30, 0,
                  {43, 133}, {}, {145, 265}, {}, 289, nullptr,
                  {{"Lvl3Unlocked", 1}, {"Lvl2SegRecord", 30}}},
        DeathCase{"LevelTwoAchievementHint", 2, 1, {{"Lvl3Unlocked", 1}}, 20, 0,
                  {43, 133}, {43, 133}, {}, {}, 157, "Logro en 35 seg", {{"Achievement2", 0}}},
        DeathCase{"LevelThreeGoalUnlocksQuietly", 3, 0, {}, 31, 0,
                  {43, 133}, {}, {}, {}, 157, nullptr,
                  {{"Lvl4Unlocked", 1}, {"Achievement3", 0}, {"Lvl3SegRecord", 31}}},
        DeathCase{"LevelFourHintKeepsItsText", 4, 0, {}, 20, 0,
                  {43, 133}, {43, 133}, {}, {}, 157, nullptr,
                  {{"Lvl5Unlocked", 0}, {"Achievement4", 0}}}),
    [](const auto& info) { return std::string(info.param.name); });
// clang-format on

// The collision system, not a stand-in: left in the centre lane, the character dies on the
// first row with a piece there, when that row reaches it, and never on a row that leaves the
// centre lane free.
TEST_F(DeathTest, CentreLaneDiesOnTheFirstRowThatBlocksIt) {
    auto blocksCentre = [](const platform::Object& row) {
        for (const platform::Object* piece : row.children())
            if (piece->position().x == 0.0f) return true;
        return false;
    };
    int first = -1;
    for (int i = 0; i < 6 && first < 0; ++i)
        if (blocksCentre(*map().ActualObstacle[static_cast<std::size_t>(i)])) first = i;
    ASSERT_GE(first, 0) << "the seed gives a blocking row in the first field";
    platform::Object& killer = *map().ActualObstacle[static_cast<std::size_t>(first)];

    const int frames = StepUntil([&] { return !lvl().Habilitado; }, Frames(10));
    ASSERT_GT(frames, 0);
    EXPECT_FALSE(CharacterCollider().enabled());
    // The rows stopped in the frame of the contact: the blocking row stands on the character.
    EXPECT_NEAR(killer.position().y, kCharacterY, 1.0f);
    for (int i = 0; i < first; ++i)
        EXPECT_LT(RowY(i), killer.position().y) << "row " << i << " passed without harm";
    // A first run is always a record: the death screen comes 2.6 s and a frame after.
    EXPECT_EQ(Follow().deathScreen, 1 + Frames(2.6));
}

// A character between two lanes can touch both pieces of a two-piece row in the same step: one
// death, not two interleaved sequences.
TEST_F(DeathTest, TwoPiecesAtOnceStartOneDeath) {
    FreezeField();
    character().Teleport({1.5f, kCharacterY, 0});
    engine.Step(1);
    platform::Object& row = world().Instantiate(*map().Obstaculos[4].ptr);  // centre and right
    ASSERT_EQ(row.childCount(), 2);
    row.Teleport({0, kCharacterY + 3, 0});
    engine.Step(1);
    row.SetPosition({0, kCharacterY, 0});
    SetRun(5, 0);  // a record, so a second sequence would show its death screen early
    engine.Step(1);
    ASSERT_FALSE(lvl().Habilitado) << "the row hit";
    const Timeline t = Follow();
    EXPECT_EQ(t.record.on, 43);
    EXPECT_EQ(t.deathScreen, 1 + Frames(2.6));
}

// Level 4, the first contact after the achievement time: no death but the ending. (This scene
// has no level-4 generator; the ending's field steps address nothing and AllObjectsOut stands
// in for its report.)
TEST_F(DeathTest, LevelFourAchievementPlaysTheEndingOnce) {
    lvl().ActualLevel = 4;
    lvl().LevelAchievement = 40;
    pj().RightButton();
    engine.Step(8);
    SetRun(41, 0);
    TouchCharacter();
    EXPECT_EQ(Pref("Achievement4"), 1);
    EXPECT_EQ(Pref("Achievement5"), 1);
    EXPECT_TRUE(pj().MostrandoTitulos);
    EXPECT_FALSE(CharacterCollider().enabled());
    EXPECT_FALSE(lvl().Habilitado);
    lvl().PauseSystem();
    EXPECT_EQ(clock().TimeScale(), 1.0f) << "no pause during the ending";

    auto& sprite = *pj().object().Get<platform::Sprite>();
    engine.Step(1);
    EXPECT_EQ(character().position().x, pj().Carriles[1]);
    EXPECT_EQ(character().position().y, kCharacterY);
    // Three flickers of the white silhouette, 2 s, 1 s and 0.5 s apart; the last one stays.
    std::vector<int> shown;
    bool was = false;
    for (int frame = 1; frame <= 1 + Frames(4.6); ++frame) {
        if (sprite.visible() && !was) shown.push_back(frame);
        was = sprite.visible();
        engine.Step(1);
    }
    EXPECT_EQ(shown, (std::vector<int>{1 + Frames(2.0), 2 + Frames(3.0), 3 + Frames(3.5)}));
    EXPECT_EQ(sprite.mode(), platform::DrawMode::Normal);
    EXPECT_TRUE(Part<platform::Particles>("Personaje/Propulsion").playing());
    EXPECT_FALSE(Param("Canvas/DeathScreen", "Death"));
    EXPECT_GT(Get<float>(pj(), "VelTitles"), 0.0f) << "the speed-up for the field has begun";

    pj().AllObjectsOut = true;
    engine.Step(1);
    EXPECT_TRUE(CharacterCollider().enabled());
    EXPECT_FALSE(CanMove());
    EXPECT_TRUE(pj().MostrandoTitulos);

    // The ending happens once per saved game: the next contact is a death.
    SetRun(50, 0);
    TouchCharacter();
    EXPECT_FALSE(pj().MostrandoTitulos);
    EXPECT_GE(StepUntil([&] { return Param("Canvas/DeathScreen", "Death"); }, 600), 0);
}

// Level 4, which of ending and death a contact plays: the ending while this save has not seen
// it, whether or not "Achievement4" is new (leaving a run past the time by the pause menu
// stores it); a death below the time or once the ending was seen.
struct EndingCase {
    const char* name;
    int achievement4, achievement5;
    float seconds;
    bool ending;
};

class LevelFourContactTest : public DeathTest, public ::testing::WithParamInterface<EndingCase> {};

TEST_P(LevelFourContactTest, PlaysTheEndingWhileThisSaveHasNotSeenIt) {
    lvl().ActualLevel = 4;
    lvl().LevelAchievement = 40;
    SetPref("Achievement4", GetParam().achievement4);
    SetPref("Achievement5", GetParam().achievement5);
    engine.Step(8);
    SetRun(GetParam().seconds, 0);
    TouchCharacter();
    EXPECT_EQ(pj().MostrandoTitulos, GetParam().ending);
    EXPECT_EQ(Pref("Achievement5"), GetParam().ending ? 1 : GetParam().achievement5);
    EXPECT_EQ(Pref("Achievement4"), GetParam().seconds >= 40 ? 1 : GetParam().achievement4);
    const int death = StepUntil([&] { return Param("Canvas/DeathScreen", "Death"); }, 600);
    EXPECT_EQ(death >= 0, !GetParam().ending);
}

INSTANTIATE_TEST_SUITE_P(Cases, LevelFourContactTest,
                         ::testing::Values(EndingCase{"FirstRunPastTheTime", 0, 0, 41, true},
                                           EndingCase{"AchievementStoredByAnExit", 1, 0, 41, true},
                                           EndingCase{"EndingAlreadySeen", 1, 1, 41, false},
                                           EndingCase{"BelowTheTime", 1, 0, 39, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class RetryTest : public DeathTest, public ::testing::WithParamInterface<int> {};

TEST_P(RetryTest, RetryPutsCharacterClockAndFieldBack) {
    pj().CarrilDefault = GetParam();
    Untouchable();
    engine.Step(30);
    pj().LeftButton();
    engine.Step(8);
    pj().Inverted = true;
    SetClock(40.5f);
    engine.Step(1);
    SetPref("Lvl1SegRecord", 50);
    ASSERT_EQ(DieAt(41, 0).deathScreen, 37);
    ASSERT_EQ(Text("Canvas/SegLabel"), "40:");
    Set(map(), "Dificultad", 3);

    pj().Resetear();
    EXPECT_EQ(character().position().x, pj().Carriles[static_cast<std::size_t>(GetParam())]);
    EXPECT_EQ(character().position().y, kCharacterY);
    EXPECT_EQ(pj().CarrilActual, GetParam());
    EXPECT_TRUE(CanMove());
    EXPECT_EQ(IsReturning(), 0);
    EXPECT_FALSE(pj().Inverted);
    EXPECT_TRUE(CharacterCollider().enabled());
    EXPECT_TRUE(pj().object().Get<platform::Sprite>()->visible());
    EXPECT_EQ(pj().object().Get<platform::Sprite>()->mode(), platform::DrawMode::Normal);
    EXPECT_TRUE(Part<platform::Particles>("Personaje/Propulsion").playing());
    EXPECT_EQ(OwnPlayer().clip().name, "dash");
    EXPECT_FALSE(Param("Canvas/DeathScreen", "Death"));
    EXPECT_TRUE(Background().enabled());
    EXPECT_FALSE(Background().GetBool("Burst"));
    EXPECT_TRUE(lvl().LevelMusic->IsPlaying());
    EXPECT_EQ(map().ActualSpeed, map().InitialSpeed);
    EXPECT_EQ(Get<int>(map(), "Dificultad"), 1);
    EXPECT_EQ(LiveRows(), 6);
    EXPECT_EQ(RowY(0), 9.5f);
    EXPECT_TRUE(lvl().Habilitado);
    EXPECT_EQ(lvl().Segundos, 0.0f);
    EXPECT_EQ(Text("Canvas/SegLabel"), "40:") << "the labels wait for the first running frame";

    engine.Step(1);
    EXPECT_EQ(Text("Canvas/SegLabel"), "0:");
    EXPECT_EQ(Text("Canvas/MsLabel"), "0");
    EXPECT_LT(RowY(0), 9.5f) << "the new field moves";
}

INSTANTIATE_TEST_SUITE_P(DefaultLanes, RetryTest, ::testing::Values(0, 1, 2));

// The retry key, pressed again while the death screen hides and the new run's first dash has
// begun: the retry happens once and the dash ends on its lane.
TEST_F(DeathTest, SecondRetryPressWhileTheScreenHidesIsIgnored) {
    ASSERT_EQ(DieWithoutRecord().deathScreen, 37);
    engine.Step(30);
    TapKey("Return");
    ASSERT_TRUE(lvl().Habilitado) << "the key reached the retry control";
    pj().RightButton();
    pj().SoltarDerecha();
    engine.Step(2);
    TapKey("Return");
    engine.Step(60);  // a whole tap cycle
    EXPECT_TRUE(IsReturning() == 0 && CanMove());
    EXPECT_EQ(X(), pj().Carriles[1]);
    EXPECT_EQ(pj().CarrilActual, 1);
    EXPECT_GT(Get<float>(lvl(), "ActualTime"), 0.3f) << "the run was not restarted";
}

TEST_F(DeathTest, RetryControlActsOnlyOnTheDeathScreen) {
    auto& retry = Part<game::Reset>("Canvas/DeathScreen/Panel/RetryButton");
    engine.Step(10);
    retry.Resetear();
    EXPECT_GT(Get<float>(lvl(), "ActualTime"), 0.1f) << "no retry during play";
    SetPref("Lvl1SegRecord", 59);
    SetRun(3, 0);
    TouchCharacter();
    engine.Step(20);
    retry.Resetear();
    EXPECT_FALSE(lvl().Habilitado) << "nor during the death sequence";
    ASSERT_GE(StepUntil([&] { return Param("Canvas/DeathScreen", "Death"); }, 100), 0);
    retry.Resetear();
    EXPECT_TRUE(lvl().Habilitado);
}

TEST_F(DeathTest, DeathDuringAStayKeepsStayTimeForTheNextStay) {
    Untouchable();
    pj().RightButton();
    ASSERT_GT(StepUntil([&] { return X() == pj().Carriles[2]; }), 0);
    engine.Step(1 + 20);  // the arrival, then twenty frames of the stay
    const float stayed = Get<float>(pj(), "StayTime");
    ASSERT_GT(stayed, 0.3f);
    ASSERT_EQ(DieWithoutRecord().deathScreen, 37);
    pj().Resetear();
    EXPECT_EQ(Get<float>(pj(), "StayTime"), stayed);

    Untouchable();
    pj().RightButton();
    ASSERT_GT(StepUntil([&] { return X() == pj().Carriles[2]; }), 0);
    const int stay = StepUntil([&] { return IsReturning() == 2; });
    EXPECT_NEAR(stay, 1 + (pj().MaxStay - stayed) / kFrame, 1.5);
}

// Retry pressed after the death screen's Menu: the run does not restart under the closing
// cover; the menu opens on the stopped level.
TEST_F(DeathTest, RetryOnTheWayToTheMenuRestartsNothing) {
    ASSERT_GT(DieWithoutRecord().deathScreen, 0);
    engine.Step(30);
    TapKey("Escape");  // the death screen's Menu
    ASSERT_TRUE(Param("Canvas/ScreenTransition", "Transition"));
    TapKey("Return");  // its Retry
    for (int frame = 0; world().ActiveScene() != "MainMenu"; ++frame) {
        ASSERT_LT(frame, 600);
        EXPECT_FALSE(lvl().Habilitado) << frame;
        EXPECT_FALSE(lvl().LevelMusic->IsPlaying()) << frame;
        engine.Step(1);
    }
}

TEST_F(DeathTest, PauseAndRetryAreOutOfReachUntilTheDeathScreen) {
    auto& pause = Only<game::PauseButton>();
    // The icon's bars, which must dim with the button's face whenever it is out of reach.
    const auto barAlpha = [&] { return pause.object().child(0)->Get<platform::Image>()->color.a; };
    engine.Step(10);
    EXPECT_TRUE(pause.Available());
    const float lit = barAlpha();
    SetPref("Lvl1SegRecord", 59);
    SetRun(3, 0);
    TouchCharacter();
    for (int frame = 0; !Param("Canvas/DeathScreen", "Death"); ++frame) {
        ASSERT_LT(frame, 100);
        EXPECT_FALSE(pause.Available()) << frame;
        if (frame > 0) {
            EXPECT_LT(barAlpha(), lit * 0.5f) << frame;
        }
        engine.Step(1);
    }
    engine.Step(1);
    EXPECT_FALSE(pause.Available()) << "nor on the death screen";

    pj().Resetear();
    engine.Step(1);
    EXPECT_TRUE(pause.Available());
    EXPECT_FLOAT_EQ(barAlpha(), lit);
}

// Every key the level binds, pressed while the character bursts: none of the hidden controls
// (pause, continue, exit, retry, the tutorial's OK) may act behind the overlay.
TEST_F(DeathTest, KeysDuringTheDeathSequenceReachNoHiddenControl) {
    SetPref("Lvl1SegRecord", 59);
    SetRun(3, 0);
    TouchCharacter();
    engine.Step(3);
    for (const char* key : {"Escape", "Return", "Space", "Up"}) {
        TapKey(key);
        EXPECT_EQ(clock().TimeScale(), 1.0f) << key;
        EXPECT_FALSE(Param("Canvas/PauseMenu", "MenuOn")) << key;
        EXPECT_FALSE(Param("Canvas/ScreenTransition", "Transition")) << key;
        EXPECT_FALSE(CanMove()) << key << " retried before the death screen";
        EXPECT_FALSE(lvl().Habilitado) << key << " restarted the clock";
    }
    engine.Step(70);
    EXPECT_FALSE(lvl().LevelMusic->IsPlaying()) << "the tutorial's OK started play again";
    EXPECT_EQ(RowClones(), 6);
    EXPECT_GE(StepUntil([&] { return Param("Canvas/DeathScreen", "Death"); }, 100), 0);
}

}  // namespace
}  // namespace level_test
