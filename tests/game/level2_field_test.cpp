// The level-2 field: stretched rows, the batches above, the stages at seconds 5 and 23, the
// retry, the goal label and what the recycler counts.
#include <set>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "field/MapManager_2.h"

namespace level_test {
namespace {

using platform::Color;

// Opening the scene in SetUp lets each test start from a standing field. A test that needs a
// preference in place before the scene loads can't build on this class.
class Level2Test : public FieldLevelTest<game::MapManager_2> {
protected:
    void SetUp() override { Open("Nivel 2"); }
};

TEST_F(Level2Test, FreshUnstretchedFieldStandsEightApart) {
    Freeze();
    ASSERT_TRUE(FreshFieldWhere([&] {
        for (int i = 0; i < 6; ++i)
            if (Shift(i) != 0) return false;
        return true;
    }));
    // Row 0 stands at 9.5 and row 5 at 49.5; DefaultY, 57.5, is 9.5 + 6 * 8, the place a seventh
    // row would take.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Y(i), 9.5f + 8.0f * static_cast<float>(i)) << i;
    EXPECT_EQ(gen().DefaultY, 57.5f);
    EXPECT_EQ(destroyer().CantObst, 0);
}

// The three numbers hang together: rise is 0.1 * (scale - 3), and next is 8 + rise. For scale 9
// that gives 0.6 and 8.6.
struct StretchCase {
    int scale;
    float rise;  // of the stretched row
    float next;  // from where the stretched row was first placed to where the next one is
};

class Level2StretchTest : public Level2Test, public ::testing::WithParamInterface<StretchCase> {};

TEST_P(Level2StretchTest, StretchedRowRisesAndPushesTheNextUp) {
    const StretchCase& c = GetParam();
    Freeze();
    // Only the bottom row's first piece is asked for; the other rows may carry stretches of their
    // own, so the check on row 1 takes its shift out.
    ASSERT_TRUE(FreshFieldWhere([&] { return Row(0)->child(0)->localScale().y == c.scale; }));
    EXPECT_NEAR(Shift(0), c.rise, 1e-5);
    EXPECT_NEAR(Y(0), 9.5f + c.rise, 1e-5);
    // The next row's own stretch (if any) lifts it too; without it, it stands `next` above.
    EXPECT_NEAR(Y(1) - Shift(1) - 9.5f, c.next, 1e-4);
    // The first piece keeps its lower end; the pieces above sit on its new upper end.
    const platform::Object& first = *Row(0)->child(0);
    // Traced for scale 9: half is 0.9 and the piece's centre is at 9.5 + 0.6 = 10.1, so its lower
    // end is at 9.2, the same as 9.5 - 0.3. Its upper end is at 11.0, and the other pieces have
    // their centres at 10.7.
    const float half = 0.1f * static_cast<float>(c.scale);  // 0.2 units tall before the scale
    EXPECT_NEAR(first.position().y - half, 9.5f - 0.3f, 1e-4) << "lower end stays";
    for (int i = 1; i < Row(0)->childCount(); ++i)
        EXPECT_NEAR(Row(0)->child(i)->position().y, 9.5f + 2 * c.rise, 1e-4) << "piece " << i;
}

INSTANTIATE_TEST_SUITE_P(Scales, Level2StretchTest,
                         ::testing::Values(StretchCase{9, 0.6f, 8.6f}, StretchCase{12, 0.9f, 8.9f},
                                           StretchCase{18, 1.5f, 9.5f}),
                         [](const auto& info) { return std::to_string(info.param.scale); });

TEST_F(Level2Test, RebuiltBatchStartsSixAboveTheTopRowPlusItsStretch) {
    Freeze();
    // Each batch starts 6 above the top row, plus its stretch; its rows stand 8 apart.
    const std::set<float> shifts = RebuildCheckingTheLift(6, 60, [&] {
        // Starts at the batch's second row, so both rows compared belong to the rebuilt batch.
        // Taking out each row's own shift leaves the bases, which are 8 apart plus the lower row's
        // stretch: 8.6 above a row that rose 0.6.
        for (int r = gen().FromObst + 1; r < gen().ToObst; ++r)
            EXPECT_NEAR(Y(r) - Shift(r) - (Y(r - 1) - Shift(r - 1)), 8 + Shift(r - 1), 1e-3);
    });
    EXPECT_EQ(shifts.size(), 4u) << "unstretched and all three stretches seen on top";
}

TEST_F(Level2Test, OnlyTheFirstThreeTemplatesInEveryStage) {
    // A fourth template in the list is never drawn.
    gen().Obstaculos.push_back(
        {"Row Left", world().content().Get<platform::TemplateAsset>("Row Left")});
    // Comparing the whole set at the end proves two things: each of the three names turned up, and
    // the appended template did not.
    std::set<std::string> drawn;
    auto collect = [&] {
        // Repeated on each call because a stage change gives the field a new ActualSpeed.
        Freeze();
        for (int i = 0; i < 40; ++i) {
            for (int r = 0; r < 6; ++r) drawn.insert(Row(r)->name());
            Rebuild();
        }
    };
    collect();
    EnterNextStage(5);
    collect();
    EnterNextStage(23);
    collect();
    EXPECT_EQ(drawn, (std::set<std::string>{"Wall Gap Left(Clone)", "Wall Gap Centre(Clone)",
                                            "Wall Gap Right(Clone)"}));
}

TEST_F(Level2Test, SecondFiveDrainsThenTheSecondRequestChangesStage) {
    // With the speed at 0 the rows stay where they are, so the regeneration requests are the ones
    // made by hand below.
    gen().ActualSpeed = 0;
    SetClock(5.0f);
    engine.Step(1);
    ASSERT_FALSE(gen().Habilitado);
    std::vector<platform::Object*> rows;
    // The pointers are kept so that the first request can be shown to leave the very same objects
    // in place, not just equal ones.
    for (int i = 0; i < 6; ++i) rows.push_back(Row(i));

    gen().RegenerarObstaculos();
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Row(i), rows[static_cast<std::size_t>(i)]);
    EXPECT_EQ(Get<int>(gen(), "Dificultad"), 1) << "the first request is ignored";
    EXPECT_TRUE(gen().Transicion.IsNone());

