#pragma once
// FloatingMarker: the shared floating marker of the menus (one instance at a time): placed above or
// below a screen, and with a pickup child that can be shown.
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class FloatingMarker : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(FloatingMarker, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPickupName = "Pickup";
    static constexpr float kOffset = 1.0f;

    static managed::Ref<FloatingMarker> instance;
    float pickupShownAt = 0;

    void Awake();
    void OnDestroy();
    static bool Exists();
    // Mode 1 above the target, 2 below it, any other at the target.
    static void PlaceAt(managed::Ref<ZelvoEngine::Transform> target, int32_t mode, bool flag);
    static void SetPickupEnabled(bool enabled);
};
}  // namespace Game
