// The level-3 field: special obstacles (the exchange table, the tag hand-over, the movements),
// rows 6 apart with double stretch lifts, the alternative set, the stages and the retry.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "field/MapManager_3.h"
#include "platform/physics/Collider.h"

namespace level_test {
namespace {

using platform::Color;
using platform::Object;
using Ops = game::rows::RowOps<game::MapManager_3>;

// Passing position 0 to rfind allows a match at index 0 alone, so this tests the prefix without
// searching the rest of the string.
bool StartsWith(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

class Level3Test : public FieldLevelTest<game::MapManager_3> {
protected:
    void SetUp() override { Open("Nivel 3"); }

    // A special obstacle in slot i: the whole row, or one of its pieces.
    Object* Special(int i) {
        // A row exchanged as a whole is itself the special; otherwise the special is one of its
        // children. A destroyed child stays in the list until the engine steps, so pieces already
        // marked for destruction are passed over. A plain row gives nullptr.
        Object* row = Row(i);
        if (StartsWith(row->name(), "Especial")) return row;
        for (Object* c : row->children())
            if (StartsWith(c->name(), "Especial") && !c->pendingDestroy()) return c;
        return nullptr;
    }
    int Specials() {
        int n = 0;
        for (int i = 0; i < 6; ++i) n += Special(i) ? 1 : 0;
        return n;
    }
    // The bare template name; objects made from it carry "(Clone)" after it, which callers append
    // before comparing.
    std::string TemplateName(std::size_t i) { return gen().Obstaculos[i].name; }
};

TEST_F(Level3Test, SixFirstRowsAreAllSpecialThenOneInSix) {
    EXPECT_EQ(Specials(), 6) << "every row of the scene's first field";
    EXPECT_EQ(gen().ProbSpecialObst, 6);
    EXPECT_EQ(Text("Canvas/GoalLabel"), "Achievement at 30 sec");
    EXPECT_EQ(lvl().LevelAchievement, 30);
    // From 524288 upwards floats lie 0.0625 apart, so adding a frame time shorter than half of
    // that rounds back to the same value and the clock could not reach the goal.
    EXPECT_GT(lvl().LevelGoal, 524288) << "beyond where the float clock stops advancing";
    Freeze();
    int specials = 0;
    // Each rebuild fills the slots from FromObst up to, not including, ToObst. The divisor 900
    // stands for 300 rebuilds of three rows; at one in six the share has a standard deviation of
    // about 0.012, so the tolerance of 0.04 is a little over three of them.
    for (int i = 0; i < 300; ++i) {
        Rebuild();
        for (int r = gen().FromObst; r < gen().ToObst; ++r) specials += Special(r) ? 1 : 0;
    }
    EXPECT_NEAR(specials / 900.0, 1 / 6.0, 0.04);
}

TEST_F(Level3Test, FreshFieldSixApartAndAStretchLiftsTheRestTwice) {
    Freeze();
    ASSERT_TRUE(FreshFieldWhere([&] {
        for (int i = 0; i < 6; ++i)
            if (Shift(i) != 0) return false;
        return true;
    }));
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Y(i), 9.5f + 6.0f * static_cast<float>(i)) << i;
    // The next row's height, one spacing above the top row: 9.5 + 6 * 5 = 39.5, plus 6 is 45.5.
    EXPECT_EQ(gen().DefaultY, 45.5f);

    // Here the bottom row must be stretched and the five above it plain, so that every lift seen
    // comes from row 0. Row 1, for example, is expected at 9.5 + 6 + 1.8 = 17.3, twice the 0.9 by
    // which row 0 itself rises.
    ASSERT_TRUE(FreshFieldWhere([&] {
        if (Row(0)->child(0)->localScale().y != 12) return false;
        for (int i = 1; i < 6; ++i)
            if (Shift(i) != 0) return false;
        return true;
    }));
    EXPECT_NEAR(Y(0), 9.5f + 0.9f, 1e-4) << "the stretched row itself rises once";
    for (int i = 1; i < 6; ++i)
        EXPECT_NEAR(Y(i), 9.5f + 6.0f * static_cast<float>(i) + 1.8f, 1e-4) << i;
}

TEST_F(Level3Test, RebuiltBatchStartsSixAboveTheTopRowPlusItsFirstPiecesStretch) {
    Freeze();
    gen().ProbSpecialObst = 1 << 20;        // plain rows: the stretch is all that lifts a batch
    // Two rebuilds of three rows replace all six slots. The probability has to be lowered before
    // them, or the new rows could be special again.
    for (int i = 0; i < 2; ++i) Rebuild();  // the fresh field's special rows go
    EXPECT_GE(RebuildCheckingTheLift(6, 60).size(), 3u) << "stretched rows seen on top";
}

TEST_F(Level3Test, AlternativeRowsOneInFourAndNeverStretched) {
    Freeze();
    // A special that takes a whole row also replaces its name, so the "_3" ending is gone. These
    // templates are therefore counted by their own names; without them the alternative share would
    // come out below one in four.
    const std::set<std::string> wholeSpecials = {
        TemplateName(6) + "(Clone)", TemplateName(7) + "(Clone)", TemplateName(10) + "(Clone)"};
    int alternative = 0, rows = 0;
    for (int i = 0; i < 300; ++i) {
        Rebuild();
        for (int r = gen().FromObst; r < gen().ToObst; ++r, ++rows) {
            const Object& row = *Row(r);
            if (wholeSpecials.count(row.name())) {
                ++alternative;
            } else if (row.name().find("_3(Clone)") != std::string::npos) {
                ++alternative;
                for (const Object* piece : row.children())
                    ASSERT_EQ(piece->localScale().y, 3.0f) << row.name() << " is never stretched";
            }
        }
    }
    EXPECT_NEAR(alternative / static_cast<double>(rows), 0.25, 0.04);
}

// The exchange table, on rows made for the test: a name, three pieces at known heights and
// scales, the counted tag on one of them.
struct ExchangeCase {
    // Written to RandomObstacle before the exchange. In the table, 0 to 2 exchange a single piece
    // and 3 to 5 the whole row, while the row's name helps to choose the template.
    int drawn;
    const char* name;
    int piece;                          // the piece exchanged, -1 for the whole row
    std::vector<std::size_t> specials;  // the template(s) that may replace it
    // Local x expected of a special that replaces a piece. Whole-row cases leave it at 0 and it is
    // not read for them, since such a special takes the row's own position.
    float localX;
};

class Level3ExchangeTest : public Level3Test, public ::testing::WithParamInterface<ExchangeCase> {
protected:
    // Builds a row and puts it in slot 0, where the exchange looks for it. The pieces stand at x
    // -1, 0 and 1 and heights 0, 0.5 and 1, all different, so a copied height tells which piece it
    // came from. endTagOn is compared as text with the piece's index; "none" matches no index and
    // leaves the row without a counted piece.
    Object& MakeRow(const std::string& name, const char* endTagOn) {
        Object& row = world().CreateObject(name);
        row.SetPosition({1, 20, 0});
        row.SetLocalScale({1, 4.6f, 1});
        for (int i = 0; i < 3; ++i) {
            Object& piece = world().CreateObject("Piece " + std::to_string(i), &row);
            piece.SetLocalPosition({static_cast<float>(i) - 1, 0.5f * static_cast<float>(i), 0});
            piece.SetLocalScale({1, 2.3f, 1});
            piece.SetTag(std::to_string(i) == endTagOn ? "EndObstacle" : "Obstaculo");
        }
        gen().ActualObstacle[0] = row.handle();
        return row;
    }
};

TEST_P(Level3ExchangeTest, ReplacesThePieceOrTheRow) {
    const ExchangeCase& c = GetParam();
    Freeze();
    // Counts how often each template came over 3 * 40 = 120 rounds. Where two templates may come,
    // each is expected about 60 times, so the final check for more than 40 shows that both are
    // really drawn; a single template gets all 120.
    std::map<std::size_t, int> used;
    for (const char* endOn : {"1", "2", "none"}) {
        for (int round = 0; round < 40; ++round) {
            Object& row = MakeRow(std::string(c.name) + "(Clone)", endOn);
            gen().RandomObstacle = c.drawn;
            gen().ProbSpecialObst = 0;  // always special
            Ops::RandomSpecialObstacle(gen(), 0);
            // The exchange leaves the handle of the special it made in ActualMoveObstacle, for a
            // whole row and for a piece alike.
            Object& special = *gen().ActualMoveObstacle;
            // 99 is no template's index, so it still stands after the loop if the special matches
            // none of the permitted names.
            std::size_t which = 99;
            for (std::size_t t : c.specials)
                if (special.name() == TemplateName(t) + "(Clone)") which = t;
            ASSERT_NE(which, 99u) << special.name();
            ++used[which];
            Object* first = special.child(0);
            if (c.piece < 0) {
                EXPECT_EQ(gen().ActualObstacle[0].get(), &special) << "the special takes the slot";
                EXPECT_TRUE(row.pendingDestroy()) << "the old row goes at once";
                EXPECT_EQ(special.parent(), nullptr);
                EXPECT_EQ(special.position().x, 1.0f);
                EXPECT_EQ(special.position().y, 20.0f);
                EXPECT_NEAR(special.localScale().y, 1.0f, 1e-6) << "4.6 / 4.6";
            } else {
                // Only the first case allows two templates, and they exchange different pieces: 8
                // takes piece 1, 9 takes piece 2. With a single permitted template the piece is
                // the one in the table, so in the second case template 9 takes piece 1.
                const int k = which == 8 || c.specials.size() == 1 ? c.piece : 2;
                Object& piece = *row.child(k);
                EXPECT_EQ(gen().ActualObstacle[0].get(), &row);
                EXPECT_EQ(special.parent(), &row);
                EXPECT_TRUE(piece.pendingDestroy()) << "piece " << k << " exchanged";
                EXPECT_NEAR(special.localPosition().x, c.localX, 1e-6);
                EXPECT_EQ(special.localPosition().y, piece.localPosition().y);
                EXPECT_NEAR(special.localScale().y, 2.3f / 4.6f, 1e-6);
                // The counted tag must move only if the exchanged piece carried it. With piece 1
                // exchanged and the tag on "1", the special's first child receives it; with the
                // tag on "2", piece 2 must keep it and survive, so the row still has one counted
                // part.
                const bool handed = std::to_string(k) == endOn;
                EXPECT_EQ(first->tag() == "EndObstacle", handed) << "tag handed over";
                if (!handed && std::string(endOn) != "none") {
                    const Object& kept = *row.child(std::stoi(endOn));
                    EXPECT_EQ(kept.tag(), "EndObstacle") << "the row's own counted part stays";
                    EXPECT_FALSE(kept.pendingDestroy());
                }
            }
            // The first step removes what the exchange destroyed, the second the row now in slot
            // 0, so the next round starts without leftovers.
            engine.Step(1);
            world().Destroy(*gen().ActualObstacle[0]);
            engine.Step(1);
        }
    }
    for (std::size_t t : c.specials) EXPECT_GT(used[t], 40) << "template " << t;
}

INSTANTIATE_TEST_SUITE_P(Table, Level3ExchangeTest,
                         ::testing::Values(ExchangeCase{0, "Obstaculo 1", 1, {8, 9}, -0.164f},
                                           ExchangeCase{2, "Obstaculo 2", 1, {9}, -0.147f},
                                           ExchangeCase{1, "Another row", 1, {8}, -4.86f},
                                           ExchangeCase{1, "Obstaculo 1_3", 1, {8}, -4.86f},
                                           ExchangeCase{3, "Obstaculo 1_3", -1, {10}, 0},
                                           ExchangeCase{5, "Obstaculo 2_3", -1, {7}, 0},
                                           ExchangeCase{4, "Another row_3", -1, {6}, 0},
                                           ExchangeCase{3, "Obstaculo 1", -1, {6}, 0}),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST_F(Level3Test, StagesAtFiveAndTwentyThreeAndTheRetry) {
    EnterNextStage(5);
    EXPECT_EQ(gen().Dificultad, 2);
    EXPECT_EQ(gen().ActualSpeed, 12.0f);
    EXPECT_EQ(gen().ProbSpecialObst, 4);
    EXPECT_TRUE(SameColor(lvl().FromColor, Color::Magenta()));
    EXPECT_TRUE(SameColor(lvl().ToColor, Color::Red()));
    // Stage 3 is entered from stage 2, not from a fresh level: the colour stage 2 ends on, red, is
    // the one stage 3 starts from.
    EnterNextStage(23);
    EXPECT_EQ(gen().Dificultad, 3);
    EXPECT_EQ(gen().ActualSpeed, 13.0f);
    EXPECT_EQ(gen().ProbSpecialObst, 3);
    EXPECT_TRUE(SameColor(lvl().FromColor, Color::Red()));
    EXPECT_TRUE(SameColor(lvl().ToColor, Color::Yellow()));

    Freeze();
    SetPref("Lvl3SegRecord", 59);
    TouchCharacter();
    ASSERT_GE(StepUntil([&] { return Param("Canvas/DeathScreen", "Death"); }, 100), 0);
    pj().Resetear();
    EXPECT_EQ(gen().Dificultad, 1);
    EXPECT_EQ(gen().ProbSpecialObst, 6);
    EXPECT_EQ(gen().ActualSpeed, gen().InitialSpeed);
    EXPECT_TRUE(SameColor(lvl().FromColor, Color::Cyan()));
    EXPECT_TRUE(SameColor(lvl().ToColor, Color::Blue()));
    EXPECT_EQ(Live(), 6);
}

TEST_F(Level3Test, ARetryAfterStageThreeDrawsItsFirstFieldOneInThree) {
    Freeze();
    int specials = 0;
    for (int i = 0; i < 200; ++i) {
        // BeginAgain draws the six rows while the old value is still in force and only then puts
        // it back to 6. The share over 200 * 6 = 1200 rows is therefore one in three; restoring
        // the value before the draw would give one in six.
        gen().ProbSpecialObst = 3;  // as stage 3 leaves it
        gen().Dificultad = 3;
        gen().BeginAgain();
        gen().ActualSpeed = 0;
        specials += Specials();
        ASSERT_EQ(gen().ProbSpecialObst, 6);
        engine.Step(1);
    }
    EXPECT_NEAR(specials / 1200.0, 1 / 3.0, 0.04);
}

TEST_F(Level3Test, NearingASpecialDrawsItsMovementAtEveryOverlap) {
    Freeze();
    Object* special = Special(0);
    ASSERT_NE(special, nullptr);
    Object* sensor = nullptr;
    for (Object* c : special->children())
        if (c->tag() == "MobileObstacle") sensor = c;
    ASSERT_NE(sensor, nullptr);
    // Its row's other pieces taken away, both neighbouring lanes are free to slide into.
    Object& row = special == Row(0) ? *special : *Row(0);
    for (Object* c : row.children())
        if (c != special && c != special->child(0) && c != sensor) world().Destroy(*c);
    engine.Step(1);
    auto& move = *special->child(0)->Get<platform::Animator>();
    std::map<int, int> seen;
    int changed = 0, last = 0;
    for (int i = 0; i < 400; ++i) {
        pj().OnOverlapBegin(*sensor);  // as the collision system reports it
        const int m = move.GetInt("Move");
        ++seen[m];
        // With two equally likely movements about half of the 400 overlaps differ from the one
        // before. A movement drawn once and kept would give a single change.
        changed += m != last ? 1 : 0;
        last = m;
    }
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[1], 200, 40);
    EXPECT_NEAR(seen[2], 200, 40);
    EXPECT_GT(changed, 120) << "each overlap draws again";
}

// With a piece of its row in one neighbouring lane the moving piece slides into the other; with
// both lanes taken it folds away where it stands. It never settles on another piece.
TEST_F(Level3Test, AMovingPieceSlidesOnlyIntoAFreeLane) {
    Freeze();
    // A special piece in a row with two solid pieces besides it ("Obstaculo 1").
    std::vector<Object*> pieces;
    Object* special = nullptr;
    // Besides answering, this leaves the special and the solid pieces of the row it found in the
    // outer variables, which the rest of the test uses. Specials that are a whole row are skipped
    // because they have no pieces beside them.
    auto twoBeside = [&] {
        for (int i = 0; i < 6; ++i) {
            special = Special(i);
            if (!special || special == Row(i)) continue;
            pieces.clear();
            for (Object* c : Row(i)->children())
                if (c != special && (c->tag() == "Obstaculo" || c->tag() == "EndObstacle"))
                    pieces.push_back(c);
            if (pieces.size() >= 2) return true;
        }
        return false;
    };
    gen().ProbSpecialObst = 0;
    ASSERT_TRUE(FreshFieldWhere([&] {
        // Set again for each candidate field, because starting a field puts the probability back
        // to 6 and later candidates would then seldom hold a special.
        gen().ProbSpecialObst = 0;
        return twoBeside();
    }));
    Object* mover = special->child(0);
    const float x = mover->position().x, y = mover->position().y;
    struct Case {
        std::vector<float> taken;  // lanes beside the piece that hold a block, by offset
        std::vector<int> moves;    // the movements it may take
    } cases[] = {{{-3}, {2}}, {{3}, {1}}, {{-3, 3}, {3}}};
    for (const auto& c : cases) {
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // The last offset serves all remaining pieces. With {-3} both blocks go to the left
            // lane; with {-3, 3} the first goes left and the second right.
            const float dx = c.taken[std::min(i, c.taken.size() - 1)];
            pieces[i]->SetPosition({x + dx, y, 0});
        }
        std::set<int> seen;
        // Fifty draws make a forbidden movement very likely to show if it can be drawn at all. The
        // set is ordered, so it compares directly with the listed movements.
        for (int i = 0; i < 50; ++i) {
            gen().InitMovObstacle(special->handle());
            seen.insert(mover->Get<platform::Animator>()->GetInt("Move"));
        }
        EXPECT_EQ(std::vector<int>(seen.begin(), seen.end()), c.moves) << c.taken.size();
    }
}

// A special obstacle scrolls down in its row while its piece slides aside: the collider is
// where the piece is drawn, so the lane it left is safe and the lane it entered is deadly.
TEST_F(Level3Test, AMovingPieceKillsWhereItIsDrawn) {
    // The piece starts in lane 0 and slides to -3, so the character must survive at 0 and die at
    // -3. A collider left at the starting place would turn both results round.
    for (float x : {0.0f, -3.0f}) {
        Open("Nivel 3");
        Freeze();
        // The scene's own rows go first, leaving the special as the only obstacle that can kill.
        // At speed 10 the 1.5 seconds below carry it up to 15 units down, past the character.
        for (int i = 0; i < 6; ++i) world().Destroy(*Row(i));
        engine.Step(1);
        const auto& t = gen().Obstaculos[8];  // Move 1 slides it one lane left
        Object& special = world().Instantiate(*t.ptr);
        special.Teleport({0, 4, 0});
        gen().ActualObstacle[0] = special.handle();
        character().Teleport({x, kCharacterY, 0});
        CharacterCollider().SetEnabled(true);
        gen().ActualSpeed = 10;
        special.child(0)->Get<platform::Animator>()->SetInt("Move", 1);
        engine.Step(Frames(1.5));  // the row passes the character
        EXPECT_EQ(pj().Dying(), x != 0) << "character at x " << x;
    }
}

}  // namespace
}  // namespace level_test
