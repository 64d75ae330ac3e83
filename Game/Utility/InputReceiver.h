#pragma once
// InputReceiver: the base of every touchable object (it also carries a collider that the input
// router's ray picks). Events reach the outermost enclosing receiver first, then each receiver
// inside it down to this one.
#include "Game/Utility/IButtonListener.h"
#include "Game/Utility/InputEvent.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector4.h"

namespace Game
{
class InputReceiver : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(InputReceiver, ZelvoEngine::MonoBehaviour)
public:
    // A containing grid adopts the receiver (with itself) or lets it go (with null).
    virtual void SetListener(managed::Ref<IButtonListener> listener);
    // Whether pointers other than the primary one reach the receiver.
    virtual bool AcceptsSecondaryPointer();
    // The state a containing grid computed for the item.
    virtual void RefreshState(ZelvoEngine::Vector4 state);
    virtual void Deselect();
    virtual void OnInputEvent(InputEvent event);
    virtual void OnChainPress();
    virtual void OnChainRelease();

    void SendInputEvent(InputEvent event);
    void NotifyPressChain();
    void NotifyReleaseChain();

private:
    managed::Ref<InputReceiver> EnclosingReceiver();
};
}  // namespace Game
