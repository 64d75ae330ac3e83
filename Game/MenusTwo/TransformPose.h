#pragma once
// TransformPose: a transform's local position, rotation and scale, kept to put it back later.
#include "Platform/Managed/Registration.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
struct TransformPose
{
    MANAGED_VALUE_TYPE(TransformPose)
    ZelvoEngine::Vector3 localPosition;
    ZelvoEngine::Quaternion localRotation;
    ZelvoEngine::Vector3 localScale;
};
}  // namespace Game
