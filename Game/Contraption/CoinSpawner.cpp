/*
 * Launch puts a coin record in the coins list, and Update moves each record on by the frame time
 * towards this object's own position. Advance takes a coin through its delay, the creation of its
 * visual and its flight, and reports arrival. Update then drops the record and tells the owner.
 * The position of the target is read anew each frame, so coins follow a counter that moves.
 */
#include "Game/Contraption/CoinSpawner.h"

#include "Game/Framework/GameScripts.h"
#include "Game/MenusTwo/CurrencyCounter.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::FlyingCoin, Game::kGameImage, "", "FlyingCoin")
{
    builder.Sealed();
    MANAGED_FIELD(origin);
    MANAGED_FIELD(velocity);
    MANAGED_FIELD(delay);
    MANAGED_FIELD(elapsed);
    MANAGED_FIELD(visual);
}

MANAGED_REGISTER(Game::CoinSpawner, Game::kGameImage, "", "CoinSpawner")
{
    MANAGED_FIELD(owner);
    MANAGED_FIELD(coinPrefab);
    MANAGED_FIELD(coins).Private();
    MANAGED_METHOD(Launch);
    MANAGED_METHOD(get_CoinsInFlight);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector3;

void CoinSpawner::Construct()
{
    MonoBehaviour::Construct();
    coins = managed::New<managed::List<Ref<FlyingCoin>>>();
}

void CoinSpawner::Launch(Ref<ZelvoEngine::Transform> origin, Vector3 velocity, float delay)
{
    Ref<FlyingCoin> coin = managed::New<FlyingCoin>();
    coin->origin = origin->get_position();
    coin->velocity = velocity;
    coin->delay = delay > kNoDelay ? delay : 0.0f;
    coins->Add(coin);
}

bool CoinSpawner::Advance(const Ref<FlyingCoin>& coin, float deltaTime, Vector3 target)
{
    // The frame that uses up the delay does not fly the coin yet, and its excess is not carried
    // over. A delay of 0.05 with frames of 0.03 goes to 0.02, then -0.01, and the flight starts in
    // the third frame.
    if (coin->delay > 0)
    {
        coin->delay -= deltaTime;
        return false;
    }
    // The visual is made only once the delay is over, so a waiting coin is not seen.
    if (!coin->visual && coinPrefab)
    {
        coin->visual = managed::Cast<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(coinPrefab.Get()));
        coin->visual->SetActive(true);
    }
    coin->elapsed += deltaTime;
    const float t = coin->elapsed / kFlightSeconds;
    if (t >= 1)
    {
        if (coin->visual)
            ZelvoEngine::Object::Destroy(coin->visual.Get());
        return true;
    }
    if (coin->visual)
    {
        // A quadratic curve: out along the launch velocity, then into the counter.
        const Vector3 bend = coin->origin + coin->velocity * kLaunchSeconds;
        // In one dimension, origin 0, velocity 4 and target 10 put the bend at 1; at t = 0.5, a is
        // 0.5, b is 5.5 and the coin is at 3.
        const Vector3 a = Vector3::Lerp(coin->origin, bend, t);
        const Vector3 b = Vector3::Lerp(bend, target, t);
        coin->visual->get_transform()->set_position(Vector3::Lerp(a, b, t));
    }
    return false;
}

void CoinSpawner::Update()
{
    if (coins->get_Count() == 0)
        return;
    const float deltaTime = ZelvoEngine::Time::get_deltaTime();
    const Vector3 target = get_transform()->get_position();
    // The index moves on only past a coin that stays, because RemoveAt shifts the next coin into
    // the same place.
    for (int32_t i = 0; i < coins->get_Count();)
    {
        if (!Advance(coins->get_Item(i), deltaTime, target))
        {
            ++i;
            continue;
        }
        coins->RemoveAt(i);
        if (owner)
            owner->AddToTarget(1);
    }
    // The early return for an empty list keeps this from repeating every frame: it runs in the
    // frame that empties the list.
    if (coins->get_Count() == 0 && owner)
        owner->Refresh(false);
}
}  // namespace Game
