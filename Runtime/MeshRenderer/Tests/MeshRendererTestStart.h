#pragma once
// One start-up for every mesh renderer test: the object model, cameras and
// renderers, meshes, the mesh renderer with its internal calls, the build
// settings, and the scripting engine with the engine assembly.

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace meshrenderertests
{
inline void StartOnce()
{
    static bool started = []
    {
        SetConsolePrintHook([](int, const char*, va_list) { return 0; });
        RegisterCameraClasses();
        RegisterMeshClasses();
        RegisterMeshRendererClass();
        RegisterBuildSettingsClass();
        RegisterShaderAndMaterialClasses();
        StartScriptingEngineOnce();
        RegisterScriptApiRenderingClasses();
        CreateScriptManager({"ZelvoEngine.dll"});
        Renderer::PostInitializeClass();
        if (GetBuildSettings() == nullptr)
            SetManagerInContext(ManagerContext::kBuildSettings, CreateManagerFromCode(kBuildSettingsClassID));
        return true;
    }();
    (void)started;
}
}
