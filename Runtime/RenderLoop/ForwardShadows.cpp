/*
 * Gathers the lights whose shadows a forward pass needs, renders their shadow maps and feeds the
 * results to the shaders that draw shadowed objects. BeginForwardShadows fills the cull data
 * first, because AddShadowReceiver tests lights against its shadow distance. Receivers then grow
 * the bounds of the main record and the local records, and RenderForwardShadowMaps turns those
 * bounds into textures. SetupShadowReceiver is called for a record while its texture is held, and
 * ReleaseForwardShadowMaps ends the cycle. All steps share one ForwardShadows object, whose cull
 * data is also rewritten while directional maps render.
 */
#include "Runtime/RenderLoop/ForwardShadows.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CulledRendererEntry.h"
#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/BuiltinValues.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/RenderLoop/ShadowKeywords.h"
#include "Runtime/RenderLoop/ShadowMapRenderer.h"
#include "Runtime/RenderLoop/ShadowScreenBlur.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"

namespace forwardshadows_detail
{
// The box is axis-aligned, so its two extreme corners are enough to enclose it all.
void Grow(MinMaxAABB& bounds, const AABB& box)
{
    bounds.Encapsulate(box.GetMin());
    bounds.Encapsulate(box.GetMax());
}

void Expand(MinMaxAABB& bounds, float amount)
{
    bounds.min -= Vector3f(amount, amount, amount);
    bounds.max += Vector3f(amount, amount, amount);
}

// Draws the receivers' collector passes, reading the shadow map, into a new screen-size texture.
RenderTexture* CollectScreenSpaceShadows(ForwardShadows& shadows, const ShadowLightRecord& record)
{
    // The caller owns the returned texture and must give it back to the pool. Null means that no
    // target could be had or bound, and then nothing is left to release. The viewport, matrices
    // and target set here are not put back.
    GfxDevice& device = *GetGfxDevice();
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    RenderTexture* target = pool->Get(-1, -1, 2, 0, 0, kRTReadWriteLinear, 1);
    if (target == nullptr || !RenderTexture::SetActive(target, 0, -1, 0))
    {
        if (target != nullptr)
            pool->Release(target);
        return nullptr;
    }
    device.SetViewport(0, 0, target->GetDataWidth(), target->GetDataHeight());
    // Colour starts at one, and pixels that no collector pass covers keep that value.
    device.Clear(kClearAll, ColorRGBA(1, 1, 1, 0), 1.0f, 0);
    device.SetProjectionMatrix(shadows.projection);
    device.SetViewMatrix(shadows.worldToCamera);
    // Binds the record's own shadow map for the collector passes, so record.texture must still be
    // the map here and not the collected result.
    SetupShadowReceiver(device, shadows, record, true);
    device.SetInverseScale(1.0f);

    // Near to far, then by material.
    std::vector<const RenderItem*> items = shadows.receivers;
    // Sorts a copy of the pointers, which leaves the order of shadows.receivers alone. Items equal
    // in both distance and material keep their incoming order because the sort is stable.
    std::stable_sort(items.begin(), items.end(), [](const RenderItem* a, const RenderItem* b) {
        if (a->distance != b->distance)
            return a->distance < b->distance;
        return a->material->GetInstanceID() < b->material->GetInstanceID();
    });
    for (const RenderItem* item : items)
    {
        Shader* shader = item->material->GetShader();
        const Tintforge::IntShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr)
            continue;
        const int forward = runtime->pathSubShaders[2];
        // Without a subshader for this path the first one is tried. It still has to own a
        // collector pass, or the item is skipped and leaves no mark in the texture.
        const int subShader = forward != -1 ? forward : 0;
        const Tintforge::SubShader* sub = runtime->FindSubShader(subShader);
        if (sub == nullptr || sub->shadowCollectorPass == -1)
            continue;
        const BaseRenderer& renderer = *item->entry->renderer;
        renderer.ApplyCustomProperties(device);
        if (const VertexChannelBinding* channels = item->material->SetShadowCollectorPass(subShader, shader))
        {
            device.SetWorldMatrixAndType(item->entry->worldMatrix, item->entry->transformType);
            item->entry->renderer->Render(item->subsetIndex, *channels);
        }
    }
    // Clears the per-renderer overrides applied in the loop, which would otherwise carry over from
    // the last renderer into later draws.
    device.SetMaterialProperties(MaterialPropertyOverrides());
    return target;
}

