#pragma once
#include "Runtime/Math/Vector3f.h"

class Matrix4x4f;
struct Quaternionf;

// Axis-aligned box as centre and extents (half sizes); it contains the points with
// center − extents ≤ p ≤ center + extents on every axis.
struct AABB
{
    Vector3f center;
    Vector3f extents;

    AABB() {}
    AABB(const Vector3f& c, const Vector3f& e) : center(c), extents(e) {}

    Vector3f GetMin() const { return center - extents; }
    Vector3f GetMax() const { return center + extents; }
    void SetMinMax(const Vector3f& min, const Vector3f& max)
    {
        extents = (max - min) * 0.5f;
        center = min + extents;
    }

    // Corner k takes +extents on x for bit 0 of k, on y for bit 1, on z for bit 2.
    void GetVertices(Vector3f out[8]) const;
    // Inclusive on every axis.
    bool IsInside(const Vector3f& point) const;
    // Grows the box to contain point.
    void Encapsulate(const Vector3f& point);
};

// Squared distance from point to the box; 0 inside.
float CalculateSqrDistance(const Vector3f& point, const AABB& box);

// Exact for rotation, scale and translation.
void TransformAABB(const AABB& box, const Matrix4x4f& matrix, AABB& out);
void TransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
void InverseTransformAABB(const AABB& box, const Vector3f& position, const Quaternionf& rotation, AABB& out);
// Through the eight corners; for matrices that are not rotation-scale-translation.
void TransformAABBSlow(const AABB& box, const Matrix4x4f& matrix, AABB& out);
