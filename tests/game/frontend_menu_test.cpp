// The main menu through its real scene: start, texts, records, locks, walks, the camera and
// the choice of a lane.
#include <cmath>

#include "frontend/SceneNames.h"
#include "frontend_fixture.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioPlayer.h"
#include "platform/render/Particles.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace frontend_test {
namespace {

using game::MenuManager;
using game::progress::AchievementKey;
using game::progress::LevelKey;
using game::progress::LevelSuffix;
using platform::Color;
using platform::Vec3;

// Opens the main menu from stored preferences and drives its MenuManager through handlers called
// by name or through keys. An arrow press starts a walk that takes several frames, and the tests
// step the engine until the Moving flag falls before they look at lane, colours and camera.
// Preferences are mostly written before the menu opens, since locks and records are settled at its
// start. MenuManager::CarrilMenu and CameraMenuPosition are static and carry the lane and camera
// from one opening to the next. The lane tests finish by calling LoadLevel directly and reading
// the pending scene.
constexpr Color kEvenLane{1, 0, 0.8588f, 1};
// The colour an odd lane returns to when the character leaves it; the one above is for even lanes.
// The lane arrived on has its blue lowered by 0.392.
constexpr Color kOddLane{0.7176f, 0, 0.6235f, 1};
constexpr Color kArrowPressed{0.47f, 0.47f, 0.47f, 1};
// Where the camera pivot stands on a fresh start. It is still there on lane 1, because the walk
// between lanes 0 and 1 does not move it.
constexpr Vec3 kFreshCamera{7.16f, -0.08f, -60};

// Each axis is compared alone with a tolerance of 0.001, and the text tells which object was out
// of place.
void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// Alpha is compared too, as it is what tells a faded arrow from a usable one.
void ExpectColor(Color actual, Color expected, const char* what) {
    EXPECT_NEAR(actual.r, expected.r, 1e-4f) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-4f) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-4f) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-4f) << what;
}

// Opens the menu, walks it from lane to lane and reads the objects behind its records, notes and
// locks.
class MenuTest : public FrontendTest {
protected:
    // May be called several times in a test. Each call gives the menu of a newly opened scene,
    // with the static lane kept from before.
    MenuManager& OpenMenu() {
        Open(game::scenes::kMainMenu);
        return Only<MenuManager>();
    }

    // Up from the press that starts a walk until the character arrives or the walk is called off.
    static bool Moving(MenuManager& m) { return Get<bool>(m, "Moving"); }
    // Down after a fresh start on lane 0 and up after a return to lane 5, from where the next walk
    // takes the camera along.
    static bool CameraChild(MenuManager& m) { return Get<bool>(m, "CameraChild"); }

    // One arrow press and the whole walk that it starts.
    void Walk(MenuManager& m, bool right) {
        Call(m, right ? "RightButtonPressed" : "LeftButtonPressed");
        // Stands for letting go of the arrow, which gives it back its normal colour while the walk
        // goes on.
        Call(m, "ButtonNormalColor");
        // StepUntil gives a negative number when the condition does not come about. The assertion
        // leaves only this helper, not the test that called it.
        ASSERT_GE(StepUntil([&] { return !Moving(m); }), 0);
    }
    void WalkTo(MenuManager& m, int lane) {
        while (m.CarrilActual != lane) {
            const int before = m.CarrilActual;
            Walk(m, lane > m.CarrilActual);
            // Ends the loop when a walk has not changed the lane; without it a failed walk would
            // be tried again without end.
            ASSERT_NE(m.CarrilActual, before);
        }
    }

    // Where the character stands on a lane: only x differs from lane to lane.
    static Vec3 Lane(MenuManager& m, int lane) { return {m.Carriles[lane], 1.22f, 0}; }
    static Color LaneColor(MenuManager& m, int lane) {
        return m.Mapa->child(lane)->Get<platform::Sprite>()->color;
    }
    // A record is hidden by switching its whole object off, unlike a note, where only the label is
    // disabled.
    static bool RecordShown(MenuManager& m, int i) { return m.Records[i]->object().activeSelf(); }
    static std::string RecordTime(MenuManager& m, int i) {
        return m.Records[i]->object().child(0)->Get<platform::Label>()->text;
    }
    // Reads the label and not its object, since the note's object also carries the animator that
    // makes it appear.
    static bool NoteShown(MenuManager& m, int i) {
        return m.Conditions[i]->Get<platform::Label>()->enabled();
    }
    static platform::AudioPlayer& OwnAudio(MenuManager& m) {
        return *m.object().Get<platform::AudioPlayer>();
    }
    // True as soon as a choice is accepted. The next scene is asked for later, by LoadLevel.
    static bool Leaving(MenuManager& m) { return m.ScreenTransition->GetBool("Transition"); }
};

