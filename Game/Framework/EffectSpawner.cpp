/*
 * Plays pooled particle effects and shows three prepared one-shot objects. A spawn request finds
 * or makes the pool for its prefab, and the pool reuses an idle instance or instantiates a new
 * one. Update then lets each pool move a finished instance back to its idle queue. The one-shots
 * take another path: Start makes them hidden from the registry's prefabs, and ShowOneShot moves
 * the matching one and shows it, so nothing is shown before Start has run.
 */
#include "Game/Framework/EffectSpawner.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/SceneRefs.h"
#include "Game/Levels/TimedRenderer.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::ParticleEffectPool, Game::kGameImage, "", "EffectSpawner/ParticleEffectPool")
{
    builder.Sealed();
    MANAGED_FIELD(parent);
    MANAGED_FIELD(maxActive);
    MANAGED_FIELD(prefab);
    MANAGED_FIELD(active);
    MANAGED_FIELD(idle);
    MANAGED_METHOD(Spawn);
    MANAGED_METHOD(RecycleFinished);
}

MANAGED_REGISTER(Game::EffectSpawner, Game::kGameImage, "", "EffectSpawner")
{
    MANAGED_FIELD(oneShot2).Private();
    MANAGED_FIELD(oneShot1).Private();
    MANAGED_FIELD(oneShot3).Private();
    MANAGED_FIELD(registry).Private();
    MANAGED_FIELD(pools).Private().NotSerialized();
    MANAGED_FIELD(poolCursor).Private().NotSerialized();
    MANAGED_METHOD(SpawnEffect);
    MANAGED_METHOD(SpawnAt);
    MANAGED_METHOD(ShowOneShot);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::ParticleSystem;
using ZelvoEngine::Quaternion;
using ZelvoEngine::Vector3;

// ---- pool ----

ParticleEffectPool::ParticleEffectPool(Ref<ParticleSystem> effect, Ref<GameObject> owner)
    : parent(std::move(owner)),
      prefab(std::move(effect)),
      active(managed::New<Instances>()),
      idle(managed::New<Instances>())
{
}

// The cap is tested only when no idle instance is waiting. With maxActive at 5, five active and
// none idle, an unforced request is dropped, while a forced one makes a sixth.
void ParticleEffectPool::Spawn(bool force, float x, float y, float z)
{
    Ref<ParticleSystem> instance;
    if (idle->get_Count() > 0)
    {
        instance = idle->Dequeue();
        // A reused instance whose object went away is replaced by a new one.
        if (instance)
        {
            instance->get_transform()->set_position(Vector3(x, y, z));
            instance->set_time(0);
            instance->Play();
        }
    }
    else if (active->get_Count() >= maxActive && !force)
        return;
    // Reached with nothing idle, or with an idle entry whose object is gone; both cases need a
    // fresh instance.
    if (!instance)
    {
        if (!prefab)
            return;
        Ref<GameObject> made = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(
            prefab->get_gameObject().Get(), Vector3(x, y, z), Quaternion::get_identity()));
        if (!made)
            return;
        instance = made->GetComponent<ParticleSystem>();
        if (!instance)
            return;
        if (parent)
            instance->get_transform()->set_parent(parent->get_transform());
    }
    active->Enqueue(instance);
}

// Looks only at the head of the queue, so at most one instance leaves per call, and a finished one
// waits while an older one still plays.
void ParticleEffectPool::RecycleFinished()
{
    if (active->get_Count() == 0)
        return;
    Ref<ParticleSystem> oldest = active->Peek();
    if (!oldest)
    {
        // Destroyed with its object: dropped rather than reused.
        active->Dequeue();
        return;
    }
    if (!oldest->get_isPlaying())
        idle->Enqueue(active->Dequeue());
}

// ---- spawner ----

void EffectSpawner::Construct()
{
    BaseBehaviour::Construct();
    pools = managed::New<Pools>();
    // Update walks poolCursor without a null test, so it has to be set before the first frame.
    poolCursor = pools->get_Values();
}

void EffectSpawner::Start()
{
    registry = SceneRefs::GetGameData();
    if (registry)
    {
        oneShot2 = MakeOneShot(registry->oneShotPrefab2);
        oneShot1 = MakeOneShot(registry->oneShotPrefab1);
        oneShot3 = MakeOneShot(registry->oneShotPrefab3);
    }
    poolCursor = pools->get_Values();
}

Ref<GameObject> EffectSpawner::MakeOneShot(const Ref<GameObject>& prefab)
{
    if (!prefab)
        return nullptr;
    Ref<GameObject> made = managed::As<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    if (!made)
        return nullptr;
    // Hidden from the start; the object stays in the scene and is reused for each showing.
    if (Ref<ZelvoEngine::Renderer> renderer = made->get_renderer())
        renderer->set_enabled(false);
    return made;
}

void EffectSpawner::SpawnEffect(Ref<GameObject> prefab, bool force, float x, float y, float z)
{
    if (!prefab)
        return;
    SpawnAt(prefab->GetComponent<ParticleSystem>(), force, x, y, z);
}

void EffectSpawner::SpawnAt(Ref<ParticleSystem> prefab, bool force, float x, float y, float z)
{
    if (!prefab)
        return;
    Ref<ParticleEffectPool> pool;
    // Pools are keyed by the prefab's particle system, so SpawnEffect and SpawnAt share one pool
    // for the same effect.
    if (!pools->TryGetValue(prefab, pool))
    {
        pool = managed::New<ParticleEffectPool>(prefab, get_gameObject());
        pools->Add(prefab, pool);
        // Without this refresh Update would not be sure to see the new pool, and its finished
        // instances would not become idle.
        poolCursor = pools->get_Values();
    }
    pool->Spawn(force, x, y, z);
}

void EffectSpawner::Update()
{
    for (int32_t i = 0; i < poolCursor->get_Count(); ++i)
        poolCursor->get_Item(i)->RecycleFinished();
}

void EffectSpawner::ShowOneShot(Ref<GameObject> prefab, Vector3 position, Quaternion rotation)
{
    if (!prefab || !registry)
        return;
    Ref<GameObject> shown;
    // The match is by the prefab's identity, so an instance or a copy of the prefab shows nothing.
    if (prefab == registry->oneShotPrefab2)
        shown = oneShot2;
    else if (prefab == registry->oneShotPrefab1)
        shown = oneShot1;
    else if (prefab == registry->oneShotPrefab3)
        shown = oneShot3;
    if (!shown)
        return;
    Ref<ZelvoEngine::Renderer> renderer = shown->get_renderer();
    // An enabled renderer means the last showing is still on; moving the object now would make
    // that effect jump.
    if (renderer && renderer->get_enabled())
        return;
    Ref<ZelvoEngine::Transform> transform = shown->get_transform();
    transform->set_position(position);
    transform->set_rotation(rotation);
    // Show is called after the move, so the object does not appear at its old place first.
    if (Ref<TimedRenderer> timed = shown->GetComponent<TimedRenderer>())
        timed->Show();
}
}  // namespace Game