// Produces the texture of one record, or leaves it as it is when the record has no light or no
// receivers. It widens the stored bounds in place, so a second call on the same record would widen
// them again.
void RenderRecord(ForwardShadows& shadows, ShadowLightRecord& record, const SceneCullingParameters& scene)
{
    if (record.light == nullptr || record.receiverBounds.IsEmpty())
        return;
    if (&record == &shadows.main && shadows.screenSpace && shadows.screenShadow != nullptr &&
        record.light->type == kLightDirectional)
    {
        // Borrowed, not owned: ReleaseForwardShadowMaps recognises this pointer and leaves it out.
        record.texture = shadows.screenShadow;
        return;
    }
    // Bounds of a single flat receiver still enclose it.
    Expand(record.receiverBounds, 0.01f);
    // Rendering works on a copy of the cull data. Whatever a spot or point light changes in it is
    // dropped, and only a directional light's copy is written back.
    ShadowCullData data = shadows.cull;
    record.texture = RenderShadowMap(data, *record.light, record.receiverBounds, scene,
                                     shadows.cullingMask, record.worldToShadow);
    if (record.light->type != kLightDirectional)
        return;
    shadows.cull = data; // the cascade splits the receivers read
    // From here on only the main directional light continues, and its write-back above has to come
    // first because collecting reads the split spheres and distances through SetupShadowReceiver.
    if (!shadows.screenSpace || record.texture == nullptr || &record != &shadows.main)
        return;
    RenderTexture* map = record.texture;
    RenderTexture* collected = CollectScreenSpaceShadows(shadows, record);
    // The map has served its purpose once the collector passes have read it. It is released even
    // when collecting failed, and the record then holds null, which makes RenderForwardShadowMaps
    // drop the main light.
    GetTemporaryRenderTexturePool()->Release(map);
    record.texture = collected;
    const Light& light = *record.light->light;
    if (collected != nullptr && light.shadowType == kShadowSoft && shadows.softShadows)
        record.texture = BlurScreenShadows(*collected, shadows.farClip, light.shadowSoftness, light.shadowSoftnessFade);
}

void SetVector(GfxDevice& device, const char* name, float x, float y, float z, float w)
{
    SetBuiltinVector(device, name, Vector4f(x, y, z, w));
}
}  // namespace forwardshadows_detail

using namespace forwardshadows_detail;

// Matches by address, so a light must be the same ActiveLight object for every receiver. The
// result points into the vector, and adding another local record may invalidate it.
const ShadowLightRecord* ForwardShadows::FindLocal(const ActiveLight* light) const
{
    for (const ShadowLightRecord& record : locals)
        if (record.light == light)
            return &record;
    return nullptr;
}

