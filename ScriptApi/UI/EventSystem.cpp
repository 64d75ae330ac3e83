/*
 * Drives UI input for the event system held in one static slot, and registers the class with the
 * managed runtime. OnEnable claims the slot and OnDisable gives it up; Update does nothing for an
 * instance that does not hold it. UpdateModules fills the module list, from which Update picks the
 * module that processes the frame. Selection changes and raycasts run apart from that loop, when
 * they are called. Raycast hits are gathered from all active raycasters and then put in order by a
 * merge sort over RaycastComparer.
 */
#include "ScriptApi/UI/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/FormerlySerializedAsAttribute.h"
#include "ScriptApi/UI/BaseInputModule.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/RaycasterManager.h"

MANAGED_REGISTER(ZelvoEngine::UI::EventSystem, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "EventSystem")
{
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Event/Event System")));
    auto serialized = [] { return managed::New<ZelvoEngine::SerializeField>(); };
    // The module list and the current module are runtime state: UpdateModules and Update work them
    // out again, so neither is saved.
    MANAGED_FIELD(m_SystemInputModules).Private().NotSerialized();
    MANAGED_FIELD(m_CurrentInputModule).Private().NotSerialized();
    // Scenes written before the rename store the first selection as "m_Selected".
    MANAGED_FIELD(m_FirstSelected)
        .Private()
        .Attribute(serialized())
        .Attribute(managed::New<ZelvoEngine::Serialization::FormerlySerializedAsAttribute>(managed::String::FromUtf8("m_Selected")));
    MANAGED_FIELD(m_SendNavigationEvents).Private().Attribute(serialized());
    MANAGED_FIELD(m_DragThreshold).Private().Attribute(serialized());
    MANAGED_FIELD(m_CurrentSelected).Private().NotSerialized();
    MANAGED_FIELD(m_SelectionGuard).Private().NotSerialized();
    MANAGED_FIELD(m_DummyData).Private().NotSerialized();
    MANAGED_METHOD(get_current);
    MANAGED_METHOD(get_sendNavigationEvents);
    MANAGED_METHOD(set_sendNavigationEvents);
    MANAGED_METHOD(get_pixelDragThreshold);
    MANAGED_METHOD(set_pixelDragThreshold);
    MANAGED_METHOD(get_currentInputModule);
    MANAGED_METHOD(get_firstSelectedGameObject);
    MANAGED_METHOD(set_firstSelectedGameObject);
    MANAGED_METHOD(get_currentSelectedGameObject);
    MANAGED_METHOD(get_alreadySelecting);
    // Registering the getter names a deprecated function, which would warn here; the pop below
    // restores the warning for the rest of the file.
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wdeprecated-declarations\"")
    MANAGED_METHOD(get_lastSelectedGameObject);
    _Pragma("GCC diagnostic pop")
    MANAGED_METHOD(UpdateModules);
    // The explicit signature picks one overload, because the bare name is ambiguous.
    MANAGED_METHOD_OVERLOAD(SetSelectedGameObject,
                            void (Self::*)(managed::Ref<ZelvoEngine::GameObject>, managed::Ref<ZelvoEngine::UI::BaseEventData>));
    MANAGED_METHOD_OVERLOAD(SetSelectedGameObject, void (Self::*)(managed::Ref<ZelvoEngine::GameObject>));
    MANAGED_METHOD(RaycastAll);
    MANAGED_METHOD_OVERLOAD(IsPointerOverGameObject, bool (Self::*)());
    MANAGED_METHOD_OVERLOAD(IsPointerOverGameObject, bool (Self::*)(int32_t));
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(Update);
    MANAGED_METHOD(ToString).Virtual();
}

namespace ZelvoEngine::UI {

using managed::Ref;

namespace {
// A function-local static is built on first call, so the slot does not depend on the
// initialization order of other globals.
Ref<EventSystem>& CurrentSlot()
{
    static Ref<EventSystem> s_Current;
    return s_Current;
}

// Higher first: negative when lhs is higher.
int32_t HigherFirst(int32_t lhs, int32_t rhs) { return lhs > rhs ? -1 : (lhs < rhs ? 1 : 0); }
}  // namespace

EventSystem::EventSystem() : m_SystemInputModules(managed::New<ModuleList>()) {}

EventSystem::~EventSystem() = default;

Ref<EventSystem> EventSystem::get_current() { return CurrentSlot(); }

Ref<BaseInputModule> EventSystem::get_currentInputModule() const { return m_CurrentInputModule; }

void EventSystem::OnEnable()
{
    // The slot is filled only here. A system that finds it taken stays idle until it is enabled
    // again while the slot is empty.
    if (CurrentSlot().IsNull()) CurrentSlot() = Ref<EventSystem>(this);
}

void EventSystem::OnDisable()
{
    // The module is told to deactivate while it is still the current one; only then is the
    // reference dropped.
    if (m_CurrentInputModule.IsAlive()) m_CurrentInputModule->DeactivateModule();
    m_CurrentInputModule = nullptr;
    // An idle system must leave the slot alone, or disabling it would stop the one in use.
    if (CurrentSlot().Get() == this) CurrentSlot() = nullptr;
}

void EventSystem::UpdateModules()
{
    get_gameObject()->GetComponentsIntoList<BaseInputModule>(m_SystemInputModules);
    // Walks backwards because RemoveAt shifts later entries down. With modules A, B, C, removing B
    // at index 1 moves C to 1, and the next index is 0, so nothing is skipped.
    for (int32_t i = m_SystemInputModules->get_Count() - 1; i >= 0; --i) {
        Ref<BaseInputModule> module = m_SystemInputModules->get_Item(i);
        if (!module.IsAlive() || !module->IsActive()) m_SystemInputModules->RemoveAt(i);
    }
}

void EventSystem::TickModules()
{
    // Every live module is updated each frame, not just the current one, before Update asks which
    // of them wants to be active.
    for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i) {
        Ref<BaseInputModule> module = m_SystemInputModules->get_Item(i);
        if (module.IsAlive()) module->UpdateModule();
    }
}

