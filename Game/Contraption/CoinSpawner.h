#pragma once
// CoinSpawner: flies collected coins to the currency counter that owns it. Each launched coin
// waits out its delay, leaves its origin with its launch velocity and curves into the counter
// within a fixed flight time; on arrival the counter's target grows by one, and when the last coin
// of the flight is in, the counter refreshes from the stored amount. A coin shows the coin prefab
// when one is set; without one it only keeps the time.
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class CurrencyCounter;

class FlyingCoin final : public managed::Object
{
    MANAGED_CLASS(FlyingCoin, managed::Object)
public:
    ZelvoEngine::Vector3 origin;
    ZelvoEngine::Vector3 velocity;
    float delay = 0;
    float elapsed = 0;
    managed::Ref<ZelvoEngine::GameObject> visual;
};

class CoinSpawner : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CoinSpawner, ZelvoEngine::MonoBehaviour)
public:
    // Delays at or below this start the coin at once.
    static constexpr float kNoDelay = 0.01f;
    static constexpr float kFlightSeconds = 0.8f;
    // How long the launch velocity carries the coin before it turns to the counter.
    static constexpr float kLaunchSeconds = 0.25f;

    managed::Ref<CurrencyCounter> owner;
    managed::Ref<ZelvoEngine::GameObject> coinPrefab;
    managed::Ref<managed::List<managed::Ref<FlyingCoin>>> coins;

    void Construct();
    void Launch(managed::Ref<ZelvoEngine::Transform> origin, ZelvoEngine::Vector3 velocity, float delay);
    int32_t get_CoinsInFlight() const { return coins->get_Count(); }
    void Update();

private:
    // Whether the coin has arrived.
    bool Advance(const managed::Ref<FlyingCoin>& coin, float deltaTime, ZelvoEngine::Vector3 target);
};
}  // namespace Game
