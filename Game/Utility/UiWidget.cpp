/*
 * Turns the input events of a touch control into activations, a click sound and a change of size.
 * OnInputEvent keeps the highlighted and pressedInside state and decides when to call
 * NotifyPressChain; OnChainPress is the hook that leads to Activate. Update reads the same state
 * to repeat a held press and to ease the scale. Start has to run before UpdateScale, because it
 * records the baseScale that the current scale is divided by.
 */
#include "Game/Utility/UiWidget.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::UiWidget, Game::kGameImage, "", "UiWidget")
{
    MANAGED_FIELD(binding);
    MANAGED_FIELD(eventBinding);
    MANAGED_FIELD(feedback);
    MANAGED_FIELD(pressedScale);
    MANAGED_FIELD(repeatWhileHeld);
    MANAGED_FIELD(notifyChain);
    MANAGED_FIELD(clickSound);
    MANAGED_FIELD(silent);
    MANAGED_FIELD(highlighted).Private();
    MANAGED_FIELD(pressedInside).Private();
    MANAGED_FIELD(baseScale).Private();
    MANAGED_FIELD(inputEvent).Private().NotSerialized();
    MANAGED_FIELD(actOnClick).Private();
    MANAGED_FIELD(suppressPressChain).Private();
    MANAGED_FIELD(pressCancelled).Private();
    MANAGED_METHOD(get_Binding);
    MANAGED_METHOD(get_EventBinding);
    MANAGED_METHOD(set_Flag);
    MANAGED_METHOD(set_ActOnClick);
    MANAGED_METHOD(add_InputEvent);
    MANAGED_METHOD(remove_InputEvent);
    MANAGED_METHOD(Activate);
    MANAGED_METHOD(OnChainPress).Virtual();
    MANAGED_METHOD(CancelPress);
    MANAGED_METHOD(OnInputEvent).Virtual();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnWidgetStart).Virtual();
    MANAGED_METHOD(OnWidgetUpdate).Virtual();
}

namespace Game
{
UiWidget::UiWidget() = default;
UiWidget::~UiWidget() = default;

using managed::Ref;
using ZelvoEngine::Vector3;

void UiWidget::Construct()
{
    InputReceiver::Construct();
    eventBinding = managed::New<TypedEventBinding>();
}

void UiWidget::add_InputEvent(Ref<WidgetEventHandler> handler) { inputEvent = WidgetEventHandler::Combine(inputEvent, handler); }

void UiWidget::remove_InputEvent(Ref<WidgetEventHandler> handler) { inputEvent = WidgetEventHandler::Remove(inputEvent, handler); }

void UiWidget::OnWidgetStart() {}
void UiWidget::OnWidgetUpdate() {}

void UiWidget::Activate()
{
    if (eventBinding && eventBinding->IsValid())
        eventBinding->Send();
    if (binding && !managed::IsNullOrEmpty(binding->componentName))
        binding->Invoke();
}

void UiWidget::OnChainPress() { Activate(); }

// The call climbs before it acts, so the outermost enclosing widget is cancelled first. The search
// begins at the parent, so this widget is not taken for its own enclosing one.
void UiWidget::CancelPress()
{
    if (Ref<ZelvoEngine::Transform> parent = get_transform()->get_parent())
        if (Ref<UiWidget> enclosing = parent->GetComponentInParent<UiWidget>())
            enclosing->CancelPress();
    // This must read pressedInside before it is cleared below. The mark lasts until the next
    // kClick uses it up or a new kPress resets it.
    if (pressedInside)
        pressCancelled = true;
    highlighted = pressedInside = false;
}

void UiWidget::PlayClick()
{
    if (feedback && clickSound)
        SoundPlayer::get_Instance()->PlayOneShotImpl(clickSound);
}

void UiWidget::OnInputEvent(InputEvent event)
{
    switch (event.type)
    {
    case InputEvent::kPress:
        pressCancelled = false;
        highlighted = pressedInside = true;
        // A chained widget acts on press, so its sound plays here. suppressPressChain holds back
        // the notification but not the sound.
        if (notifyChain)
        {
            PlayClick();
            if (!suppressPressChain)
                NotifyPressChain();
        }
        break;
    case InputEvent::kClick:
        pressedInside = false;
        // A cancelled press skips the sound and the chain calls, but the break leaves only the
        // switch, so listeners still receive the click.
        if (pressCancelled)
        {
            pressCancelled = false;
            break;
        }
        if (actOnClick)
        {
            PlayClick();
            if (!suppressPressChain)
                NotifyPressChain();
        }
        if (notifyChain)
            NotifyReleaseChain();
        break;
    case InputEvent::kEnter:
        highlighted = true;
        break;
    case InputEvent::kExit:
        // Leaving while pressed releases the chain; kReenter presses it again when the touch comes
        // back.
        if (notifyChain && pressedInside)
            NotifyReleaseChain();
        highlighted = pressedInside = false;
        break;
    case InputEvent::kReenter:
        pressedInside = true;
        if (notifyChain)
            NotifyPressChain();
        break;
    default:
        break;
    }
    // Invoke keeps the delegate alive while a listener removes itself.
    if (WidgetEventHandler* listeners = inputEvent.Get())
        listeners->Invoke(event);
}

void UiWidget::Start()
{
    baseScale = get_transform()->get_localScale();
    if (binding)
        binding->Resolve();
    if (eventBinding)
        eventBinding->Prepare();
    OnWidgetStart();
    // Placed after OnWidgetStart, so a mode chosen there counts too. Both modes act while the
    // press is down, and with actOnClick still set the release would act once more.
    if (repeatWhileHeld || notifyChain)
        actOnClick = false;
    if (!clickSound && !silent)
        if (Ref<InputRouter> router = InputRouter::get_Instance())
            clickSound = router->get_ClickSound();
}

void UiWidget::UpdateScale()
{
    // In the editor the pressed look is the base size, so that a press reads apart from a hover.
    const bool grow = ZelvoEngine::Application::get_isEditor() ? highlighted && !pressedInside : pressedInside || highlighted;
    Ref<ZelvoEngine::Transform> transform = get_transform();
    // The factor is read from x alone and applied to the whole of baseScale. With pressedScale 1.2
    // and a frame of 0.016 s the step is 0.112, so s goes 1, 1.112, 1.2, where min cuts 1.224.
    float s = transform->get_localScale().x / baseScale.x;
    const float step = kScaleRate * TimeScaleControl::GetRealDeltaTime();
    if (grow && s < pressedScale)
        s = std::min(s + step, pressedScale);
    else if (!grow && s > 1.0f)
        s = std::max(s - step, 1.0f);
    else
        return;
    transform->set_localScale(baseScale * s);
}

void UiWidget::Update()
{
    if (repeatWhileHeld && pressedInside && !suppressPressChain)
        NotifyPressChain();
    if (feedback)
        UpdateScale();
    OnWidgetUpdate();
}
}  // namespace Game
