#pragma once
// One hit of a 2D query: the layout of the script-level "RaycastHit2D" value
// (with the collider as a native pointer here).

#include "Runtime/Math/Vector2f.h"

class Collider2D;

struct RaycastHit2D
{
    Vector2f centroid; // where the 2D ray reached the collider
    Vector2f point;
    Vector2f normal;
    float distance = 0.0f; // from the ray's start, world units
    float fraction = 0.0f; // 0 at the start, 1 at the end
    Collider2D* collider = nullptr;
};
