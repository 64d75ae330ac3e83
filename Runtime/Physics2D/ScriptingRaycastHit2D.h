#pragma once
// The script-level "RaycastHit2D" value as the internal calls write it: the
// native hit's layout with the collider as its script-level wrapper.

#include "Platform/Managed/Ref.h"
#include "Runtime/Math/Vector2f.h"

struct ScriptingRaycastHit2D
{
    Vector2f centroid;
    Vector2f point;
    Vector2f normal;
    float distance;
    float fraction;
    managed::Ref<managed::Object> collider;
};

static_assert(sizeof(ScriptingRaycastHit2D) == 40, "the script-level RaycastHit2D is 40 bytes");
