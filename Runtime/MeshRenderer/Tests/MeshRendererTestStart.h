#pragma once
// One start-up for every mesh renderer test: the object model, cameras and
// renderers, meshes, textures and the sprite renderer, the mesh and cloth renderers (with the physics
// classes), the mesh renderer's internal calls, the build
// settings, and the scripting engine with the engine assembly.

#include <initializer_list>
#include <vector>

#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/ClothRenderer.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/Objects/AddComponent.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Physics/PhysicsClasses.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/Textures/TextureSystem.h"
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
        RegisterSkinnedMeshRendererClass();
        RegisterTextureClasses();
        RegisterSpriteRendererClass();
        RegisterBuildSettingsClass();
        RegisterPlayerSettingsClass();
        RegisterShaderAndMaterialClasses();
        // The cloth renderer draws an interactive cloth; tests install a kit when they need one.
        RegisterPhysicsClasses();
        RegisterClothRendererClass();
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

// The objects a test made, destroyed with it: game objects with their components.
class MadeObjects
{
public:
    MadeObjects() = default;
    MadeObjects(const MadeObjects&) = delete;
    MadeObjects& operator=(const MadeObjects&) = delete;
    ~MadeObjects()
    {
        for (int id : m_IDs)
            if (::Object* object = ::Object::IDToPointer(id))
                object->IsDerivedFrom(kGameObjectClassID) ? DestroyObjectHighLevel(object, true)
                                                          : DestroySingleObject(object);
    }

    void push_back(int instanceID) { m_IDs.push_back(instanceID); }

    GameObject& Make(std::initializer_list<const char*> components)
    {
        GameObject& gameObject = CreateGameObjectWithComponents("thing", components);
        m_IDs.push_back(gameObject.GetInstanceID());
        return gameObject;
    }

private:
    std::vector<int> m_IDs;
};
}
