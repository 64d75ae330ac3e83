#pragma once
// ChannelPanel: the screen that hosts a visit to the video channel over the menus. Enabled, it opens
// the channel and shows its waiting content; the game is paused while the channel is up, the
// fallback content shows when the channel fails, and the panel closes itself when the channel is
// left, restoring the overlay panel it hid and telling its owner through Closed. Leaving the
// channel releases exactly the pause that its opening took, so a game paused before stays paused
// and one running before runs again.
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

    managed::Ref<ZelvoEngine::GameObject> WaitingContent;
    managed::Ref<ZelvoEngine::GameObject> FallbackContent;
    managed::Ref<UiWidget> InputBlocker;
    bool ChannelShown = false;
    bool PauseOnOpen = false;
    managed::Ref<managed::String> ChannelName;
    bool OverlayWasShown = false;
    managed::Ref<ChannelPanelClosedHandler> Closed;
    // The channel's opening paused the game (it was running before).
    bool PausedByChannel = false;

    void Construct();
    void Open(bool pauseOnOpen, managed::Ref<managed::String> name);
    void OnEnable();
    void OnDisable();
    void OnUiEvent(int32_t code);
    void OnChannelState(int32_t state);
    void Close();
    void add_Closed(managed::Ref<ChannelPanelClosedHandler> handler) { Closed = ChannelPanelClosedHandler::Combine(Closed, handler); }
    void remove_Closed(managed::Ref<ChannelPanelClosedHandler> handler) { Closed = ChannelPanelClosedHandler::Remove(Closed, handler); }

private:
    void SetBlocking(bool blocking);
};
}  // namespace Game