// Opens the menu with one level unlocked and nothing played, and checks each part of its start.
TEST_F(MenuTest, FirstLaunchStandsOnLaneZeroWithOnlyLevelOnesRecord) {
    UnlockLevel(1);  // as the language screen leaves a fresh install
    prefs().SetFloat(game::progress::kSfxVolume, 0.4f);
    // Time is stopped before the menu opens; its start must set the scale to 1 again, or nothing
    // in it would move.
    world().clock().SetTimeScale(0);
    MenuManager& m = OpenMenu();

    EXPECT_EQ(world().clock().TimeScale(), 1);
    EXPECT_EQ(m.CarrilActual, 0);
    ExpectNear(m.Personaje->position(), Lane(m, 0), "character");
    ExpectNear(m.CameraPivot->position(), kFreshCamera, "camera pivot");
    // With no parent the pivot stays where it is when the character moves.
    EXPECT_EQ(m.CameraPivot->parent(), nullptr);
    EXPECT_FALSE(CameraChild(m));
    EXPECT_TRUE(RecordShown(m, 0));
    EXPECT_EQ(RecordTime(m, 0), "00:00");
    // Index i stands for level i + 1, so this covers levels 2 to 4.
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(RecordShown(m, i)) << "level " << i + 1;
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(NoteShown(m, i)) << "note " << i;
        // The first lock belongs to level 2, as level 1 has none.
        EXPECT_TRUE(m.Candando[i]->activeSelf()) << "lock " << i;
    }
    EXPECT_FLOAT_EQ(OwnAudio(m).volume(), 0.4f);
    // The steps have a player of their own on the character, so the effects volume has to reach
    // two players.
    EXPECT_FLOAT_EQ(m.Personaje->Get<platform::AudioPlayer>()->volume(), 0.4f);
}

// A stored language and a sample of the texts it must give: a level's name, the button, a record's
// heading and two of the notes.
struct LanguageCase {
    int language;
    const char* level3;
    const char* select;
    const char* record;
    const char* note1;
    const char* note3;
};

TEST_F(MenuTest, TextsFollowTheChosenLanguage) {
    // The last case stores 7, which is neither of the two languages the game offers, and expects
    // the same texts as for 1.
    const LanguageCase cases[] = {
        {0, "Level\r\n3", "Select", "Your record", "Reach 30\r\nseconds in\r\nlevel 1\r\nto unlock",
         "Complete the\r\nfirst three\r\nachievements\r\nto unlock"},
        {1, "Nivel\r\n3", "Seleccionar", "Tu record",
         "Llega a 30\r\nsegundos en\r\nel nivel 1 para\r\ndesbloquear",
         "Completa los\r\nprimeros 3\r\nlogros para\r\ndesbloquear"},
        {7, "Nivel\r\n3", "Seleccionar", "Tu record",
         "Llega a 30\r\nsegundos en\r\nel nivel 1 para\r\ndesbloquear",
         "Completa los\r\nprimeros 3\r\nlogros para\r\ndesbloquear"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        prefs().SetInt(game::progress::kLanguage, c.language);
        MenuManager& m = OpenMenu();
        // The name is written on two children of the same object, and both must be changed.
        for (int child = 0; child < 2; ++child)
            EXPECT_EQ(m.LevelsName[2]->child(child)->Get<platform::Label>()->text, c.level3);
        EXPECT_EQ(m.ButtonTxt->text, c.select);
        EXPECT_EQ(m.Records[3]->text, c.record);
        EXPECT_EQ(m.Conditions[0]->Get<platform::Label>()->text, c.note1);
        EXPECT_EQ(m.Conditions[2]->Get<platform::Label>()->text, c.note3);
    }
}

// Stores a different kind of record for each of the four levels and reads them from a single
// opening.
TEST_F(MenuTest, RecordsShowSecondsAndSubSecondsOfUnlockedLevelsOnly) {
    struct Case {
        int level, unlocked, seg, ms;
        bool shown;
        const char* text;
    };
    // The two numbers are joined as they are: 31 and 7 give "31:7", with no zero put before the 7.
    const Case cases[] = {
        {1, 1, 31, 7, true, "31:7"},
        {2, 1, 12, 0, true, "12:0"},
        {3, 1, 0, 45, true, "00:00"},  // no whole second yet: no record, whatever the rest
        {4, 0, 50, 3, false, ""},      // a locked level keeps its label hidden
    };
    for (const auto& c : cases) {
        // The three values of all levels are stored first, since the menu is opened only once for
        // them.
        prefs().SetInt(LevelKey(c.level, LevelSuffix::Unlocked), c.unlocked);
        prefs().SetInt(LevelKey(c.level, LevelSuffix::SegRecord), c.seg);
        prefs().SetInt(LevelKey(c.level, LevelSuffix::MsRecord), c.ms);
    }
    MenuManager& m = OpenMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(RecordShown(m, c.level - 1), c.shown);
        // The text behind a hidden record is not checked, so the empty string of the locked level
        // is never compared.
        if (c.shown) {
            EXPECT_EQ(RecordTime(m, c.level - 1), c.text);
        }
    }
}

