#pragma once
// The small behaviours of scene changes: SceneChangeMarker applies the level context's pending
// scene kind once (it lives from the request until the scene goes), SceneKindAnnouncer sends the
// current kind once to the objects of its scene, LevelInstantiator clones the selected level's
// prefab into its scene, and MemoryJanitor frees what the last scene left over the next frames.
#include "Game/Framework/SingletonBehaviour.h"
#include "Platform/Managed/Enumerator.h"

namespace Game
{
class SceneChangeMarker final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SceneChangeMarker, ZelvoEngine::MonoBehaviour)
public:
    void Awake() {}
    void Start() {}
    // Runs when the scene that requested the change goes.
    void OnDestroy();
};

class SceneKindAnnouncer final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SceneKindAnnouncer, ZelvoEngine::MonoBehaviour)
public:
    void Start();
};

class LevelInstantiator final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(LevelInstantiator, ZelvoEngine::MonoBehaviour)
public:
    void Start();
};

class MemoryJanitor final : public SingletonBehaviour<MemoryJanitor>
{
    MANAGED_CLASS(MemoryJanitor, SingletonBehaviour<MemoryJanitor>)
public:
    managed::Ref<managed::Object> heldObject;

    void Awake();
    void Update() {}
    // Over three frames: drops heldObject, collects the managed heap, unloads unused assets.
    managed::IEnumerator CleanUp();
};
}  // namespace Game
