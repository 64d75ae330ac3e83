/*
 * Connects the player's frame calls to the rendering systems, and installs those systems at
 * start-up. Most methods fetch a global manager, scene, pool or queue and forward to it; if that
 * object does not exist, the call quietly does nothing, so these can run before set-up or after
 * shutdown. InstallPlayerRendering fills the class list first, then registers the script calls,
 * and last hands over the camera step, the services object and the screenshot renderer through
 * which the player reaches this code.
 */
#include "Runtime/RenderLoop/PlayerRendering.h"

#include "Runtime/RenderLoop/FlareLayer.h"
#include "Runtime/RenderLoop/HaloManager.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/ClothRenderer.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/MeshRenderer/MeshInternalCalls.h"
#include "Runtime/MeshRenderer/RendererInternalCalls.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/MeshRenderer/SkinnedMeshRenderer.h"
#include "Runtime/RenderLoop/CameraRendering.h"
#include "Runtime/RenderLoop/CameraScreenshotRenderer.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/RenderLoop/RenderSettingsInternalCalls.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/SpriteRenderer/SpriteRenderer.h"
#include "Runtime/SpriteRenderer/SpriteRendererInternalCalls.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Materials/ShaderRuntimeHooks.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "Runtime/Textures/Procedural/ProceduralGenerationQueue.h"
#include "Runtime/Textures/Procedural/ProceduralSystem.h"
#include "Runtime/Textures/TextureSystem.h"

namespace playerrendering_detail
{
// The class check has to pass before the cast, since static_cast checks nothing at run time; other
// objects give null, which the two lightmap index methods handle.
Renderer* AsRenderer(Object& object)
{
    return object.IsDerivedFrom(kRendererClassID) ? static_cast<Renderer*>(&object) : nullptr;
}

}  // namespace playerrendering_detail

using namespace playerrendering_detail;

void PlayerRendering::NotifyInvisible()
{
    if (RendererScene* scene = GetRendererScene())
        scene->NotifyInvisible();
}

void PlayerRendering::UpdateRendererRegistrations()
{
    if (CameraManager* manager = GetCameraManager())
        manager->UpdateRendererRegistrations();
}

void PlayerRendering::RenderOffscreenCameras()
{
    if (CameraManager* manager = GetCameraManager())
        manager->RenderOffscreenCameras();
}

void PlayerRendering::RenderOnscreenCameras()
{
    if (CameraManager* manager = GetCameraManager())
        manager->RenderOnscreenCameras();
}

void PlayerRendering::ClearIntermediateRenderers()
{
    if (RendererScene* scene = GetRendererScene())
        scene->ClearIntermediateRenderers();
}

int PlayerRendering::GetLightmapIndex(Object& renderer)
{
    Renderer* asRenderer = AsRenderer(renderer);
    // The fallback is the same value that marks a renderer without a lightmap, so callers need no
    // separate case for other objects.
    return asRenderer != nullptr ? static_cast<int>(asRenderer->GetLightmapIndex()) : static_cast<int>(kNoLightmapIndex);
}

void PlayerRendering::SetLightmapIndex(Object& renderer, int index)
{
    if (Renderer* asRenderer = AsRenderer(renderer))
        asRenderer->SetLightmapIndexInt(index);
}

void PlayerRendering::InitShaderLanguageRuntime()
{
    InitializeShaderRuntime();
}

void PlayerRendering::LoadErrorShader()
{
    // The returned shaders are dropped: both getters are called only for what they do on the way.
    GetErrorShader();
    GetClearShader();
}

void PlayerRendering::CleanupShaders()
{
    Shader::ShutdownAll();
}

void PlayerRendering::ApplyFallbacks()
{
    Shader::ApplyFallbacks();
}

void PlayerRendering::DropAllPropertySheets()
{
    Material::ReleaseAllPropertySheets();
}

// The leading :: picks the free function; without it the name would find this method again and
// recurse without end.
void PlayerRendering::CreateTemporaryRenderTexturePool()
{
    ::CreateTemporaryRenderTexturePool();
}

void PlayerRendering::DestroyTemporaryRenderTexturePool()
{
    // The textures are destroyed while the pool can still be reached; the free function below then
    // takes down the pool itself.
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->DestroyAll();
    ::DestroyTemporaryRenderTexturePool();
}

void PlayerRendering::ReleaseStaleTemporaryRenderTextures(int maxAge)
{
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->ReleaseStale(maxAge);
}

void PlayerRendering::UpdateProceduralMaterials()
{
    if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue())
        queue->Update(false);
}

void PlayerRendering::BeginProceduralMaterialLoad()
{
    // Only the counter moves on here; nothing is generated or waited for.
    if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue())
        ++queue->batchNumber;
}

void PlayerRendering::UpdateAllSkinnedMeshes()
{
    TimeManager* time = GetTimeManager();
    // Cloth meshes are updated before the general skinning pass. Without a time manager they get a
    // step of 0 seconds.
    SkinnedMeshRenderer::UpdateClothSkinnedMeshes(time != nullptr ? time->GetDeltaTime() : 0.0f);
    SkinnedMeshRenderer::UpdateAllSkinnedMeshes(1, nullptr);
}

void PlayerRendering::WaitForProceduralMaterials(LoadProgress* progress)
{
    if (ProceduralGenerationQueue* queue = GetProceduralGenerationQueue())
        queue->WaitForBatch(progress);
}

void RegisterPlayerRenderingClasses()
{
    RegisterCameraClasses();
    RegisterMeshClasses();
    RegisterMeshRendererClass();
    RegisterSkinnedMeshRendererClass();
    RegisterClothRendererClass();
    RegisterSpriteRendererClass();
    RegisterFlareLayerClass();
    RegisterHaloManagerClass();
    RegisterTextureClasses();
    RegisterShaderAndMaterialClasses();
    RegisterProceduralClasses();
    RegisterRenderSettingsClass();
}

void InstallPlayerRendering()
{
    // Both objects are static because their addresses are handed out below and used long after
    // this function returns. A second call hands out the same two objects again.
    static PlayerRendering rendering;
    static CameraScreenshotRenderer screenshots;
    RegisterPlayerRenderingClasses();
    // Scripts reach meshes, renderers and the render settings before the classes initialise, and the
    // start-up check wants every call.
    RegisterMeshInternalCalls();
    RegisterRendererInternalCalls();
    RegisterSpriteRendererInternalCalls();
    RegisterRenderSettingsInternalCalls();
    InstallTextureSystem();
    StartProceduralGeneration();
    InstallShaderRuntimeHooks();
    // The camera step is a plain function, installed before the services object, so it is in place
    // by the time a frame call can arrive through the services.
    SetCameraRenderStep(RenderCamera);
    SetRenderingServices(&rendering);
    SetPlayerScreenshotRenderer(&screenshots);
}
