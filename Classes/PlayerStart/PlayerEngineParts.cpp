#include "Classes/PlayerStart/PlayerEngineParts.h"

#include <string>

#include "Classes/ShellPartHooks.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "Runtime/IMGUI/TextServices.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Player/BuiltinModules.h"
#include "Runtime/Player/ScriptingRuntimeInitialization.h"
#include "Runtime/RenderLoop/PlayerRendering.h"
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/UI/PlayerEngineAssembly.h"

void InstallPlayerEngineParts()
{
    static bool s_Installed = false;
    if (s_Installed)
        return;
    s_Installed = true;
    InstallPlayerRendering();
    AddUpperBuiltinModule(GetUICanvasEngineModule());
    AddUpperBuiltinModule(GetAnimationEngineModule());
    AddUpperBuiltinModule(GetAnimatorEngineModule());
    InstallTextServices();
    InstallImmediateModeGUI();
    SetScriptAssemblyLoader(kEngineAssemblyName, &OpenPlayerEngineAssembly);
    GetShellPartHooks().initializeScriptingRuntime = [](const std::string& managedFolder) {
        const char* const noArguments[] = {""};
        return InitializeScriptingRuntime(managedFolder.c_str(), managedFolder.c_str(), 1, noArguments);
    };
}
