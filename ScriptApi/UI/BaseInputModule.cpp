/*
 * Shared groundwork for input modules: it turns raw axis values into move directions, picks the
 * first usable raycast hit and tells objects when the pointer enters or leaves them. Enabling a
 * module looks up the EventSystem on its own game object, and both enabling and disabling make
 * that system update its modules. Event data objects are made on first use with that event system
 * and then reused, so enabling has to come before the first request for them.
 */
#include "ScriptApi/UI/BaseInputModule.h"

#include <cmath>

#include "Platform/Managed/RuntimeType.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/UI/EventDispatch.h"
#include "ScriptApi/UI/EventSystem.h"

MANAGED_REGISTER(ZelvoEngine::UI::BaseInputModule, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "BaseInputModule")
{
    builder.Abstract();
    // OnEnable relies on this, as it looks for the EventSystem on the module's own game object.
    builder.Attribute(managed::New<ZelvoEngine::RequiredComponentsAttribute>(managed::TypeObjectOf<ZelvoEngine::UI::EventSystem>()));
    MANAGED_FIELD(m_RaycastResultCache).Private().NotSerialized();
    MANAGED_FIELD(m_AxisEventData).Private().NotSerialized();
    MANAGED_FIELD(m_EventSystem).Private().NotSerialized();
    MANAGED_FIELD(m_BaseEventData).Private().NotSerialized();
    MANAGED_METHOD(Process).Virtual();
    MANAGED_METHOD(GetAxisEventData).Virtual();
    MANAGED_METHOD(GetBaseEventData).Virtual();
    MANAGED_METHOD(IsPointerOverGameObject).Virtual();
    MANAGED_METHOD(ShouldActivateModule).Virtual();
    MANAGED_METHOD(DeactivateModule).Virtual();
    MANAGED_METHOD(ActivateModule).Virtual();
    MANAGED_METHOD(UpdateModule).Virtual();
    MANAGED_METHOD(IsModuleSupported).Virtual();
    MANAGED_METHOD(OnEnable).Virtual();
    MANAGED_METHOD(OnDisable).Virtual();
    MANAGED_METHOD(FindFirstRaycast);
    // The name is overloaded, so each registration spells out the signature it means.
    MANAGED_METHOD_OVERLOAD(DetermineMoveDirection, ZelvoEngine::UI::MoveDirection (*)(float, float));
    MANAGED_METHOD_OVERLOAD(DetermineMoveDirection, ZelvoEngine::UI::MoveDirection (*)(float, float, float));
    MANAGED_METHOD(FindCommonRoot);
    MANAGED_METHOD(HandlePointerExitAndEnter);
}

