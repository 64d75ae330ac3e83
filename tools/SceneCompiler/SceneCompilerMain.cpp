// scenecompiler <description.json> <output folder>: writes the data folder a
// scene description describes, with every engine class the player registers and the
// script classes of the engine's and the game's assemblies.

#include <cstdarg>
#include <cstdio>
#include <filesystem>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/IMGUI/TextServices.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/KeyedValueTable.h"
#include "Runtime/Modules/EngineModules.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Navigation/NavigationEngineModule.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Animation/AnimationInternalCalls.h"
#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animator/AnimatorModule.h"
#include "Runtime/Player/BuiltinModules.h"
#include "Runtime/Player/ClassRegistration.h"
#include "Runtime/RenderLoop/PlayerRendering.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Terrain/TerrainModule.h"
#include "Runtime/UI/UICanvasModule.h"
#include "Runtime/IMGUI/GUIScriptingCalls/GUIScriptingCalls.h"
#include "ScriptApi/Physics/ScriptApiPhysics.h"
#include "ScriptApi/Terrain/ScriptApiTerrain.h"
#include "tools/SceneCompiler/SceneCompiler.h"
#include "tools/SceneCompiler/StreamingAssets.h"

namespace scenecompilermain_detail
{
void RegisterEngineClasses()
{
    SetMainThreadID();
    // The player's classes: its own list and the classes of its modules.
    RegisterAllClasses();
    AddUpperBuiltinModule(GetNavigationEngineModule());
    AddUpperBuiltinModule(GetUICanvasEngineModule());
    AddUpperBuiltinModule(GetAnimationEngineModule());
    AddUpperBuiltinModule(GetTerrainEngineModule());
    AddUpperBuiltinModule(GetAnimatorEngineModule());
    // Fonts, text meshes and the screen-space GUI elements.
    AddUpperBuiltinModule(GetTextEngineModule());
    RegisterBuiltinModules();
    for (int i = 0; i < GetEngineModuleCount(); ++i)
        if (GetEngineModule(i).registerClasses != nullptr)
            GetEngineModule(i).registerClasses();
    // The rendering classes as the player registers them: cameras, meshes, mesh and sprite renderers, textures,
    // shaders and materials, procedural materials, and the render settings.
    RegisterPlayerRenderingClasses();
    // Script components take the fields of their classes, from the engine's and the game's assemblies.
    SetScriptAssemblyLoader(kEngineAssemblyName, &OpenPlayerEngineAssemblyWithTerrain);
    // Script objects are made to learn their fields' defaults; styles need their engine records,
    // input fields the event they keep and curve fields their curves.
    RegisterGUIInternalCalls();
    RegisterEventCalls();
    RegisterAnimationCurveCalls();
    SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
    CallClassRegisterCallbacks();
    // The init callbacks build what default objects need, such as the key names of the default input axes.
    CallClassInitCallbacks();
    // The streaming assets' protected files are the game's keyed value documents.
    SetProtectedTextWriter(&Game::KeyedValueTable::ShippedDocumentBytes);
}
}  // namespace scenecompilermain_detail

int main(int argc, char** argv)
{
    if (argc != 3)
    {
        std::fprintf(stderr, "usage: %s <description.json> <output folder>\n", argv[0]);
        return 2;
    }
    scenecompilermain_detail::RegisterEngineClasses();
    // The engine resolves relative paths against its own working directory, not the shell's.
    std::error_code ignored;
    std::string description = std::filesystem::absolute(argv[1], ignored).string();
    std::string output = std::filesystem::absolute(argv[2], ignored).string();
    std::string error;
    bool compiled = CompileSceneFile(description, output, error);
    CallClassCleanupCallbacks();
    if (!compiled)
    {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    return 0;
}