// On false nothing in shadows has been written. On true the cull data, camera values and flags are
// set, but the records, the receivers and screenShadow stay as the caller passed them.
bool BeginForwardShadows(Camera& camera, ForwardShadows& shadows, const CameraCullOutput* output)
{
    QualitySettings* quality = GetQualitySettings();
    // The negated comparison also turns away a shadow distance that is NaN.
    if (quality == nullptr || !IsShadowRenderingSupported() || quality->GetCurrent().shadows == 0 ||
        !(quality->GetCurrent().shadowDistance > 0.0f))
        return false;
    shadows.cullingMask = camera.GetCullingMask();
    // This far plane feeds the fade values later, while the cull setup below gets the far plane of
    // the projection.
    shadows.farClip = camera.GetFar();
    ShadowCameraInfo info;
    info.worldToClip = camera.GetWorldToClipMatrix();
    info.projection = camera.GetProjectionMatrix();
    info.cameraToWorld = camera.GetCameraToWorldMatrix();
    info.orthographic = camera.GetOrthographic();
    info.position = camera.GetPosition();
    // The camera looks along its negative z axis, so the forward vector is the negated axis: an
    // unrotated camera gets (0, 0, -1).
    const Vector3f back = info.cameraToWorld.GetAxisZ();
    info.forward = Vector3f(-back.x, -back.y, -back.z);
    info.nearClip = camera.GetProjectionNear();
    info.farClip = camera.GetProjectionFar();
    info.standardProjection = camera.CalculateProjection(camera.GetNear(), camera.GetFar());
    info.worldToCamera = camera.GetWorldToCameraMatrix();
    info.fieldOfView = camera.GetFov();
    const Rectf pixels = camera.GetPixelRect(false);
    info.pixelWidth = pixels.width;
    info.pixelHeight = pixels.height;
    // One distance for each of the 32 layers, matching the bits of the culling mask.
    for (int i = 0; i < 32; ++i)
        info.layerCullDistances[i] = camera.GetLayerCullDistances()[i];
    info.sphericalLayerDistances = camera.GetLayerCullSpherical();
    info.qualityShadowDistance = quality->GetCurrent().shadowDistance;
    info.shadowProjection = quality->GetCurrent().shadowProjection;
    SetupShadowCullData(info, shadows.cull);
    // Comes after SetupShadowCullData so that the setup cannot overwrite the replacement values.
    if (output != nullptr && output->replacementShader != 0)
    {
        shadows.cull.replacementShader = CastResolvedObject<Shader>(ResolveInstanceID(output->replacementShader));
        shadows.cull.hasReplacementTag = output->hasReplacementTag;
        shadows.cull.replacementTag = output->replacementTag;
    }
    shadows.softShadows = AreSoftShadowsEnabled();
    shadows.screenSpace = GetDeviceCaps().renderLoopFlagA;
    shadows.projection = camera.GetProjectionMatrix();
    shadows.worldToCamera = camera.GetWorldToCameraMatrix();
    LightmapSettings* lightmaps = GetLightmapSettings();
    shadows.dualInForward = lightmaps != nullptr && lightmaps->UsesDualLightmapsInForward();
    return true;
}

// Called once for each receiver. It only collects lights and bounds, and no map is rendered until
// RenderForwardShadowMaps runs.
void AddShadowReceiver(ForwardShadows& shadows, const AABB& bounds, const ActiveLight* mainLight,
                       const ActiveLight* const* additiveLights, int additiveCount, bool additiveShadows,
                       const Matrix4x4f& worldToCamera)
{
    if (mainLight != nullptr && mainLight->shadows && mainLight->light != nullptr)
    {
        // The first shadowed main light claims the record for good. A receiver whose main light is
        // a different one adds nothing to the bounds.
        if (shadows.main.light == nullptr)
            shadows.main.light = mainLight;
        if (shadows.main.light == mainLight)
            Grow(shadows.main.receiverBounds, bounds);
    }
    if (!additiveShadows)
        return;
    for (int k = 0; k < additiveCount; ++k)
    {
        const ActiveLight* active = additiveLights[k];
        if (active == nullptr || !active->shadows || active->light == nullptr)
            continue;
        if (ShadowLightRecord* record = const_cast<ShadowLightRecord*>(shadows.FindLocal(active)))
        {
            Grow(record->receiverBounds, bounds);
            continue;
        }
        // A local light whose whole range lies beyond the shadow distance throws nothing into view.
        const Light& light = *active->light;
        if (light.type != kLightDirectional)
        {
            // The third row of the view matrix gives the view-space z, negated so that depth is
            // positive in front of the camera. With a shadow distance of 100, a light at depth 120
            // with range 10 is skipped (110 > 100), while one with range 25 is kept (95).
            const Vector3f& p = light.position;
            const float depth = -(worldToCamera.Get(2, 0) * p.x + worldToCamera.Get(2, 1) * p.y +
                                  worldToCamera.Get(2, 2) * p.z + worldToCamera.Get(2, 3));
            if (depth - light.range > shadows.cull.shadowDistance)
                continue;
        }
        // A new record starts with this receiver's bounds, and later receivers of the same light
        // find it through FindLocal and grow it.
        ShadowLightRecord record;
        record.light = active;
        Grow(record.receiverBounds, bounds);
        shadows.locals.push_back(record);
    }
}

