/*
 * Runs one showing of the channel, from the waiting board to the page or the fallback words and
 * back to the menu. Open stores the request and activates the object; OnEnable then subscribes,
 * resets the boards and starts the launcher. From there OnChannelState moves the panel on, while
 * Update gives up a wait that lasts too long. ChannelShown marks the time the channel is up:
 * during it Back belongs to the channel and Close does nothing, so the way out is the channel's
 * own report that it was left.
 */
#include "Game/MenusTwo/ChannelPanel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Menus/OverlayPanel.h"
#include "Game/Services/ChannelLauncher.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/TimeScaleControl.h"
#include "Game/Utility/UiEventHub.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::ChannelPanel, Game::kGameImage, "", "ChannelPanel")
{
    MANAGED_FIELD(WaitingContent);
    MANAGED_FIELD(FallbackContent);
    MANAGED_FIELD(BackButton);
    MANAGED_FIELD(InputBlocker);
    MANAGED_FIELD(ChannelShown);
    MANAGED_FIELD(PauseOnOpen);
    MANAGED_FIELD(ChannelName);
    MANAGED_FIELD(OverlayWasShown);
    MANAGED_FIELD(Closed);
    MANAGED_FIELD(PausedByChannel).Private();
    MANAGED_FIELD(NoPagesWords);
    MANAGED_FIELD(UnreachableWords);
    MANAGED_FIELD(PageBackdrop);
    MANAGED_FIELD(WaitLimit);
    MANAGED_NATIVE_FIELD(m_Wait);
    MANAGED_METHOD(Open);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnUiEvent);
    MANAGED_METHOD(OnChannelState);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(add_Closed);
    MANAGED_METHOD(remove_Closed);
}

