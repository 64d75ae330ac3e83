#pragma once
// A convex hull of up to 12 planes around a carving obstacle, relative to the tile centre.
// Signed distance n.p + d: negative inside.

#include "Runtime/Math/Vector3f.h"

struct CarvePlane
{
    Vector3f normal;
    float d = 0.0f;

    float Distance(const Vector3f& p) const { return Dot(normal, p) + d; }
};

struct CarveHull
{
    static constexpr int kMaxPlanes = 12;
    CarvePlane planes[kMaxPlanes];
    int planeCount = 0;

    void AddPlane(const Vector3f& normal, const Vector3f& point)
    {
        planes[planeCount].normal = normal;
        planes[planeCount].d = -Dot(normal, point);
        planeCount++;
    }
};
