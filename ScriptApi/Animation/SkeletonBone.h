#pragma once
// ZelvoEngine.SkeletonBone: one bone of an avatar's default pose. Crosses the native boundary
// field by field, its name as UTF-8.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
struct SkeletonBone
{
    MANAGED_VALUE_TYPE(SkeletonBone)
    managed::Ref<managed::String> name;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    int32_t transformModified = 0;
};
}  // namespace ZelvoEngine
