#pragma once
// MessagePanel (the unlock flow's MessagePopup): one message on two text meshes, the text and its
// shadow. Whenever it hides it also hides the currency counter, through one handler that every
// message panel shares.
#include "Game/MenusTwo/PopupPanel.h"

namespace Game
{
class MessagePanel : public PopupPanel
{
    MANAGED_CLASS(MessagePanel, PopupPanel)
public:
    static constexpr const char* kMessageChild = "Price";
    static constexpr const char* kMessageShadowChild = "PriceShadow";

    managed::Ref<ZelvoEngine::TextMesh> MessageMesh;
    managed::Ref<ZelvoEngine::TextMesh> MessageShadowMesh;

    static managed::Ref<PanelHiddenHandler> HiddenHandlerCache;

    void Awake();
    void SetText(managed::Ref<managed::String> text);
    void Show() { PopupPanel::Show(); }
    void Hide() { PopupPanel::Hide(); }
    void RefreshState() { PopupPanel::RefreshState(); }
    void RaiseActivated() { PopupPanel::RaiseActivated(); }
    // A null-reference error without a live counter.
    static void HideCurrencyCounter();
};
}  // namespace Game
