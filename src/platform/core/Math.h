#pragma once
// 2D/3D vectors. The game is 2D: positions and scales it writes carry depth 0, but nodes keep a
// third component so that a camera pivot can sit in front of the field.
#include <cmath>
#include <limits>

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

// A double as a float: the nearest one, or an infinity beyond the float range (where a plain
// conversion is undefined behaviour).
inline float ToFloat(double d) {
    constexpr double kMax = std::numeric_limits<float>::max();
    if (d > kMax) return std::numeric_limits<float>::infinity();
    if (d < -kMax) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(d);
}

// A whole number within the int range, as an int; false for anything else.
inline bool ToInt(double d, int& out) {
    if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) ||
        d != std::floor(d))
        return false;
    out = static_cast<int>(d);
    return true;
}

// Component-wise division that treats a zero scale as 1, so detaching from a collapsed parent
// cannot produce infinities.
inline Vec3 InverseScale(Vec3 a, Vec3 s) {
    auto d = [](float v, float k) { return k == 0.0f ? v : v / k; };
    return {d(a.x, s.x), d(a.y, s.y), d(a.z, s.z)};
}

}  // namespace platform
