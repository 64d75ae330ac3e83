#pragma once
// ZelvoEngine.AnimationInfo: a clip an animator plays, named by the clip's instance ID.
#include <cstdint>

#include "ScriptApi/Animation/AnimationClip.h"

namespace ZelvoEngine
{
struct AnimationInfo
{
    MANAGED_VALUE_TYPE(AnimationInfo)
    int32_t clipInstanceID = 0;

    managed::Ref<AnimationClip> get_clip() const;
    // The clip's proxy; null for 0 or a missing clip.
    static managed::Ref<AnimationClip> ClipInstanceToScriptingObject(int32_t instanceID);
};
}  // namespace ZelvoEngine
