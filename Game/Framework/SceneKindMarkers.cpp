/*
 * Ties steps of a scene change to the lifetime of small scene objects. SceneChangeMarker acts on
 * the level context when it is destroyed, while the announcer and the instantiator do their work
 * in Start and then remove their own objects. MemoryJanitor offers its clean-up as a coroutine
 * that a caller has to drive.
 */
#include "Game/Framework/SceneKindMarkers.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Levels/LevelSceneBuilder.h"
#include "Platform/Managed/Collector.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::SceneChangeMarker, Game::kGameImage, "", "SceneChangeMarker")
{
    builder.Sealed();
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
}

MANAGED_REGISTER(Game::SceneKindAnnouncer, Game::kGameImage, "", "SceneKindAnnouncer")
{
    builder.Sealed();
    MANAGED_METHOD(Start);
}

MANAGED_REGISTER(Game::LevelInstantiator, Game::kGameImage, "", "LevelInstantiator")
{
    builder.Sealed();
    MANAGED_METHOD(Start);
}

MANAGED_REGISTER(Game::MemoryJanitor, Game::kGameImage, "", "MemoryJanitor")
{
    builder.Sealed();
    MANAGED_FIELD(heldObject);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(CleanUp);
}

namespace Game
{
void SceneChangeMarker::OnDestroy()
{
    if (managed::Ref<LevelContext> context = LevelContext::get_Instance())
        context->ApplyPendingSceneKind();
}

void SceneKindAnnouncer::Start()
{
    if (managed::Ref<LevelContext> context = LevelContext::get_Instance())
        TypedEventHub<SceneKindEvent>::Send(SceneKindEvent(context->sceneKind));
    // Destroying its own object makes the message a single one per placed announcer, sent or not.
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}

// The level context must exist by now, as it is used directly. Without a level asset nothing is
// cloned, but the object is still removed.
void LevelInstantiator::Start()
{
    managed::Ref<LevelSceneBuilder> level = LevelContext::get_Instance()->LoadLevelAsset();
    if (level)
        ZelvoEngine::Object::Instantiate(level->get_gameObject().Get());
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}

void MemoryJanitor::Awake() { SetPersistentInstance(); }

managed::IEnumerator MemoryJanitor::CleanUp()
{
    // The coroutine outlives the call, so it holds a reference to its own object across the yields
    // and the collection.
    managed::Ref<MemoryJanitor> self(this);
    co_yield managed::Ref<managed::Object>();
    // The reference has to go before the collection, or the collector would still find the object
    // in use; assets come last, once the managed objects that held them are gone.
    self->heldObject = nullptr;
    co_yield managed::Ref<managed::Object>();
    managed::Collector::Collect();
    co_yield managed::Ref<managed::Object>();
    ZelvoEngine::Resources::UnloadUnusedAssets();
}
}  // namespace Game
