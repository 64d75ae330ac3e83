/*
 * Connects the player's rendering services to the engine's camera manager, renderer scene and
 * temporary texture pool, and supplies a camera step that only clears the target.
 * InstallRenderingStandIns registers the classes, then installs the texture system, the camera
 * step and the services object. The forwarding methods look their manager up on each call and do
 * nothing while it is absent.
 */
#include "tools/RenderingStandIn/ClearScreenRendering.h"

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Camera/CameraServices.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/RendererScene.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/MeshRenderer/MeshInternalCalls.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "Runtime/Textures/TextureSystem.h"

namespace clearscreenrendering_detail
{
Renderer* AsRenderer(Object& object)
{
    // Tests the class first, since the cast itself checks nothing. Callers must handle the null
    // for other objects.
    return object.IsDerivedFrom(kRendererClassID) ? static_cast<Renderer*>(&object) : nullptr;
}

// Render flag 2: bind the target and set the viewport.
constexpr int kRenderSetViewport = 2;

void ClearCamera(Camera& camera, CameraCullOutput&, int renderFlags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (renderFlags & kRenderSetViewport)
    {
        SetViewportFromRect(*device, camera.GetPixelRect(false));
        if (CameraManager* manager = GetCameraManager())
        {
            int viewport[4];
            // The viewport is read back from the device, so the manager records the rectangle the
            // device really holds rather than the one asked for.
            device->GetViewport(viewport);
            manager->SetViewport(RectInt(viewport[0], viewport[1], viewport[2], viewport[3]));
        }
    }
    switch (camera.GetClearFlags())
    {
        case Camera::kClearNothing:
            return;
        // The colour is passed along but the flags leave it out, so what earlier cameras drew
        // stays visible.
        case Camera::kClearDepthOnly:
            device->Clear(kClearDepth | kClearStencil, camera.GetBackgroundColor(), 1.0f, 0);
            return;
        // Skybox and solid colour both end here and clear colour, depth and stencil, so a skybox
        // camera shows its background colour.
        default:
            device->Clear(kClearAll, camera.GetBackgroundColor(), 1.0f, 0);
    }
}
}  // namespace clearscreenrendering_detail

using namespace clearscreenrendering_detail;

void ClearScreenRendering::NotifyInvisible()
{
    if (RendererScene* scene = GetRendererScene())
        scene->NotifyInvisible();
}

void ClearScreenRendering::UpdateRendererRegistrations()
{
    if (CameraManager* manager = GetCameraManager())
        manager->UpdateRendererRegistrations();
}

void ClearScreenRendering::RenderOffscreenCameras()
{
    if (CameraManager* manager = GetCameraManager())
        manager->RenderOffscreenCameras();
}

void ClearScreenRendering::RenderOnscreenCameras()
{
    if (CameraManager* manager = GetCameraManager())
        manager->RenderOnscreenCameras();
}

void ClearScreenRendering::ClearIntermediateRenderers()
{
    if (RendererScene* scene = GetRendererScene())
        scene->ClearIntermediateRenderers();
}

int ClearScreenRendering::GetLightmapIndex(Object& renderer)
{
    Renderer* asRenderer = AsRenderer(renderer);
    // An object that is no renderer answers with the "no lightmap" index instead of failing.
    return asRenderer != nullptr ? static_cast<int>(asRenderer->GetLightmapIndex()) : static_cast<int>(kNoLightmapIndex);
}

void ClearScreenRendering::SetLightmapIndex(Object& renderer, int index)
{
    if (Renderer* asRenderer = AsRenderer(renderer))
        asRenderer->SetLightmapIndexInt(index);
}

void ClearScreenRendering::CreateTemporaryRenderTexturePool()
{
    ::CreateTemporaryRenderTexturePool();
}

void ClearScreenRendering::DestroyTemporaryRenderTexturePool()
{
    // The pooled textures are destroyed before the pool that tracks them. The "::" below picks the
    // free function, as the plain name would call this method again.
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->DestroyAll();
    ::DestroyTemporaryRenderTexturePool();
}

void ClearScreenRendering::ReleaseStaleTemporaryRenderTextures(int maxAge)
{
    if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
        pool->ReleaseStale(maxAge);
}

void InstallRenderingStandIns()
{
    // Static because the services pointer set below must stay valid after this function returns.
    static ClearScreenRendering rendering;
    RegisterCameraClasses();
    RegisterTextureClasses();
    // Meshes and mesh renderers exist for scripts to build and hold, though nothing draws them yet.
    RegisterMeshClasses();
    RegisterMeshRendererClass();
    RegisterMeshInternalCalls();
    InstallTextureSystem();
    SetCameraRenderStep(ClearCamera);
    SetRenderingServices(&rendering);
}