void EventSystem::Update()
{
    if (CurrentSlot().Get() != this) return;
    TickModules();

    bool changedModule = false;
    // List order is priority: the first supported module that asks for activation wins. The break
    // also runs when that module is already current, so a later one cannot take over from it.
    for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i) {
        Ref<BaseInputModule> module = m_SystemInputModules->get_Item(i);
        if (!module.IsAlive() || !module->IsModuleSupported() || !module->ShouldActivateModule()) continue;
        if (m_CurrentInputModule.Get() != module.Get()) {
            ChangeEventModule(module);
            changedModule = true;
        }
        break;
    }

    // Fallback when nothing is current and no module asked for activation: the first supported one
    // is taken anyway.
    if (m_CurrentInputModule.IsNull()) {
        for (int32_t i = 0; i < m_SystemInputModules->get_Count(); ++i) {
            Ref<BaseInputModule> module = m_SystemInputModules->get_Item(i);
            if (module.IsAlive() && module->IsModuleSupported()) {
                ChangeEventModule(module);
                return;
            }
        }
    }

    // A module that was switched to in this frame does not process until the next Update, so
    // activation and input handling never share a frame.
    if (!changedModule && m_CurrentInputModule.IsAlive()) m_CurrentInputModule->Process();
}

void EventSystem::ChangeEventModule(const Ref<BaseInputModule>& module)
{
    // The old module is deactivated before the new one is activated. The field changes last, so
    // during both calls get_currentInputModule still returns the old module.
    if (m_CurrentInputModule.Get() == module.Get()) return;
    if (m_CurrentInputModule.IsAlive()) m_CurrentInputModule->DeactivateModule();
    if (module.IsAlive()) module->ActivateModule();
    m_CurrentInputModule = module;
}

void EventSystem::SetSelectedGameObject(Ref<GameObject> selected, Ref<BaseEventData> pointer)
{
    // Select and deselect handlers run inside this method and may call it again. The guard turns
    // such nested calls away, so each change finishes before another starts.
    if (m_SelectionGuard) {
        std::string name = selected.IsAlive() ? selected->ToString()->ToUtf8() : std::string("null");
        Debug::LogError(managed::String::FromUtf8("Attempting to select " + name +
                                                  " while already selecting an object: the selection is ignored."));
        return;
    }
    m_SelectionGuard = true;
    // Selecting the object that is already selected sends no events.
    if (selected == m_CurrentSelected) {
        m_SelectionGuard = false;
        return;
    }
    // The order is visible to handlers. Going from A to B, A's deselect handler still reads A as
    // the current selection, while B's select handler already reads B.
    EventDispatch::Execute<IDeselectHandler>(m_CurrentSelected, pointer, EventDispatch::get_deselectHandler());
    m_CurrentSelected = selected;
    EventDispatch::Execute<ISelectHandler>(m_CurrentSelected, pointer, EventDispatch::get_selectHandler());
    m_SelectionGuard = false;
}

void EventSystem::SetSelectedGameObject(Ref<GameObject> selected)
{
    SetSelectedGameObject(std::move(selected), BaseEventDataCache());
}

Ref<BaseEventData> EventSystem::BaseEventDataCache()
{
    // Created on first use and then shared by all selections made without event data, which saves
    // an allocation per change.
    if (m_DummyData.IsNull()) m_DummyData = managed::New<BaseEventData>(Ref<EventSystem>(this));
    return m_DummyData;
}

void EventSystem::RaycastAll(Ref<PointerEventData> eventData, Ref<ResultList> raycastResults)
{
    // Hits from an earlier call are dropped first, so a caller can reuse one list. Each raycaster
    // then appends to the same list, and one sort at the end orders the hits across raycasters.
    raycastResults->Clear();
    Ref<RaycasterManager::RaycasterList> raycasters = RaycasterManager::GetRaycasters();
    for (int32_t i = 0; i < raycasters->get_Count(); ++i) {
        Ref<BaseRaycaster> raycaster = raycasters->get_Item(i);
        if (raycaster.IsAlive() && raycaster->IsActive()) raycaster->Raycast(eventData, raycastResults);
    }
    SortRaycastResults(*raycastResults);
}

