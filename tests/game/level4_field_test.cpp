// The level-4 field: the inverters (one at a time, their kinds and placement, their scrolling,
// the recycler's removal, the mirrored controls), the stages at seconds 5 and 12, the ending
// and the retry after it.
#include <map>
#include <string>

#include "FieldFixture.h"
#include "field/MapManager_4.h"
#include "platform/audio/AudioPlayer.h"

namespace level_test {
namespace {

using platform::Color;
using platform::Object;

class Level4Test : public FieldLevelTest<game::MapManager_4> {
protected:
    void SetUp() override {
        SetPref("Lvl4Unlocked", 1);
        Open("Nivel 4");
    }
    // Null when no inverter stands, so callers that may find none test it first.
    Object* Inverter() { return gen().ActualInverter.get(); }
    int Inverters() { return Count("Inverter Band(Clone)") + Count("Inverter Gate(Clone)"); }
    // One call of the once-a-second timer, with the field standing still.
    void NextTimerCall() { engine.Step(Frames(1.0)); }
    // The kinds the timer places in `calls` calls, each inverter removed after it came.
    std::map<int, int> KindsOver(int calls) {
        // Destroying the previous inverter is not enough: the timer places nothing while
        // InverterExist is set, so the flag is cleared too. The inverter placed by the last call
        // is left standing for the caller to examine, and the map stays empty if no call placed
        // one.
        std::map<int, int> kinds;
        for (int i = 0; i < calls; ++i) {
            if (Object* inv = Inverter()) world().Destroy(*inv);
            gen().InverterExist = false;
            NextTimerCall();
            if (gen().InverterExist) ++kinds[gen().RandomInvert];
        }
        return kinds;
    }
    game::MapManager_4& Ending() {
        // The player controller's ending has stopped the field and cleared regeneration.
        gen().Habilitado = false;
        return gen();
    }
    platform::AudioPlayer& Music() { return *lvl().LevelMusic; }
};

struct TitlesCase {
    int language;
    const char* goal;
    const char* lines[10];
};

class Level4TextTest : public FieldLevelTest<game::MapManager_4>,
                       public ::testing::WithParamInterface<TitlesCase> {};

TEST_P(Level4TextTest, GoalLabelAndTheTenTitleLines) {
    const TitlesCase& c = GetParam();
    Open("Nivel 4", c.language);
    EXPECT_EQ(Text("Canvas/GoalLabel"), c.goal);
    // The panel's first ten children are the title lines, in the order of the table.
    Object& panel = gen().Titles->object();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(panel.child(i)->Get<platform::Label>()->text, c.lines[i]) << "line " << i;
    EXPECT_EQ(lvl().LevelGoal, 25);
    EXPECT_EQ(lvl().LevelAchievement, 25);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, Level4TextTest,
    ::testing::Values(TitlesCase{0,
                                 "Achievement at 25 sec",
                                 {"Wow, you really did it", "You beat the game!",
                                  "i hope you had fun", "Game made by\r\ntarquel",
                                  "Music by\r\nOstrevan", "ostrevan.example/music",
                                  "Ending song by\r\n Sallowmere", "Until next time, my friend",
                                  "and thank you for playing!", ":)"}},
                      TitlesCase{1,
                                 "Logro en 25 seg",
                                 {"Wow, realmente lo hiciste", "Ganaste el juego!",
                                  "Espero que te hayas\r\ndivertido", "Juego hecho por\r\ntarquel",
                                  "Musica por\r\nOstrevan", "ostrevan.example/music",
                                  "Cancion final por\r\n Sallowmere", "Hasta la proxima mi amigo",
                                  "y gracias por jugar!", ":)"}}));

TEST_F(Level4Test, OneInverterAtATimeInEveryStage) {
    Freeze();
    for (int stage = 1; stage <= 3; ++stage) {
        if (stage == 2) EnterNextStage(5);
        if (stage == 3) EnterNextStage(12);
        // Entering a stage sets the speed and InvertProb anew, so the field is stopped again and
        // the probability forced to 0 after the change, not before it.
        Freeze();
        gen().InvertProb = 0;  // every call would place one
        // The first call places an inverter; the other four would each place another if the one
        // already standing did not hold them back.
        for (int i = 0; i < 5; ++i) {
            NextTimerCall();
            EXPECT_EQ(Inverters(), 1) << "stage " << stage;
        }
        // Cleared away, object and flag, so that the next stage starts with no inverter and its
        // first call can place one.
        if (Object* inv = Inverter()) world().Destroy(*inv);
        gen().InverterExist = false;
        engine.Step(1);
    }
}

TEST_F(Level4Test, KindZeroOnlyInStageOneBothKindsLaterAndWherePlaced) {
    Freeze();
    gen().InvertProb = 0;
    EXPECT_EQ(KindsOver(60), (std::map<int, int>{{0, 60}}));
    // A kind-0 inverter stands higher the longer it is, its lower end at 10.
    for (int i = 0; i < 20; ++i) {
        const Object& inv = *Inverter();
        const float s = inv.localScale().y;
        ASSERT_GE(s, 0.2f);
        ASSERT_LE(s, 0.8f);
        // The inverter reaches 10 * s to either side of its centre, so the centre has to rise with
        // the scale to keep the lower end at 10. At s = 0.8 the extra height is 6 and the centre
        // 18, and 18 - 8 = 10.
        EXPECT_NEAR(gen().ExtraInvertY, (s - 0.2f) * 10, 1e-4);
        EXPECT_NEAR(inv.position().y, 12 + gen().ExtraInvertY, 1e-4) << "0.5 at 15, 0.2 at 12";
        EXPECT_NEAR(inv.position().y - 10 * s, 10, 1e-4);
        KindsOver(1);
    }
    EnterNextStage(5);
    Freeze();
    // The upper limit of the kind's draw is not itself drawn: 2 gives kinds 0 and 1.
    EXPECT_EQ(gen().MaxInvRnd, 2);
    gen().InvertProb = 0;
    std::map<int, int> kinds = KindsOver(200);
    EXPECT_NEAR(kinds[0], 100, 25);
    EXPECT_NEAR(kinds[1], 100, 25);
    // KindsOver leaves its last inverter in place, and that one may be of either kind; the fixed
    // position is checked only when it is kind 1.
    const Object& fixed = *Inverter();
    if (gen().RandomInvert == 1) {
        EXPECT_EQ(fixed.position().x, 7.05f);
        EXPECT_EQ(fixed.parent(), gen().Mapa.get());
    }
}

TEST_F(Level4Test, StageTwoOffersHalfTheTimeStageThreeAtTheFirstCallAfterTheLastWent) {
    EnterNextStage(5);
    EXPECT_EQ(gen().InvertProb, 2);
    EXPECT_EQ(gen().ActualSpeed, 11.0f);
    EXPECT_EQ(gen().ProbSpecialObst, 2);
    EXPECT_TRUE(SameColor(lvl().FromColor, Color::Blue()));
    EXPECT_TRUE(SameColor(lvl().ToColor, Color::Cyan()));
    Freeze();
    int placed = 0;
    // With InvertProb at 2 a call places an inverter half of the time. KindsOver clears the way
    // before each call, so an empty map means the draw failed and not that an older inverter was
    // still there.
    for (int i = 0; i < 200; ++i) placed += KindsOver(1).empty() ? 0 : 1;
    EXPECT_NEAR(placed, 100, 25);

    EnterNextStage(12);  // not 23
    EXPECT_EQ(gen().Dificultad, 3);
    EXPECT_EQ(gen().InvertProb, 0);
    EXPECT_EQ(gen().ActualSpeed, 12.0f);
    EXPECT_TRUE(SameColor(lvl().FromColor, Color::Cyan()));
    EXPECT_TRUE(SameColor(lvl().ToColor, Color::Green()));
    Freeze();
    NextTimerCall();
    ASSERT_TRUE(gen().InverterExist);
    // The recycler removes it once its end marker has passed.
    Object& gone = *Inverter();
    // The recycler's handler is called directly. It clears the flag at once but only marks the
    // object for destruction, so both are checked before the engine steps.
    destroyer().OnOverlapEnd(gone);
    EXPECT_FALSE(gen().InverterExist);
    EXPECT_TRUE(gone.pendingDestroy());
    const int frames = StepUntil([&] { return gen().InverterExist; }, 70);
    EXPECT_GE(frames, 0);
    EXPECT_LE(frames, Frames(1.0)) << "at the next call of the timer";
    // Second 23 starts a stage in level 3. Here Habilitado must stay true, because a checkpoint
    // would clear it to drain the field.
    SetClock(23);
    engine.Step(1);
    EXPECT_TRUE(gen().Habilitado) << "no checkpoint after stage 3";
}

TEST_F(Level4Test, InvertersScrollAtTheFieldSpeedThroughATransitionAndStopAtDeath) {
    Freeze();
    gen().InvertProb = 0;
    NextTimerCall();
    Object& inv = *Inverter();
    // Whatever the map's scale, the inverter moves exactly at the field's speed.
    gen().Mapa->SetLocalScale({1.5f, 2, 1});
    gen().ActualSpeed = 10;
    float y = inv.position().y;
    engine.Step(1);
    EXPECT_NEAR(inv.position().y, y - 10 * static_cast<float>(kFrame), 1e-4);

    // The drain of second 5 and its transition: no rows, the inverter still moves.
    lvl().Habilitado = true;
    SetClock(5);
    engine.Step(1);
    // The first request during the drain is ignored; the second starts the transition.
    gen().RegenerarObstaculos();
    gen().RegenerarObstaculos();
    ASSERT_FALSE(gen().Transicion.IsNone());
    y = inv.position().y;
    engine.Step(10);
    // The 10 here is the number of frames stepped, not a speed; the field's speed is read from
    // ActualSpeed because it is no longer the value set above.
    EXPECT_NEAR(inv.position().y, y - 10 * gen().ActualSpeed * static_cast<float>(kFrame), 1e-3);

    SetPref("Lvl4SegRecord", 59);
    TouchCharacter();
    y = inv.position().y;
    engine.Step(30);
    EXPECT_EQ(inv.position().y, y) << "a dead field stands still, the inverter with it";
}

// The background swells for 0.3 s at each stage change; the inverters' node does not, so an
// inverter placed during the swell, or scrolling through it, keeps its formula's size and place.
TEST_F(Level4Test, AnInverterKeepsItsPlacementThroughTheBackgroundPulse) {
    Freeze();
    gen().InvertProb = 0;
    // This call fixes the timer's phase: the next one comes a second later, which lets the swell
    // below be started just ahead of it. The inverter it placed is then removed so that the next
    // call can place another.
    NextTimerCall();
    ASSERT_TRUE(gen().InverterExist);
    world().Destroy(*Inverter());
    gen().InverterExist = false;
    Object& background = At("Mapa");
    // The next call of the timer comes during the swell.
    engine.Step(Frames(1.0) - 6);
    Part<platform::Animator>("Mapa").SetBool("Burst", true);
    ASSERT_GE(StepUntil([&] { return gen().InverterExist; }, 12), 0);
    ASSERT_GT(background.localScale().x, 1.01f) << "placed while the background is swollen";
    Object& inv = *Inverter();
    const float s = inv.localScale().y;
    // Lossy scale and world position are compared because they include whatever the parents
    // contribute; a swelling parent would leave the local values unchanged.
    for (int frame = 0; frame < Frames(0.3); ++frame) {
        EXPECT_NEAR(inv.lossyScale().x, 1, 1e-5) << frame;
        EXPECT_NEAR(inv.lossyScale().y, s, 1e-5) << frame;
        EXPECT_NEAR(inv.position().x, 0, 1e-5) << frame;
        EXPECT_NEAR(inv.position().y, 12 + (s - 0.2f) * 10, 1e-4) << frame;
        engine.Step(1);
    }
    // Scrolling through a swell: it moves at the field's speed and keeps its size.
    Part<platform::Animator>("Mapa").SetBool("Burst", false);
    engine.Step(1);
    gen().ActualSpeed = 10;
    Part<platform::Animator>("Mapa").SetBool("Burst", true);
    float y = inv.position().y;
    for (int frame = 0; frame < Frames(0.3); ++frame) {
        engine.Step(1);
        EXPECT_NEAR(inv.position().y, y - 10 * static_cast<float>(kFrame), 1e-4) << frame;
        EXPECT_NEAR(inv.lossyScale().x, 1, 1e-5) << frame;
        // The reference height moves on with each frame, so every step is checked by itself and
        // rounding does not add up over the swell.
        y = inv.position().y;
    }
}

TEST_F(Level4Test, InsideAZoneTheControlsAreMirrored) {
    Freeze();
    gen().InvertProb = 0;
    NextTimerCall();
    Object& zone = *Inverter();
    pj().OnOverlapBegin(zone);
    EXPECT_TRUE(pj().Inverted);
    EXPECT_TRUE(Part<platform::Animator>("Personaje").GetBool("Inverted")) << "the cue shows";
    pj().RightButton();
    // The character starts in the middle lane, 1. Mirrored, the right button leads to lane 0;
    // after the release and half a second it is back in lane 1, and the same button outside the
    // zone leads to lane 2.
    EXPECT_EQ(pj().CarrilActual, 0) << "a touch on the right half dashes left";
    pj().SoltarDerecha();
    engine.Step(Frames(0.5));
    pj().OnOverlapEnd(zone);
    EXPECT_FALSE(pj().Inverted);
    EXPECT_FALSE(Part<platform::Animator>("Personaje").GetBool("Inverted"));
    pj().RightButton();
    EXPECT_EQ(pj().CarrilActual, 2);
}

TEST_F(Level4Test, TheEndingStartsOnceAndARetryAfterItRestoresTheLevel) {
    EnterNextStage(5);
    EnterNextStage(12);
    Freeze();
    Ending().RegenerarObstaculos();
    EXPECT_FALSE(pj().AllObjectsOut) << "the first request while draining is ignored";
    // The second request finds the field drained after stage 3 and starts the ending: stage number
    // 4, the ending music and the titles, but no new rows.
    gen().RegenerarObstaculos();
    EXPECT_EQ(gen().Dificultad, 4);
    EXPECT_TRUE(pj().AllObjectsOut);
    EXPECT_EQ(Music().clip().name, "music_ending");
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(gen().Titles->GetBool("Titles"));
    EXPECT_TRUE(gen().Transicion.IsNone()) << "no transition, no rows";
    const int off = StepUntil([&] { return !gen().Titles->GetBool("Titles"); }, 120);
    EXPECT_NEAR(off + 1, Frames(1.0), 1) << "the titles pulse lasts one second";
    for (int i = 0; i < 4; ++i) gen().RegenerarObstaculos();
    EXPECT_EQ(gen().Dificultad, 4) << "later requests do nothing";
    EXPECT_EQ(Live(), 6) << "nothing was built (the rows that stood there stay)";

    // An inverter is brought in during the ending so that the retry has one to clear.
    gen().InvertProb = 0;
    NextTimerCall();
    ASSERT_TRUE(gen().InverterExist) << "the timer runs on during the ending";
    pj().Resetear();
    EXPECT_EQ(Music().clip().name, "music_level4");
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_FALSE(gen().InverterExist);
    // The retry clears the flag immediately, while the object leaves the world only with the next
    // step, so the count is taken after it.
    engine.Step(1);
    EXPECT_EQ(Inverters(), 0);
    EXPECT_EQ(gen().Dificultad, 1);
    EXPECT_EQ(gen().InvertProb, 3);
    // The first stage's value, with which the timer draws kind 0 only.
    EXPECT_EQ(gen().MaxInvRnd, 0);
    EXPECT_EQ(gen().ProbSpecialObst, 6);
    EXPECT_TRUE(gen().Habilitado);
    EXPECT_EQ(gen().ActualSpeed, gen().InitialSpeed);
    EXPECT_TRUE(SameColor(lvl().FromColor, Color::Cyan()));
    EXPECT_TRUE(SameColor(lvl().ToColor, Color::Blue()));
}

// A titles panel that never rests in "Rolled" (here: the speed banner's controller standing in
// for it) still ends the level, a minute after the titles began, through the level's exit.
TEST_F(Level4Test, TitlesThatNeverRollStillLeaveForTheMenuAfterAMinute) {
    EnterNextStage(5);
    EnterNextStage(12);
    Freeze();
    Ending().RegenerarObstaculos();
    gen().RegenerarObstaculos();
    ASSERT_TRUE(pj().AllObjectsOut);
    engine.Step(Frames(1.0) + 1);  // the titles pulse
    // Replaced only after the pulse is over, since until then the ending still has to lower the
    // "Titles" flag on the real panel.
    gen().Titles = gen().SpeedUp;
    // About one second has passed since the titles began, so this stops roughly a second before
    // the bound and nothing may have left yet. The four seconds allowed next reach past the bound.
    engine.Step(Frames(game::MapManager_4::kTitlesBoundSeconds - 2));
    EXPECT_FALSE(Param("Canvas/ScreenTransition", "Transition")) << "still waiting";
    EXPECT_GE(StepUntil([&] { return Param("Canvas/ScreenTransition", "Transition"); }, Frames(4)),
              0);
    // back() on an empty list is undefined, so the test ends here if nothing was logged. The last
    // line must be the one that explains the forced exit.
    ASSERT_FALSE(world().log().lines().empty());
    EXPECT_NE(world().log().lines().back().find("never reached \"Rolled\""), std::string::npos);
}

}  // namespace
}  // namespace level_test
