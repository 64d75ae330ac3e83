#pragma once
// FlyPathStartSnap: moves its object to the first way point of the fly path on the same object
// (keeping its own z) when it starts.
#include "Game/Framework/HookBehaviour.h"

namespace Game
{
class FlyPathStartSnap final : public HookBehaviour
{
    MANAGED_CLASS(FlyPathStartSnap, HookBehaviour)
public:
    void OnStartHook() override { Snap(); }
    void Snap();
};
}  // namespace Game
