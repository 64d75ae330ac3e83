/*
 * Turns presses, drags and releases into a moving knob and passes them on to the target panel,
 * which owns the on/off state. Input events arrive through OnInputEvent and OnInput, which hand
 * them to PressOrRelease or Drag; Dragging ties a press to its release. Update scales the labels,
 * and eases the knob to the state's end only when no drag is running and the settle delay is over.
 */
#include "Game/MenusTwo/ToggleSwitch.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/SwitchablePanel.h"
#include "Game/Utility/CameraUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/AudioClip.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Rendering/Screen.h"

MANAGED_REGISTER(Game::ToggleSwitch, Game::kGameImage, "", "ToggleSwitch")
{
    MANAGED_FIELD(Target);
    MANAGED_FIELD(TapTime);
    MANAGED_FIELD(ClickSound);
    MANAGED_FIELD(ViewCamera);
    MANAGED_FIELD(OffLabel);
    MANAGED_FIELD(OnLabel);
    MANAGED_FIELD(Knob);
    MANAGED_FIELD(Dragging);
    MANAGED_FIELD(TouchStart);
    MANAGED_FIELD(OffPosition);
    MANAGED_FIELD(OnPosition);
    MANAGED_FIELD(PressTime);
    MANAGED_FIELD(StateAtPress);
    MANAGED_FIELD(SettleDelay);
    MANAGED_FIELD(LastState);
    MANAGED_FIELD(LastSoundTime);
    MANAGED_NATIVE_FIELD(m_DragTravel);
    MANAGED_METHOD(IsOn);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(SnapKnob);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnInput);
    MANAGED_METHOD(PressOrRelease);
    MANAGED_METHOD(Drag);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Time;
using ZelvoEngine::Transform;
using ZelvoEngine::Vector3;

bool ToggleSwitch::TargetLive() { return static_cast<bool>(Target); }

bool ToggleSwitch::IsOn() { return TargetLive() && Target->get_IsOn(); }

void ToggleSwitch::Start()
{
    InputRouter::get_Instance();
    ViewCamera = CameraUtil::FindTaggedCamera();
    Ref<Transform> transform = get_transform();
    Knob = transform->Find(String::FromUtf8(kKnobName));
    OffLabel = transform->Find(String::FromUtf8(kOffLabelName));
    OnLabel = transform->Find(String::FromUtf8(kOnLabelName));
    if (Knob)
    {
        OffPosition = Knob->get_localPosition();
        // The on end mirrors the off end, so the knob has to be placed left of centre: an off x of
        // -1.5 gives an on x of 1.5. Drag relies on this for its limits and divides by the on x.
        OnPosition = Vector3(std::abs(OffPosition.x), OffPosition.y, 0);
    }
}

void ToggleSwitch::SnapKnob()
{
    if (Knob)
        Knob->set_localPosition(IsOn() ? OnPosition : OffPosition);
}

void ToggleSwitch::OnInputEvent(InputEvent event)
{
    InputReceiver::OnInputEvent(event);
    OnInput(event.type, Vector3(event.x, event.y, event.z));
}

// A click counts as the release of the press. While the target is busy the release is ignored too,
// so Dragging stays set until a later one gets through.
void ToggleSwitch::OnInput(int32_t code, Vector3 position)
{
    if (!Knob || (TargetLive() && Target->get_IsBusy()))
        return;
    if (code == InputEvent::kHold)
        Drag(position);
    else if (code == InputEvent::kClick)
        PressOrRelease(false, false, Vector3());
    else if (code == InputEvent::kPress)
        PressOrRelease(true, false, position);
}