// The first opening unlocks level 4 and removes its lock, yet its record stays hidden until the
// menu is opened again.
TEST_F(MenuTest, ThreeAchievementsUnlockLevelFourAtOnceButItsRecordWaitsForTheNextStart) {
    UnlockLevel(1);
    UnlockLevel(2);
    UnlockLevel(3);
    for (int n = 1; n <= 3; ++n) prefs().SetInt(AchievementKey(n), 1);
    MenuManager& m = OpenMenu();
    // Nothing in the test stored this, so the menu itself wrote it while starting.
    EXPECT_EQ(prefs().GetInt(LevelKey(4, LevelSuffix::Unlocked)), 1);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(m.Candando[i]->activeSelf()) << "lock " << i;
    EXPECT_FALSE(RecordShown(m, 3));

    // Now the level is already unlocked when the menu starts, so the record appears, with "00:00"
    // because it was not played.
    MenuManager& again = OpenMenu();
    EXPECT_TRUE(RecordShown(again, 3));
    EXPECT_EQ(RecordTime(again, 3), "00:00");
}

// Leaves out one of the three achievements in turn, so a rule that looked at only one or two of
// them would fail for some gap.
TEST_F(MenuTest, LevelFourNeedsAllThreeAchievements) {
    const int missing[] = {1, 2, 3};
    for (int gap : missing) {
        SCOPED_TRACE(gap);
        // The missing one is written as 0 and not just skipped, because the preferences last from
        // one turn of the loop to the next.
        for (int n = 1; n <= 3; ++n) prefs().SetInt(AchievementKey(n), n == gap ? 0 : 1);
        MenuManager& m = OpenMenu();
        // Also keeps the turns apart: if one of them unlocked the level, the later ones would
        // start from an unlocked level.
        EXPECT_EQ(prefs().GetInt(LevelKey(4, LevelSuffix::Unlocked)), 0);
        EXPECT_TRUE(m.Candando[2]->activeSelf());
    }
}

// Only level 3 is unlocked, which no player reaches without level 2. The lock at index 1 must go
// and its neighbours stay.
TEST_F(MenuTest, EachLockFollowsItsOwnLevel) {
    UnlockLevel(3);
    MenuManager& m = OpenMenu();
    EXPECT_TRUE(m.Candando[0]->activeSelf());
    EXPECT_FALSE(m.Candando[1]->activeSelf());
    EXPECT_TRUE(m.Candando[2]->activeSelf());
}