// Without an explicit pointer, the id -1 is passed on.
bool EventSystem::IsPointerOverGameObject() { return IsPointerOverGameObject(-1); }

bool EventSystem::IsPointerOverGameObject(int32_t pointerId)
{
    // The answer comes from the current module, so without a live one no pointer counts as being
    // over an object.
    if (!m_CurrentInputModule.IsAlive()) return false;
    return m_CurrentInputModule->IsPointerOverGameObject(pointerId);
}

Ref<managed::String> EventSystem::ToString()
{
    std::string text = "<b>Selected:</b>";
    text += m_CurrentSelected.IsAlive() ? m_CurrentSelected->ToString()->ToUtf8() : std::string("null");
    text += "\n\n\n";
    text += m_CurrentInputModule.IsAlive() ? m_CurrentInputModule->ToString()->ToUtf8() : std::string("No module");
    return managed::String::FromUtf8(text);
}

int32_t EventSystem::RaycastComparer(const RaycastResult& lhs, const RaycastResult& rhs)
{
    // These steps compare the raycasters themselves, so they apply only when the hits come from
    // two different ones and both are set. Hits from the same raycaster go straight to the sorting
    // values below.
    if (lhs.module != rhs.module && !lhs.module.IsNull() && !rhs.module.IsNull()) {
        // A camera drawn later (higher depth) is in front; gone or missing cameras skip this step.
        managed::Ref<Camera> lhsCamera = lhs.module->get_eventCamera();
        managed::Ref<Camera> rhsCamera = rhs.module->get_eventCamera();
        if (lhsCamera && rhsCamera) {
            float lhsDepth = lhsCamera->get_depth();
            float rhsDepth = rhsCamera->get_depth();
            if (lhsDepth > rhsDepth) return -1;
            if (lhsDepth < rhsDepth) return 1;
        }
        if (lhs.module->get_sortOrderPriority() != rhs.module->get_sortOrderPriority())
            return HigherFirst(lhs.module->get_sortOrderPriority(), rhs.module->get_sortOrderPriority());
        if (lhs.module->get_renderOrderPriority() != rhs.module->get_renderOrderPriority())
            return HigherFirst(lhs.module->get_renderOrderPriority(), rhs.module->get_renderOrderPriority());
    }
    // The first differing value decides. Sorting layers 3 and 1 give -1, so layer 3 comes first,
    // whatever the order, depth or distance.
    if (lhs.sortingLayer != rhs.sortingLayer) return HigherFirst(lhs.sortingLayer, rhs.sortingLayer);
    if (lhs.sortingOrder != rhs.sortingOrder) return HigherFirst(lhs.sortingOrder, rhs.sortingOrder);
    if (lhs.depth != rhs.depth) return HigherFirst(lhs.depth, rhs.depth);
    // Here the smaller value wins, unlike the steps above: a hit at 2 precedes one at 5.
    if (lhs.distance != rhs.distance) return lhs.distance < rhs.distance ? -1 : 1;
    // NaN sorts as the smallest index.
    if (std::isnan(lhs.index)) return std::isnan(rhs.index) ? 0 : -1;
    if (std::isnan(rhs.index)) return 1;
    return lhs.index < rhs.index ? -1 : (lhs.index > rhs.index ? 1 : 0);
}

void EventSystem::SortRaycastResults(ResultList& results)
{
    int32_t count = results.get_Count();
    if (count < 2) return;
    std::vector<RaycastResult> items;
    items.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) items.push_back(results.get_Item(i));
    // Both buffers need the full size, because they swap roles after every pass.
    std::vector<RaycastResult> scratch(items.size());
    // Bottom-up merge: every index is bounded by the run ends, never by the comparer's answers.
    size_t size = items.size();
    // Sorted runs double in length each pass. Five hits take three passes, with widths 1, 2 and 4.
    for (size_t width = 1; width < size; width *= 2) {
        for (size_t left = 0; left < size; left += 2 * width) {
            // Clamping handles a short last run. With size 5, width 2 and left 4, both middle and
            // right become 5, so the right run is empty and the last hit is just copied.
            size_t middle = std::min(left + width, size);
            size_t right = std::min(left + 2 * width, size);
            // The right run's item goes first only when it compares strictly before the left one;
            // on a tie the left item is taken, which keeps equal hits in raycast order.
            size_t a = left, b = middle, out = left;
            while (a < middle && b < right) scratch[out++] = RaycastComparer(items[b], items[a]) < 0 ? items[b++] : items[a++];
            while (a < middle) scratch[out++] = items[a++];
            while (b < right) scratch[out++] = items[b++];
        }
        // The merged output becomes the input of the next pass, so after the last pass the result
        // is in items.
        items.swap(scratch);
    }
    for (int32_t i = 0; i < count; ++i) results.set_Item(i, items[static_cast<size_t>(i)]);
}

}  // namespace ZelvoEngine::UI
