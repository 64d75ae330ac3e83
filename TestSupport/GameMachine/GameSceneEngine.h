#pragma once
// The engine of the fuzz targets and benchmarks that build game scenes without the player: the
// game machine's engine with the rendering, camera and particle classes as well (meshes before
// their renderer, every class before the scripting engine starts), and the objects a run made,
// destroyed after it. Header only: its users link the rendering libraries themselves.
#include <set>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/ClassIDs.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/LayerAndTagNames.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemInternalCalls.h"
#include "Runtime/Physics/PhysicsEngineModule.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TextureSystem.h"
#include "ScriptApi/UI/PlayerEngineAssembly.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace gamescene
{
inline void StartOnce()
{
    static const bool started = [] {
        RegisterMeshClasses();
        RegisterResourceManagerClass();
        RegisterTextureClasses();
        RegisterShaderAndMaterialClasses();
        RegisterQualitySettingsClass();
        RegisterCameraClasses();
        RegisterMeshRendererClass();
        RegisterSkinnedMeshRendererClass();
        RegisterParticleSystemClass();
        GetPhysicsEngineModule().registerClasses();
        StartScriptingEngineOnce();
        GetPhysicsEngineModule().registerInternalCalls();
        RegisterScriptingCalls();
        RegisterParticleSystemInternalCalls();
        SetScriptAssemblyLoader(kEngineAssemblyName, &OpenPlayerEngineAssembly);
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
        SetManagerInContext(ManagerContext::kPhysicsManager, CreateManagerFromCode(kPhysicsManagerClassID));
        SetManagerInContext(ManagerContext::kTimeManager, CreateManagerFromCode(kTimeManagerClassID));
        RegisterDefaultTagsAndLayers();
        int layer = kFirstUserLayer;
        for (const char* name : Game::kGameLayers)
            RegisterDefaultLayer(layer++, name);
        return true;
    }();
    (void)started;
}

inline std::set<int32_t> LiveObjects(int classID)
{
    std::vector<::Object*> objects;
    ::Object::FindObjectsOfType(classID, &objects, false);
    std::set<int32_t> ids;
    for (::Object* object : objects)
        ids.insert(object->GetInstanceID());
    return ids;
}

// Everything of these classes made since `before` was taken.
inline void DestroyMadeSince(const std::vector<std::set<int32_t>>& before, const int (&classIDs)[4])
{
    for (size_t k = 0; k < 4; ++k)
        for (int32_t id : LiveObjects(classIDs[k]))
            if (before[k].count(id) == 0)
                if (::Object* object = ::Object::IDToPointer(id))
                    DestroyObjectHighLevel(object, true);
}
}  // namespace gamescene
