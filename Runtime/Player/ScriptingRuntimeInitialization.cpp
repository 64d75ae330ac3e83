/*
 * Starts the scripting runtime and connects it to the engine. Native functions and engine modules
 * are registered first, then the managed class libraries, and only then is the runtime started and
 * the main thread attached. After that, hook tables are installed through which scripts,
 * coroutines, asset unloading and the bundle check reach player code they do not call directly. A
 * final check compares the internal calls that scripts declare with those registered.
 */
#include "Runtime/Player/ScriptingRuntimeInitialization.h"

#include <cstdio>
#include <cstdlib>

#include "Platform/Managed/ClassLibrary/ClassLibrary.h"
#include "Platform/Managed/Managed.h"
#include "Runtime/AssetBundles/PlayerScriptLookup.h"
#include "Runtime/Assets/AsyncOperation.h"
#include "Runtime/Assets/ScriptUnloadHooks.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mono/BehaviourHooks.h"
#include "Runtime/Mono/BridgeInternalCalls.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Player/LevelLoading.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Player/PreloadLevelOperation.h"
#include "Runtime/ScriptingCalls/ScriptCallServices.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptComponentSupport.h"
#include "Runtime/Mono/ScriptingRuntimeStartup.h"
#include "Runtime/Mono/ScriptingThreads.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Player/BuiltinModules.h"

namespace scriptingruntimeinitialization_detail
{
// Gives the service table a function with AsyncOperation in its signature; a function pointer has
// to match its slot exactly, while a returned pointer may still convert to its base class here.
AsyncOperation* QueueLevelLoadForScripts(const std::string& name, int index, bool additive, bool completeNextFrame)
{
    return QueueLevelLoad(name, index, additive, completeNextFrame);
}

// The player's side of the script API's level, frame-rate and keep-across-loads calls.
void InstallScriptCallServices()
{
    ScriptCallServices services;
    services.dontDestroyOnLoad = &DontDestroyOnLoad;
    services.getLoadedLevelIndex = &GetLoadedLevelIndex;
    services.getLoadedLevelName = &GetLoadedLevelName;
    services.queueLevelLoad = &QueueLevelLoadForScripts;
    services.getTargetFrameRate = &GetTargetFrameRate;
    services.setTargetFrameRate = &SetTargetFrameRate;
    // Handed over after every slot above is filled, so no caller sees a half-filled table.
    SetScriptCallServices(services);
}

// What unloading unused assets asks of script components.
class BehaviourUnloadHooks final : public ScriptUnloadHooks
{
public:
    // Appends to the caller's list without clearing it, so one list can gather the enumerators of
    // many behaviours. Coroutines without an enumerator are skipped, which keeps null out of the
    // list.
    void CollectCoroutineEnumerators(MonoBehaviour& behaviour, std::vector<managed::Object*>& enumerators) override
    {
        for (Coroutine* coroutine = behaviour.GetCoroutineList().First(); coroutine != nullptr;
             coroutine = coroutine->GetNext())
            if (coroutine->GetEnumerator() != nullptr)
                enumerators.push_back(coroutine->GetEnumerator());
    }
    void PrepareUnloadScriptObject(MonoBehaviour& behaviour) override { behaviour.PrepareUnloadScriptObject(); }
};

// The cast from void* adjusts nothing, so the pointer must have been an AsyncOperation* when it
// was turned into void*. A pointer to a derived class has to be converted to the base first.
AsyncOperation& AsOperation(void* operation)
{
    return *static_cast<AsyncOperation*>(operation);
}

// Coroutines wait for the engine's asynchronous operations through these.
CoroutineAsyncOperationHooks MakeAsyncOperationHooks()
{
    // The lambdas capture nothing; all state lives in the operation passed to each call. That lets
    // the coroutine code wait on operations while seeing them as plain void pointers.
    CoroutineAsyncOperationHooks hooks;
    hooks.isDone = [](void* operation) { return AsOperation(operation).IsComplete(); };
    hooks.hasCompletionCallback = [](void* operation) { return AsOperation(operation).HasCompletionCallback(); };
    hooks.setCompletionCallback = [](void* operation, BehaviourCallback callback, Object* object, void* userData,
                                     BehaviourCallbackCleanup cleanup) {
        AsOperation(operation).SetCompletionCallback(callback, object, userData, cleanup);
    };
    // Clearing goes through the same setter with four nulls, so the object, user data and clean-up
    // function are dropped together with the callback.
    hooks.clearCompletionCallback = [](void* operation) {
        AsOperation(operation).SetCompletionCallback(nullptr, nullptr, nullptr, nullptr);
    };
    // A waiting coroutine can hold its own reference through this pair, and each retain needs one
    // release.
    hooks.retain = [](void* operation) { AsOperation(operation).Retain(); };
    hooks.release = [](void* operation) { AsOperation(operation).Release(); };
    return hooks;
}

// The bundle check's lookup of the player's scripts in the script registry.
bool FindRegisteredScriptHash(const std::string& className, const std::string& nameSpace,
                              const std::string& assemblyName, uint32_t& hash)
{
    MonoScript* script =
        GetMonoManager().FindScriptByFullName(className.c_str(), nameSpace.c_str(), assemblyName.c_str());
    // On false, hash is left as it was, so callers must test the result before reading it.
    if (script == nullptr)
        return false;
    hash = script->GetPropertiesHash();
    return true;
}

void AttachMainThreadOnce()
{
    // A function-local static is initialised once per process, so a repeated start-up does not
    // attach again. The first call must come from the main thread and after StartScriptingRuntime,
    // since it asks for the scripting domain.
    static managed::Thread* s_MainThread = ScriptingThreadAttach(GetScriptingDomain());
    (void)s_MainThread;
}

void InstallBridgeServices()
{
    // Static because its address is handed out below; a local object would leave the unload hooks
    // pointing at dead stack memory.
    static BehaviourUnloadHooks s_UnloadHooks;
    InstallScriptingWrapperHooks();
    InstallScriptComponentSupport();
    SetScriptUnloadHooks(&s_UnloadHooks);
    SetCoroutineAsyncOperationHooks(MakeAsyncOperationHooks());
    SetPlayerScriptLookup(&FindRegisteredScriptHash);
    InstallScriptCallServices();
}
}  // namespace scriptingruntimeinitialization_detail

