/*
 * Brings up the scripting side of the text tests once per process, and clears away the game
 * objects, pending renderer registrations and cached text meshes that a test leaves behind.
 */
#include "Runtime/IMGUI/Tests/TextTestEnvironment.h"

#include "Runtime/Camera/Renderer.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/TextScriptingCalls.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Settings/BuildSettings.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace texttest
{
void StartTextScriptingOnce()
{
    // The initialiser of a local static runs on the first call only, so every fixture can call
    // this from SetUp.
    static bool started = []
    {
        RegisterComponentClassesOnce();
        CallClassInitCallbacks();
        StartScriptingEngineOnce();
        RegisterScriptApiRenderingClasses();
        CreateScriptManager({"ZelvoEngine.dll"});
        RegisterTextInternalCalls();
        // Script warnings reach the engine log.
        RegisterApplicationCalls();
        Renderer::PostInitializeClass();
        if (GetBuildSettings() == nullptr)
            SetManagerInContext(ManagerContext::kBuildSettings, CreateManagerFromCode(kBuildSettingsClassID));
        return true;
    }();
    (void)started;
}

void DestroyTextMeshObjects(std::vector<GameObject*>& made)
{
    for (GameObject* gameObject : made)
        DestroyObjectHighLevel(gameObject, false);
    // Emptied so that a second call cannot destroy the same objects again.
    made.clear();
    Renderer::ProcessPendingRegistrations();
    TextMeshCache::Clear();
}
}  // namespace texttest
