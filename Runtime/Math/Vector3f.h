/*
 * Holds three floats with inline arithmetic, products, normalisation and interpolation, used for
 * positions and directions. Functions return new values and the compound operators change the
 * vector in place. The three floats lie side by side, which lets the mesh code copy vertices in
 * and out as raw 12-byte blocks.
 */
#pragma once
#include <cmath>

struct Vector3f
{
    float x, y, z;

    Vector3f() : x(0.0f), y(0.0f), z(0.0f) {}
    Vector3f(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    // Reads three consecutive floats, so v must point at three or more; explicit keeps a bare
    // float pointer from turning into a vector unnoticed.
    explicit Vector3f(const float* v) : x(v[0]), y(v[1]), z(v[2]) {}

    // The index counts floats from x, so i must stay within 0 to 2 and the order x, y, z must not
    // change.
    float& operator[](int i) { return (&x)[i]; }
    const float& operator[](int i) const { return (&x)[i]; }
    float* GetPtr() { return &x; }
    const float* GetPtr() const { return &x; }
    void Set(float x_, float y_, float z_) { x = x_; y = y_; z = z_; }

    Vector3f& operator+=(const Vector3f& v) { x += v.x; y += v.y; z += v.z; return *this; }
    Vector3f& operator-=(const Vector3f& v) { x -= v.x; y -= v.y; z -= v.z; return *this; }
    Vector3f& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    Vector3f& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }

    bool operator==(const Vector3f& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vector3f& v) const { return !(*this == v); }

    static Vector3f zero() { return Vector3f(0.0f, 0.0f, 0.0f); }
    static Vector3f one() { return Vector3f(1.0f, 1.0f, 1.0f); }
    static Vector3f xAxis() { return Vector3f(1.0f, 0.0f, 0.0f); }
    static Vector3f yAxis() { return Vector3f(0.0f, 1.0f, 0.0f); }
    static Vector3f zAxis() { return Vector3f(0.0f, 0.0f, 1.0f); }
};

inline Vector3f operator+(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vector3f operator-(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vector3f operator-(const Vector3f& a) { return Vector3f(-a.x, -a.y, -a.z); }
inline Vector3f operator*(const Vector3f& a, float s) { return Vector3f(a.x * s, a.y * s, a.z * s); }
inline Vector3f operator*(float s, const Vector3f& a) { return Vector3f(a.x * s, a.y * s, a.z * s); }
inline Vector3f operator/(const Vector3f& a, float s) { return Vector3f(a.x / s, a.y / s, a.z / s); }

inline float Dot(const Vector3f& a, const Vector3f& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
// Perpendicular to both inputs, with length |a||b|sin(angle): the x axis crossed with the y axis
// gives (0, 0, 1), swapping the inputs flips the sign, and parallel inputs give zero.
inline Vector3f Cross(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float SqrMagnitude(const Vector3f& v) { return Dot(v, v); }
inline float Magnitude(const Vector3f& v) { return std::sqrt(SqrMagnitude(v)); }
// Needs a nonzero v, since a zero length makes the components NaN; NormalizeSafe is the choice
// when the length is unknown.
inline Vector3f Normalize(const Vector3f& v) { return v / Magnitude(v); }
// Unit vector, or the given fallback when v is shorter than epsilon.
inline Vector3f NormalizeSafe(const Vector3f& v, const Vector3f& fallback = Vector3f(), float epsilon = 1e-5f)
{
    float len = Magnitude(v);
    // The test is strict, so a length equal to epsilon, or a NaN length, also takes the fallback,
    // which is the zero vector by default.
    return len > epsilon ? v / len : fallback;
}
// Component-wise product.
inline Vector3f Scale(const Vector3f& a, const Vector3f& b) { return Vector3f(a.x * b.x, a.y * b.y, a.z * b.z); }
inline Vector3f Abs(const Vector3f& v) { return Vector3f(std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)); }
inline Vector3f Min(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x < b.x ? a.x : b.x, a.y < b.y ? a.y : b.y, a.z < b.z ? a.z : b.z);
}
inline Vector3f Max(const Vector3f& a, const Vector3f& b)
{
    return Vector3f(a.x > b.x ? a.x : b.x, a.y > b.y ? a.y : b.y, a.z > b.z ? a.z : b.z);
}
// t is not clamped: from 0 to 10, t = 0.25 gives 2.5 and t = 1.5 extrapolates to 15.
inline Vector3f Lerp(const Vector3f& a, const Vector3f& b, float t) { return a + (b - a) * t; }
inline bool CompareApproximately(const Vector3f& a, const Vector3f& b, float epsilon = 1e-5f)
{
    // Compares squared distance with squared epsilon, which spares the square root; the limit is
    // on the distance between the points, not on single components.
    return SqrMagnitude(a - b) <= epsilon * epsilon;
}
