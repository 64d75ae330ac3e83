/*
 * Brings up the object model, the script classes and the bridge in a fixed order, then creates
 * script managers on top of them. The start-up must come before the first manager, because it
 * registers the class that the manager is created from by ID.
 */
#include "TestSupport/Scripting/ScriptingEngine.h"

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mono/BridgeInternalCalls.h"
#include "Runtime/Mono/MonoBehaviour.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/MonoScript.h"
#include "Runtime/Mono/MonoScriptComponentSupport.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ComponentMessages.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "ScriptApi/Core/ScriptApiCore.h"

void StartScriptingEngineOnce()
{
    // A static local is initialised once even when several threads call; the others wait. The
    // thread that gets here first becomes the main thread.
    static bool s_Started = [] {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterTextAssetClass();
        RegisterMonoScriptClass();
        RegisterMonoBehaviourClass();
        RegisterMonoManagerClass();
        // The classes above are registered before these callbacks run, so a further class belongs
        // above this line.
        CallClassRegisterCallbacks();
        InitComponentMessages();
        CreateMessageHandlerTable();
        GetManagerContext().InitializeClassIDs();
        CallClassInitCallbacks();
        BuildMessageHandlerTable();
        InstallScriptingWrapperHooks();
        InstallScriptComponentSupport();
        RegisterBridgeInternalCalls();
        SetScriptAssemblyLoader(kEngineAssemblyName, &OpenEngineAssembly);
        return true;
    }();
    (void)s_Started;
}

MonoManager* CreateScriptManager(const std::vector<std::string>& assemblyNames)
{
    auto* manager = static_cast<MonoManager*>(CreateManagerFromCode(kMonoManagerClassID));
    // The names are set before the awake call, so the manager already has them when it awakes.
    manager->SetAssemblyNames(assemblyNames);
    manager->AwakeFromLoad(kDefaultAwakeFromLoad);
    return manager;
}