// Call it after the last AddShadowReceiver, since receivers added later would not be covered by
// the maps. Shadow keywords are switched off before and after, so passes drawn next start
// unshadowed until SetupShadowReceiver selects a variant.
void RenderForwardShadowMaps(ForwardShadows& shadows, const SceneCullingParameters& scene)
{
    SetShadowsOffKeywords();
    RenderRecord(shadows, shadows.main, scene);
    // Clearing the light makes IsRequested stop counting the main record. Local records without a
    // texture stay in the list, and SetupShadowReceiver returns early for them.
    if (shadows.main.texture == nullptr)
        shadows.main.light = nullptr;
    for (ShadowLightRecord& record : shadows.locals)
        RenderRecord(shadows, record, scene);
    SetShadowsOffKeywords();
}

// Each pointer is nulled after its release, so a repeated call returns nothing twice. Lights and
// bounds remain in the records.
void ReleaseForwardShadowMaps(ForwardShadows& shadows)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    auto release = [pool, &shadows](ShadowLightRecord& record) {
        if (record.texture != nullptr && record.texture != shadows.screenShadow && pool != nullptr)
            pool->Release(record.texture);
        record.texture = nullptr;
    };
    release(shadows.main);
    for (ShadowLightRecord& record : shadows.locals)
        release(record);
}

void SetupShadowReceiver(GfxDevice& device, const ForwardShadows& shadows, const ShadowLightRecord& record,
                         bool screen)
{
    // An early return changes neither shader values nor keywords, so whatever was set before stays
    // in force.
    if (record.texture == nullptr || record.light == nullptr || record.light->light == nullptr)
        return;
    const Light& light = *record.light->light;
    SetBuiltinMatrix(device, "_World2Shadow", record.worldToShadow[0]);
    record.texture->SetGlobalProperty(Tintforge::GetPropertyID("_ShadowMapTexture"));
    // The fourth component is the reciprocal of the range: 20 gives 0.05, and a range of zero or
    // less gives 0 instead of a division by zero.
    if (light.type == kLightPoint)
        SetVector(device, "_LightPositionRange", light.position.x, light.position.y, light.position.z,
                  light.range > 0.0f ? 1.0f / light.range : 0.0f);
    if (light.type == kLightDirectional)
    {
        Vector4f spheres[4];
        for (int i = 0; i < 4; ++i)
            spheres[i] = Vector4f(shadows.cull.splitSpheres[i][0], shadows.cull.splitSpheres[i][1],
                                  shadows.cull.splitSpheres[i][2], shadows.cull.splitSpheres[i][3]);
        SetCascadeShaderParams(device, record.worldToShadow, shadows.cull.splitDistances, spheres);
    }

    ShadowFadeInput fade;
    fade.cameraPosition = shadows.cull.cameraPosition;
    fade.cameraForward = shadows.cull.viewDirection;
    fade.farClip = shadows.farClip;
    fade.fieldOfView = shadows.cull.fieldOfView;
    fade.qualityShadowDistance = shadows.cull.shadowDistance;
    fade.shadowProjection = shadows.cull.shadowProjection;
    Vector4f data, center;
    CalculateShadowFadeParams(fade, light.shadowStrength, data, center);
    SetBuiltinVector(device, "zelvo_LightmapFade", data);
    // With dual lightmaps in forward the last two components are zeroed here, while
    // zelvo_LightmapFade still receives the full values.
    SetBuiltinVector(device, "_LightShadowData",
                     shadows.dualInForward ? Vector4f(data.x, data.y, 0.0f, 0.0f) : data);
    SetBuiltinVector(device, "zelvo_ShadowFadeCenterAndType", center);

    // Half a texel in texture coordinates, about 0.00049 for a width of 1024. The four offsets are
    // the sign combinations, so the samples surround the looked-up point at the corners of one
    // texel.
    const float sx = 0.5f / float(record.texture->GetDataWidth());
    const float sy = 0.5f / float(record.texture->GetDataHeight());
    SetVector(device, "_ShadowOffsets0", -sx, -sy, 0, 0);
    SetVector(device, "_ShadowOffsets1", sx, -sy, 0, 0);
    SetVector(device, "_ShadowOffsets2", -sx, sy, 0, 0);
    SetVector(device, "_ShadowOffsets3", sx, sy, 0, 0);
    SetShadowKeywords(light.type, light.shadowType, screen, shadows.softShadows);
}
