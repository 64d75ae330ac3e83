#pragma once
// BaseRaycaster: finds what lies under a pointer for one kind of content. An enabled raycaster is
// in the registry that EventSystem::RaycastAll asks; its hits are appended to one shared list.
#include <climits>
#include <cstdint>

#include "Platform/Managed/List.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI {

class PointerEventData;
struct RaycastResult;

class BaseRaycaster : public UIBehaviour {
    MANAGED_CLASS(BaseRaycaster, UIBehaviour)
public:
    // Appends this raycaster's hits under the pointer.
    virtual void Raycast(managed::Ref<PointerEventData> eventData, managed::Ref<managed::List<RaycastResult>> results) = 0;
    virtual managed::Ref<Camera> get_eventCamera() = 0;
    [[deprecated("Please use sortOrderPriority and renderOrderPriority")]] virtual int32_t get_priority() { return 0; }
    virtual int32_t get_sortOrderPriority() { return INT32_MIN; }
    virtual int32_t get_renderOrderPriority() { return INT32_MIN; }

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace ZelvoEngine::UI
