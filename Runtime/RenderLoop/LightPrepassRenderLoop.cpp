/*
 * Renders the opaque objects of a camera by light pre-pass. RenderLightPrepass sorts them, lets
 * RenderPrepassBase write normals, depth and stencil marks, adds the depth of objects without a
 * pre-pass subshader where it is needed, has RenderLightBuffer gather the lights, and draws the
 * objects again with that light in RenderPrepassFinal. The order is fixed, as each step reads what
 * the one before left in the target or in LightPrepassOutput. PrepassRun carries the camera,
 * target and batcher between the steps. The textures stay with the caller until
 * ReleaseLightPrepassTextures returns them to the pool.
 */
#include "Runtime/RenderLoop/LightPrepassRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Batching/RendererBatchQueue.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/DeviceStateObjects.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/BuiltinValues.h"
#include "Runtime/RenderLoop/CameraClear.h"
#include "Runtime/RenderLoop/CameraDepthTextures.h"
#include "Runtime/RenderLoop/ForwardLightSet.h"
#include "Runtime/RenderLoop/ForwardRenderLoop.h"
#include "Runtime/RenderLoop/ForwardShadows.h"
#include "Runtime/RenderLoop/GraphicsBlit.h"
#include "Runtime/RenderLoop/HiddenMaterial.h"
#include "Runtime/RenderLoop/ImageFilters.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/RenderLoop/LightPrepassLighting.h"
#include "Runtime/RenderLoop/LightProbes.h"
#include "Runtime/RenderLoop/LightRegistry.h"
#include "Runtime/RenderLoop/LightmapSetup.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/RenderLoop/ReplacementShaderRendering.h"
#include "Runtime/RenderLoop/ShadowKeywords.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "Runtime/Textures/Texture2D.h"

