/*
 * Registers the engine classes the render-loop tests create, so that a fixture may call it at the
 * start of each test: a function-local static holds the work to the first call.
 */
#include "Runtime/RenderLoop/Tests/RenderLoopTestClasses.h"

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/Settings/SettingsRegistration.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"

void StartRenderLoopTestClasses()
{
    static bool started = []
    {
        SetMainThreadID();
        // The player settings' type record stands for this whole group: if it is there, the three
        // registrations are skipped rather than repeated.
        if (Object::GetTypeRecord(kPlayerSettingsClassID) == nullptr)
        {
            RegisterObjectModelClasses();
            RegisterSceneServiceClasses();
            RegisterSettingsClasses();
        }
        RegisterCameraClasses();
        RegisterMeshClasses();
        RegisterMeshRendererClass();
        RegisterTextureClasses();
        RegisterShaderAndMaterialClasses();
        RegisterRenderSettingsClass();
        // Runs after the last registration, so the callbacks come when the classes above are
        // known.
        CallClassRegisterCallbacks();
        return true;
    }();
    (void)started;
}
