/*
 * Links an animation to a shared event hub: a notice whose id equals EventCode plays or stops the
 * clip, and other ids are ignored. Start collects the widget and the animation, works out the code
 * and then subscribes; OnDestroy ends the subscription. SendStop goes out through the hub, while
 * PlayClip acts on this object alone.
 */
#include "Game/MenusTwo/EventAnimator.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/MenusTwo/UiEventCode.h"
#include "Game/Utility/UiWidget.h"
#include "Platform/Managed/Text/Enum.h"
#include "Platform/Managed/Text/StringFunctions.h"

MANAGED_REGISTER(Game::EventAnimator, Game::kGameImage, "", "EventAnimator")
{
    MANAGED_FIELD(ClipName);
    MANAGED_FIELD(PlayOnStart);
    MANAGED_FIELD(Widget);
    MANAGED_FIELD(EventCode);
    MANAGED_FIELD(Anim);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnWidgetState);
    MANAGED_METHOD(OnAnimationEvent);
    MANAGED_METHOD(PlayClip);
    MANAGED_METHOD(SendStop);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
// Start and OnDestroy both build their handler here, so that adding and removing name the same
// object and method.
Ref<TypedEventHub<ButtonAnimatorNotice>::Handler> EventAnimatorHandler(EventAnimator* animator)
{
    return TypedEventHub<ButtonAnimatorNotice>::Handler::FromMethod(Ref<EventAnimator>(animator), &EventAnimator::OnAnimationEvent);
}
}  // namespace

void EventAnimator::Start()
{
    Widget = get_gameObject()->GetComponent<UiWidget>();
    if (Widget)
        Widget->add_InputEvent(UiWidget::WidgetEventHandler::FromMethod(Ref<EventAnimator>(this), &EventAnimator::OnWidgetState));
    Anim = get_gameObject()->GetComponent<ZelvoEngine::Animation>();
    Ref<UiBinding> binding = Widget ? Widget->get_Binding() : Ref<UiBinding>();
    // The binding's text argument is parsed only for the trigger message; with another message or
    // no binding, EventCode keeps the value it already had.
    if (binding && managed::StringEquals(binding->get_methodName(), String::FromUtf8(kTriggerMessage)))
        EventCode = static_cast<int32_t>(managed::EnumParse<UiEventCode>(binding->GetArgument<Ref<String>>(0)));
    TypedEventHub<ButtonAnimatorNotice>::AddListener(EventAnimatorHandler(this));
    // Calls the handler directly, so only this animator starts, not others with the same code. It
    // comes last because the handler needs both EventCode and Anim.
    if (PlayOnStart)
        OnAnimationEvent(ButtonAnimatorNotice(EventCode, true));
}

void EventAnimator::OnDestroy() { TypedEventHub<ButtonAnimatorNotice>::RemoveListener(EventAnimatorHandler(this)); }

void EventAnimator::OnWidgetState(InputEvent)
{
    if (Anim)
        Anim->Stop();
}

void EventAnimator::OnAnimationEvent(ButtonAnimatorNotice notice)
{
    if (notice.id != EventCode || !Anim)
        return;
    if (notice.on)
        Anim->Play(ClipName);
    else
        Anim->Stop();
}

void EventAnimator::PlayClip()
{
    if (Anim)
        Anim->Play(ClipName);
}

// Reaches every listening animator that has this code, this one included while it is subscribed.
void EventAnimator::SendStop() { TypedEventHub<ButtonAnimatorNotice>::Send(ButtonAnimatorNotice(EventCode, false)); }
}  // namespace Game
