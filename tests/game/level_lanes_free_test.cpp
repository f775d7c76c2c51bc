// The content of levels 2 to 4 is fair: every row leaves the character at least one lane to
// stand in, and a special obstacle's moving piece, wherever it slides, settles on no other piece,
// leaves the centre lane free (the character's home) and still leaves a lane free.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "FieldFixture.h"
#include "field/MapManager_2.h"
#include "field/MapManager_3.h"
#include "field/MapManager_4.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collider.h"

namespace level_test {
namespace {

using platform::Object;

constexpr float kLanes[3] = {-3, 0, 3};

struct Box {
    float left, right, bottom, top;
    const Object* owner;
    bool Overlaps(const Box& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
};

bool Deadly(const Object& o) {
    return o.tag() == "Obstaculo" || o.tag() == "EndObstacle";
}

// Every solid collider under `o` that kills the character, as a box in the world.
void DeadlyBoxes(const Object& o, std::vector<Box>& out) {
    if (o.activeInHierarchy() && Deadly(o))
        if (const auto* c = o.Get<platform::Collider>(); c && c->enabled() && !c->trigger) {
            const auto p = o.position();
            const auto s = o.lossyScale();
            const float w = std::fabs(c->size.x * s.x) / 2, h = std::fabs(c->size.y * s.y) / 2;
            const float x = p.x + c->offset.x * s.x, y = p.y + c->offset.y * s.y;
            out.push_back({x - w, x + w, y - h, y + h, &o});
        }
    for (const Object* child : o.children()) DeadlyBoxes(*child, out);
}

// The lanes a row leaves free to a character of half width `half`.
std::vector<float> FreeLanes(const std::vector<Box>& boxes, float half) {
    std::vector<float> free;
    for (float lane : kLanes)
        if (std::none_of(boxes.begin(), boxes.end(), [&](const Box& b) {
                return b.left < lane + half && lane - half < b.right;
            }))
            free.push_back(lane);
    return free;
}

// The special obstacle in a row (the row itself, or a child of it): the object that carries
// the detection volume tagged "MobileObstacle".
Object* SpecialIn(Object& row) {
    for (Object* child : row.children())
        if (child->tag() == "MobileObstacle") return &row;
    for (Object* child : row.children())
        if (Object* s = SpecialIn(*child)) return s;
    return nullptr;
}

template <class G>
class LanesFree : public FieldLevelTest<G> {
protected:
    using Base = FieldLevelTest<G>;
    float Half() {
        const auto* c = Base::character().template Get<platform::Collider>();
        return c->size.x * std::fabs(Base::character().lossyScale().x) / 2;
    }

    // Each row template of the generator, cloned on its own: a lane free at rest. (A special
    // obstacle may close every lane until it moves; it is checked moved, below.)
    void EveryTemplateLeavesALane() {
        for (const auto& t : Base::gen().Obstaculos) {
            Object& clone = Base::world().Instantiate(*t.ptr);
            if (SpecialIn(clone)) {
                Base::world().Destroy(clone);
                continue;
            }
            std::vector<Box> boxes;
            DeadlyBoxes(clone, boxes);
            EXPECT_FALSE(FreeLanes(boxes, Half()).empty()) << t.name;
            Base::world().Destroy(clone);
        }
    }

    // Fresh fields in which every row is special, each moving piece started as the character's
    // approach starts it, then let settle: returns how many slid each way.
    std::vector<int> EveryMovedSpecialIsFair() {
        std::vector<int> slid(3);
        for (std::uint64_t seed = 1; seed <= 60; ++seed) {
            Base::world().random().Seed(seed);
            Base::gen().ProbSpecialObst = 0;  // every row of the new field is special
            Base::gen().BeginAgain();
            Base::Freeze();
            Base::engine.Step(1);
            std::vector<Object*> specials;
            for (int i = 0; i < game::rows::kRows; ++i)
                if (Object* row = Base::Row(i))
                    if (Object* s = SpecialIn(*row)) {
                        Base::gen().InitMovObstacle(s->handle());
                        specials.push_back(row);
                    }
            Base::engine.Step(Base::Frames(2.0));  // slid and settled
            for (Object* row : specials) {
                const Object& mover = *SpecialIn(*row)->child(0);
                const int move = mover.template Get<platform::Animator>()->GetInt("Move");
                ++slid[std::size_t(std::clamp(move, 0, 2))];
                std::vector<Box> boxes;
                DeadlyBoxes(*row, boxes);
                const std::string what = row->name() + " (seed " + std::to_string(seed) +
                                         ", Move " + std::to_string(move) + ")";
                const auto free = FreeLanes(boxes, Half());
                EXPECT_FALSE(free.empty()) << what;
                EXPECT_NE(std::find(free.begin(), free.end(), 0.0f), free.end())
                    << what << ": the centre lane is taken";
                for (const Box& a : boxes)
                    for (const Box& b : boxes) {
                        if (a.owner != &mover || b.owner == &mover) continue;
                        EXPECT_FALSE(a.Overlaps(b))
                            << what << ": the moving piece settles on " << b.owner->Path();
                    }
            }
        }
        return slid;
    }

    // Both checks, with the specials seen sliding both ways.
    void EveryRowAndMovedSpecialIsFair() {
        EveryTemplateLeavesALane();
        const auto slid = EveryMovedSpecialIsFair();
        EXPECT_GT(slid[1], 60) << "to the left";
        EXPECT_GT(slid[2], 60) << "to the right";
    }
};

class Level2LanesFree : public LanesFree<game::MapManager_2> {};
class Level3LanesFree : public LanesFree<game::MapManager_3> {};
class Level4LanesFree : public LanesFree<game::MapManager_4> {};

TEST_F(Level2LanesFree, EveryRowLeavesALane) {
    SetPref("Lvl2Unlocked", 1);
    Open("Nivel 2");
    EveryTemplateLeavesALane();
}

TEST_F(Level3LanesFree, EveryRowLeavesALaneAndEveryMovedSpecialTheCentre) {
    SetPref("Lvl3Unlocked", 1);
    Open("Nivel 3");
    EveryRowAndMovedSpecialIsFair();
}

TEST_F(Level4LanesFree, EveryRowLeavesALaneAndEveryMovedSpecialTheCentre) {
    SetPref("Lvl4Unlocked", 1);
    Open("Nivel 4");
    EveryRowAndMovedSpecialIsFair();
}

}  // namespace
}  // namespace level_test