    gen().RegenerarObstaculos();
    EXPECT_EQ(Get<int>(gen(), "Dificultad"), 2);
    EXPECT_EQ(gen().ActualSpeed, 13.0f) << "at once";
    EXPECT_TRUE(SameColor(lvl().FromColor, Color::Magenta()));
    EXPECT_TRUE(SameColor(lvl().ToColor, Color::Red()));
    EXPECT_TRUE(Param("Canvas/SpeedUpBanner", "Aparecer"));
    engine.Step(1);
    EXPECT_EQ(Live(), 0) << "the six rows were destroyed";
    const int fresh = StepUntil([&] { return Live() == 6; }, 120);
    // The frame stepped before the count of live rows is already part of the second, hence the +
    // 1.
    EXPECT_EQ(fresh + 1, Frames(1.0)) << "a fresh field one second after";
    // The fresh bottom row may have drawn a stretch, so its shift is taken out before comparing.
    EXPECT_NEAR(Y(0) - Shift(0), 9.5f, 1e-5);
    EXPECT_EQ(destroyer().CantObst, 0);
    EXPECT_FALSE(Param("Canvas/SpeedUpBanner", "Aparecer"));
    EXPECT_TRUE(Param("Mapa", "Burst"));

    EnterNextStage(23);
    EXPECT_EQ(Get<int>(gen(), "Dificultad"), 3);
    EXPECT_EQ(gen().ActualSpeed, 14.0f);
    EXPECT_TRUE(SameColor(lvl().FromColor, Color::Red()));
    EXPECT_TRUE(SameColor(lvl().ToColor, Color::Yellow()));
}

TEST_F(Level2Test, CheckpointSecondsDoNothingWhileDrainingOrInTransition) {
    gen().ActualSpeed = 0;
    SetClock(5.0f);
    engine.Step(1);
    gen().RegenerarObstaculos();  // draining, one request in
    SetClock(23.0f);
    engine.Step(3);
    EXPECT_EQ(Get<int>(gen(), "ContInhab"), 1) << "still the same drain";
    gen().RegenerarObstaculos();  // the transition
    ASSERT_FALSE(gen().Transicion.IsNone());
    // Stops at 0.9 s, short of the one-second transition, and sets the clock back to 23 before
    // each frame so that the checkpoint second stays current throughout.
    for (int i = 0; i < Frames(0.9); ++i) {
        SetClock(23.0f);
        engine.Step(1);
        ASSERT_EQ(Get<int>(gen(), "ContInhab"), 0);
        ASSERT_EQ(Get<int>(gen(), "Dificultad"), 2) << "one stage change for one drain";
    }
    // Past the checkpoint before the transition ends; at 23 the regeneration that comes back could
    // be switched off again at once. The 0.2 s brings the total to 1.1 s.
    SetClock(24.0f);
    engine.Step(Frames(0.2));
    EXPECT_TRUE(gen().Habilitado) << "after the transition, regeneration is back on";
    EXPECT_EQ(Get<int>(gen(), "Dificultad"), 2);
}

TEST_F(Level2Test, RetryAfterStageThreeReturnsToStageOne) {
    EnterNextStage(5);
    EnterNextStage(23);
    Freeze();
    SetPref("Lvl2SegRecord", 59);
    TouchCharacter();
    EXPECT_EQ(gen().ActualSpeed, 0.0f);
    ASSERT_GE(StepUntil([&] { return Param("Canvas/DeathScreen", "Death"); }, 100), 0);
    // No frame is stepped after this call, so the speed, stage, colours, rows and count checked
    // below must all be restored by the time it returns.
    pj().Resetear();
    EXPECT_EQ(gen().ActualSpeed, gen().InitialSpeed);
    // 13 is the speed of stage two, and stage three runs at 14.
    EXPECT_LT(gen().InitialSpeed, 13.0f) << "stage 1 is the slowest";
    EXPECT_EQ(Get<int>(gen(), "Dificultad"), 1);
    EXPECT_TRUE(gen().Habilitado);
    EXPECT_TRUE(SameColor(lvl().FromColor, Color::Yellow()));
    EXPECT_TRUE(SameColor(lvl().ToColor, Color::Green()));
    EXPECT_EQ(Live(), 6);
    EXPECT_NEAR(Y(0) - Shift(0), 9.5f, 1e-5);
    EXPECT_EQ(destroyer().CantObst, 0);
}

struct GoalCase {
    int language;
    int unlocked;
    const char* text;
};

// Derives from the fixture directly, not from Level2Test, because the unlock preference and the
// language must be set before or as the scene opens.
class Level2GoalTest : public FieldLevelTest<game::MapManager_2>,
                       public ::testing::WithParamInterface<GoalCase> {};

TEST_P(Level2GoalTest, GoalLabelNamesTheNextStep) {
    SetPref("Lvl3Unlocked", GetParam().unlocked);
    Open("Nivel 2", GetParam().language);
    EXPECT_EQ(Text("Canvas/GoalLabel"), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Texts, Level2GoalTest,
                         ::testing::Values(GoalCase{0, 0, "Next lvl at 25 sec"},
                                           GoalCase{0, 1, "Achievement at 35 sec"},
                                           GoalCase{1, 0, "Siguien nivel en 25 seg"},
                                           GoalCase{1, 1, "Logro en 35 seg"}));

TEST_F(Level2Test, SceneValuesAgreeWithTheTexts) {
    // The goal and achievement seconds here, 25 and 35, are the ones written out in the label
    // texts above.
    EXPECT_EQ(lvl().ActualLevel, 2);
    EXPECT_EQ(lvl().LevelGoal, 25);
    EXPECT_EQ(lvl().LevelAchievement, 35);
    EXPECT_TRUE(lvl().enabled()) << "play begins with the scene";
    EXPECT_TRUE(lvl().LevelMusic && lvl().LevelMusic->IsPlaying());
}

TEST_F(Level2Test, EveryRowCarriesOneCountedPartAndTheRecyclerCountsOnlyThat) {
    for (const auto& t : gen().Obstaculos) {
        platform::Object& row = world().Instantiate(*t.ptr);
        EXPECT_EQ(Tagged(row, "EndObstacle"), 1) << t.name;
        EXPECT_GE(Tagged(row, "Obstaculo"), 1) << t.name;
        world().Destroy(row);
    }
    Freeze();
    // Contacts are handed straight to the recycler, with no row having to fall to it. The two
    // "Obstaculo" ones come first, so that a wrong count would show before the counted parts
    // arrive.
    destroyer().OnContactBegin(Probe("Obstaculo"));
    destroyer().OnContactBegin(Probe("Obstaculo"));
    EXPECT_EQ(destroyer().CantObst, 0);
    // Kept to compare identity: after the third counted part, slot 0 must hold a different object.
    platform::Object* before = Row(0);
    for (int i = 0; i < 3; ++i) destroyer().OnContactBegin(Probe("EndObstacle"));
    EXPECT_EQ(destroyer().CantObst, 3);
    EXPECT_NE(Row(0), before) << "the third counted row rebuilt the first batch";
}

}  // namespace
}  // namespace level_test
