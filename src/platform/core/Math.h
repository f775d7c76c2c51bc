#pragma once
// 2D/3D vectors. The game is 2D: positions and scales it writes carry depth 0, but nodes keep a
// third component so that a camera pivot can sit in front of the field.
#include <cmath>

namespace platform {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(Vec2, Vec2) = default;
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: 2D writes mean depth 0
    Vec2 xy() const { return {x, y}; }
    friend bool operator==(Vec3, Vec3) = default;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    // Component-wise product, used for scales.
    friend Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
};

// Component-wise division that treats a zero scale as 1, so detaching from a collapsed parent
// cannot produce infinities.
inline Vec3 InverseScale(Vec3 a, Vec3 s) {
    auto d = [](float v, float k) { return k == 0.0f ? v : v / k; };
    return {d(a.x, s.x), d(a.y, s.y), d(a.z, s.z)};
}

}  // namespace platform
