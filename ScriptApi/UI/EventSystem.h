#pragma once
// EventSystem: owns UI input for a scene. Every frame the current event system ticks the input
// modules on its object, activates one and lets it process input; it holds the selected object
// and sends deselect and select when the selection changes; and RaycastAll asks every enabled
// raycaster what lies under a pointer and sorts the hits into one list.
//
// Only the first enabled event system is current; a second one stays idle.
#include <cstdint>

#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/UI/BaseEventData.h"
#include "ScriptApi/UI/PointerEventData.h"
#include "ScriptApi/UI/RaycastResult.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI {

class BaseInputModule;

class EventSystem : public UIBehaviour {
    MANAGED_CLASS(EventSystem, UIBehaviour)
public:
    using ModuleList = managed::List<managed::Ref<BaseInputModule>>;
    using ResultList = managed::List<RaycastResult>;

    EventSystem();
    ~EventSystem() override;

    static managed::Ref<EventSystem> get_current();

    bool get_sendNavigationEvents() const { return m_SendNavigationEvents; }
    void set_sendNavigationEvents(bool value) { m_SendNavigationEvents = value; }
    int32_t get_pixelDragThreshold() const { return m_DragThreshold; }
    void set_pixelDragThreshold(int32_t value) { m_DragThreshold = value; }
    managed::Ref<BaseInputModule> get_currentInputModule() const;
    managed::Ref<GameObject> get_firstSelectedGameObject() const { return m_FirstSelected; }
    void set_firstSelectedGameObject(managed::Ref<GameObject> value) { m_FirstSelected = std::move(value); }
    managed::Ref<GameObject> get_currentSelectedGameObject() const { return m_CurrentSelected; }
    bool get_alreadySelecting() const { return m_SelectionGuard; }
    [[deprecated("lastSelectedGameObject is no longer supported")]] managed::Ref<GameObject> get_lastSelectedGameObject()
    {
        return {};
    }

    // Refills the module list with the live, active input modules of this object.
    void UpdateModules();
    // Deselects the old object and selects the new one (null deselects); refused, with an error,
    // while a selection is being sent.
    void SetSelectedGameObject(managed::Ref<GameObject> selected, managed::Ref<BaseEventData> pointer);
    void SetSelectedGameObject(managed::Ref<GameObject> selected);
    // Fills the results with the hits of every active raycaster, sorted first to last.
    void RaycastAll(managed::Ref<PointerEventData> eventData, managed::Ref<ResultList> raycastResults);
    bool IsPointerOverGameObject();
    bool IsPointerOverGameObject(int32_t pointerId);

    void OnEnable() override;
    void OnDisable() override;
    void Update();
    managed::Ref<managed::String> ToString() override;

    // Negative when lhs comes first: the raycaster of higher sort then render priority, then the
    // higher sorting layer, order and depth, then the nearer hit, then the lower index.
    static int32_t RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs);
    // A stable merge sort by RaycastComparer that stays inside the list whatever the comparer
    // answers, so that hits of raycasters with and without cameras sort safely.
    static void SortRaycastResults(ResultList& results);

private:
    void TickModules();
    void ChangeEventModule(const managed::Ref<BaseInputModule>& module);
    managed::Ref<BaseEventData> BaseEventDataCache();

    managed::Ref<ModuleList> m_SystemInputModules;
    managed::Ref<BaseInputModule> m_CurrentInputModule;
    managed::Ref<GameObject> m_FirstSelected;
    bool m_SendNavigationEvents = true;
    int32_t m_DragThreshold = 5;
    managed::Ref<GameObject> m_CurrentSelected;
    bool m_SelectionGuard = false;
    managed::Ref<BaseEventData> m_DummyData;
};

}  // namespace ZelvoEngine::UI
