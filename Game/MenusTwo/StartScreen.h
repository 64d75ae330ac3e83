#pragma once
// StartScreen: the first screen of the game: its Play button loads the first level and its second
// button opens a message pop-up through the pop-up factory, whose text then shows its inline icons
// and whose close button closes it. It also shows the stored coins on the currency counter once the
// progress store is open.
#include "Game/Menus/MessagePopup.h"
#include "Game/Services/AnimatedPressButton.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class StartScreen : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(StartScreen, ZelvoEngine::MonoBehaviour)
public:
    // The pop-up's child that closes it, and the child that shows its message.
    static constexpr const char* kCloseButtonName = "CloseButton";

    managed::Ref<AnimatedPressButton> playButton;
    managed::Ref<AnimatedPressButton> messageButton;
    int32_t levelIndex = 1;
    managed::Ref<managed::String> popupName;
    managed::Ref<managed::String> messageText;

    void Start();
    void OnPlay();
    void OnMessage();
    void LateUpdate();

private:
    managed::IEnumerator RefreshCounter();

    // The pop-up opened whose icons are still to show.
    managed::Ref<MessagePopup> m_IconsPending;
};
}  // namespace Game
