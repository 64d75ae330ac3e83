/*
 * Compares a given name or alias with a transition's stored hashes, after hashing it with
 * Animator::StringToHash. The fields are registered along with the methods that read them.
 */
#include "ScriptApi/Animation/AnimatorTransitionInfo.h"

#include "ScriptApi/Animation/Animator.h"

MANAGED_REGISTER(ZelvoEngine::AnimatorTransitionInfo, ZelvoEngine::kEngineImage, "ZelvoEngine",
                 "AnimatorTransitionInfo")
{
    MANAGED_FIELD(nameHash);
    MANAGED_FIELD(aliasHash);
    MANAGED_FIELD(normalizedTime);
    MANAGED_METHOD(IsName);
    MANAGED_METHOD(IsAlias);
    MANAGED_METHOD(get_nameHash);
    MANAGED_METHOD(get_aliasHash);
    MANAGED_METHOD(get_normalizedTime);
}

namespace ZelvoEngine
{
bool AnimatorTransitionInfo::IsName(managed::Ref<managed::String> name) const
{
    // Only nameHash counts here: a transition's alias matches through IsAlias and not through this
    // method.
    return Animator::StringToHash(name) == nameHash;
}

bool AnimatorTransitionInfo::IsAlias(managed::Ref<managed::String> name) const
{
    return Animator::StringToHash(name) == aliasHash;
}
}  // namespace ZelvoEngine
