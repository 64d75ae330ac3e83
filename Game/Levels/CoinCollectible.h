#pragma once
// CoinCollectible: a collectible that pays coins on its first pickup in a level (or on the first
// pickup after a reward was configured); later pickups pay nothing but still notify.
#include "Game/Levels/CollectibleBase.h"

namespace Game
{
class CoinCollectible : public CollectibleBase
{
    MANAGED_CLASS(CoinCollectible, CollectibleBase)
public:
    using Notification = managed::Delegate<void()>;
    static constexpr const char* kIdMarker = "CoinId";
    static constexpr const char* kContainerName = "Coins";
    static constexpr const char* kRewardSection = "CoinReward";
    static constexpr const char* kRewardKey = "amount";
    static constexpr const char* kEarnedEvent = "CoinsEarned";
    // The effects show at most this many coins; the rest of a larger amount is still paid.
    static constexpr int32_t kMaxEffects = 100;
    // Amounts above this are taken as damaged configuration.
    static constexpr int32_t kMaxAmount = 100000;

    managed::Ref<Notification> Collected;
    static managed::Ref<Notification> AnyCoinCollected;

    static void AddAnyCoinCollectedListener(managed::Ref<Notification> handler);
    static void RemoveAnyCoinCollectedListener(managed::Ref<Notification> handler);
    void AddCollectedListener(managed::Ref<Notification> handler);
    void RemoveCollectedListener(managed::Ref<Notification> handler);

    managed::Ref<managed::String> GetId() override;
    void OnCollected() override;
    bool CountsAsPickup() override { return false; }

    static int32_t ConfiguredAmount();

private:
    void Pay(const managed::Ref<managed::String>& level, int32_t amount);
};
}  // namespace Game
