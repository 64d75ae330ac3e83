#pragma once
// The plain value types the physics kit speaks in: vectors, quaternions, 3x3
// rotation matrices and rigid poses (rotation plus translation), with the few
// operations the kit and its callers need. Row-major matrices.

#include <cmath>

namespace physics3d
{
struct Vec3
{
    float x = 0.0f, y = 0.0f, z = 0.0f;

    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float& operator[](int i) { return (&x)[i]; }
    float operator[](int i) const { return (&x)[i]; }
    bool operator==(const Vec3& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const Vec3& v) const { return !(*this == v); }
};

inline Vec3 operator+(const Vec3& a, const Vec3& b) { return Vec3(a.x + b.x, a.y + b.y, a.z + b.z); }
inline Vec3 operator-(const Vec3& a, const Vec3& b) { return Vec3(a.x - b.x, a.y - b.y, a.z - b.z); }
inline Vec3 operator-(const Vec3& a) { return Vec3(-a.x, -a.y, -a.z); }
inline Vec3 operator*(const Vec3& a, float s) { return Vec3(a.x * s, a.y * s, a.z * s); }
inline Vec3 operator*(float s, const Vec3& a) { return a * s; }
inline float Dot(const Vec3& a, const Vec3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(const Vec3& a, const Vec3& b)
{
    return Vec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
inline float LengthSquared(const Vec3& v) { return Dot(v, v); }
inline float Length(const Vec3& v) { return std::sqrt(Dot(v, v)); }
inline bool IsFinite(const Vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

struct Quat
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;

    Quat() = default;
    Quat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
    bool operator==(const Quat& q) const { return x == q.x && y == q.y && z == q.z && w == q.w; }
};

inline bool IsFinite(const Quat& q)
{
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

struct Mat33
{
    float m[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

    static Mat33 FromQuat(const Quat& q);
    // Columns: the images of the x, y and z axes.
    static Mat33 FromColumns(const Vec3& c0, const Vec3& c1, const Vec3& c2);
    Quat ToQuat() const;
    Vec3 GetColumn(int c) const { return Vec3(m[0][c], m[1][c], m[2][c]); }
    Vec3 Transform(const Vec3& v) const;
    // Multiplies by the transpose (the inverse of a rotation).
    Vec3 TransformTransposed(const Vec3& v) const;
    Mat33 Transposed() const;
};

Mat33 operator*(const Mat33& a, const Mat33& b);
bool IsFinite(const Mat33& m);

// A rigid pose: rotation M then translation t.
struct Mat34
{
    Mat33 M;
    Vec3 t;

    Mat34() = default;
    Mat34(const Mat33& rotation, const Vec3& translation) : M(rotation), t(translation) {}
    static Mat34 FromQuat(const Quat& q, const Vec3& p) { return Mat34(Mat33::FromQuat(q), p); }

    Vec3 Transform(const Vec3& v) const { return M.Transform(v) + t; }
    Vec3 InverseTransform(const Vec3& v) const { return M.TransformTransposed(v - t); }
    // The inverse of a rigid pose.
    Mat34 Inverse() const;
};

Mat34 operator*(const Mat34& a, const Mat34& b);
bool IsFinite(const Mat34& m);

struct Bounds3
{
    Vec3 min, max;
};

struct Ray
{
    Vec3 orig;
    Vec3 dir; // unit length
};

struct Sphere
{
    Vec3 center;
    float radius = 0.0f;
};

// A segment with a radius.
struct Capsule
{
    Vec3 p0, p1;
    float radius = 0.0f;
};

// The largest finite float: the kit's "no limit".
constexpr float kMaxFloat = 3.4028235e38f;
}
