#pragma once
// ChannelPanel: the screen that hosts a visit to the video channel over the menus. Enabled, it opens
// the channel and shows its waiting content; the game is paused while the channel is up, the
// fallback content shows when the channel fails, and the panel closes itself when the channel is
// left, restoring the overlay panel it hid and telling its owner through Closed. Leaving the
// channel releases exactly the pause that its opening took, so a game paused before stays paused
// and one running before runs again. A channel whose service cannot be reached (its client says so,
// or nothing has come within WaitLimit seconds) shows the fallback with words that say so, in
// place of the words for a page that cannot be shown. While the channel is up the back key is the
// channel's: it leaves a playing video, then the channel. The channel's page fades in over a
// backdrop of the panel's own, shown from the page's coming until the channel is left, so the game
// under it never shows through.
#include "Game/Utility/ServiceWait.h"
#include "Platform/Managed/Delegate.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class UiWidget;

// Raised when the panel closes.
using ChannelPanelClosedHandler = managed::Delegate<void()>;

class ChannelPanel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(ChannelPanel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr int32_t kBackCode = 27;
    static constexpr int32_t kChannelUp = 0;
    static constexpr int32_t kChannelFailed = 3;
    static constexpr int32_t kChannelLeft = 4;
    // The channel's service could not be reached (ClientChannel::kUnreachable).
    static constexpr int32_t kChannelUnreachable = 5;

    managed::Ref<ZelvoEngine::GameObject> WaitingContent;
    managed::Ref<ZelvoEngine::GameObject> FallbackContent;
    // The board's own Back (editor-set, may be none): with the waiting and fallback contents, away
    // while the channel's page is up.
    managed::Ref<ZelvoEngine::GameObject> BackButton;
    managed::Ref<UiWidget> InputBlocker;
    bool ChannelShown = false;
    bool PauseOnOpen = false;
    managed::Ref<managed::String> ChannelName;
    bool OverlayWasShown = false;
    managed::Ref<ChannelPanelClosedHandler> Closed;
    // The channel's opening paused the game (it was running before).
    bool PausedByChannel = false;
    // The fallback's words for a page that cannot be shown, and for a service that cannot be reached.
    managed::Ref<ZelvoEngine::GameObject> NoPagesWords;
    managed::Ref<ZelvoEngine::GameObject> UnreachableWords;
    // Opaque, over the whole screen (editor-set, may be none).
    managed::Ref<ZelvoEngine::GameObject> PageBackdrop;
    // The longest wait for the channel, in seconds of unscaled time.
    float WaitLimit = 10.0f;

    void Construct();
    void Open(bool pauseOnOpen, managed::Ref<managed::String> name);
    void OnEnable();
    void OnDisable();
    void Update();
    void OnUiEvent(int32_t code);
    void OnChannelState(int32_t state);
    void Close();
    void add_Closed(managed::Ref<ChannelPanelClosedHandler> handler) { Closed = ChannelPanelClosedHandler::Combine(Closed, handler); }
    void remove_Closed(managed::Ref<ChannelPanelClosedHandler> handler) { Closed = ChannelPanelClosedHandler::Remove(Closed, handler); }

private:
    void SetBlocking(bool blocking);
    void ShowFallback(bool unreachable);
    bool IsWaiting() const;
    void ShowPageBackdrop(bool shown);

    ServiceWait m_Wait;
};
}  // namespace Game
