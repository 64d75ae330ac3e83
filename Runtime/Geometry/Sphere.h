/*
 * A centre and radius pair; the default radius is 0.
 */
#pragma once
#include "Runtime/Math/Vector3f.h"

struct Sphere
{
    Vector3f center;
    float radius;

    Sphere() : radius(0.0f) {}
    Sphere(const Vector3f& c, float r) : center(c), radius(r) {}
};
