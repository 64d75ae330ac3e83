#include "Runtime/RenderLoop/CameraRendering.h"

#include <algorithm>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/CameraClear.h"
#include "Runtime/RenderLoop/CameraDepthTextures.h"
#include "Runtime/RenderLoop/CameraShaderValues.h"
#include "Runtime/RenderLoop/FlareLayer.h"
#include "Runtime/RenderLoop/FlareManager.h"
#include "Runtime/RenderLoop/GraphicsBlit.h"
#include "Runtime/RenderLoop/ForwardRenderLoop.h"
#include "Runtime/RenderLoop/ForwardShadows.h"
#include "Runtime/RenderLoop/ImageFilters.h"
#include "Runtime/RenderLoop/LightPrepassRenderLoop.h"
#include "Runtime/RenderLoop/LightRegistry.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/RenderLoop/ReplacementShaderRendering.h"
#include "Runtime/RenderLoop/SkyboxRendering.h"
#include "Runtime/RenderLoop/VertexLitRenderLoop.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Textures/RenderTexture.h"

namespace camerarendering_detail
{
void SetViewport(GfxDevice& device, Camera& camera)
{
    SetViewportFromRect(device, camera.GetPixelRect(false));
    if (CameraManager* manager = GetCameraManager())
    {
        int viewport[4];
        device.GetViewport(viewport);
        manager->SetViewport(RectInt(viewport[0], viewport[1], viewport[2], viewport[3]));
    }
}

LightCullingView MakeLightCullingView(Camera& camera)
{
    LightCullingView view;
    view.position = camera.GetPosition();
    // The camera looks down its local -z.
    const Matrix4x4f& worldToCamera = camera.GetWorldToCameraMatrix();
    view.viewDirection = Vector3f(-worldToCamera.Get(2, 0), -worldToCamera.Get(2, 1), -worldToCamera.Get(2, 2));
    view.nearClip = camera.GetNear();
    view.farClip = camera.GetFar();
    view.worldToClip = camera.GetWorldToClipMatrix();
    ExtractProjectionPlanes(view.worldToClip, view.planes);
    view.cullingMask = camera.GetCullingMask();
    if (QualitySettings* quality = GetQualitySettings())
        view.shadowDistance = quality->GetShadowDistance();
    return view;
}

// The camera's active lights and every visible entry's list of them.
struct CameraLights
{
    ActiveLightList lights;
    ObjectLightLists objectLights;
};

bool CullCameraLights(Camera& camera, const CameraCullOutput& output, CameraLights& out)
{
    LightRegistry* registry = GetLightRegistry();
    if (registry == nullptr || registry->GetLights().empty())
        return false;
    CullActiveLights(*registry, MakeLightCullingView(camera), out.lights);
    LightmapSettings* lightmaps = GetLightmapSettings();
    const bool dual = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    CollectAllObjectLights(out.lights, output.visibleEntries.data(), output.visibleEntries.size(), dual,
                           out.objectLights);
    return true;
}
void SetCameraMatrices(GfxDevice& device, Camera& camera)
{
    device.SetProjectionMatrix(camera.GetProjectionMatrix());
    device.SetViewMatrix(camera.GetWorldToCameraMatrix());
    SetCameraShaderProps(device, camera);
}

// The camera's filters for one frame and where their result goes.
struct CameraFilterRun
{
    Camera* camera;
    ImageFilters* filters;
    RenderTexture* destination;
    const CameraCullOutput* output;
    // The scene's viewport, bound again after the shadow maps.
    int viewport[4];
    bool hdr;
    // The filters' own texture holds the scene even without filters (the light pre-pass).
    bool needsTemp;
    // The scene is drawn straight into the destination and copied for the filters.
    bool direct;
    // The filters' first texture when the scene is drawn into it, else null (the destination).
    RenderTexture* sceneTarget;
};

int QualityAntiAliasing()
{
    const QualitySettings* quality = GetQualitySettings();
    return quality != nullptr ? quality->GetCurrent().antiAliasing : 0;
}

bool NeedsTempTargetForFilters(const Camera& camera, int path)
{
    if (path == kRenderPathPrePass)
        return true;
    // A multisampled back buffer is copied for the filters instead.
    if (GetDeviceCaps().hasMultisampleRenderToTexture && QualityAntiAliasing() > 1)
        return false;
    return !camera.GetImageFilters().GetOpaqueFilters().empty();
}

int CalculateAntiAliasingForFilters(const RenderTexture* destination, int path)
{
    if (destination != nullptr && GetDeviceCaps().hasMultisampleRenderToTexture && path != kRenderPathPrePass)
        return destination->GetAntiAliasing();
    return 1;
}

bool RendersDirectlyToTarget(const Camera& camera, const RenderTexture* destination, bool needsTemp)
{
    if (needsTemp || destination != nullptr)
        return false;
    RenderSurfaceHandle color = camera.GetColorTargetSurface(0);
    if (color == nullptr || !color->backBuffer)
        return false;
    if (QualityAntiAliasing() >= 2 && GetDeviceCaps().hasMultisampleRenderToTexture)
        return true;
    // A camera that keeps the colour beneath draws over it, and the filters read a copy.
    return camera.GetClearFlags() != Camera::kClearSkybox && camera.GetClearFlags() != Camera::kClearSolidColor;
}

// Before a stage that reads a scene drawn straight into the destination: the camera's part of the frame
// copied into the stage's source.
void CopyFrameForFilters(GfxDevice& device, Camera& camera, RenderTexture* source)
{
    if (source == nullptr)
        return;
    device.KeepTargetContents();
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    GetRenderTargetSurfaces(source, color, depth);
    const RectInt rect = RoundRectToInt(camera.GetPixelRect(false));
    const int width = std::min(rect.width, source->GetDataWidth());
    const int height = std::min(rect.height, source->GetDataHeight());
    if (color != nullptr && width > 0 && height > 0)
        device.GrabIntoRenderTexture(color, depth, rect.x, rect.y, width, height);
}

// After the scene: the flares, when the camera's first flare layer is enabled.
void DrawFlares(Camera& camera)
{
    GameObject* gameObject = camera.GetGameObjectPtr();
    auto* layer = gameObject != nullptr ? static_cast<FlareLayer*>(gameObject->QueryComponentDerivedFrom(kFlareLayerClassID))
                                        : nullptr;
    if (layer != nullptr && layer->GetEnabled())
        GetFlareManager().RenderFlares();
}

void DrawSky(Camera& camera)
{
    RenderSettings* settings = GetRenderSettings();
    if (camera.GetClearFlags() != Camera::kClearSkybox || settings == nullptr)
        return;
    RenderSkybox(CastResolvedObject<Material>(ResolveInstanceID(settings->GetSkyboxMaterial())), camera);
}

// Between the opaque and the transparent items: the sky, then the opaque filters; the transparent
// items go on over the filters' result with the scene's depth.
void AfterOpaqueItems(void* userData)
{
    CameraFilterRun& run = *static_cast<CameraFilterRun*>(userData);
    DrawSky(*run.camera);
    if (run.filters->GetFirstTexture() == nullptr || run.camera->GetImageFilters().GetOpaqueFilters().empty())
        return;
    GfxDevice* device = GetGfxDevice();
    if (run.direct && device != nullptr)
        CopyFrameForFilters(*device, *run.camera, run.filters->GetFirstTexture());
    run.filters->Render(run.destination, run.needsTemp, true, run.direct, run.hdr);
    if (run.direct)
    {
        // The transparent items go on in the destination, over the filters' result.
        RenderTexture::SetActive(run.destination, 0, -1, 0);
        if (device != nullptr)
        {
            device->SetViewport(run.viewport[0], run.viewport[1], run.viewport[2], run.viewport[3]);
            SetCameraMatrices(*device, *run.camera);
        }
        return;
    }
    RenderTexture* target = run.filters->GetLastTarget();
    RenderTexture* first = run.filters->GetFirstTexture();
    RenderSurfaceHandle color = nullptr, depth = nullptr;
    GetRenderTargetSurfaces(target, color, depth);
    if (first != nullptr && target != nullptr && target->GetDataWidth() == first->GetDataWidth() &&
        target->GetDataHeight() == first->GetDataHeight())
        depth = first->GetDepthSurface();
    RenderTexture* textures[1] = {target};
    RenderTexture::SetActiveSurfaces(1, &color, depth, textures, 0, -1, 0);
    if (device != nullptr)
        SetCameraMatrices(*device, *run.camera);
}

// After the shadow maps: the scene's target, viewport and matrices again.
void RebindSceneTarget(void* userData)
{
    CameraFilterRun& run = *static_cast<CameraFilterRun*>(userData);
    RenderTexture::SetActive(run.sceneTarget != nullptr ? run.sceneTarget : run.destination, 0, -1, 0);
    if (GfxDevice* device = GetGfxDevice())
    {
        device->SetViewport(run.viewport[0], run.viewport[1], run.viewport[2], run.viewport[3]);
        SetCameraMatrices(*device, *run.camera);
    }
}

// The depth textures come first; the camera's target and viewport are bound again after them.
void DrawDepthTextures(GfxDevice& device, Camera& camera, const CameraCullOutput& output,
                       RenderTexture* destination, CameraDepthTextures& textures)
{
    int viewport[4];
    device.GetViewport(viewport);
    if (!RenderCameraDepthTextures(camera, output, textures))
        return;
    RenderTexture::SetActive(destination, 0, -1, 0);
    device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}
// Draws the items with a depth shader by their "RenderType" into the given surfaces, then binds the
// target, its viewport and the camera's matrices again.
void DrawIntoPrepassTexture(Camera& camera, const RenderView& view, RenderTexture* texture, RenderSurfaceHandle color,
                            RenderSurfaceHandle depth, const std::vector<RenderItem>& items, Shader& shader,
                            RenderTexture* target)
{
    GfxDevice& device = *GetGfxDevice();
    int viewport[4];
    device.GetViewport(viewport);
    RenderTexture* textures[1] = {texture};
    RenderTexture::SetActiveSurfaces(1, &color, depth, textures, 0, -1, 0);
    RenderItemsWithReplacementShader(view.worldToCamera, items, shader, "RenderType");
    RenderTexture::SetActive(target, 0, -1, 0);
    device.SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    SetCameraMatrices(device, camera);
}

// Items drawn forward on the pre-pass path join its depth textures. The transparent items join the
// depth texture where the device has the pre-pass keep it: alone when the pre-pass drew depth of its
// own, else its colour against the target's depth. Both stages join the depth-normals texture.
void UpdatePrepassDepthTextures(Camera& camera, const RenderView& view, const LightPrepassOutput& prepass,
                                const std::vector<RenderItem>& items, RenderTexture* target, bool opaqueStage)
{
    if (prepass.normals == nullptr || items.empty())
        return;
    RenderSurfaceHandle targetColor = nullptr, targetDepth = nullptr;
    GetRenderTargetSurfaces(target, targetColor, targetDepth);
    Shader* depthShader = GetCameraDepthTextureShader();
    if (GetDeviceCaps().prePassDrawsDepthTexture && !opaqueStage && depthShader != nullptr &&
        (camera.GetDepthTextureMode() & Camera::kDepthTextureDepth) != 0)
    {
        const bool drewDepth = prepass.depth != nullptr;
        RenderTexture* depthTexture = drewDepth ? prepass.depth : prepass.normals;
        DrawIntoPrepassTexture(camera, view, depthTexture, depthTexture->GetColorSurface(),
                               drewDepth ? depthTexture->GetDepthSurface() : targetDepth, items, *depthShader, target);
    }
    Shader* normalsShader = GetCameraDepthNormalsTextureShader();
    if (prepass.depthNormals != nullptr && normalsShader != nullptr &&
        (camera.GetDepthTextureMode() & Camera::kDepthTextureDepthNormals) != 0)
        DrawIntoPrepassTexture(camera, view, prepass.depthNormals, prepass.depthNormals->GetColorSurface(), targetDepth,
                               items, *normalsShader, target);
}

// The opaque items the pre-pass can draw, then its leftovers and the transparent items forward.
void RenderPrepassScene(Camera& camera, const RenderView& view, const CameraCullOutput& output, CameraFilterRun& run,
                        LightPrepassOutput& prepass)
{
    std::vector<RenderItem> opaque, transparent, leftovers;
    BuildRenderItems(view, output, opaque, transparent);
    RenderTexture* target = run.sceneTarget != nullptr ? run.sceneTarget : run.destination;
    ForwardShadows shadows;
    RenderView prepassView = view;
    if (view.activeLights != nullptr && BeginForwardShadows(camera, shadows, &output))
    {
        GetGfxDevice()->GetViewport(run.viewport);
        prepassView.shadows = &shadows;
        prepassView.rebindTarget = RebindSceneTarget;
        prepassView.rebindData = &run;
    }
    RenderLightPrepass(camera, target, prepassView, opaque, leftovers, view.activeLights, prepass,
                       &output.sceneCullParameters);
    // The leftovers read the main light's screen-space shadows the pre-pass collected; the transparent
    // items take no shadows.
    shadows.screenShadow = prepass.mainShadow;
    std::vector<RenderItem> none;
    if (!leftovers.empty())
    {
        RenderView leftoverView = prepassView;
        leftoverView.noBatching = true;
        leftoverView.opaqueKeepsTarget = true;
        leftoverView.transparentPass = false;
        RenderForwardItems(leftoverView, output, leftovers, none);
        UpdatePrepassDepthTextures(camera, view, prepass, leftovers, target, true);
    }
    ReleaseForwardShadowMaps(shadows);
    RenderView transparentView = view;
    transparentView.opaquePass = false;
    RenderForwardItems(transparentView, output, none, transparent, AfterOpaqueItems, &run);
    UpdatePrepassDepthTextures(camera, view, prepass, transparent,
                               run.filters->GetLastTarget() != nullptr ? run.filters->GetLastTarget() : target, false);
}
}  // namespace camerarendering_detail

