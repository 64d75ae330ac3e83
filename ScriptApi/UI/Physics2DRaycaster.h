#pragma once
// ZelvoEngine.UI.Physics2DRaycaster: the event raycaster over the 2D colliders. Hits keep the 2D
// physics' order and carry the sorting layer and order of the sprite renderer on the object hit.
#include "ScriptApi/UI/PhysicsRaycaster.h"

namespace ZelvoEngine::UI {

class Physics2DRaycaster : public PhysicsRaycaster {
    MANAGED_CLASS(Physics2DRaycaster, PhysicsRaycaster)
public:
    void Raycast(managed::Ref<PointerEventData> eventData, managed::Ref<managed::List<RaycastResult>> resultAppendList) override;
};

}  // namespace ZelvoEngine::UI
