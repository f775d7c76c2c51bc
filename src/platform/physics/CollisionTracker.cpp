#include "platform/physics/CollisionTracker.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace platform {

CollisionTracker::CollisionTracker(BroadPhase broad) : broad_(broad) {
    constexpr std::size_t n = kExpectedColliders;
    ids_.reserve(n);
    known_.reserve(n);
    swept_.reserve(n);
    from_.reserve(n);
    bounds_.reserve(n);
    order_.reserve(n);
    touching_.reserve(n);
    now_.reserve(n);
    passed_.reserve(n);
    events_.reserve(n);
}

namespace {

float Axis(Vec2 v, int k) {
    return k == 0 ? v.x : v.y;
}

// Whether the open intervals centred dc apart with half sizes summing to s intersect: s - d and
// s + d both positive. Written as two subtractions so that the sweep, which tests the same two
// quantities at the ends of the step, agrees with this test exactly at those ends.
bool Apart(float d, float s) {
    return !(s - d > 0.0f && s + d > 0.0f);
}

// Narrows [lo, hi] (moments of the step, 0..1) to those where a quantity that goes linearly
// from v0 to v1 is positive. Returns whether any moment is left.
bool KeepPositive(float v0, float v1, float& lo, float& hi) {
    if (v0 > 0.0f && v1 > 0.0f) return lo < hi;
    if (!(v0 > 0.0f) && !(v1 > 0.0f)) return false;
    const float cross = v0 / (v0 - v1);  // signs differ, so this lies in [0, 1]
    if (v0 > 0.0f)
        hi = std::min(hi, cross);
    else
        lo = std::max(lo, cross);
    return lo < hi;  // the crossing itself is only touching: strict, like the static test
}

void Grow(float& lo, float& hi, float c, float h) {
    lo = std::min(lo, c - h);
    hi = std::max(hi, c + h);
}

}  // namespace

bool Overlaps(const Box& a, const Box& b) {
    return !Apart(a.centre.x - b.centre.x, a.half.x + b.half.x) &&
           !Apart(a.centre.y - b.centre.y, a.half.y + b.half.y);
}

bool MetDuring(const Box& aFrom, const Box& aTo, const Box& bFrom, const Box& bTo) {
    float lo = 0.0f, hi = 1.0f;
    for (int k = 0; k < 2; ++k) {
        const float d0 = Axis(aFrom.centre, k) - Axis(bFrom.centre, k);
        const float d1 = Axis(aTo.centre, k) - Axis(bTo.centre, k);
        const float s0 = Axis(aFrom.half, k) + Axis(bFrom.half, k);
        const float s1 = Axis(aTo.half, k) + Axis(bTo.half, k);
        if (!KeepPositive(s0 - d0, s1 - d1, lo, hi)) return false;
        if (!KeepPositive(s0 + d0, s1 + d1, lo, hi)) return false;
    }
    return true;
}

std::span<const CollisionEvent> CollisionTracker::Step(std::span<const TrackedCollider> colliders) {
    IndexIds(colliders);  // throws before anything changes
    SweptBounds(colliders);
    now_.clear();
    passed_.clear();
    if (broad_ == BroadPhase::SortAndSweep)
        FindPairs(colliders);
    else
        FindAllPairs(colliders);
    Compare();
    known_.clear();
    for (const IdSlot& s : ids_) known_.push_back(s.id);
    return events_;
}

void CollisionTracker::Clear() {
    touching_.clear();
    known_.clear();
    events_.clear();
}

bool CollisionTracker::Touching(std::uint64_t a, std::uint64_t b) const {
    if (b < a) std::swap(a, b);
    return std::binary_search(touching_.begin(), touching_.end(), Pair{a, b, false});
}

void CollisionTracker::IndexIds(std::span<const TrackedCollider> colliders) {
    ids_.clear();
    for (std::size_t i = 0; i < colliders.size(); ++i)
        ids_.push_back({colliders[i].id, static_cast<std::uint32_t>(i)});
    // The engine lists its colliders in id order already: then there is nothing to sort.
    const auto byId = [](const IdSlot& x, const IdSlot& y) { return x.id < y.id; };
    if (!std::is_sorted(ids_.begin(), ids_.end(), byId)) std::sort(ids_.begin(), ids_.end(), byId);
    for (std::size_t i = 1; i < ids_.size(); ++i)
        if (ids_[i].id == ids_[i - 1].id)
            throw std::invalid_argument("collider id " + std::to_string(ids_[i].id) +
                                        " listed twice");

    // Only a collider that was in the last step has a previous box worth sweeping from; one
    // that was away (disabled, inactive, new) appears where it is now.
    swept_.resize(colliders.size());
    auto k = known_.begin();
    for (const IdSlot& s : ids_) {
        while (k != known_.end() && *k < s.id) ++k;
        const bool wasThere = k != known_.end() && *k == s.id;
        swept_[s.index] = wasThere && !colliders[s.index].teleported;
    }
}

void CollisionTracker::SweptBounds(std::span<const TrackedCollider> colliders) {
    from_.resize(colliders.size());
    bounds_.resize(colliders.size());
    for (std::size_t i = 0; i < colliders.size(); ++i) {
        const TrackedCollider& c = colliders[i];
        from_[i] = swept_[i] ? c.previous : c.now;
        Bounds& b = bounds_[i];
        for (int k = 0; k < 2; ++k) {
            b.min[k] = Axis(c.now.centre, k) - Axis(c.now.half, k);
            b.max[k] = Axis(c.now.centre, k) + Axis(c.now.half, k);
            Grow(b.min[k], b.max[k], Axis(from_[i].centre, k), Axis(from_[i].half, k));
        }
    }
}