// Tries each of the three locked lanes in a menu opened anew, from the refused choice to the
// moment the note goes away.
TEST_F(MenuTest, LockedLaneShowsItsNoteAndPlaysTheErrorUntilTheNextWalk) {
    for (int lane = 1; lane <= 3; ++lane) {
        SCOPED_TRACE(lane);
        MenuManager& m = OpenMenu();
        WalkTo(m, lane);
        Call(m, "PlayButton");
        // The note's index is one less than the lane: on lane 2 only note 1 may show.
        for (int i = 0; i < 3; ++i) EXPECT_EQ(NoteShown(m, i), i == lane - 1) << "note " << i;
        EXPECT_EQ(OwnAudio(m).clip().name, "error");
        EXPECT_TRUE(OwnAudio(m).IsPlaying());
        EXPECT_FALSE(Leaving(m));
        // A refused choice is not remembered. This also makes the next turn of the loop start from
        // lane 0.
        EXPECT_EQ(MenuManager::CarrilMenu, 0);

        engine.Step(30);  // the note has popped in and stays up while the character stands still
        EXPECT_TRUE(NoteShown(m, lane - 1));
        // The scale is back at 1, so the animation that makes the note appear has run to its end.
        EXPECT_NEAR(m.Conditions[lane - 1]->localScale().x, 1, 1e-3);
        // Left works from each of the three lanes tried. The note must go with the press itself,
        // so it is checked before any frame has passed.
        Call(m, "LeftButtonPressed");
        EXPECT_FALSE(NoteShown(m, lane - 1));
        EXPECT_FALSE(m.Conditions[lane - 1]->Get<platform::Animator>()->GetBool("Aparecer"));
    }
}

// Presses left in the middle of a walk to the right and checks that the walk still ends on lane 1.
TEST_F(MenuTest, OppositePressDuringAWalkChangesOnlyTheDirectionFlag) {
    MenuManager& m = OpenMenu();
    // Taken before the walk, so the colour on arrival can be worked out from it.
    const Color arrivedBefore = LaneColor(m, 1);
    Call(m, "RightButtonPressed");
    engine.Step(3);
    Call(m, "LeftButtonPressed");
    // The flag follows the latest press even though the character does not turn round.
    EXPECT_FALSE(Get<bool>(m, "Right"));
    ExpectColor(m.ButtonRight->color, kArrowPressed, "right arrow");
    // The left arrow started nothing: not pressed, still faded as the arrow of the end lane.
    ExpectColor(m.ButtonLeft->color, {1, 1, 1, 0.3f}, "left arrow, which started nothing");
    ASSERT_GE(StepUntil([&] { return !Moving(m); }), 0);

    EXPECT_EQ(m.CarrilActual, 1);
    ExpectNear(m.Personaje->position(), Lane(m, 1), "character");
    // On lane 1 the blue goes from 0.6235 to 0.2315, and red and green stay as they were.
    ExpectColor(LaneColor(m, 1), {arrivedBefore.r, arrivedBefore.g, arrivedBefore.b - 0.392f, 1},
                "lane arrived on");
    // The lane left behind gets the colour of its parity, not one remembered from before.
    ExpectColor(LaneColor(m, 0), kEvenLane, "lane left");

    // The way back checks the same two rules with the parities exchanged: lane 0 arrives at a blue
    // of 0.4668.
    Walk(m, false);
    EXPECT_EQ(m.CarrilActual, 0);
    ExpectColor(LaneColor(m, 1), kOddLane, "odd lane left");
    ExpectColor(LaneColor(m, 0), {kEvenLane.r, kEvenLane.g, kEvenLane.b - 0.392f, 1},
                "lane 0 arrived on");
}

// At either end of the carousel the arrow that leads nowhere is faded; the other is not.
TEST_F(MenuTest, TheArrowWithNoLaneBeyondItIsFaded) {
    // The menu opens on lane 0, so the left arrow is the first to be faded. The walks then take in
    // a middle lane and the other end.
    MenuManager& m = OpenMenu();
    EXPECT_LT(m.ButtonLeft->color.a, 0.5f) << "lane 0";
    EXPECT_EQ(m.ButtonRight->color.a, 1.0f);
    Walk(m, true);
    EXPECT_EQ(m.ButtonLeft->color.a, 1.0f) << "lane 1";
    EXPECT_EQ(m.ButtonRight->color.a, 1.0f);
    while (m.CarrilActual < 7) Walk(m, true);
    EXPECT_EQ(m.ButtonLeft->color.a, 1.0f) << "lane 7";
    EXPECT_LT(m.ButtonRight->color.a, 0.5f);
}

