#pragma once
// BaseInputModule: turns the engine's raw input into UI events. Modules sit on the event system's
// object; the event system ticks them all every frame, activates one, and lets only that one
// Process input. Enabling or disabling a module makes the event system refresh its module list.
#include "Platform/Managed/List.h"
#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/BaseEventData.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI {

class EventSystem;

class BaseInputModule : public UIBehaviour {
    MANAGED_CLASS(BaseInputModule, UIBehaviour)
public:
    BaseInputModule();
    ~BaseInputModule() override;

    virtual void Process() = 0;
    // The module's one axis data, reset, with the move read through the dead zone.
    virtual managed::Ref<AxisEventData> GetAxisEventData(float x, float y, float moveDeadZone);
    // The module's one base data, reset.
    virtual managed::Ref<BaseEventData> GetBaseEventData();
    virtual bool IsPointerOverGameObject(int32_t pointerId) { return false; }
    // Enabled, and the object active in the hierarchy.
    virtual bool ShouldActivateModule();
    virtual void DeactivateModule() {}
    virtual void ActivateModule() {}
    virtual void UpdateModule() {}
    virtual bool IsModuleSupported() { return true; }

    void OnEnable() override;
    void OnDisable() override;

    // The first result whose object is alive, or a cleared result.
    static RaycastResult FindFirstRaycast(managed::Ref<managed::List<RaycastResult>> candidates);
    // The direction of (x, y); None inside the dead zone (0.6 without one). Equal magnitudes are vertical.
    static MoveDirection DetermineMoveDirection(float x, float y);
    static MoveDirection DetermineMoveDirection(float x, float y, float deadZone);
    // The nearest object that is a or one of its ancestors and also b or one of b's; null when
    // either is gone or they share none.
    static managed::Ref<GameObject> FindCommonRoot(managed::Ref<GameObject> a, managed::Ref<GameObject> b);
    // Sends exit up from the old enter object and enter up from the new one, each stopping below
    // their common root, and makes the new one the enter object.
    void HandlePointerExitAndEnter(managed::Ref<PointerEventData> currentPointerData, managed::Ref<GameObject> newEnterTarget);

protected:
    managed::Ref<EventSystem> get_eventSystem() const;

    managed::Ref<managed::List<RaycastResult>> m_RaycastResultCache;

private:
    managed::Ref<AxisEventData> m_AxisEventData;
    managed::Ref<EventSystem> m_EventSystem;
    managed::Ref<BaseEventData> m_BaseEventData;
};

}  // namespace ZelvoEngine::UI
