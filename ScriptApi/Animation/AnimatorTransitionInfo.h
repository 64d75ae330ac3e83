#pragma once
// ZelvoEngine.AnimatorTransitionInfo: what an animator tells script code of a transition: the
// hashes of its name and of its user-given alias, and its progress from 0 to 1.
#include <cstdint>

#include "Platform/Managed/Managed.h"

namespace ZelvoEngine
{
struct AnimatorTransitionInfo
{
    MANAGED_VALUE_TYPE(AnimatorTransitionInfo)
    int32_t nameHash = 0;
    int32_t aliasHash = 0;
    float normalizedTime = 0;

    bool IsName(managed::Ref<managed::String> name) const;
    bool IsAlias(managed::Ref<managed::String> name) const;
    int32_t get_nameHash() const { return nameHash; }
    int32_t get_aliasHash() const { return aliasHash; }
    float get_normalizedTime() const { return normalizedTime; }
};
}  // namespace ZelvoEngine
