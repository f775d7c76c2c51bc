#pragma once
// Outlines of the filled shapes as convex polygons, in a y-down pixel space (a backend's
// output). Rotation is counter-clockwise as seen on screen. Curves get more points as they get
// bigger, so a small dot stays cheap and a big disc stays round.
#include <cmath>
#include <vector>

#include "platform/core/Math.h"

namespace platform {

// Whether a turn of `degrees` leaves a shape axis-aligned (whole turns, either way); the quick
// test of 0 first, since nearly every shape drawn is not turned at all.
inline bool Unrotated(float degrees) {
    return degrees == 0.0f || std::fmod(degrees, 360.0f) == 0.0f;
}

// `p` turned about `centre` by `degrees`, counter-clockwise on screen (y down).
Vec2 RotateOnScreen(Vec2 p, Vec2 centre, float degrees);

// Each fills `out` (cleared first) with the shape's corners in order round the edge.
void RectPolygon(Vec2 centre, Vec2 size, float degrees, std::vector<Vec2>& out);
// The radius is limited to half the shorter side (a pill shape at most).
void RoundRectPolygon(Vec2 centre, Vec2 size, float radius, float degrees, std::vector<Vec2>& out);
void EllipsePolygon(Vec2 centre, Vec2 size, float degrees, std::vector<Vec2>& out);

// How many straight pieces approximate a quarter turn of this radius (in pixels).
int ArcSegments(float radiusPixels);

}  // namespace platform
