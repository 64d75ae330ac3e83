/*
 * Finds the two text meshes of a message popup by child name in Awake, which must run before
 * SetText writes the same string to both, and subscribes the handler that hides the currency
 * counter with the popup.
 */
#include "Game/MenusTwo/MessagePanel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/CurrencyCounter.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::MessagePanel, Game::kGameImage, "", "MessagePanel")
{
    MANAGED_FIELD(MessageMesh);
    MANAGED_FIELD(MessageShadowMesh);
    MANAGED_STATIC_FIELD(HiddenHandlerCache);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(SetText);
    MANAGED_METHOD(Show);
    MANAGED_METHOD(Hide);
    MANAGED_METHOD(RefreshState);
    MANAGED_METHOD(RaiseActivated);
    MANAGED_METHOD(HideCurrencyCounter);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::TextMesh;

Ref<PopupPanel::PanelHiddenHandler> MessagePanel::HiddenHandlerCache;

void MessagePanel::Awake()
{
    MessageMesh = get_transform()->Find(String::FromUtf8(kMessageChild))->GetComponent<TextMesh>();
    MessageShadowMesh = get_transform()->Find(String::FromUtf8(kMessageShadowChild))->GetComponent<TextMesh>();
    // The lambda captures no panel, so the instance made by the first Awake fits the later ones
    // too, and the static cache keeps it.
    if (!HiddenHandlerCache)
        HiddenHandlerCache = PanelHiddenHandler::FromCallable(&HiddenHandlerCache, [] { HideCurrencyCounter(); });
    add_Hidden(HiddenHandlerCache);
    PopupPanel::Awake();
}

void MessagePanel::SetText(Ref<String> text)
{
    // Both meshes get the same string, or the shadow would spell something else than the text
    // above it.
    MessageMesh->set_text(text);
    MessageShadowMesh->set_text(text);
}

void MessagePanel::HideCurrencyCounter() { CurrencyCounter::Instance->SetVisible(false); }
}  // namespace Game