// Looks at one walk at three moments: just after the press, shortly after the pause and on
// arrival.
TEST_F(MenuTest, AWalkShowsAWhiteSilhouetteAndEndsExactlyOnTheNextLane) {
    MenuManager& m = OpenMenu();
    auto& sprite = *m.Personaje->Get<platform::Sprite>();
    auto& camera = *world().MainCamera()->Get<platform::Animator>();
    Call(m, "RightButtonPressed");
    EXPECT_EQ(sprite.mode(), platform::DrawMode::Silhouette);
    ExpectColor(sprite.color, Color::White(), "walking character");
    EXPECT_FALSE(camera.GetBool("Right"));  // the walk first pauses a tenth of a second

    // Just longer than the pause of a tenth of a second, so the walk has begun but is far from its
    // end.
    engine.RunSeconds(0.12);
    EXPECT_TRUE(camera.GetBool("Right"));
    EXPECT_FALSE(camera.GetBool("Left"));
    EXPECT_TRUE(m.Personaje->child(0)->Get<platform::Particles>()->playing());
    EXPECT_TRUE(m.Personaje->Get<platform::AudioPlayer>()->IsPlaying());
    EXPECT_GT(m.Personaje->position().x, m.Carriles[0]);

    ASSERT_GE(StepUntil([&] { return !Moving(m); }), 0);
    // Compared exactly: the character must be put on the lane and not merely come close to it, or
    // small errors would add up over many walks.
    EXPECT_EQ(m.Personaje->position(), Lane(m, 1));
    EXPECT_EQ(sprite.mode(), platform::DrawMode::Normal);
    // Both flags must be down again, so that the camera's animation does not go on after the walk.
    EXPECT_FALSE(camera.GetBool("Right"));
    EXPECT_FALSE(camera.GetBool("Left"));
}

// Walks the carousel from end to end and back, and compares the pivot before and after each walk.
TEST_F(MenuTest, CameraTravelsOnlyOnWalksBetweenLanesOneAndSix) {
    MenuManager& m = OpenMenu();
    // Both lanes must lie between 1 and 6: the walk from 1 to 2 moves the camera, those from 0 to
    // 1 and from 6 to 7 do not.
    auto travels = [](int from, int to) { return from >= 1 && from <= 6 && to >= 1 && to <= 6; };
    auto check = [&](int from, int to) {
        SCOPED_TRACE(std::to_string(from) + " -> " + std::to_string(to));
        const Vec3 before = m.CameraPivot->position();
        Call(m, to > from ? "RightButtonPressed" : "LeftButtonPressed");
        // Long enough to be past the pause, when the pivot has been attached to the character if
        // it is going to be.
        engine.RunSeconds(0.15);
        EXPECT_EQ(m.CameraPivot->parent() == m.Personaje.get(), travels(from, to));
        ASSERT_GE(StepUntil([&] { return !Moving(m); }), 0);
        // While it is attached, the pivot moves as far as the character, which is the distance
        // between the two lanes.
        const float shift = travels(from, to) ? m.Carriles[to] - m.Carriles[from] : 0;
        ExpectNear(m.CameraPivot->position(), before + Vec3{shift, 0, 0}, "camera pivot");
        EXPECT_EQ(m.CameraPivot->parent(), nullptr);
        // Attaching to the character and detaching again must not leave the character's scale on
        // the pivot.
        EXPECT_EQ(m.CameraPivot->localScale(), (Vec3{1, 1, 1}));
    };
    // Each walk starts where the one before it ended, so the lanes must be taken in order.
    for (int lane = 0; lane < 7; ++lane) check(lane, lane + 1);
    // The carousel's ends: a press only records its direction.
    Call(m, "RightButtonPressed");
    // On the last lane there is nowhere to go, so no walk starts and the lane stays 7.
    EXPECT_FALSE(Moving(m));
    EXPECT_EQ(m.CarrilActual, 7);
    for (int lane = 7; lane > 0; --lane) check(lane, lane - 1);
    Call(m, "LeftButtonPressed");
    EXPECT_FALSE(Moving(m));
    EXPECT_FALSE(Get<bool>(m, "Right"));
    ExpectNear(m.Personaje->position(), Lane(m, 0), "character");
    // The five walks that moved the camera to the right are undone by five to the left. An error
    // in any one of them would remain here.
    ExpectNear(m.CameraPivot->position(), kFreshCamera, "camera back home");
}

