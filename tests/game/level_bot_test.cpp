// A player bot for judging whether a level is hard but fair: it watches the rows coming down,
// dashes out of a lane that is about to be hit into one that stays free, holds there until its
// lane has cleared, and acts with a timing error of up to 30 ms either way. Not part of the
// suite (the tests are disabled); run them with
//   test_game --gtest_also_run_disabled_tests --gtest_filter='*Bot*'
// LD_BOT_RUNS sets how many seeded runs each level gets (default 200), LD_BOT_ERROR_MS the
// timing error. Each prints its success rate and what the failed runs died on.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "field/MapManager_2.h"
#include "field/MapManager_3.h"
#include "field/MapManager_4.h"
#include "platform/physics/Collider.h"

namespace level_test {
namespace {

constexpr float kHalf = 0.55f;  // the character's collider is 1.1 units square
constexpr float kFlash = 0.1f;  // a dash holds still this long before it moves
constexpr float kLead = 0.17f;  // how long before a hit the bot means to leave its lane
// The timing error, in seconds either way (LD_BOT_ERROR_MS, default 30).
float ErrorSeconds() {
    const char* env = std::getenv("LD_BOT_ERROR_MS");
    return (env ? static_cast<float>(std::atof(env)) : 30.0f) / 1000.0f;
}

// When something deadly occupies a lane at the character's height: seconds from now.
struct Span {
    float enter;
    float exit;
};

template <class G>
class BotTest : public FieldLevelTest<G> {
protected:
    // Every stretch of time in the next two seconds during which a deadly box overlaps lane x
    // at the character's height, at the field's current speed.
    std::vector<Span> Spans(float x) {
        std::vector<Span> spans;
        const float v = std::max(this->gen().ActualSpeed, 0.01f);
        const float top = this->character().position().y + kHalf;
        const float bottom = this->character().position().y - kHalf;
        this->world().template ForEach<platform::Collider>([&](platform::Collider& c) {
            const platform::Object& o = c.object();
            if (c.trigger || !c.enabled() || o.pendingDestroy()) return;
            if (o.tag() != "Obstaculo" && o.tag() != "EndObstacle") return;
            const platform::Box b = c.WorldBox();
            if (std::fabs(b.centre.x - x) >= b.half.x + kHalf) return;
            const float low = b.centre.y - b.half.y, high = b.centre.y + b.half.y;
            if (high < bottom) return;  // passed
            const float enter = std::max(0.0f, (low - top) / v);
            if (enter < 2) spans.push_back({enter, (high - bottom) / v});
        });
        return spans;
    }
    // Whether lane x stays free from `from` to `to` seconds from now.
    bool Free(float x, float from, float to) {
        for (const Span& s : Spans(x))
            if (s.enter < to && s.exit > from) return false;
        return true;
    }
    float NextHit(float x) {
        float t = 1e9f;
        for (const Span& s : Spans(x)) t = std::min(t, s.enter);
        return t;
    }

    // What killed the character: the deadly box nearest to it.
    std::string Killer() {
        std::string what = "?";
        float best = 1e9f;
        const platform::Vec3 p = this->character().position();
        this->world().template ForEach<platform::Collider>([&](platform::Collider& c) {
            const platform::Object& o = c.object();
            if (c.trigger || (o.tag() != "Obstaculo" && o.tag() != "EndObstacle")) return;
            const platform::Box b = c.WorldBox();
            const float d = std::hypot(std::max(0.0f, std::fabs(b.centre.x - p.x) - b.half.x),
                                       std::max(0.0f, std::fabs(b.centre.y - p.y) - b.half.y));
            if (d >= best) return;
            best = d;
            const platform::Object* row = &o;
            while (row->parent()) row = row->parent();
            what = row->name();
            if (const auto* anim = o.template Get<platform::Animator>())
                what += " Move " + std::to_string(anim->GetInt("Move"));
        });
        return what;
    }