// A press only records the starting state and tells the target. A release without a press before
// it does nothing. forceToggle flips the switch whatever the time or travel, but without the click
// sound, which depends on toggle alone.
void ToggleSwitch::PressOrRelease(bool press, bool forceToggle, Vector3 position)
{
    if (press)
    {
        StateAtPress = IsOn();
        PressTime = Time::get_realtimeSinceStartup();
        Dragging = true;
        m_DragTravel = 0;
        TouchStart = position;
        if (TargetLive())
            Target->BeginDrag();
        return;
    }
    if (!Dragging)
        return;
    Dragging = false;
    // A short press that dragged nothing flips the switch wherever it was, the knob included: a
    // click on the knob is what a player tries first.
    const bool toggle = IsOn() == StateAtPress && Time::get_realtimeSinceStartup() - PressTime < TapTime && m_DragTravel <= kTapTravel;
    // Holds off the easing in Update for a few frames, so the knob stays where it was released for
    // that time.
    if (toggle || forceToggle)
        SettleDelay = kSettleFrames;
    if (TargetLive())
        Target->EndDrag(toggle || forceToggle);
    // After the target: a switch that turns the sound back on is heard clicking.
    if (toggle && ClickSound)
        if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
            player->PlayOneShot(ClickSound);
}

void ToggleSwitch::Drag(Vector3 position)
{
    if (!Dragging)
        return;
    const float height = static_cast<float>(ZelvoEngine::Screen::get_height());
    // Travel adds up in both directions: 5 pixels right and 5 back make 10, which is over
    // kTapTravel, so that press is no longer a tap.
    m_DragTravel += std::abs((position - TouchStart).x);
    // On a screen 1000 pixels high, a move of 50 pixels shifts the knob by 1 world unit. The
    // limits below are local, so they are checked after the move.
    Knob->set_position(Knob->get_position() + Vector3(1, 0, 0) * ((position - TouchStart).x * kDragUnitsPerScreenHeight / height));
    const Vector3 local = Knob->get_localPosition();
    if (local.x < OffPosition.x)
        Knob->set_localPosition(OffPosition);
    else if (local.x > OnPosition.x)
        Knob->set_localPosition(OnPosition);
    // The next call measures from here, so a finger that ran past an end moves the knob again as
    // soon as it turns back.
    TouchStart = position;
    // Runs from -1 at the off end through 0 in the middle to 1 at the on end; clamping first keeps
    // it in that range.
    if (TargetLive())
        Target->SetDragFraction(Knob->get_localPosition().x / OnPosition.x);
}

void ToggleSwitch::Update()
{
    const bool on = IsOn();
    const float t = Time::get_deltaTime() * kEaseRate;
    const Vector3 grown(kActiveLabelScale, kActiveLabelScale, kActiveLabelScale);
    if (OffLabel)
        OffLabel->set_localScale(Vector3::Lerp(OffLabel->get_localScale(), on ? Vector3::get_one() : grown, t));
    if (OnLabel)
        OnLabel->set_localScale(Vector3::Lerp(OnLabel->get_localScale(), on ? grown : Vector3::get_one(), t));
    if (Dragging)
    {
        const float now = Time::get_realtimeSinceStartup();
        if (on != LastState && ClickSound)
        {
            Ref<ZelvoEngine::AudioClip> clip = ClickSound->get_clip();
            const float length = clip ? clip->get_length() : 0.0f;
            // A clip of 0.5 s leaves at least 0.15 s between clicks, so a knob wavering around the
            // switching point does not stutter.
            if (now - LastSoundTime > kClickSpacing * length)
            {
                if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
                    player->PlayOneShot(ClickSound);
                LastSoundTime = now;
            }
        }
        Ref<InputState> input = InputRouter::GetActiveInput();
        // Once the input's hit is something other than this switch, the drag is ended here as if
        // it had been released.
        if (input && input->hit.Get() != this)
            OnInput(InputEvent::kClick, Vector3(input->x, input->y, input->z));
        LastState = on;
        return;
    }
    // Also kept up to date outside a drag, so a change made elsewhere does not click when the next
    // drag begins.
    LastState = on;
    if (SettleDelay > 0)
    {
        --SettleDelay;
        return;
    }
    if (Knob)
        Knob->set_localPosition(Vector3::Lerp(Knob->get_localPosition(), on ? OnPosition : OffPosition, t));
}
}  // namespace Game
