#pragma once
// SendMouseEvents: turns the pointer and mouse button 0 into the messages "OnMouseDown",
// "OnMouseUp", "OnMouseClick", "OnMouseDrag", "OnMouseEnter", "OnMouseExit" and "OnMouseStay" on the
// game objects under it. The engine calls DoSendMouseEvents by name once a frame. For every listed
// camera whose viewport holds the pointer it finds the object hit in three layers (the camera's GUI
// layer, 3D colliders, 2D colliders); each layer's hit is then compared with the previous call's and
// with the one the button went down on. The hits live from one call to the next.
#include <cstdint>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Managed.h"
#include "Platform/Managed/String.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/RaycastHit2D.h"

namespace ZelvoEngine
{
class Camera;
class GameObject;

class SendMouseEvents final : public managed::Object
{
    MANAGED_CLASS(SendMouseEvents, managed::Object)
public:
    // An object hit through a camera; empty when both are null.
    struct HitInfo
    {
        MANAGED_VALUE_TYPE(HitInfo)
        managed::Ref<GameObject> target;
        managed::Ref<Camera> camera;

        // Both alive by the engine-object rules: a destroyed target makes the hit false.
        static bool op_Implicit(HitInfo exists);
        // Same target and same camera, by engine-object equality.
        static bool Compare(HitInfo lhs, HitInfo rhs);
        // To the target without requiring a receiver; NullReferenceException for a null target.
        void SendMessage(managed::Ref<managed::String> name);
    };

    enum Layer
    {
        kGUILayer = 0,
        kColliderLayer = 1,
        kCollider2DLayer = 2,
        kLayerCount = 3,
    };

    // mouseUsed non-zero (the GUI used the mouse) empties every current hit; skipRTCameras non-zero
    // leaves out the cameras that draw into a texture.
    static void DoSendMouseEvents(int32_t mouseUsed, int32_t skipRTCameras);
    // The state machine of one layer.
    static void SendEventsForHit(int32_t layer, HitInfo hit);

    // The previous call's hits, the hits on which button 0 went down while it is held, and this
    // call's hits, per layer.
    static managed::Ref<managed::Array<HitInfo>> s_LastHit;
    static managed::Ref<managed::Array<HitInfo>> s_MouseDownHit;
    static managed::Ref<managed::Array<HitInfo>> s_CurrentHit;
    // The result of the 2D ray intersection, one element.
    static managed::Ref<managed::Array<RaycastHit2D>> s_Hits2D;
    // Reallocated when the camera count changes.
    static managed::Ref<managed::Array<managed::Ref<Camera>>> s_Cameras;

private:
    static void EnsureStatics();
    // Writes the camera's hits over the current ones as far as the camera takes part.
    static void FindHits(const managed::Ref<Camera>& camera, int32_t skipRTCameras, Vector3 position);
};
}  // namespace ZelvoEngine
