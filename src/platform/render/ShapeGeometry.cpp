/*
 * Builds each outline around its centre without rotation, then turns the finished points in place,
 * so the corner and arc arithmetic only deals with upright shapes. Curves take their point count
 * from ArcSegments, which works in pixels, so sizes must already be scaled to the output. The
 * caller's vector is refilled on each call and keeps its capacity.
 */
#include "platform/render/ShapeGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;

void RotateAll(std::vector<Vec2>& points, Vec2 centre, float degrees) {
    if (degrees == 0.0f) return;
    for (Vec2& p : points) p = RotateOnScreen(p, centre, degrees);
}

}  // namespace

Vec2 RotateOnScreen(Vec2 p, Vec2 centre, float degrees) {
    const float a = degrees * kPi / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const float dx = p.x - centre.x, dy = p.y - centre.y;
    // y grows downward, so a turn that looks counter-clockwise has the sine's sign flipped.
    return {centre.x + dx * c + dy * s, centre.y - dx * s + dy * c};
}

int ArcSegments(float radiusPixels) {
    // About one piece per 3 pixels of arc up to a cap: the error stays under a quarter pixel
    // for game-sized shapes.
    const float quarter = radiusPixels * kPi * 0.5f;
    // Radius 10 has a quarter arc of about 15.7 pixels, so 6 pieces; from about radius 60 on it
    // stays at 32. The floor of 2 keeps tiny or zero radii from giving a zero count, which callers
    // divide by.
    return std::clamp(int(std::ceil(quarter / 3.0f)), 2, 32);
}

void RectPolygon(Vec2 centre, Vec2 size, float degrees, std::vector<Vec2>& out) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    out.assign({{centre.x - hx, centre.y - hy},
                {centre.x + hx, centre.y - hy},
                {centre.x + hx, centre.y + hy},
                {centre.x - hx, centre.y + hy}});
    RotateAll(out, centre, degrees);
}

void RoundRectPolygon(Vec2 centre, Vec2 size, float radius, float degrees, std::vector<Vec2>& out) {
    const float hx = std::abs(size.x) * 0.5f, hy = std::abs(size.y) * 0.5f;
    const float r = std::clamp(radius, 0.0f, std::min(hx, hy));
    // With no radius each arc would collapse into n + 1 copies of one corner, so the plain
    // four-point outline is used.
    if (r <= 0.0f) return RectPolygon(centre, size, degrees, out);
    out.clear();
    const int n = ArcSegments(r);
    // Corner centres, walked in the same direction as RectPolygon's corners.
    const Vec2 corners[4] = {{centre.x + hx - r, centre.y - hy + r},
                             {centre.x + hx - r, centre.y + hy - r},
                             {centre.x - hx + r, centre.y + hy - r},
                             {centre.x - hx + r, centre.y - hy + r}};
    for (int k = 0; k < 4; ++k) {
        const float start = -kPi * 0.5f + float(k) * kPi * 0.5f;  // top-right arc starts upward
        // Both ends of the arc are included, giving 4 * (n + 1) points; the straight sides are
        // simply the gaps between one arc's last point and the next arc's first.
        for (int i = 0; i <= n; ++i) {
            const float a = start + (kPi * 0.5f) * float(i) / float(n);
            out.push_back({corners[k].x + r * std::cos(a), corners[k].y + r * std::sin(a)});
        }
    }
    RotateAll(out, centre, degrees);
}

void EllipsePolygon(Vec2 centre, Vec2 size, float degrees, std::vector<Vec2>& out) {
    const float rx = std::abs(size.x) * 0.5f, ry = std::abs(size.y) * 0.5f;
    // A multiple of four puts points exactly at the ends of both axes, so the outline reaches its
    // full width and height.
    const int n = 4 * ArcSegments(std::max(rx, ry));
    out.clear();
    // Stops before n, since that angle is a full turn and would repeat the first point.
    for (int i = 0; i < n; ++i) {
        const float a = 2.0f * kPi * float(i) / float(n);
        out.push_back({centre.x + rx * std::cos(a), centre.y + ry * std::sin(a)});
    }
    RotateAll(out, centre, degrees);
}

}  // namespace platform
