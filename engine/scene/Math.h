/*
 * Provides small value types for vectors and rotations, with the arithmetic to combine rotations
 * and apply them to points.
 */
#pragma once
#include <cmath>

namespace Engine {

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Exact comparison without tolerance, so two results that differ only by rounding are unequal.
    friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
};

// A unit rotation.
struct Quat {
    float x = 0, y = 0, z = 0, w = 1;

    static Quat Identity() { return {}; }
    static Quat FromEulerDegrees(float xDeg, float yDeg, float zDeg);

    friend Quat operator*(Quat a, Quat b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    // The conjugate, which is the inverse only while the length is 1; Rotate relies on this too.
    Quat Inverse() const { return {-x, -y, -z, w}; }
    Vec3 Rotate(Vec3 v) const {
        Quat p{v.x, v.y, v.z, 0};
        Quat r = (*this) * p * Inverse();
        return {r.x, r.y, r.z};
    }
    friend bool operator==(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
};

// The result is the product Y * X * Z, so a vector turns about z first, then x, then y. The factor
// k halves the angle as it converts to radians: (0, 90, 0) gives y = w = 0.7071, and Rotate then
// takes (0, 0, 1) to (1, 0, 0).
inline Quat Quat::FromEulerDegrees(float xDeg, float yDeg, float zDeg) {
    const float k = 3.14159265358979f / 360.0f;
    float cx = std::cos(xDeg * k), sx = std::sin(xDeg * k);
    float cy = std::cos(yDeg * k), sy = std::sin(yDeg * k);
    float cz = std::cos(zDeg * k), sz = std::sin(zDeg * k);
    return {sx * cy * cz + cx * sy * sz, cx * sy * cz - sx * cy * sz, cx * cy * sz - sx * sy * cz, cx * cy * cz + sx * sy * sz};
}

}  // namespace Engine
