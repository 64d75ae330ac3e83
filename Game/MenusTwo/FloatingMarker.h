#pragma once
// FloatingMarker: the one floating marker the menus share. Screens place it above (or below) an
// object; it shows its pointer child and collider, and stays active unless the configuration's
// variant is on. Only its placement and showing are built here.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class FloatingMarker : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(FloatingMarker, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kPointerChild = "Pointer";
    // A shown marker stays this long after it was placed, in real time.
    static constexpr float kStaySeconds = 2.0f;

    static managed::Ref<FloatingMarker> instance;
    static ZelvoEngine::Vector3 lastOffset;

    float heightAbove = 3;
    float depthBelow = 3;
    float shownUntil = 0;

    void Awake();
    void OnDestroy();
    void SetShown(bool shown);

    // placement 1: above the target, 2: below it, anything else: the offset used last.
    static void PlaceAt(managed::Ref<ZelvoEngine::Transform> target, int32_t placement, bool shown);
    static void SetMarkerActive(bool active);
    static bool Exists() { return static_cast<bool>(instance); }
    // Shows (or hides) the marker's pointer for picking up, where it now is.
    static void SetPickupEnabled(bool enabled);
};
}  // namespace Game
