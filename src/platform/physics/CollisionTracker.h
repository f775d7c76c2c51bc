#pragma once
// Collision notices without physics: nothing here pushes, bounces or resolves anything. Every
// box moves by script; the tracker only says which pairs of boxes began or ended touching.
//
// Once per step the caller hands over every live collider: a stable id, solid or trigger, its
// axis-aligned box now and at the previous step, and whether this step's motion was a jump.
// A collider missing from the list (disabled, inactive, destroyed) takes part in nothing, and
// its pairs end.
//
// Rules:
// - Touching edges do not overlap. Boxes overlap only where the open boxes intersect: two
//   boxes that merely share an edge or a corner never touch, so rows placed exactly a lane
//   apart pass the character harmlessly. The same strict rule holds for the static test and
//   the sweep, everywhere.
// - Moves are swept. Both boxes of a pair are taken to move in a straight line (centre and
//   size alike) from their previous to their current box over the step, and the pair touched
//   if their relative motion made the open boxes intersect at any moment of the step. A thin
//   fast piece cannot step over the character, and a row scrolling down while the character
//   dashes sideways meets it exactly when their paths really cross (not when each one's swept
//   box merely crosses the other's).
// - A jump is not swept. A teleported collider stands at its new box for the whole step (its
//   partner's own motion is still swept against it). A collider that was not in the previous
//   step's list is treated the same way: it has no previous box worth trusting.
// - A pair is touching while its boxes overlap at the end of a step. A begin fires once per
//   touching period. A pair that met during the step but is apart at its end (passed through)
//   gets its begin, and, if it is an overlap pair, its end in the same step.
// - Kinds: two solid colliders make a contact pair, which reports ContactBegin only (its end is
//   tracked, so that the next touching period begins again, but never reported). A pair with at
//   least one trigger is an overlap pair, which reports OverlapBegin and OverlapEnd. A pair
//   whose kind changes while touching (a collider turned into a trigger) ends as the old kind
//   and begins as the new one.
// - Colliders with the same nonzero group never meet (several boxes of one object).
//
// Order: the events of a step are all computed before any is returned, then sorted by kind
// (ContactBegin, OverlapBegin, OverlapEnd) and within a kind by pair (a, b), a < b by id. So
// the same input always gives the same list, whatever the order of the collider list, and a
// begin always comes before an end of the same step.
//
// A steady-state step allocates nothing: every buffer is kept and reused.
#include <compare>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// An axis-aligned box: centre and half size (half sizes are not negative).
struct Box {
    Vec2 centre;
    Vec2 half;
};

struct TrackedCollider {
    std::uint64_t id = 0;  // unique within a step, stable from step to step
    std::uint64_t group = 0;
    bool trigger = false;
    bool teleported = false;  // this step's motion was a jump: test only the new box
    Box now;
    Box previous;  // the box at the last step; ignored after a jump or when new
};

enum class CollisionKind : std::uint8_t { ContactBegin, OverlapBegin, OverlapEnd };

struct CollisionEvent {
    CollisionKind kind;
    std::uint64_t a;  // the smaller id
    std::uint64_t b;
    friend bool operator==(const CollisionEvent&, const CollisionEvent&) = default;
};

// Whether two open boxes intersect (shared edges do not count).
bool Overlaps(const Box& a, const Box& b);

// Whether two boxes moving in a straight line from their previous to their current placement
// intersect (as open boxes) at any moment of the step.
bool MetDuring(const Box& aFrom, const Box& aTo, const Box& bFrom, const Box& bTo);

class CollisionTracker {
public:
    // Room for a busy scene's colliders and contacts, so a step does not grow its lists the
    // first time more rows than ever are on the field.
    static constexpr std::size_t kExpectedColliders = 256;
    // How candidate pairs are found. Both give the same events; sort and sweep is the faster
    // at a field's worth of boxes, every pair is kept as the plain reference it is checked by.
    enum class BroadPhase { SortAndSweep, AllPairs };

    explicit CollisionTracker(BroadPhase broad = BroadPhase::SortAndSweep);

    // Runs one step. Ids must be unique within the list (std::invalid_argument otherwise). The
    // returned events stay valid until the next Step or Clear.
    std::span<const CollisionEvent> Step(std::span<const TrackedCollider> colliders);

    // Forgets every pair without reporting anything (the scene they lived in is gone).
    void Clear();

    // Whether the pair touched at the end of the last step.
    bool Touching(std::uint64_t a, std::uint64_t b) const;
    std::size_t TouchingCount() const { return touching_.size(); }

private:
    struct Pair {
        std::uint64_t a;
        std::uint64_t b;
        bool overlap;  // at least one trigger
        friend auto operator<=>(const Pair& x, const Pair& y) {
            return x.a != y.a ? x.a <=> y.a : x.b <=> y.b;
        }
        friend bool operator==(const Pair& x, const Pair& y) { return x.a == y.a && x.b == y.b; }
    };
    struct Bounds {
        float min[2];
        float max[2];
    };
    struct IdSlot {
        std::uint64_t id;
        std::uint32_t index;
    };

    void IndexIds(std::span<const TrackedCollider> colliders);
    void SweptBounds(std::span<const TrackedCollider> colliders);
    void FindPairs(std::span<const TrackedCollider> colliders);
    void FindAllPairs(std::span<const TrackedCollider> colliders);
    void TestPair(const TrackedCollider& x, const TrackedCollider& y, std::uint32_t ix,
                  std::uint32_t iy);
    void Compare();
    void Begin(const Pair& p);
    void End(const Pair& p);

    BroadPhase broad_;
    std::vector<IdSlot> ids_;           // this step's ids, sorted
    std::vector<std::uint64_t> known_;  // the previous step's ids, sorted
    std::vector<std::uint8_t> swept_;   // per collider: whether its motion is swept
    std::vector<Box> from_;             // per collider: where its motion starts
    std::vector<Bounds> bounds_;        // per collider: the box its whole motion covers
    std::vector<std::uint32_t> order_;  // colliders by their lower bound on the sweep axis
    int axis_ = 0;                      // the axis order_ was sorted on
    std::vector<Pair> touching_;        // pairs touching at the end of the last step, sorted
    std::vector<Pair> now_;             // pairs touching at the end of this step
    std::vector<Pair> passed_;          // pairs that met during this step but are apart now
    std::vector<CollisionEvent> events_;
};

}  // namespace platform
