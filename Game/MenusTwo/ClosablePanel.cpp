/*
 * Ties a text panel's key handling to the time it is enabled: enabling registers it with the input
 * router and the event hub and adds a button listener, and disabling undoes all three. The
 * listener passes key codes to OnKey, which leads to Close on the back key. SetText stands apart
 * from this and needs only the label.
 */
#include "Game/MenusTwo/ClosablePanel.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/TextLabel.h"
#include "Game/Utility/UiEventHub.h"
#include "ScriptApi/Rendering/TextMesh.h"

MANAGED_REGISTER(Game::ClosablePanel, Game::kGameImage, "", "ClosablePanel")
{
    MANAGED_FIELD(label);
    MANAGED_FIELD(closed);
    MANAGED_METHOD(add_Closed);
    MANAGED_METHOD(remove_Closed);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(OnKey);
    MANAGED_METHOD(Close);
    MANAGED_METHOD(SetText);
}

namespace Game
{
using managed::Ref;

namespace
{
void NoClosedHandler() {}
}  // namespace

void ClosablePanel::Construct()
{
    MonoBehaviour::Construct();
    static Ref<ClosedHandler> s_Empty = ClosedHandler::FromFunction(&NoClosedHandler);
    closed = s_Empty;
}

Ref<managed::Delegate<void(int32_t)>> ClosablePanel::KeyHandler()
{
    // Each call builds a new delegate, so removing the listener relies on a match by target and
    // method, not by identity.
    return UiEventHub::KeyHandler::FromMethod(Ref<ClosablePanel>(this), &ClosablePanel::OnKey);
}

void ClosablePanel::OnEnable()
{
    if (Ref<InputRouter> router = InputRouter::get_Instance())
        router->RegisterReceiver(Ref<managed::Object>(this));
    if (Ref<UiEventHub> hub = UiEventHub::get_Instance())
        hub->RegisterReceiver(Ref<managed::Object>(this));
    UiEventHub::AddButtonListener(KeyHandler());
}

void ClosablePanel::OnDisable()
{
    if (InputRouter::get_IsInstantiated())
        InputRouter::get_Instance()->UnregisterReceiver(Ref<managed::Object>(this));
    if (UiEventHub::get_IsInstantiated())
        UiEventHub::get_Instance()->UnregisterReceiver(Ref<managed::Object>(this));
    UiEventHub::RemoveButtonListener(KeyHandler());
}

void ClosablePanel::OnKey(int32_t code)
{
    if (code == kBackKey)
        Close();
}

void ClosablePanel::Close()
{
    // Deactivation comes first, so closed handlers find the panel already inactive, and one that
    // activates it again is not undone.
    get_gameObject()->SetActive(false);
    if (closed)
        closed->Invoke();
}

void ClosablePanel::SetText(Ref<managed::String> text)
{
    // The mesh gets the text before the localiser runs, because that works on the label's current
    // text; swapped, it would translate the previous one.
    label->GetComponent<ZelvoEngine::TextMesh>()->set_text(text);
    if (Ref<TextLabel> localized = label->GetComponent<TextLabel>())
        localized->LocalizeCurrentText(nullptr);
}
}  // namespace Game
