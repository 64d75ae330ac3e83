/*
 * Passes pointer events and press or release notices along a chain of nested receivers, climbing
 * to the outermost first and running the handlers on the way back down. The handlers here do
 * nothing and secondary pointers are declined, so a subclass overrides just what it needs.
 */
#include "Game/Utility/InputReceiver.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::InputReceiver, Game::kGameImage, "", "InputReceiver")
{
    MANAGED_METHOD(SetListener).Virtual();
    MANAGED_METHOD(AcceptsSecondaryPointer).Virtual();
    MANAGED_METHOD(RefreshState).Virtual();
    MANAGED_METHOD(Deselect).Virtual();
    MANAGED_METHOD(OnInputEvent).Virtual();
    MANAGED_METHOD(OnChainPress).Virtual();
    MANAGED_METHOD(OnChainRelease).Virtual();
    MANAGED_METHOD(SendInputEvent);
    MANAGED_METHOD(NotifyPressChain);
    MANAGED_METHOD(NotifyReleaseChain);
}

namespace Game
{
void InputReceiver::SetListener(managed::Ref<IButtonListener>) {}
bool InputReceiver::AcceptsSecondaryPointer() { return false; }
void InputReceiver::RefreshState(ZelvoEngine::Vector4) {}
void InputReceiver::Deselect() {}
void InputReceiver::OnInputEvent(InputEvent) {}
void InputReceiver::OnChainPress() {}
void InputReceiver::OnChainRelease() {}

// Looks at the direct parent alone: a parent without a receiver ends the chain, even when an
// object further up has one.
managed::Ref<InputReceiver> InputReceiver::EnclosingReceiver()
{
    managed::Ref<ZelvoEngine::Transform> parent = get_transform()->get_parent();
    return parent ? parent->GetComponent<InputReceiver>() : managed::Ref<InputReceiver>();
}

void InputReceiver::SendInputEvent(InputEvent event)
{
    // The recursion comes before the own handler: with A holding B holding C, an event sent to C
    // is handled by A, then B, then C.
    if (managed::Ref<InputReceiver> enclosing = EnclosingReceiver())
        enclosing->SendInputEvent(event);
    OnInputEvent(event);
}

void InputReceiver::NotifyPressChain()
{
    if (managed::Ref<InputReceiver> enclosing = EnclosingReceiver())
        enclosing->NotifyPressChain();
    OnChainPress();
}

void InputReceiver::NotifyReleaseChain()
{
    if (managed::Ref<InputReceiver> enclosing = EnclosingReceiver())
        enclosing->NotifyReleaseChain();
    OnChainRelease();
}
}  // namespace Game