// Goes to the settings from lane 5 and returns, so that lane and camera have to come from the
// static members and not from the scene.
TEST_F(MenuTest, ReturningFromLaneFiveFindsCharacterAndCameraWhereTheyWere) {
    MenuManager& m = OpenMenu();
    WalkTo(m, 5);
    const Vec3 camera = m.CameraPivot->position();
    // Measured from lane 1 and not from lane 0, because the first of the five walks leaves the
    // camera where it was.
    ExpectNear(camera, kFreshCamera + Vec3{m.Carriles[5] - m.Carriles[1], 0, 0}, "camera");
    Call(m, "PlayButton");
    EXPECT_EQ(OwnAudio(m).clip().name, "ok");
    ASSERT_TRUE(RunTransitionTo("Settings"));

    TapKey("Escape");
    ASSERT_TRUE(RunTransitionTo(game::scenes::kMainMenu));
    // Gives the new menu a frame to start before its fields are read.
    engine.Step(1);
    MenuManager& back = Only<MenuManager>();
    EXPECT_EQ(back.CarrilActual, 5);
    ExpectNear(back.Personaje->position(), Lane(back, 5), "character");
    ExpectNear(back.CameraPivot->position(), camera, "camera pivot");
    // The returned menu must know that its camera is within the travelling part, which it has not
    // learned by walking there.
    EXPECT_TRUE(CameraChild(back));

    // And the camera goes on travelling from there.
    Walk(back, true);
    ExpectNear(back.CameraPivot->position(),
               camera + Vec3{back.Carriles[6] - back.Carriles[5], 0, 0}, "after one more walk");
}

// Plays while the character is between lanes 1 and 2, and follows the choice up to the scene that
// is asked for.
TEST_F(MenuTest, PlayDuringAWalkOpensTheLaneTheWalkStartedFrom) {
    // Level 2 is open, level 3 is not: a walk that went on to lane 2 before the screen was
    // covered would open a level the player cannot play yet.
    UnlockLevel(2);
    MenuManager& m = OpenMenu();
    Walk(m, true);
    // The pivot's place before the second walk, to which it must be brought back.
    const Vec3 cameraOnLane1 = m.CameraPivot->position();
    Call(m, "RightButtonPressed");  // lane 1 to 2: the camera walks along
    engine.RunSeconds(0.2);
    // Without a walk still going on, the rest of the test would prove nothing.
    ASSERT_TRUE(Moving(m));
    Call(m, "PlayButton");

    EXPECT_TRUE(Leaving(m));
    // The walk is called off at once, and character and camera are back on lane 1 before another
    // frame passes.
    EXPECT_FALSE(Moving(m));
    EXPECT_EQ(MenuManager::CarrilMenu, 1);
    ExpectNear(m.Personaje->position(), Lane(m, 1), "character");
    ExpectNear(m.CameraPivot->position(), cameraOnLane1, "camera pivot");
    // Stored for the next opening of the menu, so it must be the place on the lane and not a point
    // on the way to the next.
    ExpectNear(MenuManager::CameraMenuPosition, cameraOnLane1, "remembered camera");

    Call(m, "RightButtonPressed");  // the screen is leaving: no walk any more
    EXPECT_FALSE(Moving(m));
    // Time enough for a walk that was only hidden to change the lane.
    engine.RunSeconds(0.3);
    EXPECT_EQ(m.CarrilActual, 1);
    // Called directly, without waiting for the transition's animation. Lane 1 holds level 2.
    Call(Only<game::LoadLevel>(), "LoadNewLevel");
    EXPECT_EQ(world().PendingScene(), "Nivel 2");
}

// Holds a key over a frame to see the arrow's colours, then tries the other keys with complete
// walks.
TEST_F(MenuTest, KeysDriveTheArrowsAndEscapeDoesNothing) {
    MenuManager& m = OpenMenu();
    Key(platform::InputEvent::Type::KeyDown, "D");
    engine.Step(1);
    EXPECT_TRUE(Moving(m));
    ExpectColor(m.ButtonRight->color, kArrowPressed, "right arrow held");
    Key(platform::InputEvent::Type::KeyUp, "D");
    engine.Step(1);
    // Letting go restores the colour while the character may still be walking, so the two do not
    // depend on each other.
    ExpectColor(m.ButtonRight->color, Color::White(), "right arrow released");
    ASSERT_GE(StepUntil([&] { return !Moving(m); }), 0);
    EXPECT_EQ(m.CarrilActual, 1);

    // Each of the two keys for left is followed by Right, so every turn starts and ends on lane 1
    // and a key that did nothing would end on lane 2.
    const char* lefts[] = {"A", "Left"};
    for (const char* key : lefts) {
        TapKey(key);
        ASSERT_GE(StepUntil([&] { return !Moving(m); }), 0);
        TapKey("Right");
        ASSERT_GE(StepUntil([&] { return !Moving(m); }), 0);
    }
    EXPECT_EQ(m.CarrilActual, 1);

    TapKey("Escape");
    // Gives a transition or a scene change time to show itself, if Escape had started one.
    engine.Step(30);
    EXPECT_EQ(world().ActiveScene(), game::scenes::kMainMenu);
    EXPECT_FALSE(Leaving(m));
    EXPECT_EQ(m.CarrilActual, 1);

    // Level 2 is unlocked after the menu has started, and Return is still accepted: the choice
    // reads the stored value when it is made.
    UnlockLevel(2);
    TapKey("Return");
    EXPECT_TRUE(Leaving(m));
    EXPECT_EQ(MenuManager::CarrilMenu, 1);
}

