#pragma once
// Levels 2 to 4 run headless on their real scenes, with the character out of harm: reach the
// level's generator, find seeds that give the field a test needs, and walk the stages.
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "LevelFixture.h"
#include "field/RowField.h"

namespace level_test {

inline bool SameColor(const platform::Color& a, const platform::Color& b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

template <class G>
class FieldLevelTest : public LevelTest {
protected:
    void Open(const char* scene, int language = 0) {
        OpenLevel(scene, language);
        UseGenerator();
    }
    // The scene already open; its generator, with the character out of harm.
    void UseGenerator() {
        gen_ = &Only<G>();
        Untouchable();
    }
    G& gen() { return *gen_; }

    platform::Object* Row(int i) { return gen().ActualObstacle[static_cast<std::size_t>(i)].get(); }
    float Y(int i) { return Row(i)->position().y; }
    // How far row i's first piece was stretched (0 for an unstretched row).
    float Shift(int i) {
        const platform::Object* first = Row(i)->child(0);
        return game::rows::StretchOffset(first ? first->localScale().y : game::rows::kUnstretched);
    }
    int Live() {
        int n = 0;
        for (const auto& row : gen().ActualObstacle)
            if (row && !row->pendingDestroy()) ++n;
        return n;
    }
    // The field and the clock stand still; only the test moves them.
    void Freeze() {
        gen().ActualSpeed = 0;
        lvl().Habilitado = false;
    }
    // A fresh field drawn from seed after seed until `wanted` holds; false if none of 400 does.
    template <class Pred>
    bool FreshFieldWhere(Pred wanted) {
        for (std::uint64_t seed = 1; seed <= 400; ++seed) {
            world().random().Seed(seed);
            gen().BeginAgain();
            gen().ActualSpeed = 0;
            engine.Step(1);  // the old rows go
            if (wanted()) return true;
        }
        return false;
    }
    // The clock at `second` starts the drain; the recycler's next two requests arrive (the rows
    // stand still, so only these two); a second later the new stage's field stands there.
    void EnterNextStage(float second) {
        gen().ActualSpeed = 0;
        lvl().Habilitado = true;
        SetClock(second);
        engine.Step(1);
        ASSERT_FALSE(gen().Habilitado) << "draining from second " << second;
        gen().RegenerarObstaculos();
        gen().RegenerarObstaculos();
        engine.Step(Frames(1.0));
        ASSERT_TRUE(gen().Habilitado);
        ASSERT_EQ(Live(), 6);
    }
    void Rebuild() {
        gen().RegenerarObstaculos();
        engine.Step(1);
    }
    // Batches rebuilt one after another: each must start `gap` above the top row before it, plus
    // that row's stretch (its first piece's); `each` checks more of every batch. Returns the
    // stretches seen on top.
    std::set<float> RebuildCheckingTheLift(float gap, int batches,
                                           const std::function<void()>& each = {}) {
        std::set<float> shifts;
        for (int i = 0; i < batches; ++i) {
            const int top = gen().ToObst - 1;
            const float y = Y(top), shift = Shift(top);
            shifts.insert(shift);
            Rebuild();
            const int first = gen().FromObst;
            EXPECT_NEAR(Y(first) - Shift(first), y + gap + shift, 1e-3) << "batch " << i;
            if (each) each();
        }
        return shifts;
    }
    // Parts of a row (its whole tree) carrying the tag.
    static int Tagged(const platform::Object& o, const std::string& tag) {
        int n = o.tag() == tag ? 1 : 0;
        for (const platform::Object* c : o.children()) n += Tagged(*c, tag);
        return n;
    }

private:
    G* gen_ = nullptr;
};

}  // namespace level_test
