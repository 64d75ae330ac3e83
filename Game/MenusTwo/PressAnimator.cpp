/*
 * Plays a clip while a widget is pressed and puts the scale back to one afterwards. Start finds
 * the widget and the animation on the same object and listens to the widget's input events. A
 * press starts the clip and a coroutine; a click or an exit only clears Pressed, which the
 * coroutine watches to finish.
 */
#include "Game/MenusTwo/PressAnimator.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Animation/AnimationState.h"
#include "ScriptApi/Core/Transform.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/YieldInstructions.h"

MANAGED_REGISTER(Game::PressAnimator, Game::kGameImage, "", "PressAnimator")
{
    MANAGED_FIELD(WaitForClip);
    MANAGED_FIELD(ClipName);
    MANAGED_FIELD(Widget);
    MANAGED_FIELD(Anim);
    MANAGED_FIELD(Pressed);
    MANAGED_FIELD(Subscribed);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Unsubscribe);
    MANAGED_METHOD(ResetClip);
    MANAGED_METHOD(OnWidgetState);
    MANAGED_METHOD(ReleaseRoutine);
}

namespace Game
{
using managed::Ref;

namespace
{
Ref<UiWidget::WidgetEventHandler> PressAnimatorHandler(PressAnimator* animator)
{
    return UiWidget::WidgetEventHandler::FromMethod(Ref<PressAnimator>(animator), &PressAnimator::OnWidgetState);
}
}  // namespace

void PressAnimator::Start()
{
    Widget = get_gameObject()->GetComponent<UiWidget>();
    Anim = get_gameObject()->GetComponent<ZelvoEngine::Animation>();
    if (Widget)
    {
        Widget->add_InputEvent(PressAnimatorHandler(this));
        Subscribed = true;
    }
}

// Deactivation can cut a press short and stop its coroutine, so the flag, the scale and the clip
// are reset here.
void PressAnimator::OnEnable()
{
    Pressed = false;
    get_transform()->set_localScale(ZelvoEngine::Vector3::get_one());
    ResetClip();
}

void PressAnimator::OnDisable() { Unsubscribe(); }

// Subscribed keeps the removal paired with the one in Start; a second call does nothing.
void PressAnimator::Unsubscribe()
{
    if (Widget && Subscribed)
        Widget->remove_InputEvent(PressAnimatorHandler(this));
    Subscribed = false;
}

void PressAnimator::ResetClip()
{
    // Anim may still be null at the first enabling, because Start, which fills it, runs after
    // OnEnable.
    if (!Anim || !ClipName)
        return;
    Ref<ZelvoEngine::AnimationState> state = Anim->get_Item(ClipName);
    if (!state)
        return;
    // Sample looks at enabled states only, so the state is enabled and rewound first; Stop comes
    // after sampling to end playback.
    state->set_enabled(true);
    state->set_time(0);
    Anim->Sample();
    Anim->Stop();
}

void PressAnimator::OnWidgetState(InputEvent event)
{
    if (event.type == InputEvent::kPress)
    {
        if (managed::IsNullOrEmpty(ClipName) || !Anim)
            return;
        Pressed = true;
        Anim->Play(ClipName);
        Ref<ZelvoEngine::AnimationClip> clip = Anim->GetClip(ClipName);
        // A name without a clip gives length 0, so the routine then depends on the release alone.
        StartCoroutine(ReleaseRoutine(clip ? clip->get_length() : 0.0f));
    }
    else if (event.type == InputEvent::kClick || event.type == InputEvent::kExit)
        Pressed = false;
}

managed::IEnumerator PressAnimator::ReleaseRoutine(float length)
{
    // The reference lives in the coroutine's frame and keeps the object reachable while the
    // routine is suspended.
    Ref<PressAnimator> self(this);
    if (self->WaitForClip)
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(length * kClipWaitFactor);
    // Checked once per frame. With WaitForClip a short tap still waits out the scaled clip length,
    // and a longer hold goes on until release.
    while (self->Pressed)
        co_yield Ref<managed::Object>();
    // Without WaitForClip the release cuts the clip off; with it the clip is not stopped here.
    if (!self->WaitForClip && self->Anim)
        self->Anim->Stop();
    self->get_transform()->set_localScale(ZelvoEngine::Vector3::get_one());
}
}  // namespace Game