namespace ZelvoEngine::UI {

using managed::Ref;

BaseInputModule::BaseInputModule() : m_RaycastResultCache(managed::New<managed::List<RaycastResult>>()) {}

BaseInputModule::~BaseInputModule() = default;

Ref<EventSystem> BaseInputModule::get_eventSystem() const { return m_EventSystem; }

void BaseInputModule::OnEnable()
{
    m_EventSystem = get_gameObject()->GetComponent<EventSystem>();
    if (m_EventSystem.IsAlive()) m_EventSystem->UpdateModules();
}

void BaseInputModule::OnDisable()
{
    // Uses the reference cached by OnEnable; the alive check covers an event system that was
    // destroyed first or never found.
    if (m_EventSystem.IsAlive()) m_EventSystem->UpdateModules();
}

bool BaseInputModule::ShouldActivateModule()
{
    return get_enabled() && get_gameObject()->get_activeInHierarchy();
}

// Returns the same object on every call, so a caller that keeps it will see it overwritten by the
// next move. Reset clears the used mark left by the previous event.
Ref<AxisEventData> BaseInputModule::GetAxisEventData(float x, float y, float moveDeadZone)
{
    if (m_AxisEventData.IsNull()) m_AxisEventData = managed::New<AxisEventData>(m_EventSystem);
    m_AxisEventData->Reset();
    m_AxisEventData->moveVector = Vector2{x, y};
    m_AxisEventData->moveDir = DetermineMoveDirection(x, y, moveDeadZone);
    return m_AxisEventData;
}

Ref<BaseEventData> BaseInputModule::GetBaseEventData()
{
    if (m_BaseEventData.IsNull()) m_BaseEventData = managed::New<BaseEventData>(m_EventSystem);
    m_BaseEventData->Reset();
    return m_BaseEventData;
}

// Takes the first candidate whose game object still exists, so the list must already be in order
// of preference. With no such candidate, or an empty list, the result is a cleared one.
RaycastResult BaseInputModule::FindFirstRaycast(Ref<managed::List<RaycastResult>> candidates)
{
    int32_t count = candidates->get_Count();
    for (int32_t i = 0; i < count; ++i) {
        RaycastResult candidate = candidates->get_Item(i);
        if (candidate.gameObject.IsAlive()) return candidate;
    }
    RaycastResult cleared;
    cleared.Clear();
    return cleared;
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y)
{
    return DetermineMoveDirection(x, y, 0.6f);
}

MoveDirection BaseInputModule::DetermineMoveDirection(float x, float y, float deadZone)
{
    // Compares squares to avoid a root. With the default dead zone of 0.6 the limit is 0.36: (0.3,
    // 0.4) gives 0.25 and no move, while (0.5, 0.5) gives 0.5 and counts as one.
    if (x * x + y * y < deadZone * deadZone) return MoveDirection::None;
    // The longer axis decides and a tie goes to the vertical one, so (0.5, 0.5) is Up.
    if (std::abs(x) > std::abs(y)) return x > 0 ? MoveDirection::Right : MoveDirection::Left;
    return y > 0 ? MoveDirection::Up : MoveDirection::Down;
}

namespace baseinputmodule_detail {
// Executes the event on every object from the transform up to, not including, the stop. A handler
// may destroy or move objects, so each parent is read before its child's delivery and the walk
// ends at whatever is gone.
template <class T>
void SendToChain(Ref<Transform> transform, const Ref<Transform>& stop, const Ref<PointerEventData>& data,
                 const Ref<EventDispatch::HandlerFunction<T>>& functor)
{
    // An empty stop never matches a living transform, so the walk then runs up to the root.
    while (transform.IsAlive() && transform != stop) {
        Ref<Transform> parent = transform->get_parent();
        EventDispatch::Execute<T>(transform->get_gameObject(), data, functor);
        transform = parent;
    }
}
}  // namespace baseinputmodule_detail
using namespace baseinputmodule_detail;

// Finds the nearest shared ancestor by checking each of a's ancestors, from the object itself
// upwards, against the whole chain of b. An object counts as its own ancestor: if b lies below a,
// the result is a. The result is empty if either object is gone or they share no root.
Ref<GameObject> BaseInputModule::FindCommonRoot(Ref<GameObject> a, Ref<GameObject> b)
{
    if (!a.IsAlive() || !b.IsAlive()) return {};
    for (Ref<Transform> first = a->get_transform(); first.IsAlive(); first = first->get_parent())
        for (Ref<Transform> second = b->get_transform(); second.IsAlive(); second = second->get_parent())
            if (first == second) return first->get_gameObject();
    return {};
}

// Sends exits up from the old target and then enters up from the new one, both stopping below
// their common root, which the pointer never left. Moving between two siblings therefore notifies
// just those two, and moving from a parent to its child sends the child an enter and the parent
// nothing.
void BaseInputModule::HandlePointerExitAndEnter(Ref<PointerEventData> currentPointerData, Ref<GameObject> newEnterTarget)
{
    if (currentPointerData->pointerEnter == newEnterTarget) return;
    Ref<GameObject> commonRoot = FindCommonRoot(currentPointerData->pointerEnter, newEnterTarget);
    // With no common root, as when the pointer moves onto nothing, the stop is empty and the whole
    // chain is notified.
    Ref<Transform> stop = commonRoot.IsAlive() ? commonRoot->get_transform() : Ref<Transform>();

    if (currentPointerData->pointerEnter.IsAlive())
        SendToChain<IPointerExitHandler>(currentPointerData->pointerEnter->get_transform(), stop, currentPointerData,
                                         EventDispatch::get_pointerExitHandler());
    if (newEnterTarget.IsAlive())
        SendToChain<IPointerEnterHandler>(newEnterTarget->get_transform(), stop, currentPointerData,
                                          EventDispatch::get_pointerEnterHandler());
    // Stored after both walks, so handlers that read pointerEnter during them still see the old
    // target.
    currentPointerData->pointerEnter = newEnterTarget;
}

}  // namespace ZelvoEngine::UI