    // One run: true if the clock reached `goal` seconds alive.
    bool Run(std::uint64_t seed, float goal, std::string& death) {
        this->world().random().Seed(seed);
        platform::Random jitter(seed * 7919 + 1);
        const float kError = ErrorSeconds();
        auto& pj = this->pj();
        const auto lane = [&](int i) { return pj.Carriles[static_cast<std::size_t>(i)]; };
        int holding = 0;  // -1 left, 1 right, 0 none
        float delay = jitter.Range(-kError, kError);
        while (this->lvl().Segundos < goal) {
            if (pj.Dying()) {
                death = Killer();
                return false;
            }
            const int at = pj.CarrilActual;
            const int phase = this->template Get<int>(pj, "IsReturning");
            const bool atRest = phase == 0;
            if (holding != 0 && phase != 1) {
                // The stay ran out (MaxStay): the character is on its way back.
                pj.SoltarDerecha();
                holding = 0;
            }
            if (holding == 0 && atRest) {
                // Leave a lane about to be hit, kLead before the hit give or take the error.
                if (NextHit(lane(at)) <= kLead + delay) {
                    int best = 0;
                    float latest = -1;
                    for (int dir : {-1, 1}) {
                        const int to = at + dir;
                        if (to < 0 || to > 2) continue;
                        const float hit = NextHit(lane(to));
                        if (hit > latest) latest = hit, best = dir;
                    }
                    // Inside an inverter zone the halves are swapped: touch the other one.
                    if ((best == 1) != pj.Inverted && best != 0)
                        pj.RightButton();
                    else if (best != 0)
                        pj.LeftButton();
                    holding = best;
                    delay = jitter.Range(-kError, kError);
                }
            } else if (holding != 0) {
                // Let go (the way back starts after its flash) once the lane left behind is
                // free on arrival and long enough to leave it again, or when this lane is
                // about to be hit.
                const int home = at - holding;
                const bool backSafe = Free(lane(home), kFlash + delay, kFlash + 0.08f + delay);
                // Home, then out again if need be: two flashes and a little.
                const float homeHit = NextHit(lane(home)), hereHit = NextHit(lane(at));
                const bool roomy = homeHit > 2 * kFlash + 0.06f;
                const bool mustGo = hereHit < homeHit;
                if (backSafe && (roomy || mustGo)) {
                    if (holding == 1) pj.SoltarDerecha();
                    if (holding == -1) pj.SoltarIzquierda();
                    holding = 0;
                    delay = jitter.Range(-kError, kError);
                }
            }
            if (std::getenv("LD_BOT_TRACE"))
                std::printf("%.3f lane=%d x=%.2f ph=%d hold=%d hits %.2f %.2f %.2f\n",
                            this->clock().Time(), at, this->character().position().x, phase,
                            holding, NextHit(lane(0)), NextHit(lane(1)), NextHit(lane(2)));
            this->engine.Step(1);
        }
        return true;
    }

    void Judge(const char* scene, float goal) {
        const char* env = std::getenv("LD_BOT_RUNS");
        const int runs = env ? std::atoi(env) : 200;
        int won = 0;
        std::map<std::string, int> deaths;
        for (int i = 0; i < runs; ++i) {
            this->SetPref("Lvl2Unlocked", 1);
            this->Open(scene);
            this->CharacterCollider().SetEnabled(true);
            std::string death;
            if (Run(static_cast<std::uint64_t>(i + 1), goal, death))
                ++won;
            else
                ++deaths[death + " at stage " + std::to_string(this->gen().Dificultad)];
        }
        std::printf("%s: the bot (error %.0f ms) reached %.0f s in %d of %d runs (%.0f%%)\n", scene,
                    1000.0 * ErrorSeconds(), goal, won, runs, 100.0 * won / runs);
        for (const auto& [what, n] : deaths) std::printf("  died %3d x on %s\n", n, what.c_str());
        EXPECT_GT(won, 0);
    }
};

using Level2Bot = BotTest<game::MapManager_2>;
TEST_F(Level2Bot, DISABLED_ReachesTheGoal) {
    Judge("Nivel 2", 25);
}

using Level3Bot = BotTest<game::MapManager_3>;
TEST_F(Level3Bot, DISABLED_ReachesTheAchievement) {
    Judge("Nivel 3", 30);
}

using Level4Bot = BotTest<game::MapManager_4>;
TEST_F(Level4Bot, DISABLED_ReachesTheAchievement) {
    this->SetPref("Achievement5", 1);  // the ending was seen: a contact is a death
    Judge("Nivel 4", 25);
}

}  // namespace
}  // namespace level_test
