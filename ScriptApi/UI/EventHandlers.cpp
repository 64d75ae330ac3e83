/*
 * Registers the UI event handler interfaces with the managed type system, so that script classes
 * can implement them under the same names as in C++. The marker interface comes first, without
 * methods. Each event interface then goes through one macro, which ties it to the marker and
 * exposes its single callback.
 */
#include "ScriptApi/UI/EventHandlers.h"

#include "ScriptApi/Core/Object.h"
#include "ScriptApi/UI/AxisEventData.h"
#include "ScriptApi/UI/PointerEventData.h"

MANAGED_REGISTER(ZelvoEngine::UI::IEventSystemHandler, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", "IEventSystemHandler") {}

// The # operator turns the interface token into the managed name, so the C++ and managed names
// cannot drift apart. For example, (IDropHandler, OnDrop) registers "IDropHandler" with the method
// OnDrop.
#define ZELVO_UI_REGISTER_HANDLER(Interface, Method)                                                   \
    MANAGED_REGISTER(ZelvoEngine::UI::Interface, ZelvoEngine::kEngineImage, "ZelvoEngine.UI", #Interface) \
    {                                                                                                  \
        builder.Implements<ZelvoEngine::UI::IEventSystemHandler>();                                    \
        MANAGED_METHOD(Method);                                                                        \
    }

// Each pair must match a declaration in the header, since the macro refers to that class and
// method.
ZELVO_UI_REGISTER_HANDLER(IPointerEnterHandler, OnPointerEnter)
ZELVO_UI_REGISTER_HANDLER(IPointerExitHandler, OnPointerExit)
ZELVO_UI_REGISTER_HANDLER(IPointerDownHandler, OnPointerDown)
ZELVO_UI_REGISTER_HANDLER(IPointerUpHandler, OnPointerUp)
ZELVO_UI_REGISTER_HANDLER(IPointerClickHandler, OnPointerClick)
ZELVO_UI_REGISTER_HANDLER(IInitializePotentialDragHandler, OnInitializePotentialDrag)
ZELVO_UI_REGISTER_HANDLER(IBeginDragHandler, OnBeginDrag)
ZELVO_UI_REGISTER_HANDLER(IDragHandler, OnDrag)
ZELVO_UI_REGISTER_HANDLER(IEndDragHandler, OnEndDrag)
ZELVO_UI_REGISTER_HANDLER(IDropHandler, OnDrop)
ZELVO_UI_REGISTER_HANDLER(IScrollHandler, OnScroll)
ZELVO_UI_REGISTER_HANDLER(IUpdateSelectedHandler, OnUpdateSelected)
ZELVO_UI_REGISTER_HANDLER(ISelectHandler, OnSelect)
ZELVO_UI_REGISTER_HANDLER(IDeselectHandler, OnDeselect)
ZELVO_UI_REGISTER_HANDLER(IMoveHandler, OnMove)
ZELVO_UI_REGISTER_HANDLER(ISubmitHandler, OnSubmit)
ZELVO_UI_REGISTER_HANDLER(ICancelHandler, OnCancel)
