/*
 * Lets UI events be wired to callbacks as data instead of through a handler class of their own.
 * The component implements every event interface, and each handler method only passes its event
 * type and data on to Execute. Execute walks the entry list and invokes the callback of each entry
 * whose id matches. The registrations expose the component, its entry type and its callback type
 * to the managed side, with the entry and callback types marked serializable.
 */
#include "ScriptApi/UI/EventTrigger.h"

#include "ScriptApi/UI/EventSystem.h"

#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/EngineAttributes.h"
#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/PointerEventData.h"

namespace ZelvoEngine::UI {
// Each name is paired with its enumerator explicitly, so the order of this table does not have to
// follow the numeric values. A new event type needs a pair here, as well as an interface and a
// forwarding method on the component.
MANAGED_ENUM(EventTriggerType, kEngineImage, "ZelvoEngine.UI", "EventTriggerType")
MANAGED_ENUM_NAMES(EventTriggerType, {"PointerEnter", EventTriggerType::PointerEnter}, {"PointerExit", EventTriggerType::PointerExit},
                   {"PointerDown", EventTriggerType::PointerDown}, {"PointerUp", EventTriggerType::PointerUp},
                   {"PointerClick", EventTriggerType::PointerClick}, {"Drag", EventTriggerType::Drag}, {"Drop", EventTriggerType::Drop},
                   {"Scroll", EventTriggerType::Scroll}, {"UpdateSelected", EventTriggerType::UpdateSelected},
                   {"Select", EventTriggerType::Select}, {"Deselect", EventTriggerType::Deselect}, {"Move", EventTriggerType::Move},
                   {"InitializePotentialDrag", EventTriggerType::InitializePotentialDrag},
                   {"BeginDrag", EventTriggerType::BeginDrag}, {"EndDrag", EventTriggerType::EndDrag},
                   {"Submit", EventTriggerType::Submit}, {"Cancel", EventTriggerType::Cancel})
}  // namespace ZelvoEngine::UI

// The slash gives the managed type as nested inside EventTrigger, although the C++ class stands
// directly in the namespace. The entry type below follows the same scheme.
MANAGED_REGISTER(ZelvoEngine::UI::TriggerEvent, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "EventTrigger/TriggerEvent")
{
    builder.Sealed();
    builder.Serializable();
}

MANAGED_REGISTER(ZelvoEngine::UI::EventTriggerEntry, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "EventTrigger/Entry")
{
    builder.Sealed();
    builder.Serializable();
    MANAGED_FIELD(eventID);
    MANAGED_FIELD(callback);
    MANAGED_METHOD(Construct);
}

MANAGED_REGISTER(ZelvoEngine::UI::EventTrigger, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "EventTrigger")
{
    builder.Attribute(managed::New<ZelvoEngine::ComponentMenuPathAttribute>(managed::String::FromUtf8("Event/Event Trigger")));
    // The seventeen interfaces match the seventeen forwarding methods registered below. All are
    // declared whatever the entries hold, so the component takes part in an event even when no
    // entry uses it, and Execute then finds nothing to invoke.
    builder.Implements<ZelvoEngine::UI::IPointerEnterHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerExitHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerDownHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerUpHandler>();
    builder.Implements<ZelvoEngine::UI::IPointerClickHandler>();
    builder.Implements<ZelvoEngine::UI::IInitializePotentialDragHandler>();
    builder.Implements<ZelvoEngine::UI::IBeginDragHandler>();
    builder.Implements<ZelvoEngine::UI::IDragHandler>();
    builder.Implements<ZelvoEngine::UI::IEndDragHandler>();
    builder.Implements<ZelvoEngine::UI::IDropHandler>();
    builder.Implements<ZelvoEngine::UI::IScrollHandler>();
    builder.Implements<ZelvoEngine::UI::IUpdateSelectedHandler>();
    builder.Implements<ZelvoEngine::UI::ISelectHandler>();
    builder.Implements<ZelvoEngine::UI::IDeselectHandler>();
    builder.Implements<ZelvoEngine::UI::IMoveHandler>();
    builder.Implements<ZelvoEngine::UI::ISubmitHandler>();
    builder.Implements<ZelvoEngine::UI::ICancelHandler>();
    MANAGED_FIELD(entries);
    MANAGED_METHOD(OnPointerEnter);
    MANAGED_METHOD(OnPointerExit);
    MANAGED_METHOD(OnPointerDown);
    MANAGED_METHOD(OnPointerUp);
    MANAGED_METHOD(OnPointerClick);
    MANAGED_METHOD(OnInitializePotentialDrag);
    MANAGED_METHOD(OnBeginDrag);
    MANAGED_METHOD(OnDrag);
    MANAGED_METHOD(OnEndDrag);
    MANAGED_METHOD(OnDrop);
    MANAGED_METHOD(OnScroll);
    MANAGED_METHOD(OnUpdateSelected);
    MANAGED_METHOD(OnSelect);
    MANAGED_METHOD(OnDeselect);
    MANAGED_METHOD(OnMove);
    MANAGED_METHOD(OnSubmit);
    MANAGED_METHOD(OnCancel);
    MANAGED_METHOD(Execute);
}