using namespace scriptingruntimeinitialization_detail;

bool InitializeScriptingRuntime(const char* managedFolder, const char* dataFolder, int argumentCount,
                                const char* const* arguments)
{
    (void)managedFolder;
    (void)dataFolder;
    (void)argumentCount;
    (void)arguments;
    RegisterBridgeInternalCalls();
    RegisterScriptingCalls();
    // Modules registered beforehand by the host are kept, and the built-in set fills in only when
    // there are none. The callbacks run afterwards in both cases.
    if (GetEngineModuleCount() == 0)
        RegisterBuiltinModules();
    RunEngineModuleCallbacks();

    managed::RegisterCorlibClasses();
    managed::RegisterClassLibrary();
    // The class libraries are registered before this call, so the runtime has them when it starts;
    // the thread attachment and the bridge hooks follow because they need a running runtime.
    StartScriptingRuntime();
    AttachMainThreadOnce();
    InstallBridgeServices();

    // Comes after the registrations above, as a check made earlier would report functions that
    // were still to be registered. With NDEBUG defined, problems are logged and start-up
    // continues.
    const std::vector<std::string> problems = CheckScriptingInternalCalls();
    for (const std::string& problem : problems)
        ErrorString(problem);
#ifndef NDEBUG
    // A test or debug build stops here: a script calling such a function would only fail later.
    if (!problems.empty())
    {
        // Printed to stderr as well, so the list is visible on the console before abort ends the
        // process.
        for (const std::string& problem : problems)
            std::fprintf(stderr, "Scripting start-up: %s\n", problem.c_str());
        std::abort();
    }
#endif
    return true;
}

std::vector<std::string> CheckScriptingInternalCalls()
{
    return CheckDeclaredInternalCalls();
}
