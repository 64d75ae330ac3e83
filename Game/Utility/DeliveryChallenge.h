#pragma once
// DeliveryChallenge: bring a part kind to the goal with the machine.
#include "Game/Utility/LevelChallenge.h"

namespace Game
{
class DeliveryChallenge : public LevelChallenge
{
    MANAGED_CLASS(DeliveryChallenge, LevelChallenge)
public:
    static constexpr int32_t kDeliveryKind = 3;

    int32_t partKind = 0;

    void Initialize() override { kind = kDeliveryKind; }
    bool IsMet() override;
};
}  // namespace Game
