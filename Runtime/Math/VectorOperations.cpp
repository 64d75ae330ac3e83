/*
 * Rotates between directions, builds perpendicular unit vectors and normalises with extra care for
 * extreme input. Vector3Slerp and OrthoNormalize both fall back on OrthoNormalVector when their
 * inputs leave no usable perpendicular direction.
 */
#include "Runtime/Math/VectorOperations.h"

#include <cmath>

#include "Runtime/Math/MathUtility.h"
#include "Runtime/Math/Matrix3x3f.h"

// Turns the direction along the arc and blends the length linearly: from (2, 0, 0) to (0, 4, 0) at
// t = 0.5 gives a vector at 45 degrees with length 3. Vectors of near-zero length or nearly equal
// direction are blended linearly, because they define no usable rotation axis.
Vector3f Vector3Slerp(const Vector3f& from, const Vector3f& to, float t)
{
    float a = Magnitude(from), b = Magnitude(to);
    if (a < kDegenerateLength || b < kDegenerateLength)
        return from * (1.0f - t) + to * t;
    float c = Dot(from, to) / (a * b);
    if (c > 0.99999f)
        return from * (1.0f - t) + to * t;

    Vector3f n = from / a;
    Matrix3x3f rotation;
    // Opposite vectors have a cross product near zero, so a perpendicular axis is picked for the
    // half turn.
    if (c < -0.99999f)
    {
        rotation.SetAxisAngle(OrthoNormalVector(n), t * kPI);
    }
    else
    {
        Vector3f axis = Cross(from, to);
        rotation.SetAxisAngle(axis / Magnitude(axis), std::acos(c) * t);
    }
    return rotation.MultiplyVector3(n) * ((1.0f - t) * a + t * b);
}

void OrthoNormalize(Vector3f& normal, Vector3f& tangent)
{
    float normalLength = Magnitude(normal);
    normal = normalLength > kDegenerateLength ? normal / normalLength : Vector3f(1.0f, 0.0f, 0.0f);

    // Removes the part of the tangent along the normal, so the normal must already be unit length:
    // (1, 0, 1) against (0, 0, 1) leaves (1, 0, 0).
    tangent = tangent - normal * Dot(normal, tangent);
    float tangentLength = Magnitude(tangent);
    tangent = tangentLength < kDegenerateLength ? OrthoNormalVector(normal) : tangent / tangentLength;
}

Vector3f OrthoNormalVector(const Vector3f& n)
{
    // Splitting at 1/√2 keeps the divisor away from zero: when |z| is no larger, x² + y² is at
    // least about 0.5 for a unit n. For (0, 0, 1) the result is (0, -1, 0).
    if (std::fabs(n.z) > 0.70710677f)
    {
        float k = 1.0f / std::sqrt(n.y * n.y + n.z * n.z);
        return Vector3f(0.0f, -n.z * k, n.y * k);
    }
    float k = 1.0f / std::sqrt(n.x * n.x + n.y * n.y);
    return Vector3f(-n.y * k, n.x * k, 0.0f);
}

Vector3f NormalizeRobust(const Vector3f& input, float& inverseLength)
{
    Vector3f v = input;
    for (int i = 0; i < 3; ++i)
        if (std::fabs(v[i]) < kDegenerateLength)
            v[i] = 0.0f;

    float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
    int major = 0;
    if (ay > ax)
    {
        if (az > ay)
            major = 2;
        else
            major = 1;
    }
    else if (az > ax)
    {
        major = 2;
    }

    float majorAbs = std::fabs(v[major]);
    if (major == 0 && majorAbs == 0.0f)
    {
        inverseLength = 0.0f;
        return Vector3f(0.0f, 1.0f, 0.0f);
    }

    // Dividing by the largest component first keeps the squares from overflowing. For (3, 0, 4)
    // the ratios are 0.75 and 0, sum is 1.5625 and k is 0.8, giving (0.6, 0, 0.8) and an inverse
    // length of 0.8 / 4 = 0.2.
    int other1 = (major + 1) % 3, other2 = (major + 2) % 3;
    float a = v[other1] / majorAbs;
    float b = v[other2] / majorAbs;
    float sum = 1.0f + a * a + b * b;
    float k = float(1.0 / std::sqrt(double(sum)));

    Vector3f result;
    result[other1] = a * k;
    result[other2] = b * k;
    result[major] = v[major] < 0.0f ? -k : k;
    inverseLength = k / majorAbs;
    return result;
}