// Every lane, chosen when it is open, leaves through the transition for its own scene: the
// scenes as the menu shows them, left to right, written here and not read from the game.
struct LaneCase {
    int lane;
    const char* scene;
};

// Takes the menu's helpers and adds a lane with the scene expected for it.
class MenuLaneTest : public MenuTest, public ::testing::WithParamInterface<LaneCase> {};

// Starts the menu on the lane itself, chooses it and lets LoadLevel ask for the scene.
TEST_P(MenuLaneTest, ChoosingAnOpenLaneLoadsItsScene) {
    const int lane = GetParam().lane;
    // Only the first four lanes have a level to unlock; lanes 4 to 7 are open without it.
    for (int n = 1; n <= 4; ++n) UnlockLevel(n);
    MenuManager::CarrilMenu = lane;
    MenuManager& m = OpenMenu();
    EXPECT_EQ(m.CarrilActual, lane);
    Call(m, "PlayButton");
    EXPECT_TRUE(Leaving(m));
    EXPECT_EQ(OwnAudio(m).clip().name, "ok");
    EXPECT_TRUE(OwnAudio(m).IsPlaying());
    EXPECT_EQ(MenuManager::CarrilMenu, lane);
    // Choosing alone must not ask for a scene yet, so the name read below can only come from
    // LoadNewLevel.
    ASSERT_EQ(world().PendingScene(), "");
    Call(Only<game::LoadLevel>(), "LoadNewLevel");
    EXPECT_EQ(world().PendingScene(), GetParam().scene);
}

// Covers the eight lanes from 0 to 7, each named by its number.
INSTANTIATE_TEST_SUITE_P(AllLanes, MenuLaneTest,
                         ::testing::Values(LaneCase{0, "Nivel 1"}, LaneCase{1, "Nivel 2"},
                                           LaneCase{2, "Nivel 3"}, LaneCase{3, "Nivel 4"},
                                           LaneCase{4, "Logros"}, LaneCase{5, "Settings"},
                                           LaneCase{6, "Tienda"}, LaneCase{7, "Titles"}),
                         [](const auto& info) { return "Lane" + std::to_string(info.param.lane); });

// Tries the numbers just outside either end of the range. SetField answers with the reason, and
// the lane must keep its old value.
TEST_F(MenuTest, ALaneTheMenuDoesNotHaveIsRefused) {
    MenuManager& m = OpenMenu();
    for (int lane : {-1, 8}) {
        EXPECT_EQ(platform::SetField(m, "CarrilActual", lane),
                  "must be from 0 to 7, got " + std::to_string(lane));
        EXPECT_EQ(m.CarrilActual, 0);
    }
}

TEST_F(MenuTest, AMenuWhoseSwitchLacksTheMenuStaysAndSaysSo) {
    OpenMenu();
    auto& loader = Only<game::LoadLevel>();
    // Empties the reference through which LoadLevel finds the menu and, with it, the chosen lane.
    loader.MenuScript = {};
    Call(loader, "LoadNewLevel");
    EXPECT_EQ(world().PendingScene(), "");
    // An assertion, because asking an empty list for its last line is undefined.
    ASSERT_FALSE(world().log().lines().empty());
    EXPECT_EQ(world().log().lines().back(),
              "LoadLevel: the main menu gives its scene switch no MenuScript");
}

}  // namespace
}  // namespace frontend_test
