#pragma once
#include "Runtime/Math/Vector3f.h"

// The direction is not normalised by the intersection routines.
struct Ray
{
    Vector3f origin;
    Vector3f direction;

    Ray() {}
    Ray(const Vector3f& o, const Vector3f& d) : origin(o), direction(d) {}

    Vector3f GetPoint(float t) const { return origin + direction * t; }
};
