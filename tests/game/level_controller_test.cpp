// The level controller: clock and labels, records, unlocks and achievements, pause, exit, the
// no-repeat draw and the level's texts.
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "LevelFixture.h"
#include "platform/core/Gamepad.h"

namespace level_test {
namespace {

// Drives the level controller through a loaded level, one engine frame at a time, and checks what
// it shows, stores and lets through. The tests share the fixture's engine, prefs and level
// objects: they set prefs or clock values, call the controller or queue input, step, then read
// labels, prefs, animator parameters and the time scale. Prefs that a level reads as it starts
// have to be set before it is loaded, and input has to be queued before the step that should see
// it. The later tests cover pausing and resuming, where the outcome depends on the exact frame in
// which the player is lost.
class ControllerTest : public LevelTest {
protected:
    // The level has to be open before map() can be changed. With the field speed at 0 the rows
    // stand still, so a test can step for as long as it likes with the clock as the moving part.
    void SetUp() override {
        OpenLevel1();
        Untouchable();
        map().ActualSpeed = 0;
    }
};

// The expected texts are what the labels hold, so the seconds carry their trailing colon.
struct ClockCase {
    float time;
    const char* seg;
    const char* ms;
};

class ClockLabelTest : public ControllerTest, public ::testing::WithParamInterface<ClockCase> {};

TEST_P(ClockLabelTest, LabelsShowWholeSecondsAndSixtieths) {
    const ClockCase c = GetParam();
    SetClock(c.time);
    clock().SetTimeScale(0);  // this frame adds nothing to the clock
    engine.Step(1);
    EXPECT_EQ(Text("Canvas/SegLabel"), c.seg);
    EXPECT_EQ(Text("Canvas/MsLabel"), c.ms);
    // stof stops at the first character that is not part of a number, so "12:" reads as 12. This
    // ties the public fields to the same rounded values as the labels.
    EXPECT_EQ(lvl().Segundos, std::stof(c.seg));
    EXPECT_EQ(lvl().Milisegundos, std::stof(c.ms));
}

// The cases sit near the rounding edges: 0.999 gives 59.94 sixtieths and must show 59, not carry
// into a full second, and 59.016 gives 0.96, which must show 0.
INSTANTIATE_TEST_SUITE_P(Times, ClockLabelTest,
                         ::testing::Values(ClockCase{12.345f, "12:", "20"},
                                           ClockCase{0.999f, "0:", "59"},
                                           ClockCase{59.016f, "59:", "0"},
                                           ClockCase{3.5f, "3:", "30"}));

TEST_F(ControllerTest, StoppedClockKeepsItsLabels) {
    // One running frame writes the labels from the new clock value, so the texts saved next belong
    // to this run.
    SetClock(4.5f);
    engine.Step(1);
    const std::string seg = Text("Canvas/SegLabel"), ms = Text("Canvas/MsLabel");
    lvl().Habilitado = false;
    const float t = Get<float>(lvl(), "ActualTime");
    // Ninety frames are 1.5 s, long enough that a clock still running would change the seconds and
    // the sixtieths alike.
    engine.Step(90);
    EXPECT_EQ(Get<float>(lvl(), "ActualTime"), t);
    EXPECT_EQ(Text("Canvas/SegLabel"), seg);
    EXPECT_EQ(Text("Canvas/MsLabel"), ms);
}

struct RecordCase {
    // Seconds first, then sixtieths. An empty optional leaves both keys unwritten, as in a new
    // save.
    std::optional<std::pair<int, int>> stored;
    int seconds, sixtieths;
    bool record;
};

class RecordTest : public ControllerTest, public ::testing::WithParamInterface<RecordCase> {};

// The pairs compare by seconds first and by sixtieths only when the seconds are equal, and an
// equal run is no record. IsNewRecord both answers and stores, so the prefs are read after the
// call.
TEST_P(RecordTest, RunBeatsTheStoredPairOnlyWhenLater) {
    const RecordCase c = GetParam();
    const std::string seg = LevelKey(1, LevelSuffix::SegRecord);
    const std::string ms = LevelKey(1, LevelSuffix::MsRecord);
    if (c.stored) {
        SetPref(seg, c.stored->first);
        SetPref(ms, c.stored->second);
    }
    SetRun(static_cast<float>(c.seconds), static_cast<float>(c.sixtieths));
    EXPECT_EQ(lvl().IsNewRecord(), c.record);
    // The literal names pin the stored keys themselves; changing them would cut players off from
    // the records they already have.
    EXPECT_EQ(lvl().SegRecordTxt, "Lvl1SegRecord");
    EXPECT_EQ(lvl().MsRecordTxt, "Lvl1MsRecord");
    // With nothing stored the kept pair is 0:0, which also serves as the record to beat.
    const auto [keptSeg, keptMs] = c.stored.value_or(std::pair{0, 0});
    EXPECT_EQ(Pref(seg), c.record ? c.seconds : keptSeg);
    EXPECT_EQ(Pref(ms), c.record ? c.sixtieths : keptMs);
}

// 13:00 beats 12:59 although its sixtieths are lower, and 11:59 loses to 12:00 although its are
// higher. On an empty save 0:00 is no record, because it only equals the default, while 0:01 is
// one.
INSTANTIATE_TEST_SUITE_P(Pairs, RecordTest,
                         ::testing::Values(RecordCase{std::pair{12, 20}, 12, 20, false},
                                           RecordCase{std::pair{12, 20}, 12, 21, true},
                                           RecordCase{std::pair{12, 59}, 13, 0, true},
                                           RecordCase{std::pair{12, 0}, 11, 59, false},
                                           RecordCase{std::nullopt, 0, 0, false},
                                           RecordCase{std::nullopt, 0, 1, true},
                                           RecordCase{std::nullopt, 1, 0, true}));

// One row serves both questions, since unlocks and achievements follow the same rule with
// different thresholds and keys.
struct FlagCase {
    bool achievement;  // IsAchievement, else IsLevelUnlocked
    int level;
    float seconds;
    bool alreadySet;
    bool earned;
};

class FlagTest : public ControllerTest, public ::testing::WithParamInterface<FlagCase> {};

// The threshold is inclusive and counts whole seconds: with a goal of 30, a run of 30 earns the
// flag and 29:59 does not. Asking also stores the flag, so a second question about the same run
// gets false.
TEST_P(FlagTest, FlagIsEarnedAtItsThresholdOnce) {
    const FlagCase c = GetParam();
    lvl().ActualLevel = c.level;
    lvl().LevelGoal = 30;
    lvl().LevelAchievement = 35;
    // An unlock is stored under the next level's number, so finishing level 1 writes level 2's
    // key. An achievement is stored under the level's own number.
    const std::string key =
        c.achievement ? AchievementKey(c.level) : LevelKey(c.level + 1, LevelSuffix::Unlocked);
    if (c.alreadySet) SetPref(key, 1);
    // The sixtieths are 59 in each case, so a run of 29 is as close to the goal as it can get and
    // would pass if the time were rounded up.
    SetRun(c.seconds, 59);
    auto ask = [&] { return c.achievement ? lvl().IsAchievement() : lvl().IsLevelUnlocked(); };
    EXPECT_EQ(ask(), c.earned);
    // The condition groups as (earned or alreadySet) ? 1 : 0. A flag that was set beforehand must
    // stay 1 even though the answer was false.
    EXPECT_EQ(Pref(key), c.earned || c.alreadySet ? 1 : 0);
    EXPECT_FALSE(ask()) << "only the run that first earns it";
}

// The runs of 55 and 60 are well past their thresholds but find the flag already set, so they earn
// nothing. Level 4 still writes a key for level 5.
INSTANTIATE_TEST_SUITE_P(
    Thresholds, FlagTest,
    ::testing::Values(FlagCase{false, 1, 30, false, true}, FlagCase{false, 1, 29, false, false},
                      FlagCase{false, 1, 55, true, false}, FlagCase{false, 4, 30, false, true},
                      FlagCase{true, 1, 35, false, true}, FlagCase{true, 1, 34, false, false},
                      FlagCase{true, 2, 60, true, false}));

// A refused pause must leave no half-done state, so each thing that PauseSystem changes is
// checked: time scale, clock, menu and music.
TEST_F(ControllerTest, PauseIsRefusedWhileTheEndTitlesRun) {
    pj().MostrandoTitulos = true;
    lvl().PauseSystem();
    EXPECT_EQ(clock().TimeScale(), 1.0f);
    EXPECT_TRUE(lvl().Habilitado);
    EXPECT_FALSE(Param("Canvas/PauseMenu", "MenuOn"));
    EXPECT_TRUE(lvl().LevelMusic->IsPlaying());
}

TEST_F(ControllerTest, PauseFreezesClockAndBlinkUntilAfterContinue) {
    // Moves the clock and the background's blink off their starting values, so that a pause which
    // reset them would be noticed.
    engine.Step(20);
    lvl().PauseSystem();
    EXPECT_EQ(clock().TimeScale(), 0.0f);
    EXPECT_FALSE(lvl().Habilitado);
    EXPECT_TRUE(Param("Canvas/PauseMenu", "MenuOn"));
    EXPECT_TRUE(lvl().LevelMusic->IsPaused());

    // The background shows the phase reached before the pause on the first paused frame; from
    // then on nothing moves.
    engine.Step(1);
    // The time, the blink phase and the colour are copied when the lambda is created, after the
    // first paused frame. Each later call compares the live values with those copies.
    auto frozen = [&, t = Get<float>(lvl(), "ActualTime"), lerp = Get<float>(lvl(), "ActualLerp"),
                   colour = lvl().MapSprite->color] {
        const auto now = lvl().MapSprite->color;
        return Get<float>(lvl(), "ActualTime") == t && Get<float>(lvl(), "ActualLerp") == lerp &&
               now.r == colour.r && now.g == colour.g && now.b == colour.b;
    };
    engine.Step(60);
    EXPECT_TRUE(frozen());

    lvl().Resume();
    EXPECT_FALSE(Param("Canvas/PauseMenu", "MenuOn"));
    // Counts real frames, because the delay has to run out while the time scale is 0; a wait in
    // scaled time would never end.
    const int resumed = StepUntil([&] { return lvl().Habilitado; }, 60);
    EXPECT_EQ(resumed, Frames(0.2)) << "0.2 s of real time";
    EXPECT_EQ(clock().TimeScale(), 1.0f);
    EXPECT_TRUE(lvl().LevelMusic->IsPlaying());
    EXPECT_TRUE(frozen()) << "the frame that resumed still ran at time scale 0";
    engine.Step(1);
    EXPECT_FALSE(frozen());
}

struct RandomRange {
    int from, to;
};

class NoRepeatTest : public ControllerTest, public ::testing::WithParamInterface<RandomRange> {};

// The upper bound is exclusive. Two equal draws in a row are allowed and a third is not: 2, 2
// brings run to 2 and counts one pair, and another 2 would bring it to 3 and fail.
TEST_P(NoRepeatTest, NeverTheSameValueThreeTimesInARow) {
    const auto [from, to] = GetParam();
    std::vector<int> seen(static_cast<std::size_t>(to - from), 0);
    // -1 lies outside each range tested, so the first draw starts a run of 1 whatever its value.
    int last = -1, run = 0, pairs = 0;
    for (int i = 0; i < 20000; ++i) {
        const int r = lvl().GetRealRandom(from, to);
        ASSERT_GE(r, from);
        ASSERT_LT(r, to);
        ++seen[static_cast<std::size_t>(r - from)];
        run = r == last ? run + 1 : 1;
        ASSERT_LT(run, 3) << "draw " << i;
        if (run == 2) ++pairs;
        last = r;
    }
    // Guards against a generator that forbids any repeat, which would pass the run check. The loop
    // below likewise rejects one that leaves some value out.
    EXPECT_GT(pairs, 0) << "two in a row stay allowed";
    for (int n : seen) EXPECT_GT(n, 0);
}

// The ranges differ in start and width. The tightest is 0 to 2, with two values: after a pair the
// other value is the sole one left.
INSTANTIATE_TEST_SUITE_P(GeneratorRanges, NoRepeatTest,
                         ::testing::Values(RandomRange{0, 5}, RandomRange{1, 5}, RandomRange{2, 5},
                                           RandomRange{0, 3}, RandomRange{3, 6},
                                           RandomRange{0, 2}));

// IsNewRecord also clears the draw's memory. With the memory kept, the value just drawn twice
// would be barred and again would stay 0.
TEST_F(ControllerTest, FirstDrawAfterARecordCheckIsNeverARepeat) {
    int again = 0;
    for (int trial = 0; trial < 600; ++trial) {
        int a = lvl().GetRealRandom(0, 3);
        // a holds the draw before b, and the loop ends when the two newest draws agree, leaving a
        // as the value that must not come next under the normal rule.
        for (int b = lvl().GetRealRandom(0, 3); b != a; b = lvl().GetRealRandom(0, 3)) a = b;
        // a came twice in a row: a third a would be drawn again, unless the memory was reset.
        lvl().IsNewRecord();
        // 50 lies outside the range drawn here, so the next draw cannot count as a repeat.
        EXPECT_EQ(Get<int>(lvl(), "RandomAnterior"), 50);
        const int next = lvl().GetRealRandom(0, 3);
        EXPECT_EQ(Get<int>(lvl(), "RandomRepeat"), 0);
        if (next == a) ++again;
    }
    // 600 trials at one in three give about 200 repeats, with a standard deviation near 11.5, so
    // limits of 120 and 280 leave chance almost no room to fail the test.
    EXPECT_GT(again, 120) << "about one in three draws repeats the pair's value";
    EXPECT_LT(again, 280);
}

// Where the range holds a single value the no-repeat rule has to give way, or redrawing could not
// end. The range 4 to 4 is empty by the exclusive bound and still returns 4.
TEST_F(ControllerTest, OneValueRangesReturnAtOnceAndTheGuardComesBack) {
    for (const auto [from, to] : {RandomRange{2, 3}, RandomRange{4, 4}}) {
        for (int i = 0; i < 6; ++i) EXPECT_EQ(lvl().GetRealRandom(from, to), from);
    }
    // 4 has now come six times; a wider range must not hand it out once more.
    for (int trial = 0; trial < 200; ++trial) {
        // Three forced 4s fill the memory again in each trial, so the wider draw that follows has
        // to choose between 3 and 5.
        for (int i = 0; i < 3; ++i) lvl().GetRealRandom(4, 5);
        EXPECT_NE(lvl().GetRealRandom(3, 6), 4);
    }
}

// Language 0 is English and the other values tested, 1 and 3, both give Spanish.
struct TextCase {
    int level;
    int language;
    const char* unlocked;  // nullptr: the scene's own text stays
};

class TextTest : public LevelTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextTest, LabelsFollowTheLanguage) {
    const TextCase c = GetParam();
    SetPref("Tutorial", 1);
    SetPref("Language", c.language);
    LoadLevel1();
    // Set after loading but before the first frame, which is when the texts are written. That lets
    // the level 1 scene show the banner text of another level.
    lvl().ActualLevel = c.level;
    // Has to be read before the step, since for level 4 the test needs the text as the scene
    // brought it.
    const std::string sceneText = Text("Canvas/UnlockBanner");
    engine.Step(1);
    const bool en = c.language == 0;
    for (const char* path :
         {"Canvas/PauseMenu/Panel/PauseTitle", "Canvas/PauseMenu/Panel/PauseShadow"})
        EXPECT_EQ(Text(path), en ? "Pause" : "Pausa");
    for (const char* path : {"Canvas/PauseMenu/Panel/ContinueButton/ContinueText",
                             "Canvas/PauseMenu/Panel/ContinueButton/ContinueShadow"})
        EXPECT_EQ(Text(path), en ? "Continue" : "Continuar");
    for (const char* path : {"Canvas/PauseMenu/Panel/ExitButton/ExitText",
                             "Canvas/PauseMenu/Panel/ExitButton/ExitShadow"})
        EXPECT_EQ(Text(path), en ? "Exit" : "Salir");
    EXPECT_EQ(Text("Canvas/AchievementBanner"),
              en ? "Achievement\r\nUnlocked!" : "Logro\r\n Desbloqueado!");
    EXPECT_EQ(Text("Canvas/RecordBanner"), en ? "New Record!" : "Nuevo Record!");
    EXPECT_EQ(Text("Canvas/SpeedUpBanner"), en ? "Speed Up!" : "Acelera!");
    EXPECT_EQ(Text("Canvas/UnlockBanner"), c.unlocked ? c.unlocked : sceneText);
    // The death screen's own buttons speak the same language.
    EXPECT_EQ(Text("Canvas/DeathScreen/Panel/RetryButton/RetryText"), en ? "Retry" : "Reintentar");
    // The two escapes are the UTF-8 bytes of an accented u. A hex escape takes in any hex digits
    // that follow, so text added after it would need a separate literal.
    EXPECT_EQ(Text("Canvas/DeathScreen/Panel/MenuButton/MenuText"), en ? "Menu" : "Men\xC3\xBA");
}

INSTANTIATE_TEST_SUITE_P(LevelsAndLanguages, TextTest,
                         ::testing::Values(TextCase{1, 0, "Level 2\r\nUnlocked!"},
                                           TextCase{1, 1, "Nivel 2\r\n Desbloqueado!"},
                                           TextCase{2, 0, "Level 3\r\nUnlocked!"},
                                           TextCase{2, 3, "Nivel 3\r\n Desbloqueado!"},
                                           TextCase{3, 0, "Level 4\r\nUnlocked"},
                                           TextCase{3, 1, "Nivel 4\r\nDesbloqueado!"},
                                           TextCase{4, 0, nullptr}, TextCase{4, 1, nullptr}));

// The effects volume goes to both the controller's own player and the character's, the music
// volume to the level music. The prefs are written before loading because the level picks them up
// as it starts.
TEST_F(LevelTest, StartSetsVolumesAndUncoversAfterATenth) {
    SetPref("Tutorial", 1);
    prefs().SetFloat("SfxVolume", 0.25f);
    prefs().SetFloat("MusicVolume", 0.5f);
    LoadLevel1();
    engine.Step(1);
    EXPECT_EQ(lvl().object().Get<platform::AudioPlayer>()->volume(), 0.25f);
    EXPECT_EQ(lvl().LevelMusic->volume(), 0.5f);
    EXPECT_EQ(lvl().LevelMusic.get(), At("LevelManager/LevelMusic").Get<platform::AudioPlayer>());
    EXPECT_EQ(pj().object().Get<platform::AudioPlayer>()->volume(), 0.25f);
    auto& cover = Part<platform::Animator>("Canvas/ScreenTransition");
    EXPECT_EQ(cover.GetFloat("Pause"), 0.0f);
    // An exact frame count: the first frame has already run, and 0.1 s more is six frames.
    EXPECT_EQ(StepUntil([&] { return cover.GetFloat("Pause") == 1.0f; }, 30), Frames(0.1));
}

// Leaving counts as the end of a run: 41:07 on an empty save is a record and passes both the
// unlock and the achievement threshold, so a single call has to store all four values.
TEST_F(ControllerTest, ExitStoresTheRunAndStartsTheTransition) {
    FreezeField();
    SetRun(41, 7);
    lvl().ExitButton();
    EXPECT_EQ(Pref("Lvl1SegRecord"), 41);
    EXPECT_EQ(Pref("Lvl1MsRecord"), 7);
    EXPECT_EQ(Pref("Lvl2Unlocked"), 1);
    EXPECT_EQ(Pref("Achievement1"), 1);
    EXPECT_TRUE(Param("Canvas/ScreenTransition", "Transition"));
}

TEST_F(ControllerTest, ExitFromThePauseMenuReachesTheMenuAtFullSpeed) {
    SetRun(12, 0);
    lvl().PauseSystem();
    lvl().ExitButton();
    EXPECT_EQ(clock().TimeScale(), 0.0f) << "leaving does not touch the time scale";
    // The cover and the scene change have to work with the time scale at 0. StepUntil gives a
    // negative number when the limit passes first, so 0 or more means the menu opened.
    EXPECT_GE(StepUntil([&] { return world().ActiveScene() == "MainMenu"; }, 600), 0);
    engine.Step(1);
    EXPECT_EQ(clock().TimeScale(), 1.0f);
    EXPECT_EQ(Pref("Lvl1SegRecord"), 12);
}

// Continue (Escape) pressed while the exit's cover closes: the level stays paused and stopped
// until the menu opens, its clock still on the stored run.
TEST_F(ControllerTest, ContinueOnTheWayOutLeavesTheLevelPaused) {
    engine.Step(30);
    // 12.25 s makes Segundos 12, the value the loop below expects until the scene changes.
    SetClock(12.25f);
    TapKey("Escape");
    ASSERT_TRUE(Param("Canvas/PauseMenu", "MenuOn"));
    lvl().ExitButton();
    // The key and the direct call are both tried, so the refusal has to hold for either way of
    // asking to continue.
    TapKey("Escape");
    lvl().Resume();
    // The scene is tested before the level is touched, so the checks stop once the menu has
    // replaced the level.
    for (int frame = 0; world().ActiveScene() != "MainMenu"; ++frame) {
        ASSERT_LT(frame, 600);
        EXPECT_EQ(clock().TimeScale(), 0.0f) << frame;
        EXPECT_FALSE(lvl().Habilitado) << frame;
        EXPECT_EQ(lvl().Segundos, 12.0f) << frame;
        engine.Step(1);
    }
}

// The first frame of play, however play began: the player gone (the window's focus lost, the
// pad pulled out) in the very next frame pauses the level, though the frame's updates ran before
// the routine that let play go on.
enum class PlayBegins { AtTheLevelsStart, AfterAContinue, AfterTheTutorial };
enum class PlayerGone { WindowFocusLost, PadPulledOut };

// The two ways the player goes: each queues the focus loss for the next frame's input.
class PlayerGoneTest : public LevelTest {
protected:
    // Only queues the event; the caller has to step once before the game reacts. The pad is
    // connected first so that there is a pad to lose.
    void Lose(PlayerGone gone) {
        if (gone == PlayerGone::WindowFocusLost) {
            platform::InputEvent e{};
            e.type = platform::InputEvent::Type::FocusLost;
            world().input().push_back(e);
        } else {
            pads_.Connect(0);
            pads_.Disconnect(0, world().input());
        }
    }

private:
    platform::GamepadInput pads_;
};

// Each of the three beginnings is combined with both losses, giving six tests.
class FirstFrameOfPlay : public PlayerGoneTest,
                         public ::testing::WithParamInterface<std::tuple<PlayBegins, PlayerGone>> {
protected:
    // The level up to the moment play (re)begins, still short of it.
    void Prepare(PlayBegins begins) {
        OpenLevel1(/*tutorialSeen=*/begins != PlayBegins::AfterTheTutorial);
        Untouchable();
        if (begins == PlayBegins::AfterAContinue) {
            engine.Step(20);
            TapKey("Escape");
            // A failed ASSERT in a helper returns from the helper alone, so the test goes on; its
            // own check that pause is not yet available follows.
            ASSERT_EQ(clock().TimeScale(), 0.0f);
            // Resume only starts the 0.2 s delay, so play has not begun again when Prepare
            // returns.
            lvl().Resume();
        } else if (begins == PlayBegins::AfterTheTutorial) {
            engine.Step(10);
            map().TutoOkButton();
        }
    }
};

TEST_P(FirstFrameOfPlay, ThePlayerGoneInTheNextFramePausesTheLevel) {
    const auto [begins, gone] = GetParam();
    Prepare(begins);
    const auto& pause = Only<game::PauseButton>();
    // Shows that Prepare stopped short of play. Otherwise the wait below could end at once and the
    // test would miss the first frame.
    ASSERT_FALSE(pause.Available());
    // Stops in the very frame in which pausing becomes possible, so the loss queued next falls
    // into the first frame after it. Even one extra step here would miss the case.
    ASSERT_GE(StepUntil([&] { return pause.Available(); }, Frames(3.0)), 0);
    ASSERT_EQ(clock().TimeScale(), 1.0f);
    Lose(gone);
    engine.Step(1);
    EXPECT_EQ(clock().TimeScale(), 0.0f);
    EXPECT_FALSE(lvl().Habilitado);
    EXPECT_TRUE(Param("Canvas/PauseMenu", "MenuOn"));
}

// Indexed by the value of PlayerGone, so the order has to match that enum.
constexpr const char* kGoneNames[] = {"WindowFocusLost", "PadPulledOut"};

// Joins both names, for example AfterAContinuePadPulledOut. GoogleTest needs test names that are
// unique and made of letters, digits and underscores.
std::string WayName(const ::testing::TestParamInfo<FirstFrameOfPlay::ParamType>& info) {
    static constexpr const char* kBegins[] = {"AtTheLevelsStart", "AfterAContinue",
                                              "AfterTheTutorial"};
    return std::string(kBegins[static_cast<int>(std::get<0>(info.param))]) +
           kGoneNames[static_cast<int>(std::get<1>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(
    Ways, FirstFrameOfPlay,
    ::testing::Combine(::testing::Values(PlayBegins::AtTheLevelsStart, PlayBegins::AfterAContinue,
                                         PlayBegins::AfterTheTutorial),
                       ::testing::Values(PlayerGone::WindowFocusLost, PlayerGone::PadPulledOut)),
    WayName);

// Continue pressed, then during its 0.2 s of real time the player goes (the window's focus lost,
// the pad pulled out): the level is still paused then, and stays so with the menu back, its clock
// where the pause left it, until the player presses Continue again. Gone just after the delay,
// the level pauses as ever; with no one gone, or only the player's own keys pressed in the
// delay, play resumes 0.2 s after the first Continue.
struct DelayCase {
    const char* name;
    int goneAt;  // the frame after Continue whose input has the player gone; 0: never
    PlayerGone gone;
    const char* keyAt3;  // a key the player taps in the delay, down in frame 3; nullptr: none
    bool staysPaused;
};

// GoogleTest finds this by its name and argument type and uses it to print the case, in place of a
// dump of the struct's bytes.
void PrintTo(const DelayCase& c, std::ostream* os) {
    *os << c.name;
}

class GoneDuringTheResumeDelay : public PlayerGoneTest,
                                 public ::testing::WithParamInterface<DelayCase> {};

TEST_P(GoneDuringTheResumeDelay, KeepsTheLevelPausedUntilTheNextContinue) {
    const DelayCase c = GetParam();
    OpenLevel1();
    Untouchable();
    engine.Step(20);
    TapKey("Escape");
    ASSERT_EQ(clock().TimeScale(), 0.0f);
    engine.Step(Frames(0.5));  // the menu is up
    // The clock value the pause left behind, compared later with the clock at the loss and after a
    // resume.
    const float pausedAt = Get<float>(lvl(), "ActualTime");
    lvl().Resume();
    int resumedAt = -1;
    float clockWhenGone = -1;
    for (int frame = 1; frame <= Frames(1.25); ++frame) {
        // Queued before the step, so the loss belongs to the input of this same frame.
        if (frame == c.goneAt) Lose(c.gone);
        // Down in frame 3 and up in frame 4, both well inside the twelve frames of the delay.
        if (c.keyAt3 && (frame == 3 || frame == 4))
            Key(frame == 3 ? platform::InputEvent::Type::KeyDown
                           : platform::InputEvent::Type::KeyUp,
                c.keyAt3);
        engine.Step(1);
        // Keeps the first running frame only. It stays -1 if play did not resume, and a later
        // pause does not overwrite it.
        if (resumedAt < 0 && lvl().Habilitado) resumedAt = frame;
        if (frame == c.goneAt) clockWhenGone = Get<float>(lvl(), "ActualTime");
    }
    if (!c.staysPaused) {
        EXPECT_EQ(resumedAt, Frames(0.2)) << "0.2 s of real time after the first Continue";
        EXPECT_EQ(clock().TimeScale(), 1.0f);
        EXPECT_TRUE(lvl().LevelMusic->IsPlaying());
        EXPECT_GT(Get<float>(lvl(), "ActualTime"), pausedAt);
        return;
    }
    EXPECT_EQ(clock().TimeScale(), 0.0f);
    EXPECT_FALSE(lvl().Habilitado);
    EXPECT_TRUE(Param("Canvas/PauseMenu", "MenuOn"));
    EXPECT_TRUE(At("Canvas/PauseMenu/Panel/ContinueButton").activeInHierarchy());
    EXPECT_TRUE(lvl().LevelMusic->IsPaused());
    EXPECT_EQ(Get<float>(lvl(), "ActualTime"), clockWhenGone) << "a second on, the clock stands";
    // A loss inside the delay must find the clock untouched. One that comes after it has let the
    // clock run a little, so there only the standstill since the loss is checked.
    if (c.goneAt <= Frames(0.2)) {
        EXPECT_EQ(clockWhenGone, pausedAt) << "where the pause left it";
    }

    TapKey("Escape");  // Continue, again
    // The limit of 0.3 s is longer than the delay, so this asks that the second Continue works,
    // not for its exact frame.
    EXPECT_GE(StepUntil([&] { return lvl().Habilitado; }, Frames(0.3)), 0);
    EXPECT_EQ(clock().TimeScale(), 1.0f);
}

int DelayFrames(double seconds) {
    return platform::Engine::FramesFor(seconds, kFrame);
}
constexpr auto kFocus = PlayerGone::WindowFocusLost;
constexpr auto kPad = PlayerGone::PadPulledOut;
// With 12 here, a loss in frame 12 meets the resume in the same frame and must win, while frame 13
// is the first frame after the delay.
const int kLast = DelayFrames(0.2);  // the frame whose routines end the delay

INSTANTIATE_TEST_SUITE_P(
    Moments, GoneDuringTheResumeDelay,
    ::testing::Values(
        DelayCase{"FocusLostInTheDelaysFirstFrame", 1, kFocus, nullptr, true},
        DelayCase{"PadPulledOutInTheDelaysFirstFrame", 1, kPad, nullptr, true},
        DelayCase{"FocusLostHalfwayThroughTheDelay", DelayFrames(0.1), kFocus, nullptr, true},
        DelayCase{"PadPulledOutHalfwayThroughTheDelay", DelayFrames(0.1), kPad, nullptr, true},
        DelayCase{"FocusLostInTheDelaysLastFrame", kLast, kFocus, nullptr, true},
        DelayCase{"PadPulledOutInTheDelaysLastFrame", kLast, kPad, nullptr, true},
        DelayCase{"FocusLostJustAfterTheDelay", kLast + 1, kFocus, nullptr, true},
        DelayCase{"PadPulledOutJustAfterTheDelay", kLast + 1, kPad, nullptr, true},
        // Continue pressed twice: the second press must not resume a pause that came after
        // the first one's delay.
        DelayCase{"FocusLostAfterAContinuePressedTwice", kLast + 2, kFocus, "Escape", true},
        DelayCase{"NeverGone", 0, kFocus, nullptr, false},
        DelayCase{"NeverGoneThePauseKeyPressedInTheDelay", 0, kFocus, "Pause", false}),
    [](const ::testing::TestParamInfo<DelayCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace level_test
