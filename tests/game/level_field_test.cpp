// The recycler and the level-1 field: counting, rebuilding, stages, the speed creep, the retry
// and the tutorial.
#include <set>
#include <string>
#include <vector>

#include "FieldFixture.h"

namespace level_test {
namespace {

using platform::Color;

// Fixture for the level-1 field: SetUp opens the level and calls UseGenerator before the body
// runs, and the helpers below read the generator's six row slots in slot order.
class FieldTest : public FieldLevelTest<game::MapManager> {
protected:
    void SetUp() override {
        OpenLevel1();
        UseGenerator();
    }

    // Returns raw pointers so that two snapshots can be compared: a changed pointer means the slot
    // holds another row. Pointers from an older snapshot may only be compared, since a rebuild
    // destroys the rows it replaces.
    std::vector<platform::Object*> Rows() {
        std::vector<platform::Object*> rows;
        for (const auto& h : map().ActualObstacle) rows.push_back(h.get());
        return rows;
    }
    // Heights in slot order, not sorted from bottom to top. After one rebuild slots 0 to 2 stand
    // above slots 3 to 5.
    std::vector<float> Heights() {
        std::vector<float> ys;
        for (int i = 0; i < 6; ++i) ys.push_back(RowY(i));
        return ys;
    }
    // Reads the generator's own template list, so a swap of templates shows here. Rows built from
    // a template carry its name with "(Clone)" added.
    std::string TemplateAt(int i) { return map().Obstaculos[static_cast<std::size_t>(i)].name; }
};

// --- The recycler -------------------------------------------------------------------------

struct CountCase {
    // Becomes the last part of the generated test name, so it must be unique and hold only letters
    // and digits.
    const char* name;
    int startLevel;        // the level the recycler starts in (its counted tag)
    const char* contacts;  // O "Obstaculo", E "EndObstacle", u untagged, o "obstaculo",
                           // P "Player", 0 the generator zeroes the count
    const char* rebuilds;  // per contact: R where the generator was asked to rebuild
    int count;             // CantObst at the end
};

// Opens the level in the test body rather than in SetUp, because startLevel has to be in place
// before the first step.
class RecyclerTest : public LevelTest, public ::testing::WithParamInterface<CountCase> {};

// Feeds the recycler one contact per character and records which of them made the generator
// rebuild. The third counted contact leaves the count at 3, while the sixth brings it back to 0.
TEST_P(RecyclerTest, CountsItsTagAndRebuildsOnTheThirdAndSixth) {
    const CountCase& c = GetParam();
    SetPref("Tutorial", 1);
    LoadLevel1();
    // Must come before the first step: the recycler settles its counted tag as it starts, which is
    // why putting the level back to 1 afterwards does not change what it counts.
    lvl().ActualLevel = c.startLevel;
    engine.Step(1);
    lvl().ActualLevel = 1;  // the requests go to this scene's generator
    Untouchable();
    FreezeField();
    ASSERT_EQ(destroyer().CantObst, 0);

    std::string rebuilds;
    for (const char* p = c.contacts; *p; ++p) {
        // A zeroing is not a contact and adds nothing to the record: "OO0OOO" has six characters
        // but gives the five of "....R".
        if (*p == '0') {
            destroyer().CantObst = 0;
            continue;
        }
        const char* tag = *p == 'O'   ? "Obstaculo"
                          : *p == 'E' ? "EndObstacle"
                          : *p == 'o' ? "obstaculo"
                          : *p == 'P' ? "Player"
                                      : "";
        // Primeros tells which half of the field is replaced next, so it flips with a rebuild and
        // serves as the witness here. Two rebuilds within one contact would flip it back and be
        // recorded as '.'.
        const bool before = map().Primeros;
        destroyer().OnContactBegin(Probe(tag));
        rebuilds += map().Primeros != before ? 'R' : '.';
    }
    EXPECT_EQ(rebuilds, c.rebuilds);
    EXPECT_EQ(destroyer().CantObst, c.count);
}

// In "OEOuO" only the three O contacts count at level 1, so the count goes 1, 1, 2, 2, 3 and the
// rebuild falls on the fifth contact. At level 2 the tags change roles: "OOOEEE" rebuilds on the
// third E.
INSTANTIATE_TEST_SUITE_P(
    Contacts, RecyclerTest,
    ::testing::Values(CountCase{"SixGiveTwoRebuilds", 1, "OOOOOO", "..R..R", 0},
                      CountCase{"SeventhStartsANewCycle", 1, "OOOOOOO", "..R..R.", 1},
                      CountCase{"OtherTagsAreNotCounted", 1, "EuoPEuoP", "........", 0},
                      CountCase{"MixedOnlyCountsItsTag", 1, "OEOuO", "....R", 3},
                      CountCase{"ZeroedAfterTwo", 1, "OO0OOO", "....R", 3},
                      CountCase{"LaterLevelsCountEndObstacle", 2, "OOOEEE", ".....R", 3}),
    [](const auto& info) { return std::string(info.param.name); });

// At speed 20 the field travels 118 units in 5.9 seconds, while a batch of three rows spans 21 at
// a separation of 7, so three rebuilds leave a wide margin. Stopping at 5.9 keeps the run clear of
// the drain.
TEST_F(FieldTest, RowsPassingTheRecyclerKeepTheFieldFull) {
    map().ActualSpeed = 20;  // several batches before the drain at second 6
    int rebuilt = 0;
    std::vector<platform::Object*> before = Rows();
    for (int frame = 0; frame < Frames(5.9); ++frame) {
        engine.Step(1);
        if (Rows() != before) ++rebuilt;
        before = Rows();
        ASSERT_EQ(LiveRows(), 6) << frame;
        ASSERT_EQ(RowClones(), 6) << "no row outlives its slot";
    }
    EXPECT_GE(rebuilt, 3) << "rows passed the recycler and were rebuilt above";
    EXPECT_TRUE(map().Habilitado) << "still stage 1 before second 6";
}

// --- Building and rebuilding -----------------------------------------------------------------

TEST_F(FieldTest, FreshFieldAndTheTwoBatchesAbove) {
    // With the separation set to 7, the fresh rows stand at 9.5 + 7 * i and DefaultY holds the
    // next free height, 9.5 + 7 * 6 = 51.5.
    FreezeField();
    map().ObstacleSeparation = 7;
    map().BeginAgain();
    // Set after BeginAgain, so that the step below does not move the rows and the heights can be
    // compared exactly.
    map().ActualSpeed = 0;
    EXPECT_EQ(Heights(), (std::vector<float>{9.5f, 16.5f, 23.5f, 30.5f, 37.5f, 44.5f}));
    EXPECT_EQ(map().DefaultY, 51.5f);
    EXPECT_EQ(destroyer().CantObst, 0);
    engine.Step(1);
    EXPECT_EQ(RowClones(), 6) << "the old field went";

    const auto old = Rows();
    // Rebuilds alternate between slots 0 to 2 and slots 3 to 5, each batch starting one separation
    // above the current top. The first starts at 44.5 + 7 = 51.5, the second at 65.5 + 7 = 72.5,
    // and the third returns to slot 0 at 86.5 + 7 = 93.5.
    Rebuild();
    EXPECT_EQ(Heights(), (std::vector<float>{51.5f, 58.5f, 65.5f, 30.5f, 37.5f, 44.5f}));
    EXPECT_NE(Rows()[0], old[0]);
    EXPECT_EQ(Rows()[3], old[3]);
    Rebuild();
    EXPECT_EQ(Heights(), (std::vector<float>{51.5f, 58.5f, 65.5f, 72.5f, 79.5f, 86.5f}));
    Rebuild();
    EXPECT_EQ(RowY(0), 93.5f);
    EXPECT_EQ(RowClones(), 6);
}

// The batch has to start from where the top row is now, not from where it was built. The request
// is made directly, with no step after top is read, so the moving field cannot shift between the
// two.
TEST_F(FieldTest, BatchStartsOneSeparationAboveTheMovedTopRow) {
    engine.Step(20);
    const float top = RowY(5);
    EXPECT_LT(top, 9.5f + 5 * map().ObstacleSeparation) << "the field moved";
    map().RegenerarObstaculos();
    EXPECT_EQ(RowY(0), top + map().ObstacleSeparation);
    EXPECT_EQ(RowY(2), top + 3 * map().ObstacleSeparation);
}

TEST_F(FieldTest, DrainingIgnoresOneRequestThenChangesStage) {
    // A field at rest sends no rows to the recycler, so the two requests below are the only ones
    // the drain receives.
    map().ActualSpeed = 0;
    SetClock(6.0f);
    engine.Step(1);
    ASSERT_FALSE(map().Habilitado);
    // Both the pointers and the heights are kept: equal heights alone would not reveal rows
    // replaced in place.
    const auto rows = Rows();
    const std::vector<float> ys = Heights();

    map().RegenerarObstaculos();
    EXPECT_EQ(Rows(), rows) << "the first request while draining rebuilds nothing";
    EXPECT_EQ(Heights(), ys);
    EXPECT_EQ(Get<int>(map(), "Dificultad"), 1);
    EXPECT_TRUE(map().Transicion.IsNone());

    map().RegenerarObstaculos();
    EXPECT_EQ(Get<int>(map(), "Dificultad"), 2);
    EXPECT_EQ(map().ActualSpeed, 14.0f);
    EXPECT_EQ(Get<int>(map(), "LimitRnd1"), 1);
    EXPECT_TRUE(SameColor(lvl().FromColor, Color::Blue()));
    EXPECT_TRUE(SameColor(lvl().ToColor, Color::Cyan()));
    EXPECT_TRUE(Param("Canvas/SpeedUpBanner", "Aparecer"));
    engine.Step(1);
    EXPECT_EQ(RowClones(), 0) << "the six rows were destroyed";

    // One frame of the transition has already passed in the step above, hence fresh + 1. Waiting
    // ends on the very frame the field is built, so the heights below are still exactly 9.5 + sep
    // * i.
    const int fresh = StepUntil([&] { return LiveRows() == 6; }, 120);
    EXPECT_EQ(fresh + 1, Frames(1.0)) << "a new field one second after the transition began";
    const float sep = map().ObstacleSeparation;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(RowY(i), 9.5f + sep * static_cast<float>(i)) << i;
    EXPECT_TRUE(map().Habilitado);
    EXPECT_TRUE(map().Primeros);
    EXPECT_EQ(destroyer().CantObst, 0);
    EXPECT_FALSE(Param("Canvas/SpeedUpBanner", "Aparecer"));
    EXPECT_TRUE(Part<platform::Animator>("Mapa").GetBool("Burst"));
    engine.Step(1);
    EXPECT_NEAR(RowY(0), 9.5f - 14.0f * kFrame, 1e-4) << "the new field moves at once";
}

// The drains of level 1 come at seconds 6 and 23. Stage three takes over the cyan that stage two
// ended on and moves on to green, so the colours run on without a jump.
TEST_F(FieldTest, SecondDrainEntersStageThree) {
    EnterNextStage(6);
    EnterNextStage(23);
    EXPECT_EQ(Get<int>(map(), "Dificultad"), 3);
    EXPECT_EQ(map().ObstacleSeparation, 8.5f);
    EXPECT_EQ(map().ActualSpeed, 17.0f);
    EXPECT_EQ(Get<int>(map(), "LimitRnd1"), 2);
    EXPECT_TRUE(SameColor(lvl().FromColor, Color::Cyan()));
    EXPECT_TRUE(SameColor(lvl().ToColor, Color::Green()));
    EXPECT_EQ(RowY(1) - RowY(0), 8.5f);
}

// The template order carries over from batch to batch, so each batch is compared with the one
// before it and not with the starting order.
TEST_F(FieldTest, StageOneNeverSwapsStageTwoSwapsHalfTheTime) {
    FreezeField();
    for (int i = 0; i < 100; ++i) {
        Rebuild();
        ASSERT_EQ(TemplateAt(0), "Row Left");
        ASSERT_EQ(TemplateAt(1), "Row Right");
    }
    EnterNextStage(6);
    FreezeField();
    // Three draws per batch, each swapping with probability one half: the order after a batch
    // differs from the order before it half of the time.
    int changed = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string first = TemplateAt(0);
        Rebuild();
        if (TemplateAt(0) != first) ++changed;
        ASSERT_EQ(TemplateAt(2), "Row Centre") << "only the first two trade places";
    }
    // The order changes when one or three of the three draws swap, which is 4 of 8 outcomes. Over
    // 400 batches that gives a mean of 200 with a standard deviation of 10, so both bounds lie
    // five deviations away and chance failures are very rare.
    EXPECT_GT(changed, 150);
    EXPECT_LT(changed, 250);
}

// LimitRnd1 is 2 in this stage and "Row Centre" is the template at index 2, so the draw starts
// there. The field is read before each rebuild, which includes the six rows built on entering the
// stage; with three new rows per batch, 6 + 119 * 3 = 363 rows are looked at.
TEST_F(FieldTest, StageThreeDrawsOnlyTheLastThreeTemplates) {
    EnterNextStage(6);
    EnterNextStage(23);
    FreezeField();
    std::set<std::string> drawn;
    for (int i = 0; i < 120; ++i) {
        for (platform::Object* row : Rows()) drawn.insert(row->name());
        Rebuild();
    }
    EXPECT_EQ(drawn, (std::set<std::string>{"Row Centre(Clone)", "Row Centre Left(Clone)",
                                            "Row Centre Right(Clone)"}));
}

TEST_F(FieldTest, SecondThirtyFiveNarrowsTheSeparationForNewRowsOnly) {
    EnterNextStage(6);
    EnterNextStage(23);
    // At rest, the heights before and after second 35 can be compared exactly, and no row passing
    // the recycler builds a batch too early.
    map().ActualSpeed = 0;
    const std::vector<float> ys = Heights();
    SetClock(35.0f);
    engine.Step(1);
    EXPECT_EQ(map().ObstacleSeparation, 8.0f);
    EXPECT_EQ(Heights(), ys);
    // The field is fresh, so this request replaces slots 0 to 2. Rows 0 and 1 are then both new,
    // and their gap shows the narrowed separation.
    map().RegenerarObstaculos();
    EXPECT_EQ(RowY(1) - RowY(0), 8.0f);
}

// Each frame of second 45 starts one routine, and each routine adds 0.01 per second to the speed.
// At 60 frames a second about 60 of them run together, which makes 0.6 per second.
TEST_F(FieldTest, SpeedCreepsFromSecondFortyFiveAndStopsWithTheRun) {
    map().ActualSpeed = 17;
    SetClock(44.9f);
    // Taken before second 45, so that routines already running are left out of the count of
    // creeping ones.
    const auto routines = world().scheduler().RunningCount();
    ASSERT_GT(StepUntil([&] { return lvl().Segundos == 46.0f; }, 200), 0);
    const auto creeping = world().scheduler().RunningCount() - routines;
    EXPECT_NEAR(static_cast<double>(creeping), 60.0, 1.0) << "one more each frame of second 45";

    const float v = map().ActualSpeed;
    engine.Step(60);
    EXPECT_NEAR(map().ActualSpeed - v, 0.6f, 0.02f) << "0.01 per second for each";

    // With a record of 59 this death sets no new one, and the death screen comes without further
    // delay.
    SetPref("Lvl1SegRecord", 59);
    TouchCharacter();
    EXPECT_EQ(map().ActualSpeed, 0.0f);
    engine.Step(2);
    EXPECT_LE(world().scheduler().RunningCount(), routines + 1) << "each ends at its next check";
    ASSERT_GE(StepUntil([&] { return Param("Canvas/DeathScreen", "Death"); }, 100), 0);
    pj().Resetear();
    Untouchable();
    // Half a second of play after the retry: a routine left over from the dead run would have
    // pushed the speed above InitialSpeed by now.
    engine.Step(30);
    EXPECT_EQ(map().ActualSpeed, map().InitialSpeed);
}

// The clock stands still on second 45 while the game is paused or the character is dead; those
// frames are not play and must not add to the creep.
TEST_F(FieldTest, StandingOnSecondFortyFiveAddsNoCreep) {
    map().ActualSpeed = 17;
    SetClock(44.95f);
    ASSERT_GT(StepUntil([&] { return lvl().Segundos == 45.0f; }, 10), 0);
    lvl().PauseSystem();
    // These 600 frames all fall on second 45. Counted as play they would start 600 more routines
    // and add about 6 per second instead of 0.6.
    engine.Step(600);  // ten seconds in the pause menu
    lvl().Resume();
    ASSERT_GT(StepUntil([&] { return lvl().Habilitado; }, 30), 0);
    ASSERT_GT(StepUntil([&] { return lvl().Segundos == 46.0f; }, 70), 0);
    const float v = map().ActualSpeed;
    engine.Step(60);
    EXPECT_NEAR(map().ActualSpeed - v, 0.6f, 0.03f) << "as if never paused";

    // Puts the clock back inside second 45, so the character dies while the creep is still being
    // added to.
    SetClock(45.3f);
    engine.Step(1);
    SetPref("Lvl1SegRecord", 59);
    TouchCharacter();
    engine.Step(2);
    // Read two steps after the touch, once the field has stopped. A routine started on the death
    // screen would raise the speed from 0 and move these rows.
    const std::vector<float> ys = Heights();
    engine.Step(1200);  // twenty seconds on the death screen
    EXPECT_EQ(Heights(), ys) << "the dead field stands still";
    EXPECT_EQ(map().ActualSpeed, 0.0f);
}

// The retry builds its field before it resets the stage values. The first six rows therefore keep
// stage three's separation and templates, and the stage-one values apply from the next batch on.
TEST_F(FieldTest, RetryAfterStageThreeDrawsWithTheOldStageFirst) {
    EnterNextStage(6);
    EnterNextStage(23);
    FreezeField();
    SetPref("Lvl1SegRecord", 59);
    TouchCharacter();
    ASSERT_GE(StepUntil([&] { return Param("Canvas/DeathScreen", "Death"); }, 100), 0);
    pj().Resetear();
    // Set before any step runs, so the rows are still exactly where the retry built them.
    map().ActualSpeed = 0;
    for (int i = 0; i < 6; ++i) EXPECT_EQ(RowY(i), 9.5f + 8.5f * static_cast<float>(i)) << i;
    for (platform::Object* row : Rows())
        EXPECT_TRUE(row->name() != "Row Left(Clone)" && row->name() != "Row Right(Clone)")
            << row->name();
    EXPECT_EQ(map().ObstacleSeparation, 7.0f);
    EXPECT_EQ(Get<int>(map(), "LimitRnd1"), 0);
    EXPECT_EQ(Get<int>(map(), "Dificultad"), 1);
    EXPECT_TRUE(SameColor(lvl().FromColor, map().DefaultFrom));
    EXPECT_TRUE(SameColor(lvl().ToColor, map().DefaultTo));
    Rebuild();
    EXPECT_EQ(RowY(1) - RowY(0), 7.0f);
    // The old field's top row stands at 9.5 + 8.5 * 5 = 52, and the new batch starts one stage-one
    // separation above it, at 59.
    EXPECT_EQ(RowY(0), 9.5f + 8.5f * 5 + 7.0f);
}

// --- The tutorial --------------------------------------------------------------------------

class TutorialTest : public LevelTest, public ::testing::WithParamInterface<int> {};

// Follows the first visit in order: the panel holds play back, OK stores the "Tutorial" preference
// and starts a one-second wait, then rows, music and clock begin. A second load finds the
// preference and goes straight to play.
TEST_P(TutorialTest, ShownOnceAndPlayStartsASecondAfterOk) {
    const int language = GetParam();
    OpenLevel1(/*tutorialSeen=*/false, language);
    EXPECT_TRUE(Param("Canvas/TutorialPanel", "Open"));
    EXPECT_EQ(Text("Canvas/TutorialPanel/TutoText"),
              language == 0
                  ? "Touch the left/right side of\r\nyour screen to move, when\r\nyou stop "
                    "touching the\r\nscreen or when the time\r\nis up, you will return to\r\nthe "
                    "center"
                  : "Toca el lado\r\nderecho/izquierdo de tu\r\npantalla para moverte,\r\nal "
                    "soltar o si el tiempo se\r\nacaba, volveras al centro");
    EXPECT_EQ(Text("Canvas/GoalLabel"),
              language == 0 ? "Next lvl at 30 sec" : "Siguien nivel en 30 seg");
    auto& effects = Part<platform::AudioPlayer>("Effects");
    EXPECT_EQ(effects.clip().name, "open");
    EXPECT_EQ(Part<platform::Animator>("Canvas/ScreenTransition").GetFloat("Pause"), 0.0f);

    // Two seconds is longer than the wait after OK, so play that started without the button would
    // show up here.
    engine.Step(120);
    EXPECT_FALSE(lvl().enabled());
    EXPECT_EQ(RowClones(), 0);
    EXPECT_EQ(Get<float>(lvl(), "ActualTime"), 0.0f);
    auto& music = Part<platform::AudioPlayer>("LevelManager/LevelMusic");
    EXPECT_FALSE(music.IsPlaying());

    map().TutoOkButton();
    EXPECT_FALSE(Param("Canvas/TutorialPanel", "Open"));
    EXPECT_EQ(effects.clip().name, "ok");
    EXPECT_EQ(Pref("Tutorial"), 1);
    const int started = StepUntil([&] { return lvl().enabled(); }, 120);
    EXPECT_EQ(started, Frames(1.0));
    EXPECT_EQ(LiveRows(), 6);
    EXPECT_TRUE(music.IsPlaying());
    // Play is enabled on this frame but the clock has not advanced yet; it moves with the next
    // step.
    EXPECT_EQ(Get<float>(lvl(), "ActualTime"), 0.0f);
    engine.Step(1);
    EXPECT_GT(Get<float>(lvl(), "ActualTime"), 0.0f) << "the clock runs from the next frame";

    LoadLevel1();
    engine.Step(1);
    EXPECT_FALSE(Param("Canvas/TutorialPanel", "Open")) << "shown only once";
    EXPECT_TRUE(lvl().enabled());
    EXPECT_EQ(LiveRows(), 6);
}

// Runs every TEST_P of TutorialTest in both languages, 0 for English and 1 for Spanish, including
// the one defined below.
INSTANTIATE_TEST_SUITE_P(Languages, TutorialTest, ::testing::Values(0, 1));

// With a keyboard at hand (the desktop window) the panel ends with the keys that move.
TEST_P(TutorialTest, WithAKeyboardItNamesTheArrowKeys) {
    const int language = GetParam();
    // Set before the level opens, because the panel's text is already complete when the level has
    // loaded.
    world().display().keyboard = true;
    OpenLevel1(/*tutorialSeen=*/false, language);
    const std::string text = Text("Canvas/TutorialPanel/TutoText");
    const std::string keys =
        language == 0 ? "\r\nKeys: the left/right arrows" : "\r\nTeclas: las flechas izq./der.";
    // Guards the subtraction below: the sizes are unsigned, so a text shorter than the key hint
    // would wrap around instead of going negative.
    ASSERT_GT(text.size(), keys.size());
    EXPECT_EQ(text.substr(text.size() - keys.size()), keys);
}

// A request made while the panel is up must neither build rows nor leave anything behind that
// disturbs the real start, which still gives exactly six.
TEST_F(LevelTest, RebuildRequestBeforePlayBuildsNothing) {
    OpenLevel1(/*tutorialSeen=*/false);
    map().RegenerarObstaculos();
    engine.Step(1);
    EXPECT_EQ(RowClones(), 0);
    map().TutoOkButton();
    engine.Step(Frames(1.0) + 1);
    EXPECT_EQ(RowClones(), 6);
}

// While level 2 is locked the label names the next level at 30 seconds; once it is open the goal
// becomes the achievement. The threshold is checked too, so changing it without the label text
// fails here.
TEST_F(LevelTest, GoalLabelNamesTheAchievementOnceLevelTwoIsOpen) {
    for (const auto& [language, text] :
         {std::pair{0, "Achievement at 35 sec"}, std::pair{1, "Logro en 35 seg"}}) {
        SetPref("Lvl2Unlocked", 1);
        OpenLevel1(true, language);
        EXPECT_EQ(Text("Canvas/GoalLabel"), text);
        EXPECT_EQ(lvl().LevelAchievement, 35) << "the label quotes the level's own threshold";
    }
}

TEST_F(LevelTest, OkPressedTwiceStartsPlayOnce) {
    OpenLevel1(/*tutorialSeen=*/false);
    engine.Step(30);
    // A finger and a key on the OK button, both let go within the same frame.
    platform::InputEvent finger{};
    // Both presses go down in one step and both releases arrive together in the next, so OK is
    // asked for twice within a single frame. The same event is reused, which keeps the release at
    // the point of the press.
    finger.type = platform::InputEvent::Type::PointerDown;
    finger.x = 0.5f;
    finger.y = 0.5f + 370.0f / 1920.0f;
    world().input().push_back(finger);
    Key(platform::InputEvent::Type::KeyDown, "Return");
    engine.Step(1);
    finger.type = platform::InputEvent::Type::PointerUp;
    world().input().push_back(finger);
    Key(platform::InputEvent::Type::KeyUp, "Return");
    engine.Step(1);
    // A third press, during the wait before play. The two seconds that follow leave room for a
    // late second start to show as extra row clones.
    TapKey("Return");
    engine.Step(Frames(2.0));
    EXPECT_EQ(RowClones(), 6);
    EXPECT_EQ(LiveRows(), 6);
}

// Pausing has to stay unavailable both while the panel is open and through the second after OK.
// The time scale of 1 shows that Escape had no effect.
TEST_F(LevelTest, PauseIsOutOfReachDuringTheTutorial) {
    OpenLevel1(/*tutorialSeen=*/false);
    auto& pause = Only<game::PauseButton>();
    for (int frame = 0; frame < 60; ++frame) {
        EXPECT_FALSE(pause.Available());
        engine.Step(1);
    }
    TapKey("Escape");
    EXPECT_EQ(clock().TimeScale(), 1.0f);
    EXPECT_FALSE(Param("Canvas/ScreenTransition", "Transition"));
    map().TutoOkButton();
    for (int frame = 0; frame < Frames(1.0); ++frame) {
        EXPECT_FALSE(pause.Available()) << frame;
        engine.Step(1);
    }
    // Play has begun by now, and the button may take up to 30 more frames to become available.
    EXPECT_GE(StepUntil([&] { return pause.Available(); }, 30), 0);
}

}  // namespace
}  // namespace level_test
