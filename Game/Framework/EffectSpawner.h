#pragma once
// EffectSpawner: the level's one place for short visual effects. Parts, level objects and the
// director ask it to play a particle effect prefab at a world position; it keeps one pool per prefab
// so that finished instances are reused, and caps how many instances of one prefab play at once
// unless the caller forces it. It also owns three one-shot objects made from the game data's
// one-shot prefabs, shown at a place for a moment and hidden again.
#include "Game/Framework/BaseBehaviour.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Collections/Queue.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/ParticleSystem.h"
#include "ScriptApi/Math/Quaternion.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class GameDataRegistry;

// The instances of one effect prefab: handed out (oldest first) and finished ones ready for reuse.
class ParticleEffectPool final : public managed::Object
{
    MANAGED_CLASS(ParticleEffectPool, managed::Object)
public:
    using Instances = managed::Queue<managed::Ref<ZelvoEngine::ParticleSystem>>;

    managed::Ref<ZelvoEngine::GameObject> parent;
    // How many instances may play before unforced requests are refused.
    int32_t maxActive = 5;
    managed::Ref<ZelvoEngine::ParticleSystem> prefab;
    managed::Ref<Instances> active;
    managed::Ref<Instances> idle;

    ParticleEffectPool() = default;
    ParticleEffectPool(managed::Ref<ZelvoEngine::ParticleSystem> effect, managed::Ref<ZelvoEngine::GameObject> owner);

    void Spawn(bool force, float x, float y, float z);
    // Moves the oldest handed-out instance to the idle queue once it has stopped playing.
    void RecycleFinished();
};

class EffectSpawner : public BaseBehaviour
{
    MANAGED_CLASS(EffectSpawner, BaseBehaviour)
public:
    using Pools = managed::Dictionary<managed::Ref<ZelvoEngine::ParticleSystem>, managed::Ref<ParticleEffectPool>>;

    managed::Ref<ZelvoEngine::GameObject> oneShot2;
    managed::Ref<ZelvoEngine::GameObject> oneShot1;
    managed::Ref<ZelvoEngine::GameObject> oneShot3;
    managed::Ref<GameDataRegistry> registry;
    managed::Ref<Pools> pools;
    // The pools as Update walks them; made again whenever a pool is added.
    managed::Ref<managed::List<managed::Ref<ParticleEffectPool>>> poolCursor;

    void Construct();

    // Plays the prefab's particle system at the point; `force` plays it past the pool's cap.
    void SpawnEffect(managed::Ref<ZelvoEngine::GameObject> prefab, bool force, float x, float y, float z);
    void SpawnAt(managed::Ref<ZelvoEngine::ParticleSystem> prefab, bool force, float x, float y, float z);
    // Shows the one-shot object made from that prefab, unless it is still showing; other prefabs
    // show nothing.
    void ShowOneShot(managed::Ref<ZelvoEngine::GameObject> prefab, ZelvoEngine::Vector3 position,
                     ZelvoEngine::Quaternion rotation);

    void Start();
    void Update();

private:
    managed::Ref<ZelvoEngine::GameObject> MakeOneShot(const managed::Ref<ZelvoEngine::GameObject>& prefab);
};
}  // namespace Game
