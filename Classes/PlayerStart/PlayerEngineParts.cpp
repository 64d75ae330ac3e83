/*
 * Starts the engine runtime and then plugs rendering, modules, text, GUI, script loading and the
 * cloud client into it, in that order. A static flag makes later calls return at once, and the
 * scripting runtime itself starts only when the shell calls the hook set at the end.
 */
#include "Classes/PlayerStart/PlayerEngineParts.h"

#include <string>

#include "Classes/PlayerStart/PlayerCloudParts.h"
#include "Classes/ShellPartHooks.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/TextServices.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Navigation/NavigationEngineModule.h"
#include "Runtime/Player/BuiltinModules.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Player/ScriptingRuntimeInitialization.h"
#include "Runtime/RenderLoop/PlayerRendering.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/Terrain/ScriptApiTerrain.h"

void InstallPlayerEngineParts()
{
    static bool s_Installed = false;
    if (s_Installed)
        return;
    // Set before the work begins, so a nested call would return instead of installing twice.
    s_Installed = true;
    // The memory manager and the main thread are set up first: the rendering parts start the
    // procedural generation worker, which allocates from the start.
    InitializeRuntimeOnce();
    InstallPlayerRendering();
    AddUpperBuiltinModule(GetNavigationEngineModule());
    AddUpperBuiltinModule(GetUICanvasEngineModule());
    AddUpperBuiltinModule(GetAnimationEngineModule());
    AddUpperBuiltinModule(GetTerrainEngineModule());
    AddUpperBuiltinModule(GetAnimatorEngineModule());
    InstallTextServices();
    InstallImmediateModeGUI();
    SetScriptAssemblyLoader(kEngineAssemblyName, &OpenPlayerEngineAssemblyWithTerrain);
    InstallPlayerCloudParts();
    // The lambda captures nothing, so it stays valid after this function returns. It passes the
    // one folder for both path parameters, with an argument list of a single empty string.
    GetShellPartHooks().initializeScriptingRuntime = [](const std::string& managedFolder) {
        const char* const noArguments[] = {""};
        return InitializeScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), 1, noArguments);
    };
}
