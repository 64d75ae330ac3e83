#pragma once
// CoinBurst: spawns a configured number of currency pieces around its object, spread over a
// number of seconds.
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class CoinBurst : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(CoinBurst, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kSpread = 1.5f;

    managed::Ref<ZelvoEngine::GameObject> piecePrefab;
    int32_t count = 0;
    float duration = 0;

    void Configure(int32_t pieces, bool playNow, float seconds);
    void Play();

private:
    static managed::IEnumerator Spawn(managed::Ref<CoinBurst> burst);
};
}  // namespace Game
