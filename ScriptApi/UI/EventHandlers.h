#pragma once
// The handler interfaces of the UI events. A component receives an event only by implementing
// the event's interface; every one extends the marker IEventSystemHandler, by which the
// dispatcher collects handlers. EventDispatch holds one functor per interface, in this order.
#include "Platform/Managed/Ref.h"
#include "Platform/Managed/Registration.h"

namespace ZelvoEngine::UI {

class BaseEventData;
class AxisEventData;
class PointerEventData;

class IEventSystemHandler {
    MANAGED_INTERFACE(IEventSystemHandler)
};

#define ZELVO_UI_EVENT_HANDLER(Interface, Method, Data)                 \
    class Interface : public virtual IEventSystemHandler {              \
        MANAGED_INTERFACE(Interface)                                    \
        virtual void Method(managed::Ref<Data> eventData) = 0;          \
    };

ZELVO_UI_EVENT_HANDLER(IPointerEnterHandler, OnPointerEnter, PointerEventData)
ZELVO_UI_EVENT_HANDLER(IPointerExitHandler, OnPointerExit, PointerEventData)
ZELVO_UI_EVENT_HANDLER(IPointerDownHandler, OnPointerDown, PointerEventData)
ZELVO_UI_EVENT_HANDLER(IPointerUpHandler, OnPointerUp, PointerEventData)
ZELVO_UI_EVENT_HANDLER(IPointerClickHandler, OnPointerClick, PointerEventData)
ZELVO_UI_EVENT_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag, PointerEventData)
ZELVO_UI_EVENT_HANDLER(IBeginDragHandler, OnBeginDrag, PointerEventData)
ZELVO_UI_EVENT_HANDLER(IDragHandler, OnDrag, PointerEventData)
ZELVO_UI_EVENT_HANDLER(IEndDragHandler, OnEndDrag, PointerEventData)
ZELVO_UI_EVENT_HANDLER(IDropHandler, OnDrop, PointerEventData)
ZELVO_UI_EVENT_HANDLER(IScrollHandler, OnScroll, PointerEventData)
ZELVO_UI_EVENT_HANDLER(IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
ZELVO_UI_EVENT_HANDLER(ISelectHandler, OnSelect, BaseEventData)
ZELVO_UI_EVENT_HANDLER(IDeselectHandler, OnDeselect, BaseEventData)
ZELVO_UI_EVENT_HANDLER(IMoveHandler, OnMove, AxisEventData)
ZELVO_UI_EVENT_HANDLER(ISubmitHandler, OnSubmit, BaseEventData)
ZELVO_UI_EVENT_HANDLER(ICancelHandler, OnCancel, BaseEventData)

#undef ZELVO_UI_EVENT_HANDLER

}  // namespace ZelvoEngine::UI
