#pragma once
// PlatformFilter: keeps its object only on the platforms it lists; elsewhere, at start, the object
// is deactivated and destroyed. This system's platform code is 0.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class PlatformFilter : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(PlatformFilter, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<managed::Array<int32_t>> AllowedPlatforms;

    void Awake();
};
}  // namespace Game
