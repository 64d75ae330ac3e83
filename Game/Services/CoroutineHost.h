#pragma once
// CoroutineHost: the game's shared behaviour for coroutines that belong to no object of their own
// (static entry points that wait). Made on first use on an object that survives scene loads.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class CoroutineHost final : public BaseBehaviour
{
    MANAGED_CLASS(CoroutineHost, BaseBehaviour)
public:
    static constexpr const char* kObjectName = "CoroutineHost";
    static managed::Ref<CoroutineHost> shared;

    static managed::Ref<CoroutineHost> Get();
    void OnDestroy();
};
}  // namespace Game
