/*
 * Answers name and tag questions about an animator state by hashing the given string with
 * Animator::StringToHash and comparing integers; the record holds no text.
 */
#include "ScriptApi/Animation/AnimatorStateInfo.h"

#include "ScriptApi/Animation/Animator.h"

MANAGED_REGISTER(ZelvoEngine::AnimatorStateInfo, ZelvoEngine::kEngineImage, "ZelvoEngine", "AnimatorStateInfo")
{
    MANAGED_FIELD(nameHash);
    MANAGED_FIELD(pathHash);
    MANAGED_FIELD(normalizedTime);
    MANAGED_FIELD(length);
    MANAGED_FIELD(tagHash);
    // Registered as the raw integer; scripts read it as a bool through get_loop, where a nonzero
    // value means looping.
    MANAGED_FIELD(loopFlag);
    MANAGED_METHOD(IsName);
    MANAGED_METHOD(IsTag);
    MANAGED_METHOD(get_pathHash);
    MANAGED_METHOD(get_normalizedTime);
    MANAGED_METHOD(get_length);
    MANAGED_METHOD(get_tagHash);
    MANAGED_METHOD(get_loop);
}

namespace ZelvoEngine
{
bool AnimatorStateInfo::IsName(managed::Ref<managed::String> name) const
{
    const int32_t hash = Animator::StringToHash(name);
    // One hash serves both comparisons, so a caller may pass either form without saying which.
    return hash == nameHash || hash == pathHash;
}

bool AnimatorStateInfo::IsTag(managed::Ref<managed::String> tag) const
{
    return Animator::StringToHash(tag) == tagHash;
}
}  // namespace ZelvoEngine
