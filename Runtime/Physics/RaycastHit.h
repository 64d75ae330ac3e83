#pragma once
// One hit of a ray, capsule or segment query against the colliders. Script
// code sees the same layout, with the collider as its wrapper.

#include <cstdint>

#include "Runtime/Math/Vector2f.h"
#include "Runtime/Math/Vector3f.h"

class Collider;

struct RaycastHit
{
    Vector3f point;
    Vector3f normal;
    uint32_t faceID = 0;   // the triangle of a mesh hit
    float distance = 0.0f; // from the ray's origin
    Vector2f uv;           // barycentric coordinates of a mesh hit
    Collider* collider = nullptr;
};
static_assert(sizeof(RaycastHit) == 48, "hits are 48 bytes");
