/*
 * Runs the start-up work behind the static started flag, which all spawners share. Run creates the
 * unconditional prefabs first, then the conditional ones that pass a cached filter delegate; both
 * go through Spawn, which skips a name already in use. OnLog is installed before anything is
 * created, so exceptions logged while the new objects start up reach the event hub too.
 */
#include "Game/Utility/StartupSpawner.h"

#include "Game/Framework/GameEvents.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::StartupSpawner, Game::kGameImage, "", "StartupSpawner")
{
    MANAGED_FIELD(conditionalPrefabs);
    MANAGED_FIELD(prefabs);
    MANAGED_STATIC_FIELD(started);
    MANAGED_STATIC_FIELD(entryFilter).Private();
    MANAGED_METHOD(IsStarted);
    MANAGED_METHOD(OnLog);
    MANAGED_METHOD(Awake);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;

bool StartupSpawner::started = false;
Ref<StartupSpawner::EntryFilter> StartupSpawner::entryFilter;

void StartupSpawner::Construct()
{
    MonoBehaviour::Construct();
    conditionalPrefabs = managed::New<managed::List<Ref<SpawnEntry>>>();
    prefabs = managed::New<managed::List<Ref<GameObject>>>();
}

void StartupSpawner::OnLog(Ref<managed::String> message, Ref<managed::String> stackTrace, int32_t type)
{
    if (type == kExceptionLogType)
        TypedEventHub<ExceptionLogged>::Send(ExceptionLogged(std::move(message), std::move(stackTrace)));
}

bool StartupSpawner::HoldsConditionZero(Ref<SpawnEntry> entry) { return entry->conditions->Contains(0); }

void StartupSpawner::Spawn(const Ref<GameObject>& prefab)
{
    // The name serves as the identity: the clone takes the prefab's own name so that a later Find
    // matches it, whichever list the next prefab comes from.
    Ref<managed::String> name = prefab->get_name();
    if (GameObject::Find(name))
        return;
    Ref<GameObject> clone = managed::Cast<GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()));
    clone->set_name(name);
    clone->SetActive(true);
}

void StartupSpawner::Awake() { Run(); }

void StartupSpawner::Run()
{
    if (started)
        return;
    ZelvoEngine::Application::SetLogHandler(ZelvoEngine::Application::LogHandler::FromFunction(&OnLog));
    ZelvoEngine::Application::set_targetFrameRate(kTargetFrameRate);
    for (int32_t i = 0; i < prefabs->get_Count(); ++i)
        Spawn(prefabs->get_Item(i));
    if (entryFilter.IsNull())
        entryFilter = EntryFilter::FromFunction(&HoldsConditionZero);
    for (int32_t i = 0; i < conditionalPrefabs->get_Count(); ++i)
    {
        Ref<SpawnEntry> entry = conditionalPrefabs->get_Item(i);
        if (entryFilter->Invoke(entry))
            Spawn(entry->prefab);
    }
    // Set last, so that after an exception the next Run goes through both lists again and skips by
    // name what was already created.
    started = true;
}
}  // namespace Game
