#pragma once
// StartupSpawner: once per run of the application, from the first scene, it installs the log handler
// that turns script exceptions into ExceptionLogged, sets the target frame rate to 60 and creates the
// game's manager objects from prefabs, each under the prefab's own name and only when no object of
// that name is there; the managers keep themselves across scene loads. A null prefab ends the run
// with NullReferenceException and leaves it to the next spawner's Awake.
#include "Game/Utility/SpawnEntry.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class StartupSpawner : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(StartupSpawner, ZelvoEngine::MonoBehaviour)
public:
    using EntryFilter = managed::Delegate<bool(managed::Ref<SpawnEntry>)>;

    static constexpr int32_t kTargetFrameRate = 60;
    // The log type of exceptions.
    static constexpr int32_t kExceptionLogType = 4;

    managed::Ref<managed::List<managed::Ref<SpawnEntry>>> conditionalPrefabs;
    managed::Ref<managed::List<managed::Ref<ZelvoEngine::GameObject>>> prefabs;
    static bool started;
    static managed::Ref<EntryFilter> entryFilter;

    void Construct();
    static bool IsStarted() { return started; }
    static void OnLog(managed::Ref<managed::String> message, managed::Ref<managed::String> stackTrace, int32_t type);

    void Awake();

private:
    void Run();
    static void Spawn(const managed::Ref<ZelvoEngine::GameObject>& prefab);
    static bool HoldsConditionZero(managed::Ref<SpawnEntry> entry);
};
}  // namespace Game