// Sort and sweep: colliders sorted by their lower bound on one axis; each is tested only
// against those that start before it ends. The axis is the one along which the boxes are
// spread thinnest relative to their size (the field's rows are stacked along y, its lanes few
// along x), which keeps the candidate list short.
void CollisionTracker::FindPairs(std::span<const TrackedCollider> colliders) {
    const std::size_t n = colliders.size();
    if (n < 2) return;
    float lo[2] = {bounds_[0].min[0], bounds_[0].min[1]};
    float hi[2] = {bounds_[0].max[0], bounds_[0].max[1]};
    float extent[2] = {0.0f, 0.0f};
    for (const Bounds& b : bounds_)
        for (int k = 0; k < 2; ++k) {
            lo[k] = std::min(lo[k], b.min[k]);
            hi[k] = std::max(hi[k], b.max[k]);
            extent[k] += b.max[k] - b.min[k];
        }
    // Fewer overlaps expected along k the smaller extent[k] / span[k] is.
    const int axis = extent[0] * (hi[1] - lo[1]) <= extent[1] * (hi[0] - lo[0]) ? 0 : 1;
    const int other = 1 - axis;

    // The last step's order is nearly right when the list keeps its order: insertion sort
    // finishes it in close to linear time. A list that changed (a scene's first step, a row
    // spawned or gone) is sorted afresh: insertion sort from scratch would cost n squared.
    // Ties by index, so the order is the same however it was reached.
    const auto byLower = [&](std::uint32_t x, std::uint32_t y) {
        const float kx = bounds_[x].min[axis], ky = bounds_[y].min[axis];
        return kx < ky || (kx == ky && x < y);
    };
    if (order_.size() != n || axis != axis_) {
        order_.resize(n);
        for (std::size_t i = 0; i < n; ++i) order_[i] = static_cast<std::uint32_t>(i);
        std::sort(order_.begin(), order_.end(), byLower);
        axis_ = axis;
    }
    for (std::size_t i = 1; i < n; ++i) {
        const std::uint32_t v = order_[i];
        std::size_t j = i;
        for (; j > 0 && byLower(v, order_[j - 1]); --j) order_[j] = order_[j - 1];
        order_[j] = v;
    }

    for (std::size_t i = 0; i < n; ++i) {
        const std::uint32_t ix = order_[i];
        const Bounds& bx = bounds_[ix];
        for (std::size_t j = i + 1; j < n; ++j) {
            const std::uint32_t iy = order_[j];
            const Bounds& by = bounds_[iy];
            if (!(by.min[axis] < bx.max[axis])) break;
            if (!(by.min[other] < bx.max[other] && bx.min[other] < by.max[other])) continue;
            TestPair(colliders[ix], colliders[iy], ix, iy);
        }
    }
}

void CollisionTracker::FindAllPairs(std::span<const TrackedCollider> colliders) {
    const std::size_t n = colliders.size();
    for (std::uint32_t i = 0; i < n; ++i) {
        const Bounds& bx = bounds_[i];
        for (std::uint32_t j = i + 1; j < n; ++j) {
            const Bounds& by = bounds_[j];
            if (by.min[0] < bx.max[0] && bx.min[0] < by.max[0] && by.min[1] < bx.max[1] &&
                bx.min[1] < by.max[1])
                TestPair(colliders[i], colliders[j], i, j);
        }
    }
}

void CollisionTracker::TestPair(const TrackedCollider& x, const TrackedCollider& y,
                                std::uint32_t ix, std::uint32_t iy) {
    if (x.group != 0 && x.group == y.group) return;
    const bool touching = Overlaps(x.now, y.now);
    if (!touching) {
        // Boxes that both stood still cannot have met without overlapping now.
        if (!swept_[ix] && !swept_[iy]) return;
        if (!MetDuring(from_[ix], x.now, from_[iy], y.now)) return;
    }
    const Pair p{std::min(x.id, y.id), std::max(x.id, y.id), x.trigger || y.trigger};
    (touching ? now_ : passed_).push_back(p);
}

void CollisionTracker::Compare() {
    events_.clear();
    std::sort(now_.begin(), now_.end());
    std::sort(passed_.begin(), passed_.end());

    auto was = touching_.begin();
    auto is = now_.begin();
    while (was != touching_.end() || is != now_.end()) {
        if (is == now_.end() || (was != touching_.end() && *was < *is)) {
            End(*was++);
        } else if (was == touching_.end() || *is < *was) {
            Begin(*is++);
        } else {
            if (was->overlap != is->overlap) {
                End(*was);
                Begin(*is);
            }
            ++was;
            ++is;
        }
    }
    // Passed through: a pair touching at the last step has just ended above; any other one
    // begins and, for an overlap, ends again at once.
    for (const Pair& p : passed_) {
        if (std::binary_search(touching_.begin(), touching_.end(), p)) continue;
        Begin(p);
        End(p);
    }
    touching_.swap(now_);

    std::sort(events_.begin(), events_.end(), [](const CollisionEvent& x, const CollisionEvent& y) {
        if (x.kind != y.kind) return x.kind < y.kind;
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    });
}

void CollisionTracker::Begin(const Pair& p) {
    events_.push_back(
        {p.overlap ? CollisionKind::OverlapBegin : CollisionKind::ContactBegin, p.a, p.b});
}

void CollisionTracker::End(const Pair& p) {
    if (p.overlap) events_.push_back({CollisionKind::OverlapEnd, p.a, p.b});
}

}  // namespace platform