using namespace camerarendering_detail;

void RenderCamera(Camera& camera, CameraCullOutput& output, int renderFlags)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    if (renderFlags & Camera::kRenderSetTargetAndViewport)
    {
        camera.ActivateTargetDisplay();
        SetViewport(*device, camera);
    }
    RenderTexture* destination = nullptr;
    if (Object* target = camera.GetTargetTexture(); target != nullptr && target->IsDerivedFrom(kRenderTextureClassID))
        destination = static_cast<RenderTexture*>(target);
    CameraDepthTextures depthTextures;
    DrawDepthTextures(*device, camera, output, destination, depthTextures);
    // With filters the scene is drawn into a texture of the camera's size and the filters write the target,
    // unless it is drawn straight into the back buffer and copied for them.
    ImageFilters filters(camera.GetImageFilters());
    const int path = output.sceneCullParameters.renderingPath;
    CameraFilterRun run{&camera, &filters, destination, &output, {}, camera.UpdateUsingHDRThisFrame(),
                        NeedsTempTargetForFilters(camera, path), false, nullptr};
    filters.Prepare(run.needsTemp, run.hdr, CalculateAntiAliasingForFilters(destination, path));
    const bool hasFilters = !camera.GetImageFilters().IsEmpty();
    run.direct = hasFilters && RendersDirectlyToTarget(camera, destination, run.needsTemp);
    device->GetViewport(run.viewport);
    if (!RendersDirectlyToTarget(camera, destination, run.needsTemp))
        run.sceneTarget = filters.GetFirstTexture();
    if (run.sceneTarget != nullptr)
    {
        // A camera that keeps its target's colour starts from it.
        const uint32_t clear = camera.GetClearFlags();
        if (destination != nullptr && (clear == Camera::kClearDepthOnly || clear == Camera::kClearNothing))
            BlitWithCopyMaterial(destination, run.sceneTarget);
        RenderTexture::SetActive(run.sceneTarget, 0, -1, 0);
        device->GetViewport(run.viewport);
    }
    ClearCameraTarget(*device, camera, false);
    SetCameraMatrices(*device, camera);
    RenderView view = GetRenderView(camera);
    CameraLights lights;
    if (CullCameraLights(camera, output, lights))
    {
        view.activeLights = &lights.lights;
        view.objectLights = &lights.objectLights;
    }
    // Whatever the scene's steps switch, the wireframe mode is the caller's again after it.
    const bool wireframe = device->GetWireframe();
    LightPrepassOutput prepass;
    if (path == kRenderPathVertexLit)
        RenderVertexLitScene(view, output, AfterOpaqueItems, &run);
    else if (path == kRenderPathPrePass)
        RenderPrepassScene(camera, view, output, run, prepass);
    else
    {
        ForwardShadows shadows;
        if (view.activeLights != nullptr && BeginForwardShadows(camera, shadows, &output))
        {
            device->GetViewport(run.viewport);
            view.shadows = &shadows;
            view.rebindTarget = RebindSceneTarget;
            view.rebindData = &run;
        }
        RenderForwardScene(view, output, AfterOpaqueItems, &run);
        ReleaseForwardShadowMaps(shadows);
    }
    device->SetWireframe(wireframe);
    device->SetNormalizationBackface(0, false);
    // A disabled camera drawn on request without the even-if-disabled flag shows only its scene.
    const bool finishes = (renderFlags & Camera::kRenderEvenIfDisabled) != 0 || camera.GetEnabled();
    if (finishes && output.replacementShader == 0)
    {
        DrawFlares(camera);
        if (CameraManager* manager = GetCameraManager())
            manager->InvokeOnRenderObject();
    }
    if (filters.GetFirstTexture() != nullptr)
    {
        if (finishes)
        {
            if (run.direct)
                CopyFrameForFilters(*device, camera, filters.GetSourceTexture(run.needsTemp, true));
            filters.Render(run.destination, run.needsTemp, false, run.direct, run.hdr);
        }
        RenderTexture::SetActive(run.destination, 0, -1, 0);
        if (renderFlags & Camera::kRenderSetTargetAndViewport)
            SetViewport(*device, camera);
        SetCameraMatrices(*device, camera);
    }
    if (finishes && (renderFlags & Camera::kRenderWithoutMessages) == 0)
        camera.RenderGUILayer();
    ReleaseCameraDepthTextures(depthTextures);
    ReleaseLightPrepassTextures(prepass);
    // Grabs belong to this camera's frame: the next camera grabs its own, and none outlives the pool.
    Tintforge::ReleaseGrabTextures();
}
