#pragma once
// PieceBurst: hands out reward pieces from where it stands: at start (or when a screen configures
// it) it asks the counter's collector for `count` pieces, thrown in random directions and spread
// over time at `rate` pieces a second.
#include "Game/Framework/BaseBehaviour.h"

namespace Game
{
class PieceBurst : public BaseBehaviour
{
    MANAGED_CLASS(PieceBurst, BaseBehaviour)
public:
    static constexpr float kMinRate = 1.0f;
    static constexpr float kMinThrowSpeed = 20.0f;
    static constexpr float kMaxThrowSpeed = 25.0f;
    // Larger bursts would only stall the game.
    static constexpr int32_t kMaxCount = 1000;

    int32_t count = 1;
    float rate = 20.0f;
    bool destroyAfterBurst = true;

    void Start();
    void Configure(int32_t newCount, bool burstNow, float newRate);
    void Burst();
};
}  // namespace Game
