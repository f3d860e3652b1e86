/*
 * Provides plain value types and scalar helpers that work on copies, apart from the compound
 * assignments, which change their left side. Rotations are built from an axis and angle, combined
 * by quaternion product, applied to vectors with the * operator and turned back into Euler angles
 * when asked. Angles are degrees at the interface and radians only inside the trigonometry.
 * Equality is exact, with no tolerance for rounding.
 */
#pragma once
// Small value types of the engine: vectors, rotations (Euler angles in degrees), colours and areas.
// Our own instead of a general math library: the game needs a handful of operations, and a
// light header keeps every translation unit quick to build.
#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Str.h"

namespace platform {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float SqrLength() const { return x * x + y * y; }
    // Lengths up to 1e-5 give the zero vector, which avoids dividing by zero or blowing up
    // rounding noise; callers must expect a result that is not of unit length.
    Vec2 Normalized() const { float l = Length(); return l > 1e-5f ? *this / l : Vec2{}; }
    static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
    // t is not clamped: from 0 to 10, t = 1.5 gives 15.
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
    void AppendTo(std::string& out) const { out += Str("(", x, ", ", y, ")"); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    constexpr Vec3() = default;
    constexpr Vec3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
    // Implicit, so a Vec2 can be passed wherever a Vec3 is expected and lands on the plane z = 0.
    constexpr Vec3(Vec2 v) : x(v.x), y(v.y), z(0) {}
    constexpr Vec2 xy() const { return {x, y}; }
    constexpr Vec3 operator+(Vec3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vec3 operator-(Vec3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vec3 operator-() const { return {-x, -y, -z}; }
    constexpr Vec3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vec3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vec3& operator+=(Vec3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vec3& operator-=(Vec3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    constexpr bool operator==(const Vec3&) const = default;
    float Length() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrLength() const { return x * x + y * y + z * z; }
    Vec3 Normalized() const { float l = Length(); return l > 1e-5f ? *this / l : Vec3{}; }
    static constexpr Vec3 Scale(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static constexpr float Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Order matters: swapping a and b flips the sign. Cross of (1, 0, 0) and (0, 1, 0) is (0, 0,
    // 1).
    static constexpr Vec3 Cross(Vec3 a, Vec3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).Length(); }
    static constexpr Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
    static constexpr Vec3 One() { return {1, 1, 1}; }
    void AppendTo(std::string& out) const { out += Str("(", x, ", ", y, ", ", z, ")"); }
};

// Unit quaternion. Euler angles are degrees, applied in the order z, x, y (the common 2D-engine order).
struct Quat {
    // The defaults are the identity rotation.
    float x = 0, y = 0, z = 0, w = 1;
    static Quat AxisAngle(Vec3 axis, float degrees) {
        // A quaternion stores half the angle: 90 degrees about z gives h = 45 degrees, so z and w
        // are both about 0.7071.
        float h = degrees * kDeg2Rad * 0.5f, s = std::sin(h);
        Vec3 a = axis.Normalized();
        return {a.x * s, a.y * s, a.z * s, std::cos(h)};
    }
    static Quat Euler(Vec3 deg) {
        // In a product the right-hand factor acts on a vector first, hence z is written last and y
        // first.
        return AxisAngle({0, 1, 0}, deg.y) * AxisAngle({1, 0, 0}, deg.x) * AxisAngle({0, 0, 1}, deg.z);
    }
    static Quat Euler(float x, float y, float z) { return Euler(Vec3{x, y, z}); }
    Quat operator*(const Quat& q) const {
        return {w * q.x + x * q.w + y * q.z - z * q.y, w * q.y - x * q.z + y * q.w + z * q.x,
                w * q.z + x * q.y - y * q.x + z * q.w, w * q.w - x * q.x - y * q.y - z * q.z};
    }
    Vec3 operator*(Vec3 v) const {
        Vec3 u{x, y, z};
        // Rotates without building a matrix; this shortcut holds only for a unit quaternion. For
        // 90 degrees about z and v = (1, 0, 0), t is (0, 1.414, 0), t * w adds (0, 1, 0) and the
        // last cross product adds (-1, 0, 0), giving (0, 1, 0).
        Vec3 t = Vec3::Cross(u, v) * 2.0f;
        return v + t * w + Vec3::Cross(u, t);
    }
    // Negating the vector part inverts the rotation only while the length is 1.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    // Compares components, so q and its negation differ although they rotate alike.
    bool operator==(const Quat&) const = default;
    // Euler angles in degrees, each in [0, 360).
    Vec3 EulerAngles() const {
        // Brings -90 to 270, and snaps values from 359.9995 up to 0 so that a tiny negative angle
        // does not read as nearly a full turn.
        auto wrap = [](float d) { d = std::fmod(d, 360.0f); if (d < 0) d += 360.0f; return d >= 359.9995f ? 0.0f : d; };
        float sinX = 2.0f * (w * x - y * z);
        // Rounding can push the value just past 1, where asin would return NaN.
        sinX = std::clamp(sinX, -1.0f, 1.0f);
        float ex = std::asin(sinX);
        float ey, ez;
        if (std::fabs(sinX) < 0.99999f) {
            ey = std::atan2(2.0f * (w * y + x * z), 1.0f - 2.0f * (x * x + y * y));
            ez = std::atan2(2.0f * (w * z + x * y), 1.0f - 2.0f * (x * x + z * z));
        } else {
            // With x at plus or minus 90 degrees, y and z turn about the same axis and only their
            // combination can be recovered. All of it goes to y: Euler(90, 50, 20) reads back as
            // about (90, 30, 0), the same rotation.
            ey = std::atan2(-2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z));
            ez = 0;
        }
        return {wrap(ex * kRad2Deg), wrap(ey * kRad2Deg), wrap(ez * kRad2Deg)};
    }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color Lerp(Color p, Color q, float t) {
        return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
    }
    void AppendTo(std::string& out) const { out += Str("RGBA(", r, ", ", g, ", ", b, ", ", a, ")"); }
};

// Area: (x, y) one corner and (width, height) the coordinates of the opposite corner, not extents.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    constexpr bool operator==(const Rect&) const = default;
    void AppendTo(std::string& out) const { out += Str("(x:", x, ", y:", y, ", width:", width, ", height:", height, ")"); }
};

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
inline float MoveTowards(float cur, float target, float maxDelta) {
    // Returning target itself ends the motion exactly and prevents overshoot: from 3 towards 10 by
    // 4 gives 7, then 10.
    if (std::fabs(target - cur) <= maxDelta) return target;
    return cur + (target > cur ? maxDelta : -maxDelta);
}

} // namespace platform
