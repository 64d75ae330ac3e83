/*
 * Runs a modal message pop-up whose life follows its object's active state: OnEnable pauses the
 * game and registers for input, and OnDisable undoes both. SetText only stores the text, and
 * Update puts it on the mesh in a later frame. Update also drives the countdown when Start has
 * found a stored message. Close and OnConfirmPressed both deactivate the object first and then
 * raise their own event.
 */
#include "Game/Menus/MessagePopup.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/MessageClock.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/TextMeshUtil.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/TextLabel.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiEventHub.h"
#include "Platform/Managed/Time/TimeSpan.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::MessagePopup, Game::kGameImage, "", "MessagePopup")
{
    MANAGED_FIELD(labelSize);
    MANAGED_FIELD(messageObject);
    MANAGED_FIELD(timerLabel);
    MANAGED_FIELD(expired);
    MANAGED_FIELD(hasTimer);
    MANAGED_FIELD(text);
    MANAGED_FIELD(textDirty);
    MANAGED_FIELD(Confirmed);
    MANAGED_FIELD(Closed);
    MANAGED_FIELD(pausedWhenShown).Private();
    MANAGED_METHOD(add_Confirmed);
    MANAGED_METHOD(remove_Confirmed);
    MANAGED_METHOD(add_Closed);
    MANAGED_METHOD(remove_Closed);
    MANAGED_METHOD(SetText);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnKey);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(OnConfirmPressed);
}

namespace Game
{
using managed::Ref;
using managed::String;

namespace
{
void NoOutcome() {}

// The handler both events start with, so that raising them needs no test.
Ref<MessagePopup::Outcome> EmptyOutcome()
{
    // One delegate serves every pop-up. Combining handlers makes a new delegate, so the shared one
    // is never changed.
    static Ref<MessagePopup::Outcome> s_Empty = MessagePopup::Outcome::FromFunction(&NoOutcome);
    return s_Empty;
}

// Switches the renderer and not the object, so the label can still take text while hidden. A
// missing label or renderer is passed over.
void SetTimerShown(const Ref<ZelvoEngine::TextMesh>& label, bool shown)
{
    if (!label)
        return;
    if (Ref<ZelvoEngine::Renderer> renderer = label->get_renderer())
        renderer->set_enabled(shown);
}
}  // namespace

void MessagePopup::Construct()
{
    MonoBehaviour::Construct();
    Confirmed = EmptyOutcome();
    Closed = EmptyOutcome();
}

// Makes a new delegate on each call. Removing the listener in OnDisable works because delegates
// with the same object and method compare equal.
Ref<managed::Delegate<void(int32_t)>> MessagePopup::KeyHandler()
{
    return UiEventHub::KeyHandler::FromMethod(Ref<MessagePopup>(this), &MessagePopup::OnKey);
}

void MessagePopup::SetText(Ref<String> value)
{
    text = std::move(value);
    textDirty = true;
}

void MessagePopup::OnEnable()
{
    expired = false;
    SetTimerShown(timerLabel, false);
    // Must be read before the game is paused on the next line; read afterwards it would be true
    // each time, and hiding the pop-up would leave the game paused.
    pausedWhenShown = TimeScaleControl::IsPaused();
    TimeScaleControl::SetPaused(true);
    if (Ref<InputRouter> router = InputRouter::get_Instance())
        router->RegisterReceiver(Ref<managed::Object>(this));
    if (Ref<UiEventHub> hub = UiEventHub::get_Instance())
        hub->RegisterReceiver(Ref<managed::Object>(this));
    UiEventHub::AddButtonListener(KeyHandler());
}

void MessagePopup::OnDisable()
{
    TimeScaleControl::SetPaused(pausedWhenShown);
    // Disabling also happens while a scene is torn down, when the router or hub may already be
    // gone, so each is tested for before it is asked for.
    if (InputRouter::get_IsInstantiated())
        InputRouter::get_Instance()->UnregisterReceiver(Ref<managed::Object>(this));
    if (UiEventHub::get_IsInstantiated())
        UiEventHub::get_Instance()->UnregisterReceiver(Ref<managed::Object>(this));
    UiEventHub::RemoveButtonListener(KeyHandler());
}

void MessagePopup::Start()
{
    // The store is tested first, so the key is looked up only when there is a store to search.
    if (ProgressStore::Store &&
        ProgressStore::HasKey(String::FromUtf8(MessageClock::kStoredMessageKey), ProgressStore::LocalStore, nullptr))
    {
        SetTimerShown(timerLabel, true);
        hasTimer = true;
    }
}

void MessagePopup::Update()
{
    if (textDirty)
        ApplyText();
    if (timerLabel && hasTimer && !expired)
        UpdateCountdown();
}

void MessagePopup::ApplyText()
{
    // Cleared before the checks, so a missing object or mesh is not tried again every frame, only
    // after the next SetText.
    textDirty = false;
    if (!messageObject)
        return;
    Ref<ZelvoEngine::TextMesh> mesh = messageObject->GetComponent<ZelvoEngine::TextMesh>();
    if (!mesh)
        return;
    mesh->set_text(text);
    // The label works on the text just put in the mesh, and the formatting comes last so that it
    // measures the final text.
    if (Ref<TextLabel> label = messageObject->GetComponent<TextLabel>())
        label->LocalizeCurrentText(nullptr);
    TextMeshUtil::SetFormattedText(mesh, labelSize);
}

std::string MessagePopup::FormatCountdown(int32_t seconds)
{
    const managed::TimeSpan span = managed::TimeSpan::FromSeconds(seconds);
    // Taken from the ticks because the span's own hours part wraps at a day: 90000 seconds reads
    // "25 h 0 min 0 s", not 1 h.
    const int64_t hours = span.get_Ticks() / managed::TimeSpan::TicksPerHour;
    return std::to_string(hours) + " h " + std::to_string(span.get_Minutes()) + " min " + std::to_string(span.get_Seconds()) + " s";
}

void MessagePopup::UpdateCountdown()
{
    const int32_t seconds = MessageClock::SecondsUntilDate();
    timerLabel->set_text(String::FromUtf8(FormatCountdown(seconds)));
    if (seconds > 0)
        return;
    // Stops further countdown updates and makes OnKey ignore the back key; confirming still works.
    // The next OnEnable clears it.
    expired = true;
    if (Ref<ZelvoEngine::Transform> child = get_transform()->Find(String::FromUtf8(kCountdownChildName)))
        child->get_gameObject()->SetActive(false);
    SetTimerShown(timerLabel, false);
    // Update has already passed its text step in this frame, so the final text reaches the mesh on
    // the next one.
    SetText(String::FromUtf8(kFinalText));
}

void MessagePopup::OnKey(int32_t key)
{
    if (key == kBackKey && !expired)
        Close();
}

void MessagePopup::RaiseOutcome(const Ref<Outcome>& outcome)
{
    // Covers an event left null, as when a remove takes out its last handler.
    if (outcome)
        outcome->Invoke();
}

void MessagePopup::Close()
{
    // Deactivating runs OnDisable at once, so the pause state is restored and input released
    // before the handlers run. A handler that opens another pop-up therefore records the restored
    // pause state, not this pop-up's own pause.
    get_gameObject()->SetActive(false);
    RaiseOutcome(Closed);
}

void MessagePopup::OnConfirmPressed()
{
    get_gameObject()->SetActive(false);
    RaiseOutcome(Confirmed);
}
}  // namespace Game
