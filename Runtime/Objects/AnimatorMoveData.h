#pragma once
// The record an animator sends with "OnAnimatorMoveBuiltin" (message
// parameter kind 100006): the root motion of one pass. A receiver that moves
// its body by it sets handled, and the animator then leaves the transform alone.

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

struct AnimatorMoveData
{
    Vector3f deltaPosition;  // world space
    Quaternionf rotation;    // the new world rotation
    float gravityWeight = 0.0f;
    bool handled = false;
};
