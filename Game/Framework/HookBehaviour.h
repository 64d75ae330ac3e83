#pragma once
// HookBehaviour: a behaviour with one reference for its subclass and two hooks that do nothing
// here: the first runs when the behaviour starts, the second when it is destroyed.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class HookBehaviour : public BaseBehaviour
{
    MANAGED_CLASS(HookBehaviour, BaseBehaviour)
public:
    managed::Ref<managed::Object> reference;

    virtual void OnStartHook() {}
    virtual void OnEndHook() {}

    void Start() { OnStartHook(); }
    void OnDestroy() { OnEndHook(); }
};
}  // namespace Game
