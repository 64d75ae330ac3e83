#include "ScriptApi/Animation/AnimationInfo.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<managed::Ref<managed::Object>(int32_t)> s_ClipInstanceToScriptingObject(
    "ZelvoEngine.AnimationInfo::ClipInstanceToScriptingObject(System.Int32)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::AnimationInfo, ZelvoEngine::kEngineImage, "ZelvoEngine", "AnimationInfo")
{
    MANAGED_FIELD(clipInstanceID);
    MANAGED_METHOD(get_clip);
    MANAGED_METHOD(ClipInstanceToScriptingObject);
}

namespace ZelvoEngine
{
managed::Ref<AnimationClip> AnimationInfo::get_clip() const
{
    return ClipInstanceToScriptingObject(clipInstanceID);
}

managed::Ref<AnimationClip> AnimationInfo::ClipInstanceToScriptingObject(int32_t instanceID)
{
    return managed::As<AnimationClip>(s_ClipInstanceToScriptingObject(instanceID));
}
}  // namespace ZelvoEngine
