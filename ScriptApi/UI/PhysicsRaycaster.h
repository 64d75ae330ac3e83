#pragma once
// ZelvoEngine.UI.PhysicsRaycaster: the event raycaster over the 3D colliders, seen through the
// camera on its object (the main camera once that one is gone). Hits come nearest first.
#include <cstdint>

#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/UI/BaseRaycaster.h"

namespace ZelvoEngine::UI {

class PhysicsRaycaster : public BaseRaycaster {
    MANAGED_CLASS(PhysicsRaycaster, BaseRaycaster)
public:
    managed::Ref<Camera> get_eventCamera() override;
    // The event camera's depth, or 0xFFFFFF without a camera.
    virtual int32_t get_depth();
    // The camera's culling mask and the event mask; all layers without a camera.
    virtual int32_t get_finalEventMask();
    int32_t get_eventMask() const { return m_EventMask; }
    void set_eventMask(int32_t value) { m_EventMask = value; }

    void Raycast(managed::Ref<PointerEventData> eventData, managed::Ref<managed::List<RaycastResult>> resultAppendList) override;

protected:
    // The event camera's ray through the pointer and its length from the near to the far plane;
    // false without a live camera.
    bool ComputeRay(const managed::Ref<PointerEventData>& eventData, Ray& ray, float& length);

    managed::Ref<Camera> m_EventCameraCache;
    int32_t m_EventMask = -1;
};

}  // namespace ZelvoEngine::UI
