#include "ScriptApi/UI/EventDispatch.h"

#include <string>

#include "Platform/Managed/Exception.h"
#include "ScriptApi/Core/Debug.h"

MANAGED_REGISTER(ZelvoEngine::UI::EventDispatch, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "EventDispatch")
{
    builder.Sealed();
    MANAGED_METHOD(CollectTransformChain);
    MANAGED_METHOD(get_pointerEnterHandler);
    MANAGED_METHOD(get_pointerExitHandler);
    MANAGED_METHOD(get_pointerDownHandler);
    MANAGED_METHOD(get_pointerUpHandler);
    MANAGED_METHOD(get_pointerClickHandler);
    MANAGED_METHOD(get_initializePotentialDragHandler);
    MANAGED_METHOD(get_beginDragHandler);
    MANAGED_METHOD(get_dragHandler);
    MANAGED_METHOD(get_endDragHandler);
    MANAGED_METHOD(get_dropHandler);
    MANAGED_METHOD(get_scrollHandler);
    MANAGED_METHOD(get_updateSelectedHandler);
    MANAGED_METHOD(get_selectHandler);
    MANAGED_METHOD(get_deselectHandler);
    MANAGED_METHOD(get_moveHandler);
    MANAGED_METHOD(get_submitHandler);
    MANAGED_METHOD(get_cancelHandler);
}

namespace ZelvoEngine::UI {

using managed::Ref;

namespace {
template <class L>
void ClearList(Ref<L> list) { list->Clear(); }

template <class L>
InstancePool<L>& ClearingPool()
{
    static Ref<InstancePool<L>> s_Pool = managed::New<InstancePool<L>>(
        Ref<typename InstancePool<L>::Action>(), InstancePool<L>::Action::FromFunction(&ClearList<L>));
    return *s_Pool;
}

// The functor of one handler interface: pointer events check for pointer data, move for axis
// data, the others hand the data on unchanged.
template <class Interface, class Data, void (Interface::*Method)(Ref<Data>)>
void CallHandler(Ref<Interface> handler, Ref<BaseEventData> data)
{
    (handler.operator->()->*Method)(EventDispatch::ValidateEventData<Data>(std::move(data)));
}
}  // namespace

#define ZELVO_UI_HANDLER_FUNCTOR(Getter, Interface, Method, Data)                                                \
    Ref<EventDispatch::HandlerFunction<Interface>> EventDispatch::Getter()                                    \
    {                                                                                                          \
        static Ref<HandlerFunction<Interface>> s_Functor =                                                     \
            HandlerFunction<Interface>::FromFunction(&CallHandler<Interface, Data, &Interface::Method>);        \
        return s_Functor;                                                                                      \
    }

ZELVO_UI_HANDLER_FUNCTOR(get_pointerEnterHandler, IPointerEnterHandler, OnPointerEnter, PointerEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_pointerExitHandler, IPointerExitHandler, OnPointerExit, PointerEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_pointerDownHandler, IPointerDownHandler, OnPointerDown, PointerEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_pointerUpHandler, IPointerUpHandler, OnPointerUp, PointerEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_pointerClickHandler, IPointerClickHandler, OnPointerClick, PointerEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_initializePotentialDragHandler, IInitializePotentialDragHandler, OnInitializePotentialDrag,
                         PointerEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_beginDragHandler, IBeginDragHandler, OnBeginDrag, PointerEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_dragHandler, IDragHandler, OnDrag, PointerEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_endDragHandler, IEndDragHandler, OnEndDrag, PointerEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_dropHandler, IDropHandler, OnDrop, PointerEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_scrollHandler, IScrollHandler, OnScroll, PointerEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_updateSelectedHandler, IUpdateSelectedHandler, OnUpdateSelected, BaseEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_selectHandler, ISelectHandler, OnSelect, BaseEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_deselectHandler, IDeselectHandler, OnDeselect, BaseEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_moveHandler, IMoveHandler, OnMove, AxisEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_submitHandler, ISubmitHandler, OnSubmit, BaseEventData)
ZELVO_UI_HANDLER_FUNCTOR(get_cancelHandler, ICancelHandler, OnCancel, BaseEventData)

#undef ZELVO_UI_HANDLER_FUNCTOR

InstancePool<EventDispatch::HandlerList>& EventDispatch::HandlerListPool() { return ClearingPool<HandlerList>(); }

InstancePool<EventDispatch::TransformList>& EventDispatch::TransformChainPool() { return ClearingPool<TransformList>(); }

void EventDispatch::CollectTransformChain(Ref<GameObject> root, Ref<TransformList> chain)
{
    chain->Clear();
    if (!root.IsAlive()) return;
    for (Ref<Transform> transform = root->get_transform(); transform.IsAlive(); transform = transform->get_parent())
        chain->Add(transform);
}

bool EventDispatch::IsLiveAndActive(const Ref<GameObject>& gameObject)
{
    return gameObject.IsAlive() && gameObject->get_activeInHierarchy();
}

void EventDispatch::RequireResults(const Ref<HandlerList>& results)
{
    if (results.IsNull())
        managed::Throw(Ref<managed::Exception>(managed::New<managed::ArgumentException>(
            managed::String::FromUtf8("A list is needed to collect the handlers into (parameter 'results')."))));
}

void EventDispatch::LogNotAHandler(managed::Class* handlerClass, managed::Object* entry)
{
    std::string message = std::string("Type ") + handlerClass->GetFullName() + " expected, " +
                          (entry != nullptr ? entry->GetClass()->GetFullName() : std::string("null")) + " received.";
    auto inner = managed::New<managed::InvalidCastException>(managed::String::FromUtf8("Specified cast is not valid."));
    Debug::LogException(managed::New<managed::Exception>(managed::String::FromUtf8(message), inner));
}

void EventDispatch::LogHandlerException(const managed::ManagedException& thrown)
{
    Debug::LogException(thrown.GetException());
}

void EventDispatch::ThrowInvalidEventData(managed::Object* data, managed::Class* expected)
{
    std::string message = std::string("Invalid type: ") + data->GetClass()->GetFullName() + " passed to event expecting " +
                          expected->GetFullName() + ".";
    managed::Throw(Ref<managed::Exception>(managed::New<managed::ArgumentException>(managed::String::FromUtf8(message))));
}

}  // namespace ZelvoEngine::UI
