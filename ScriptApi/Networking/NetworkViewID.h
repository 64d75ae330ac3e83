#pragma once
// ZelvoEngine.NetworkViewID: the identity of a network view, laid out as the engine's (level
// prefix, id, scene flag).
#include <cstdint>

#include "Platform/Managed/Managed.h"

struct NetworkViewID;

namespace ZelvoEngine
{
struct NetworkViewID
{
    MANAGED_VALUE_TYPE(NetworkViewID)
    uint32_t levelPrefix = 0;
    uint32_t id = 0;
    uint32_t isSceneID = 0;

    static NetworkViewID From(const ::NetworkViewID& viewID);
    ::NetworkViewID ToEngine() const;

    bool Equals(NetworkViewID other) const;
    bool get_isMine() const;
    // "SceneID: %u Level Prefix: %u" or "AllocatedID: %u".
    managed::Ref<managed::String> ToString() const;
};
}  // namespace ZelvoEngine
