/*
 * Turns a press into a cancelled one once the drag has gone far enough. Start subscribes to the
 * UiWidget on the same object, a press event records where the finger went down, and hold events
 * measure from there.
 */
#include "Game/MenusTwo/DragCancel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::DragCancel, Game::kGameImage, "", "DragCancel")
{
    MANAGED_FIELD(AxisOnly);
    MANAGED_FIELD(Axis);
    MANAGED_FIELD(Threshold);
    MANAGED_FIELD(ReleaseWidgetFlag);
    MANAGED_FIELD(Widget);
    MANAGED_FIELD(PressPosition);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnWidgetState);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

namespace
{
// Subscribing and unsubscribing both build their delegate here, so they name the same target and
// method.
Ref<UiWidget::WidgetEventHandler> DragCancelHandler(DragCancel* cancel)
{
    return UiWidget::WidgetEventHandler::FromMethod(Ref<DragCancel>(cancel), &DragCancel::OnWidgetState);
}
}  // namespace

void DragCancel::Start()
{
    Widget = get_gameObject()->GetComponent<UiWidget>();
    if (!Widget)
        return;
    Widget->add_InputEvent(DragCancelHandler(this));
    if (ReleaseWidgetFlag)
        Widget->set_Flag(false);
}

void DragCancel::OnDestroy()
{
    // Widget is null if Start found none, and then there is nothing to unsubscribe.
    if (Widget)
        Widget->remove_InputEvent(DragCancelHandler(this));
}

void DragCancel::OnWidgetState(InputEvent event)
{
    const Vector3 position(event.x, event.y, event.z);
    if (event.type == InputEvent::kPress)
        PressPosition = position;
    else if (event.type == InputEvent::kHold)
    {
        // Both components are divided by the screen height, so sideways drags are measured in
        // heights too. On a screen 1000 high with Axis (1, 0, 0), 350 to the right gives 0.35 and
        // passes the 0.3 default; 350 to the left gives -0.35 and does not.
        const Vector3 d = (position - PressPosition) / static_cast<float>(ZelvoEngine::Screen::get_height());
        const float distance = AxisOnly ? Vector3::Dot(Axis.get_normalized(), d) : d.get_magnitude();
        if (distance > Threshold && Widget)
            Widget->CancelPress();
    }
}
}  // namespace Game
