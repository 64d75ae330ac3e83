/*
 * Starts one scripting engine per test process through a single inline function that fixtures call
 * from their constructor or SetUp. Native classes are registered first, then the engine starts,
 * and after it come the script classes, the script manager and the engine calls that script code
 * reaches. Later calls return at once, so tests share the engine and have to put back any global
 * state they change.
 */
#pragma once
// The scripting engine for this library's tests: the managers they use registered before the engine's
// classes are set up, the library's classes and every engine call. Once per process.
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/SpriteRenderer/SpriteRendererInternalCalls.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/UI/CanvasInternalCalls.h"
#include "Runtime/UI/UICanvasModule.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

inline void StartRenderingTestEngine()
{
    // The initializer of a function-local static runs once, on the first call, and an inline
    // function has one such static for the whole program, so two test files that include this
    // header do not register a class twice.
    static bool s_Ready = [] {
        RegisterResourceManagerClass();
        RegisterNetworkManagerClass();
        RegisterTextureClasses();
        RegisterShaderAndMaterialClasses();
        RegisterQualitySettingsClass();
        RegisterCameraClasses();
        RegisterMeshClasses();
        RegisterMeshRendererClass();
        RegisterSpriteRendererClass();
        RegisterUICanvasClasses();
        StartScriptingEngineOnce();
        RegisterScriptApiRenderingClasses();
        CreateScriptManager({"ZelvoEngine.dll"});
        RegisterScriptingCalls();
        RegisterSpriteRendererInternalCalls();
        RegisterCanvasInternalCalls();
        return true;
    }();
    (void)s_Ready;
}
