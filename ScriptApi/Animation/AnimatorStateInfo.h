#pragma once
// ZelvoEngine.AnimatorStateInfo: what an animator tells script code of a state: the hashes of its
// short name, full path and tag (Animator.StringToHash), its time and length, and whether it loops.
#include <cstdint>

#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
struct AnimatorStateInfo
{
    MANAGED_VALUE_TYPE(AnimatorStateInfo)
    int32_t nameHash = 0;
    int32_t pathHash = 0;
    float normalizedTime = 0;
    float length = 0;
    int32_t tagHash = 0;
    int32_t loopFlag = 0;

    // The short name or the full path.
    bool IsName(managed::Ref<managed::String> name) const;
    bool IsTag(managed::Ref<managed::String> tag) const;
    int32_t get_pathHash() const { return pathHash; }
    float get_normalizedTime() const { return normalizedTime; }
    float get_length() const { return length; }
    int32_t get_tagHash() const { return tagHash; }
    bool get_loop() const { return loopFlag != 0; }
};
}  // namespace ZelvoEngine