namespace Game
{
using managed::Ref;

void ChannelPanel::Construct()
{
    MonoBehaviour::Construct();
    ChannelName = managed::String::Empty();
}

void ChannelPanel::Open(bool pauseOnOpen, Ref<managed::String> name)
{
    // The name is stored before the object is activated, because OnEnable reads it to open the
    // channel.
    PauseOnOpen = pauseOnOpen;
    ChannelName = std::move(name);
    get_gameObject()->SetActive(true);
    if (Ref<OverlayPanel> overlay = OverlayPanel::GetInstance())
    {
        // Taken before the overlay is hidden, since Close restores this value.
        OverlayWasShown = overlay->IsShown();
        overlay->SetShown(false);
    }
}

void ChannelPanel::OnEnable()
{
    Ref<ChannelPanel> self(this);
    if (Ref<InputRouter> router = InputRouter::get_Instance())
        router->RegisterReceiver(self);
    if (Ref<UiEventHub> hub = UiEventHub::get_Instance())
        hub->RegisterReceiver(self);
    UiEventHub::AddButtonListener(UiEventHub::KeyHandler::FromMethod(self, &ChannelPanel::OnUiEvent));
    ChannelLauncher::AddStateListener(ChannelLauncher::StateHandler::FromMethod(self, &ChannelPanel::OnChannelState));
    ChannelShown = false;
    // Copied at each enable, so a changed WaitLimit takes effect with the next opening.
    m_Wait.limit = WaitLimit;
    m_Wait.Begin();
    if (WaitingContent)
        WaitingContent->SetActive(true);
    if (BackButton)
        BackButton->SetActive(true);
    if (FallbackContent)
        FallbackContent->SetActive(false);
    ShowPageBackdrop(false);
    // Opened last: a client that fails at once reports over the waiting content.
    ChannelLauncher::Open(ChannelName);
}

// Mirrors OnEnable, with each handler built again from the same object and method. Once it has
// run, the panel no longer listens for channel states.
void ChannelPanel::OnDisable()
{
    Ref<ChannelPanel> self(this);
    if (Ref<InputRouter> router = InputRouter::get_Instance())
        router->UnregisterReceiver(self);
    if (Ref<UiEventHub> hub = UiEventHub::get_Instance())
        hub->UnregisterReceiver(self);
    UiEventHub::RemoveButtonListener(UiEventHub::KeyHandler::FromMethod(self, &ChannelPanel::OnUiEvent));
    ChannelLauncher::RemoveStateListener(ChannelLauncher::StateHandler::FromMethod(self, &ChannelPanel::OnChannelState));
}

// The waiting board is itself the sign of waiting, so the wait limit works only for a panel that
// has WaitingContent set.
bool ChannelPanel::IsWaiting() const { return !ChannelShown && WaitingContent && WaitingContent->get_activeSelf(); }

// A silent service would leave the waiting words up for ever: past the limit the opening is given up.
void ChannelPanel::Update()
{
    if (!IsWaiting())
        return m_Wait.End();
    // Unscaled time keeps the limit counting while the game's time scale is zero.
    if (!m_Wait.TimedOut(ZelvoEngine::Time::get_unscaledDeltaTime()))
        return;
    // The fallback goes up before the channel is closed. It takes the waiting board down, so
    // IsWaiting is false by the time a failure report from the closing could arrive, and the
    // unreachable words stay.
    ShowFallback(true);
    if (Ref<ClientChannel> channel = ChannelLauncher::get_Channel())
        channel->Close();
}

// Exactly one of the two wordings is switched on: the unreachable one after a timeout or an
// unreachable report, the other after a plain failure. Back returns and the input block is lifted,
// so that the player can leave.
void ChannelPanel::ShowFallback(bool unreachable)
{
    if (WaitingContent)
        WaitingContent->SetActive(false);
    ShowPageBackdrop(false);
    if (NoPagesWords)
        NoPagesWords->SetActive(!unreachable);
    if (UnreachableWords)
        UnreachableWords->SetActive(unreachable);
    if (FallbackContent)
        FallbackContent->SetActive(true);
    if (BackButton)
        BackButton->SetActive(true);
    SetBlocking(false);
}

void ChannelPanel::OnUiEvent(int32_t code)
{
    if (code != kBackCode)
        return;
    // While the channel is up the key is its own: it leaves the video, then the channel.
    if (ChannelShown)
    {
        // Nothing changes in the panel here; it closes when the channel reports kChannelLeft.
        if (Ref<ClientChannel> channel = ChannelLauncher::get_Channel())
            channel->BackKey();
        return;
    }
    // From the waiting or fallback board Back closes the panel, but not while the game is paused.
    if (!TimeScaleControl::IsPaused())
        Close();
}

void ChannelPanel::ShowPageBackdrop(bool shown)
{
    if (PageBackdrop)
        PageBackdrop->SetActive(shown);
}

void ChannelPanel::SetBlocking(bool blocking)
{
    if (InputBlocker)
        InputBlocker->set_Flag(blocking);
}

void ChannelPanel::OnChannelState(int32_t state)
{
    switch (state)
    {
    case kChannelUp:
        // The panel takes the pause only if the game is not paused yet, and PausedByChannel
        // records that the pause is its own. If the game was already paused, the flag stays false
        // and leaving the channel does not resume it. A repeated report finds ChannelShown set and
        // pauses nothing.
        if (!ChannelShown && !TimeScaleControl::IsPaused())
        {
            TimeScaleControl::SetPaused(true);
            PausedByChannel = true;
        }
        ChannelShown = true;
        // The page fades in over its backdrop: the waiting board and its Back go first, not through it.
        if (WaitingContent)
            WaitingContent->SetActive(false);
        ShowPageBackdrop(true);
        if (BackButton)
            BackButton->SetActive(false);
        SetBlocking(true);
        break;
    case kChannelFailed:
    case kChannelUnreachable:
        // A report after the wait was given up leaves its words.
        if (IsWaiting() || !FallbackContent || !FallbackContent->get_activeSelf())
            ShowFallback(state == kChannelUnreachable);
        break;
    case kChannelLeft:
        // The panel's own pause is released before Close, so Closed handlers run with that pause
        // already lifted.
        if (PausedByChannel)
        {
            TimeScaleControl::SetPaused(false);
            PausedByChannel = false;
        }
        // Must be cleared before the call of Close, which returns at once while it is set.
        ChannelShown = false;
        SetBlocking(false);
        ShowPageBackdrop(false);
        Close();
        break;
    default: break;
    }
}

void ChannelPanel::Close()
{
    if (ChannelShown)
        return;
    // Deactivating comes first: OnDisable drops the state listener, so closing the channel below
    // cannot lead back into this method through a state report.
    get_gameObject()->SetActive(false);
    if (Ref<OverlayPanel> overlay = OverlayPanel::GetInstance())
        overlay->SetShown(OverlayWasShown);
    if (Ref<ChannelPanelClosedHandler> closed = Closed)
        closed->Invoke();
    // Also ends an opening still under way, as when Back is pressed on the waiting board.
    if (Ref<ClientChannel> channel = ChannelLauncher::get_Channel())
        channel->Close();
}
}  // namespace Game