namespace ZelvoEngine::UI {

using managed::Ref;

// Gives a new entry an empty event, so listeners can be added without creating one first. An entry
// whose callback is still null is skipped by Execute.
void EventTriggerEntry::Construct() { callback = managed::New<TriggerEvent>(); }

// Scans the whole list rather than stopping at the first match, so several entries may share an id
// and run in list order. With entries Drag, Drop, Drag, a drag event invokes the first and third
// callbacks.
void EventTrigger::Execute(EventTriggerType id, Ref<BaseEventData> eventData)
{
    // A list that was never set means that nothing is wired, which is not an error.
    if (entries.IsNull()) return;
    // Index by index against the live count: a callback may add or remove entries.
    for (int32_t i = 0; i < entries->get_Count(); ++i) {
        Ref<EventTriggerEntry> entry = entries->get_Item(i);
        // The null test on the entry must come first, because the other two read through it.
        if (entry.IsNull() || entry->eventID != id || entry->callback.IsNull()) continue;
        // An entry appended by this callback is reached in the same loop. If the only entry adds a
        // second one with the same id, the count read next is 2 and the new callback runs for this
        // event too.
        entry->callback->Invoke(eventData);
    }
}

// Pointer data is passed on as its base type, so a callback that needs pointer details has to cast
// it back. The conversion needs the full PointerEventData class, hence its include above.
void EventTrigger::OnPointerEnter(Ref<PointerEventData> eventData) { Execute(EventTriggerType::PointerEnter, eventData); }
void EventTrigger::OnPointerExit(Ref<PointerEventData> eventData) { Execute(EventTriggerType::PointerExit, eventData); }
void EventTrigger::OnPointerDown(Ref<PointerEventData> eventData) { Execute(EventTriggerType::PointerDown, eventData); }
void EventTrigger::OnPointerUp(Ref<PointerEventData> eventData) { Execute(EventTriggerType::PointerUp, eventData); }
void EventTrigger::OnPointerClick(Ref<PointerEventData> eventData) { Execute(EventTriggerType::PointerClick, eventData); }
// The drag events stay separate: this one, begin, drag and end each have their own id, so an entry
// for one does not run for the others.
void EventTrigger::OnInitializePotentialDrag(Ref<PointerEventData> eventData)
{
    Execute(EventTriggerType::InitializePotentialDrag, eventData);
}
void EventTrigger::OnBeginDrag(Ref<PointerEventData> eventData) { Execute(EventTriggerType::BeginDrag, eventData); }
void EventTrigger::OnDrag(Ref<PointerEventData> eventData) { Execute(EventTriggerType::Drag, eventData); }
void EventTrigger::OnEndDrag(Ref<PointerEventData> eventData) { Execute(EventTriggerType::EndDrag, eventData); }
void EventTrigger::OnDrop(Ref<PointerEventData> eventData) { Execute(EventTriggerType::Drop, eventData); }
void EventTrigger::OnScroll(Ref<PointerEventData> eventData) { Execute(EventTriggerType::Scroll, eventData); }
// Update, select, deselect, submit and cancel already carry the base type, so their data goes
// through without conversion.
void EventTrigger::OnUpdateSelected(Ref<BaseEventData> eventData) { Execute(EventTriggerType::UpdateSelected, eventData); }
void EventTrigger::OnSelect(Ref<BaseEventData> eventData) { Execute(EventTriggerType::Select, eventData); }
void EventTrigger::OnDeselect(Ref<BaseEventData> eventData) { Execute(EventTriggerType::Deselect, eventData); }
// Axis data takes the same route as pointer data: the callback receives it as BaseEventData.
void EventTrigger::OnMove(Ref<AxisEventData> eventData) { Execute(EventTriggerType::Move, eventData); }
void EventTrigger::OnSubmit(Ref<BaseEventData> eventData) { Execute(EventTriggerType::Submit, eventData); }
void EventTrigger::OnCancel(Ref<BaseEventData> eventData) { Execute(EventTriggerType::Cancel, eventData); }

}  // namespace ZelvoEngine::UI
