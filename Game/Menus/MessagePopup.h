#pragma once
// MessagePopup: a modal pop-up with one message, a confirm and a close outcome, and an optional
// countdown to the stored message date after which a final text shows and the back key no longer
// closes it. While shown it pauses the game and captures input; hiding it brings back the pause
// state that held when it was shown, so a pop-up over a paused screen leaves the game paused.
#include <string>

#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class MessagePopup : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(MessagePopup, ZelvoEngine::MonoBehaviour)
public:
    using Outcome = managed::Delegate<void()>;

    static constexpr int32_t kBackKey = 27;
    // The child hidden when the countdown ends.
    static constexpr const char* kCountdownChildName = "Countdown";
    static constexpr const char* kFinalText = "message_ready";

    int32_t labelSize = 16;
    managed::Ref<ZelvoEngine::GameObject> messageObject;
    managed::Ref<ZelvoEngine::TextMesh> timerLabel;
    bool expired = false;
    bool hasTimer = false;
    managed::Ref<managed::String> text = managed::String::Empty();
    bool textDirty = false;
    managed::Ref<Outcome> Confirmed;
    managed::Ref<Outcome> Closed;
    // Whether the game was paused when the pop-up was shown.
    bool pausedWhenShown = false;

    void Construct();

    void add_Confirmed(managed::Ref<Outcome> handler) { Confirmed = Outcome::Combine(Confirmed, handler); }
    void remove_Confirmed(managed::Ref<Outcome> handler) { Confirmed = Outcome::Remove(Confirmed, handler); }
    void add_Closed(managed::Ref<Outcome> handler) { Closed = Outcome::Combine(Closed, handler); }
    void remove_Closed(managed::Ref<Outcome> handler) { Closed = Outcome::Remove(Closed, handler); }
    void SetText(managed::Ref<managed::String> value);

    void OnEnable();
    void OnDisable();
    void Start();
    void Update();
    void OnKey(int32_t key);
    void Close();
    void OnConfirmPressed();

    // "1 h 2 min 5 s" for 3725 seconds: the whole hours, then the minutes and seconds of the span.
    static std::string FormatCountdown(int32_t seconds);

private:
    managed::Ref<managed::Delegate<void(int32_t)>> KeyHandler();
    void ApplyText();
    void UpdateCountdown();
    static void RaiseOutcome(const managed::Ref<Outcome>& outcome);
};
}  // namespace Game