namespace lightprepassrenderloop_detail
{
// The pre-pass subshader among a shader's per-path choices.
constexpr int kPrepassPathIndex = 3;
constexpr int kBindKeepDepth = 4;
constexpr int kBindClearDepth = 12;
// Every bit but 0x10, which the lighting pass uses to mark the inside of light volumes.
constexpr int kStencilBaseWriteMask = 0xEF;
constexpr int kStencilPrepassObject = 128;
constexpr int kStencilBakedLit = 64;
// The lighting pass tests this bit as part of its 0xE0 mask, so the values here and there must
// change together.
constexpr int kStencilBeyondShadows = 32;
// Renderers kept at 254 and 255 have no lightmap.
constexpr int kFirstNonLightmapIndex = 254;
// The back buffer's depth buffer carries stencil.
constexpr int kDepthWithStencilFormat = 2;

// A result of -1 means the object cannot be drawn by the pre-pass. Zero or more also guarantees
// that the shader and its runtime shader exist, which the callers rely on when they look up the
// subshader without further tests.
int PrepassSubShader(const RenderItem& item, Shader*& shader)
{
    shader = item.material != nullptr ? item.material->GetShader() : nullptr;
    Tintforge::IntShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    return runtime != nullptr ? runtime->pathSubShaders[kPrepassPathIndex] : -1;
}

// Sorting layer, sorting order, queue, lightmap, static batch (descending), material, then near first
// (an item's distance grows away from the camera) and the renderer's distance-sort value descending;
// the position in the culling output settles what is left.
void SortPrepassItems(std::vector<RenderItem>& items)
{
    // std::sort does not keep equal items in place, so the last key, the culling order, is needed
    // for a repeatable result. Lightmap, batch and material come before distance because only
    // neighbours in this order can be batched.
    std::sort(items.begin(), items.end(), [](const RenderItem& a, const RenderItem& b) {
        const BaseRenderer& x = *a.entry->renderer;
        const BaseRenderer& y = *b.entry->renderer;
        if (SortingLayerOf(x) != SortingLayerOf(y))
            return SortingLayerOf(x) < SortingLayerOf(y);
        if (SortingOrderOf(x) != SortingOrderOf(y))
            return SortingOrderOf(x) < SortingOrderOf(y);
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (x.GetLightmapIndex() != y.GetLightmapIndex())
            return x.GetLightmapIndex() < y.GetLightmapIndex();
        if (x.GetStaticBatchMeshID() != y.GetStaticBatchMeshID())
            return x.GetStaticBatchMeshID() > y.GetStaticBatchMeshID();
        if (a.material != b.material)
            return a.material->GetInstanceID() < b.material->GetInstanceID();
        if (a.distance != b.distance)
            return a.distance < b.distance;
        if (x.GetDistanceSortingOrder() != y.GetDistanceSortingOrder())
            return x.GetDistanceSortingOrder() > y.GetDistanceSortingOrder();
        return a.order < b.order;
    });
}

// State shared by the steps of one RenderLightPrepass call. The batcher holds queued draws, so it
// must be flushed before device state they depend on changes.
struct PrepassRun
{
    Camera* camera = nullptr;
    const RenderView* view = nullptr;
    GfxDevice* device = nullptr;
    RenderTexture* target = nullptr;
    BatchRenderer batcher;
    bool linear = false;
};

// Compared between consecutive objects of one static batch.
struct PrepassBatchKey
{
    int transformType = 0;
    Material* material = nullptr;
    Shader* shader = nullptr;
    int subShader = -1;
    uint32_t propertiesHash = 0;
    const CustomPropertyBlock* properties = nullptr;
    // Scale and fade are compared with a tolerance in JoinsBatch; the other values must match
    // exactly.
    float inverseScale = 0.0f;
    float lodFade = 0.0f;
    int lightmapIndex = 0;
    Vector4f lightmapScaleOffset;
};

// Equal hashes do not prove equal properties, so the entries are compared as well. The caller
// picks the fade tolerance: the base pass accepts a difference below 1/16, the final pass
// practically none.
bool JoinsBatch(const PrepassBatchKey& a, const PrepassBatchKey& b, float lodTolerance)
{
    return a.transformType == b.transformType && a.material == b.material && a.shader == b.shader &&
           a.subShader == b.subShader && a.propertiesHash == b.propertiesHash &&
           CustomPropertyBlock::SameEntries(a.properties, b.properties) &&
           std::fabs(a.inverseScale - b.inverseScale) < 1e-6f && std::fabs(a.lodFade - b.lodFade) < lodTolerance &&
           a.lightmapIndex == b.lightmapIndex &&
           std::memcmp(&a.lightmapScaleOffset, &b.lightmapScaleOffset, sizeof(Vector4f)) == 0;
}

PrepassBatchKey MakeKey(const RenderItem& item, Shader* shader, int subShader, bool withLightmap)
{
    const BaseRenderer& renderer = *item.entry->renderer;
    PrepassBatchKey key;
    key.transformType = item.entry->transformType;
    key.material = item.material;
    key.shader = shader;
    key.subShader = subShader;
    key.propertiesHash = renderer.GetCustomPropertiesHash();
    key.properties = renderer.GetCustomProperties();
    key.inverseScale = item.entry->inverseScale;
    key.lodFade = item.entry->lodFade;
    // The base pass asks for no lightmap values, so these fields keep their defaults there and
    // only the final pass splits batches by them.
    if (withLightmap)
    {
        key.lightmapIndex = renderer.GetLightmapIndex();
        // Objects of a static batch get the identity placement, so they do not differ here however
        // their own tiling and offset are set.
        key.lightmapScaleOffset =
            renderer.GetStaticBatchMeshID() != 0 ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
    }
    return key;
}

// Beyond the shadow distance along the view, even with the object's extent towards the camera.
bool IsBeyondShadowDistance(const RenderView& view, const CulledRendererEntry& entry, float shadowDistance)
{
    const Vector3f centre = entry.worldBounds.center;
    const Vector3f extent = entry.worldBounds.extents;
    const Matrix4x4f& m = view.worldToCamera;
    // The third row of the view matrix gives the camera-space z, which is negative in front of the
    // camera; hence the minus sign in the distance.
    const Vector3f v(m.Get(2, 0), m.Get(2, 1), m.Get(2, 2));
    const float distance = -(v.x * centre.x + v.y * centre.y + v.z * centre.z + m.Get(2, 3));
    // The half-size of the box along the view direction. With a shadow distance of 50, a centre at
    // 55 and a projected extent of 10, the near side lies at 45, so the object still counts as
    // within reach.
    const float projectedExtent = std::fabs(v.x) * extent.x + std::fabs(v.y) * extent.y + std::fabs(v.z) * extent.z;
    return distance > shadowDistance && distance - projectedExtent > shadowDistance;
}

// A BaseRenderer that is not a Renderer fails the cast and counts as using no probes.
bool UsesLightProbes(const BaseRenderer& renderer)
{
    const Renderer* withProbes = dynamic_cast<const Renderer*>(&renderer);
    return withProbes != nullptr && withProbes->GetUseLightProbes();
}

bool SceneHasLightProbes()
{
    const LightProbes* probes = GetSceneLightProbes();
    return probes != nullptr && !probes->positions.empty();
}

// Builds the mark the lights test later. A lightmapped object gets 128, one without lightmap 192,
// and being beyond the shadow distance adds 32, up to 224. With probeStencil set, objects lit by
// probes are marked like lightmapped ones, so baked lights do not light them a second time in real
// time.
int StencilReference(const BaseRenderer& renderer, bool probeStencil, bool beyond)
{
    int reference;
    if (renderer.GetLightmapIndex() < kFirstNonLightmapIndex)
        reference = kStencilPrepassObject;
    else if (probeStencil && renderer.GetRendererType() != kRendererTypeIntermediate && UsesLightProbes(renderer))
        reference = kStencilPrepassObject;
    else
        reference = kStencilPrepassObject | kStencilBakedLit;
    return beyond ? reference | kStencilBeyondShadows : reference;
}

// The flag tells whether the box holds anything yet. Without it the first object would be merged
// with whatever the box started with.
void GrowBounds(AABB& bounds, bool& empty, const AABB& add)
{
    if (empty)
        bounds = add;
    else
    {
        const Vector3f a = bounds.GetMin(), b = bounds.GetMax(), c = add.GetMin(), d = add.GetMax();
        bounds.SetMinMax(Vector3f(std::min(a.x, c.x), std::min(a.y, c.y), std::min(a.z, c.z)),
                         Vector3f(std::max(b.x, d.x), std::max(b.y, d.y), std::max(b.z, d.z)));
    }
    empty = false;
}

// These values are device state, not part of the queued draw, so an earlier batch with other
// values has to be flushed before this call.
void ApplyObject(GfxDevice& device, const RenderItem& item)
{
    SetLODFadeAndInverseScale(device, item.entry->lodFade, item.entry->inverseScale);
    item.entry->renderer->ApplyCustomProperties(device);
}

// Draws what is queued; the last object's own values end with its draws, so that the lights and
// later passes see none of them.
void EndObjects(PrepassRun& run)
{
    run.batcher.Flush();
    run.device->SetMaterialProperties(MaterialPropertyOverrides());
}

// Gives a camera-size texture (-1 by -1) or null. It has no depth buffer unless a depth format is
// passed, and the caller must hand it back to the pool.
RenderTexture* TakeCameraTexture(int colorFormat, int depthFormat = 0, uint32_t flags = 0)
{
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    RenderTexture* texture =
        pool != nullptr ? pool->Get(-1, -1, depthFormat, colorFormat, flags, kRTReadWriteLinear, 1) : nullptr;
    if (texture == nullptr)
        return nullptr;
    texture->SetFilterMode(0);
    texture->ApplySettings();
    if (!texture->IsCreated())
        texture->Create();
    return texture;
}

// Normals into a camera-size texture, depth and stencil marks into the target's depth buffer.
RenderTexture* RenderPrepassBase(PrepassRun& run, const std::vector<RenderItem>& items, const LayerStencilMap& layers,
                                 std::vector<RenderItem>& leftovers, AABB& receivers, bool& receiversEmpty)
{
    GfxDevice& device = *run.device;
    QualitySettings* quality = GetQualitySettings();
    const float shadowDistance = quality != nullptr ? quality->GetShadowDistance() : 0.0f;
    device.SetNormalizationBackface(0, false);
    GfxStencilState stencil;
    // Where an object passes the depth test, its reference replaces the stencil value, so the
    // nearest surface decides how a pixel is lit.
    stencil.stencilEnable = 1;
    stencil.writeMask = kStencilBaseWriteMask;
    stencil.stencilPassOpFront = stencil.stencilPassOpBack = kStencilOpReplace;
    DeviceStencilState* stencilState = device.CreateStencilState(stencil);

    RenderTexture* normals = TakeCameraTexture(kRTFormatARGB32);
    // A camera that clears nothing draws over what is already in the target, so the depth found
    // there has to survive both the binding and the clear below.
    const bool keepsDepth = run.camera->GetClearFlags() == Camera::kClearNothing;
    if (normals != nullptr)
    {
        RenderSurfaceHandle color = normals->GetColorSurface(), targetColor = nullptr, depth = nullptr;
        GetRenderTargetSurfaces(run.target, targetColor, depth);
        RenderTexture* textures[1] = {normals};
        RenderTexture::SetActiveSurfaces(1, &color, depth, textures, 0, -1, keepsDepth ? kBindKeepDepth : kBindClearDepth);
    }
    device.Clear(keepsDepth ? kClearColor : kClearAll, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
    device.SetViewMatrix(run.view->worldToCamera);

    const LightmapSettings* lightmaps = GetLightmapSettings();
    // In dual lightmaps mode probe-lit objects keep the mark for real-time light.
    const bool probeStencil =
        SceneHasLightProbes() && (lightmaps == nullptr || lightmaps->GetLightmapsMode() != kDualLightmapsMode);
    PrepassBatchKey previous;
    int batchCount = 0, lastPass = -1, lastReference = -1;
    const VertexChannelBinding* channels = nullptr;
    for (const RenderItem& item : items)
    {
        Shader* shader = nullptr;
        const int subShader = PrepassSubShader(item, shader);
        const BaseRenderer& renderer = *item.entry->renderer;
        const bool beyond = IsBeyondShadowDistance(*run.view, *item.entry, shadowDistance);
        // Bounds are gathered from objects near enough to show a shadow; they later limit the
        // shadow maps the lights render.
        const bool receiver = !beyond && renderer.GetReceiveShadows();
        // No pre-pass subshader: the object is left to the caller in leftovers. It may still
        // receive the main light's shadow, so its bounds count as well.
        if (subShader < 0)
        {
            if (receiver)
                GrowBounds(receivers, receiversEmpty, item.entry->worldBounds);
            leftovers.push_back(item);
            continue;
        }
        const PrepassBatchKey key = MakeKey(item, shader, subShader, false);
        // The key is kept from the first object of a batch, not from the one before, so small fade
        // differences cannot add up along a long batch.
        if (renderer.GetStaticBatchMeshID() != 0 && batchCount > 0 && JoinsBatch(key, previous, 0.0625f))
            ++batchCount;
        else
        {
            // Goes before ApplyObject, so that the queued draws go out with their own fade and
            // properties.
            run.batcher.Flush();
            batchCount = 1;
            previous = key;
            lastPass = -1;
        }
        ApplyObject(device, item);
        const Tintforge::SubShader* sub = shader->GetRuntimeShader()->FindSubShader(subShader);
        for (int pass = 0; sub != nullptr && pass < sub->countedPasses; ++pass)
        {
            if (sub->GetPass(pass)->GetLightMode() != Tintforge::kLightModePrePassBase)
                continue;
            int reference = StencilReference(renderer, probeStencil, beyond);
            const int layer = renderer.GetLayer();
            // Bits 0 to 3 name the object's layer if some light excludes it; the lights compare
            // them against zero.
            if (layer >= 0 && layer < 32 && layers.bits[layer] >= 0)
                reference |= 1 << layers.bits[layer];
            // Pass and stencil are set again unless both match those of the running batch. A
            // changed reference within a batch must first flush the queue, or the queued objects
            // would be drawn with the new mark.
            if (!(pass == lastPass && reference == lastReference && batchCount > 1))
            {
                if (pass != lastPass || reference != lastReference)
                {
                    run.batcher.Flush();
                    batchCount = 1;
                }
                device.SetStencilState(stencilState, reference);
                channels = item.material->SetPassWithShader(pass, shader, subShader);
                lastPass = pass;
                lastReference = reference;
            }
            if (receiver)
                GrowBounds(receivers, receiversEmpty, item.entry->worldBounds);
            // A pass that did not apply returns null channels, and the object is not queued for
            // it.
            if (channels != nullptr)
                run.batcher.Add(item.entry->renderer, item.subsetIndex, *channels, item.entry->worldMatrix,
                                item.entry->transformType);
        }
    }
    EndObjects(run);
    return normals;
}

// OpenGL ES 2.0 cannot read the target's depth: the pre-pass objects draw it again into a depth texture.
RenderTexture* RenderSeparateDepth(PrepassRun& run, const std::vector<RenderItem>& items)
{
    // This texture has its own depth buffer and starts cleared, so nothing that was in the camera
    // target before shows up in it.
    RenderTexture* depth = TakeCameraTexture(kRTFormatDepth, kDepthWithStencilFormat);
    if (depth == nullptr)
        return nullptr;
    GfxDevice& device = *run.device;
    RenderTexture::SetActive(depth, 0, -1, 0);
    device.Clear(kClearAll, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
    device.SetViewMatrix(run.view->worldToCamera);
    for (const RenderItem& item : items)
    {
        Shader* shader = nullptr;
        const int subShader = PrepassSubShader(item, shader);
        if (subShader < 0)
            continue;
        ApplyObject(device, item);
        const Tintforge::SubShader* sub = shader->GetRuntimeShader()->FindSubShader(subShader);
        for (int pass = 0; sub != nullptr && pass < sub->countedPasses; ++pass)
        {
            if (sub->GetPass(pass)->GetLightMode() != Tintforge::kLightModePrePassBase)
                continue;
            if (const VertexChannelBinding* channels = item.material->SetPassWithShader(pass, shader, subShader))
            {
                run.batcher.Add(item.entry->renderer, item.subsetIndex, *channels, item.entry->worldMatrix,
                                item.entry->transformType);
                // Flushed after each draw, because this loop does not compare objects and the next
                // one may bring another material or other properties.
                run.batcher.Flush();
            }
        }
    }
    EndObjects(run);
    return depth;
}

// OpenGL ES 3.0 copies the target's depth buffer into a depth texture.
RenderTexture* CopyTargetDepth(PrepassRun& run)
{
    RenderSurfaceHandle targetColor = nullptr, targetDepth = nullptr;
    GetRenderTargetSurfaces(run.target, targetColor, targetDepth);
    // Uses the target's own depth format for the copy; with no target the back buffer's format is
    // assumed.
    const int depthFormat = run.target != nullptr ? run.target->GetDepthFormat() : kDepthWithStencilFormat;
    constexpr uint32_t kPoolFlagsDepthCopy = 4;
    RenderTexture* copy = TakeCameraTexture(kRTFormatDepth, depthFormat, kPoolFlagsDepthCopy);
    if (copy == nullptr)
        return nullptr;
    // Only the destination is passed, so the depth to be copied must belong to the target bound at
    // this moment.
    run.device->ResolveDepthIntoTexture(copy->GetColorSurface(), copy->GetDepthSurface());
    return copy;
}

// Index 2 is the forward choice beside the pre-pass at index 3. Leftovers without it are not lit
// forward, so they need no depth for the main light's shadows.
bool HasForwardSubShader(const RenderItem& item)
{
    Shader* shader = item.material != nullptr ? item.material->GetShader() : nullptr;
    Tintforge::IntShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    constexpr int kForwardPathIndex = 2;
    return runtime != nullptr && runtime->pathSubShaders[kForwardPathIndex] != -1;
}

// The leftovers' depth joins the pre-pass's, so that lights and the main light's screen-space
// shadows see them: all of them when the camera asks for a depth texture, else the forward shadow
// receivers. Drawn with the camera depth shader by their "RenderType".
void RenderLeftoverDepth(PrepassRun& run, const std::vector<RenderItem>& leftovers, RenderTexture* colorTexture,
                         RenderTexture* depthTexture, bool mainLightShadows)
{
    const bool wantsDepth = (run.camera->GetDepthTextureMode() & Camera::kDepthTextureDepth) != 0;
    // Three reasons to do nothing: the device cannot read depth packed with stencil, nobody needs
    // the extra depth, or there are no leftovers.
    if (!GetDeviceCaps().hasStencilWithDepthTexture || !(wantsDepth || mainLightShadows) || leftovers.empty())
        return;
    Shader* depthShader = GetCameraDepthTextureShader();
    if (depthShader == nullptr)
        return;
    std::vector<RenderItem> receivers;
    // When only the main light's shadows need the depth, the list is narrowed to objects that can
    // show them. If none is left, the bound target is not touched.
    if (!wantsDepth)
    {
        receivers.reserve(leftovers.size() / 4);
        for (const RenderItem& item : leftovers)
            if (item.entry->renderer->GetReceiveShadows() && HasForwardSubShader(item))
                receivers.push_back(item);
        if (receivers.empty())
            return;
    }
    RenderSurfaceHandle color = colorTexture != nullptr ? colorTexture->GetColorSurface() : nullptr;
    RenderSurfaceHandle depth = depthTexture != nullptr ? depthTexture->GetDepthSurface() : nullptr;
    // Without a depth texture of its own the pre-pass depth sits in the camera target, so the
    // leftovers are added there.
    if (depthTexture == nullptr)
    {
        RenderSurfaceHandle targetColor = nullptr;
        GetRenderTargetSurfaces(run.target, targetColor, depth);
    }
    RenderTexture* textures[1] = {colorTexture};
    // Keeps the depth that is already there; the leftovers are tested against it and add to it.
    RenderTexture::SetActiveSurfaces(1, &color, depth, textures, 0, -1, kBindKeepDepth);
    // The base pass's stencil marks stay as they are: the leftovers are lit forward, not by the lights.
    GfxStencilState disabled;
    run.device->SetStencilState(run.device->CreateStencilState(disabled), 0);
    RenderItemsWithReplacementShader(run.view->worldToCamera, wantsDepth ? leftovers : receivers, *depthShader,
                                     "RenderType");
}

void SetLightBufferGlobals(RenderTexture* lightBuffer, bool hdr)
{
    const FastPropertyName property = Tintforge::GetPropertyID("_LightBuffer");
    // Without a buffer, a black or white texture stands in, the same values a cleared buffer
    // holds, so objects are shown without light and not with whatever was bound before.
    if (lightBuffer != nullptr)
        lightBuffer->SetGlobalProperty(property);
    else if (Texture2D* fallback = hdr ? Texture2D::GetBlackTexture() : Texture2D::GetWhiteTexture())
        Tintforge::GetGlobalProperties().SetTextureWithPlacement(property, fallback, 1, 1, 0, 0);
    // The keyword follows the buffer's kind on each call, so a camera without HDR does not inherit
    // it from the one before.
    const int keyword = GetShaderKeywordIndex("HDR_LIGHT_PREPASS_ON");
    if (hdr)
        GetGlobalShaderKeywords().Enable(keyword);
    else
        GetGlobalShaderKeywords().Disable(keyword);
}

// The pre-pass objects again into the camera's target, reading the light buffer.
void RenderPrepassFinal(PrepassRun& run, const std::vector<RenderItem>& items, RenderTexture* lightBuffer, bool hdr)
{
    GfxDevice& device = *run.device;
    device.SetNormalizationBackface(0, false);
    RenderTexture::SetActive(run.target, 0, -1, 0);
    // Encoding on write is wanted only for linear shading into a target that stores sRGB values;
    // HDR targets keep linear ones. It is switched off again at the end, so later draws are not
    // encoded by accident.
    device.SetSRGBWrite(!hdr && run.linear && (run.target == nullptr || run.target->GetSRGBReadWrite()));
    ClearCameraTarget(device, *run.camera, true);
    SetLightBufferGlobals(lightBuffer, hdr);

    const LightmapSettings* lightmaps = GetLightmapSettings();
    const bool probes = SceneHasLightProbes();
    RenderSettings* settings = GetRenderSettings();
    const ColorRGBA ambientColor = settings != nullptr ? settings->GetAmbientLightInActiveSpace() : ColorRGBA(0, 0, 0, 0);
    // The constant term of spherical harmonics is weighted by 1 / (2 * sqrt(pi)), about 0.282,
    // when evaluated. Multiplying by the inverse cancels that: an ambient value of 0.5 is stored
    // as about 1.772 and comes out as 0.5.
    constexpr float kTwoRootPi = 3.5449078f;

    PrepassBatchKey previous;
    int batchCount = 0, lastPass = -1;
    const VertexChannelBinding* channels = nullptr;
    for (const RenderItem& item : items)
    {
        Shader* shader = nullptr;
        const int subShader = PrepassSubShader(item, shader);
        if (subShader < 0)
            continue;
        const BaseRenderer& renderer = *item.entry->renderer;
        // Lightmap values take part in the key here, since this pass reads the lightmaps and a
        // batch can use only one placement.
        const PrepassBatchKey key = MakeKey(item, shader, subShader, true);
        if (renderer.GetStaticBatchMeshID() != 0 && batchCount > 0 && JoinsBatch(key, previous, 1e-6f))
            ++batchCount;
        else
        {
            run.batcher.Flush();
            batchCount = 1;
            previous = key;
            lastPass = -1;
        }
        ApplyObject(device, item);
        const Tintforge::SubShader* sub = shader->GetRuntimeShader()->FindSubShader(subShader);
        for (int pass = 0; sub != nullptr && pass < sub->countedPasses; ++pass)
        {
            if (sub->GetPass(pass)->GetLightMode() != Tintforge::kLightModePrePassFinal)
                continue;
            // Objects that join a running batch reuse the lightmaps, probe light and pass of its
            // first object. A new batch resets lastPass and so always comes through here.
            if (!(pass == lastPass && batchCount > 1))
            {
                SetupLightmaps(device, lightmaps, renderer.GetLightmapIndexInt(), key.lightmapScaleOffset, false);
                // Starts at zero, so an object without probe data gets the ambient term alone. The
                // 27 probe floats are nine coefficients of three channels, the same layout as this
                // array.
                float sh[9][3] = {};
                float probe[27];
                if (probes && renderer.GetRendererType() != kRendererTypeIntermediate &&
                    InterpolateEntryProbes(*item.entry, probe))
                    std::memcpy(sh, probe, sizeof(sh));
                // Ambient is added to the probe's constant term and does not replace it.
                sh[0][0] += ambientColor.r * kTwoRootPi;
                sh[0][1] += ambientColor.g * kTwoRootPi;
                sh[0][2] += ambientColor.b * kTwoRootPi;
                SetSHConstants(device, sh);
                // Lightmaps and harmonics are set before this call, so that they are in place when
                // the pass is applied.
                channels = item.material->SetPassWithShader(pass, shader, subShader);
                lastPass = pass;
            }
            if (channels != nullptr)
                run.batcher.Add(item.entry->renderer, item.subsetIndex, *channels, item.entry->worldMatrix,
                                item.entry->transformType);
        }
    }
    EndObjects(run);
    device.SetSRGBWrite(false);
}

// Depth and normals packed into one colour texture from the pre-pass's textures.
RenderTexture* RenderCombinedDepthNormals(PrepassRun& run)
{
    static int32_t s_CombineMaterial = 0;
    Material* combine = FindOrCreateHiddenMaterial(s_CombineMaterial, "Hidden/Internal-CombineDepthNormals",
                                                   "Internal-CombineDepthNormals.shader");
    if (combine == nullptr)
        return nullptr;
    RenderTexture* texture = TakeCameraTexture(kRTFormatARGB32);
    if (texture == nullptr)
        return nullptr;
    RenderTexture::SetActive(texture, 0, -1, 0);
    run.device->Clear(kClearColor, ColorRGBA(0.5f, 0.5f, 1, 1), 1.0f, 0);
    // Passes no source: the material takes its input from textures published earlier, so this must
    // run after RenderLightBuffer has set the camera depth and normals.
    Graphics::Blit(nullptr, texture, *combine, 0, false);
    texture->SetGlobalProperty(Tintforge::GetPropertyID("_CameraDepthNormalsTexture"));
    // The camera's target is bound again, so that whatever is drawn next does not land in this
    // texture.
    RenderTexture::SetActive(run.target, 0, -1, 0);
    return texture;
}

Vector4f SetShadowFadeValues(GfxDevice& device, Camera& camera, const RenderView& view)
{
    ShadowFadeInput input;
    input.cameraPosition = view.position;
    const Matrix4x4f& m = view.worldToCamera;
    // The camera looks along its negative z axis, so the negated third row of the view matrix is
    // its forward direction in the world.
    input.cameraForward = Vector3f(-m.Get(2, 0), -m.Get(2, 1), -m.Get(2, 2));
    input.farClip = camera.GetFar();
    input.fieldOfView = camera.GetFov();
    if (QualitySettings* quality = GetQualitySettings())
    {
        input.qualityShadowDistance = quality->GetShadowDistance();
        input.shadowProjection = quality->GetCurrent().shadowProjection;
    }
    Vector4f fade, center;
    CalculateShadowFadeParams(input, 1.0f, fade, center);
    // The lighting pass changes this value for baked lights, which is why the fade is also
    // returned and handed on through PrepassLightingInput.
    SetBuiltinVector(device, "zelvo_LightmapFade", fade);
    SetBuiltinVector(device, "zelvo_ShadowFadeCenterAndType", center);
    return fade;
}

// Asks the registry and not just the lights of this view, so a layer excluded by a light out of
// sight also takes up a stencil bit.
uint32_t ExcludedLayersOfAllLights()
{
    LightRegistry* registry = GetLightRegistry();
    if (registry == nullptr)
        return 0;
    std::vector<uint32_t> masks;
    for (const Light* light : registry->GetLights())
        masks.push_back(light->cullingMask);
    return ExcludedLayerMask(masks.data(), static_cast<int>(masks.size()));
}

// Takes the pointer by reference and clears it, so that releasing the same field twice does
// nothing the second time.
void ReleaseToPool(RenderTexture*& texture)
{
    if (texture != nullptr)
        if (TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool())
            pool->Release(texture);
    texture = nullptr;
}
}  // namespace lightprepassrenderloop_detail

using namespace lightprepassrenderloop_detail;

void BuildLayerStencilMap(LayerStencilMap& map, uint32_t layerMask)
{
    map.layerMask = layerMask;
    map.count = 0;
    for (int layer = 0; layer < 32; ++layer)
    {
        map.bits[layer] = -1;
        if ((layerMask & (1u << layer)) == 0)
            continue;
        // The first four layers found get bits 3, 2, 1 and 0; further ones keep -1 though they are
        // still counted. With layers 8 and 9 in the mask, layer 8 gets bit 3, layer 9 gets bit 2,
        // and count is 2.
        if (map.count <= 3)
            map.bits[layer] = static_cast<int8_t>(3 - map.count);
        ++map.count;
    }
}

uint32_t ExcludedLayerMask(const uint32_t* cullingMasks, int count)
{
    if (count <= 0)
        return 0;
    uint32_t lit = 0xFFFFFFFFu;
    // Keeps the layers that each light reaches; the inverse is what at least one light leaves out.
    // Masks 0xFFFFFFFF and 0xFFFFFEFF give 0x100, which is layer 8. A mask of 0 is passed over, as
    // it would otherwise mark all 32 layers as excluded.
    for (int i = 0; i < count; ++i)
        lit &= cullingMasks[i] == 0 ? 0xFFFFFFFFu : cullingMasks[i];
    return ~lit;
}

// Must wait until nothing reads the textures any more, as the pool may hand them out again. The
// fields are null afterwards.
void ReleaseLightPrepassTextures(LightPrepassOutput& textures)
{
    ReleaseToPool(textures.normals);
    ReleaseToPool(textures.depth);
    ReleaseToPool(textures.lightBuffer);
    ReleaseToPool(textures.depthNormals);
    ReleaseToPool(textures.mainShadow);
}

// Reorders opaque in place and appends to leftovers. The fields of textures are overwritten
// without being released, and depth and depthNormals are filled only in some cases, so the caller
// must pass them in empty.
void RenderLightPrepass(Camera& camera, RenderTexture* target, const RenderView& view, std::vector<RenderItem>& opaque,
                        std::vector<RenderItem>& leftovers, const ActiveLightList* lights,
                        LightPrepassOutput& textures, const SceneCullingParameters* scene)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    PrepassRun run;
    run.camera = &camera;
    run.view = &view;
    run.device = device;
    run.linear = IsLinearColorSpace();
    run.target = target;
    // The target's surfaces are bound by the base pass, so they have to exist before it starts.
    if (run.target != nullptr && !run.target->IsCreated())
        run.target->Create();

    SortPrepassItems(opaque);
    const Vector4f fade = SetShadowFadeValues(*device, camera, view);
    RenderSettings* settings = GetRenderSettings();
    const ColorRGBA ambient = settings != nullptr ? settings->GetAmbientLightInActiveSpace() : ColorRGBA(0, 0, 0, 0);
    SetBuiltinVector(*device, "zelvo_Ambient", Vector4f(ambient.r, ambient.g, ambient.b, ambient.a));

    LayerStencilMap layers;
    // The same map serves the base pass, which writes the layer bits, and the lights, which test
    // them.
    BuildLayerStencilMap(layers, ExcludedLayersOfAllLights());
    // The stencil states set here stay in force while the passes are applied.
    Tintforge::SetPassStencilSwitch(false);
    bool receiversEmpty = true;
    textures.normals = RenderPrepassBase(run, opaque, layers, leftovers, textures.receiverBounds, receiversEmpty);
    textures.hasReceivers = !receiversEmpty;

    const int renderer = device->GetRenderer();
    // On these devices the lights read a depth texture of their own, so it has to be drawn before
    // the leftovers are added to it.
    const bool separateDepth = renderer == kGfxRendererOpenGLES20 || renderer == kGfxRendererOpenGLES20Alt;
    if (separateDepth)
        textures.depth = RenderSeparateDepth(run, opaque);
    const ActiveLight* mainLight = lights != nullptr && lights->hasMainLight && !lights->lights.empty()
                                       ? &lights->lights[0]
                                       : nullptr;
    // Only a directional main light has its shadows collected in screen space from the scene's
    // depth, so only then do the leftovers have to be in that depth.
    const bool mainLightShadows = mainLight != nullptr && mainLight->light != nullptr &&
                                  mainLight->light->type == kLightDirectional &&
                                  mainLight->light->shadowType != kShadowNone;
    // If the separate depth texture could not be had, the leftovers are skipped, as there is
    // nothing to add them to.
    if (separateDepth && textures.depth != nullptr)
        RenderLeftoverDepth(run, leftovers, textures.depth, textures.depth, mainLightShadows);
    else if (!separateDepth)
        RenderLeftoverDepth(run, leftovers, textures.normals, nullptr, mainLightShadows);
    // Comes after the leftovers were drawn, so that the copy contains their depth too.
    if (renderer == kGfxRendererOpenGLES30)
        textures.depth = CopyTargetDepth(run);

    const LightmapSettings* lightmaps = GetLightmapSettings();
    PrepassLightingInput input;
    input.camera = &camera;
    input.target = run.target;
    input.normals = textures.normals;
    input.depth = textures.depth;
    input.layers = &layers;
    input.shadowFade = fade;
    input.hdr = camera.GetUsingHDRThisFrame();
    input.linear = run.linear;
    input.dualLightmaps = lightmaps != nullptr && lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    // Without both cull data and scene the shadow fields keep their defaults, and the lights are
    // drawn unshadowed.
    if (view.shadows != nullptr && scene != nullptr)
    {
        input.shadowCull = &view.shadows->cull;
        input.scene = scene;
        input.cullingMask = view.shadows->cullingMask;
        input.softShadows = view.shadows->softShadows;
        if (QualitySettings* quality = GetQualitySettings())
            input.qualityShadows = quality->GetCurrent().shadows;
        // With no receivers the bounds stay empty, which makes the lights skip their shadow maps.
        if (textures.hasReceivers)
            input.receiverBounds = MinMaxAABB(textures.receiverBounds);
    }
    textures.lightBuffer = RenderLightBuffer(input, lights, &textures.mainShadow);
    // Passes may set their own stencil state again, now that the lights no longer depend on the
    // marks.
    Tintforge::SetPassStencilSwitch(true);
    // Has to wait for the lights, since clearing removes the marks they test.
    if (camera.GetClearStencilAfterLightingPass())
        device->Clear(kClearStencil, ColorRGBA(0, 0, 0, 0), 1.0f, 0);

    RenderPrepassFinal(run, opaque, textures.lightBuffer, input.hdr);
    if (camera.GetDepthTextureMode() & Camera::kDepthTextureDepthNormals)
        textures.depthNormals = RenderCombinedDepthNormals(run);
    device->SetViewMatrix(view.worldToCamera);
    device->SetNormalizationBackface(0, false);
}
