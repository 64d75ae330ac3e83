#pragma once
// CoinEffect: the coins a pickup pays, shown as reward pieces that fly from the pickup into the
// collect counter (nothing shows without a counter and its collector).
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class CoinEffect final : public managed::Object
{
    MANAGED_CLASS(CoinEffect, managed::Object)
public:
    static constexpr float kMinThrowSpeed = 20.0f;
    static constexpr float kMaxThrowSpeed = 25.0f;

    static void Spawn(ZelvoEngine::Vector3 position, float delay);
};
}  // namespace Game
