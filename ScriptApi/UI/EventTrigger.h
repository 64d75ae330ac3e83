/*
 * Declares a component that implements seventeen UI handler interfaces, one for each value of the
 * event-kind enum, and the entries that scenes store for it. An entry pairs one kind with one
 * callback event, and the component holds a list of entries. An incoming event is matched by its
 * kind through Execute, which passes the event data on to the callbacks as the base type. The list
 * is plain stored data, so an entry can change kind without touching the handlers.
 */
#pragma once
// ZelvoEngine.UI.EventTrigger: handles every UI event and hands it to the stored entries of that
// event's kind, in list order, so a scene can react to events without a handler script.
#include <cstdint>

#include "Platform/Managed/List.h"
#include "ScriptApi/Events/ScriptEvent.h"
#include "ScriptApi/UI/EventHandlers.h"
#include "ScriptApi/UI/UIBehaviour.h"

namespace ZelvoEngine::UI {

// The numbers are stored in scenes: never renumber.
enum class EventTriggerType : int32_t {
    PointerEnter = 0,
    PointerExit = 1,
    PointerDown = 2,
    PointerUp = 3,
    PointerClick = 4,
    // The values do not follow the order in which events occur: Drag is 5 while BeginDrag is 13
    // and EndDrag is 14. Code must therefore not compare kinds to find out which comes first.
    Drag = 5,
    Drop = 6,
    Scroll = 7,
    UpdateSelected = 8,
    Select = 9,
    Deselect = 10,
    Move = 11,
    InitializePotentialDrag = 12,
    BeginDrag = 13,
    EndDrag = 14,
    Submit = 15,
    Cancel = 16,
};
MANAGED_ENUM_DECL(EventTriggerType)

class TriggerEvent final : public ScriptEvent<managed::Ref<BaseEventData>> {
    MANAGED_CLASS(TriggerEvent, ScriptEvent<managed::Ref<BaseEventData>>)
};

// Nothing here keeps two entries from carrying the same kind; with two PointerClick entries, one
// click runs both callbacks.
class EventTriggerEntry final : public managed::Object {
    MANAGED_CLASS(EventTriggerEntry, managed::Object)
public:
    void Construct();  // a new, empty callback

    // A new entry answers clicks until another kind is set.
    EventTriggerType eventID = EventTriggerType::PointerClick;
    managed::Ref<TriggerEvent> callback;
};

// The base list makes the object a handler for all of these events, even when entries is empty or
// absent.
class EventTrigger : public UIBehaviour,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IInitializePotentialDragHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler,
                     public IDropHandler,
                     public IScrollHandler,
                     public IUpdateSelectedHandler,
                     public ISelectHandler,
                     public IDeselectHandler,
                     public IMoveHandler,
                     public ISubmitHandler,
                     public ICancelHandler {
    MANAGED_CLASS(EventTrigger, UIBehaviour)
public:
    using EntryList = managed::List<managed::Ref<EventTriggerEntry>>;

    void OnPointerEnter(managed::Ref<PointerEventData> eventData) override;
    void OnPointerExit(managed::Ref<PointerEventData> eventData) override;
    void OnPointerDown(managed::Ref<PointerEventData> eventData) override;
    void OnPointerUp(managed::Ref<PointerEventData> eventData) override;
    void OnPointerClick(managed::Ref<PointerEventData> eventData) override;
    void OnInitializePotentialDrag(managed::Ref<PointerEventData> eventData) override;
    void OnBeginDrag(managed::Ref<PointerEventData> eventData) override;
    void OnDrag(managed::Ref<PointerEventData> eventData) override;
    void OnEndDrag(managed::Ref<PointerEventData> eventData) override;
    void OnDrop(managed::Ref<PointerEventData> eventData) override;
    void OnScroll(managed::Ref<PointerEventData> eventData) override;
    void OnUpdateSelected(managed::Ref<BaseEventData> eventData) override;
    void OnSelect(managed::Ref<BaseEventData> eventData) override;
    void OnDeselect(managed::Ref<BaseEventData> eventData) override;
    // Axis data arrives here, but a callback sees it as BaseEventData and has to cast to read the
    // axis fields.
    void OnMove(managed::Ref<AxisEventData> eventData) override;
    void OnSubmit(managed::Ref<BaseEventData> eventData) override;
    void OnCancel(managed::Ref<BaseEventData> eventData) override;

    // May be absent in stored data: then no entry runs.
    managed::Ref<EntryList> entries;

private:
    // Invokes the callback of every entry of that kind, first to last.
    void Execute(EventTriggerType id, managed::Ref<BaseEventData> eventData);
};

}  // namespace ZelvoEngine::UI
