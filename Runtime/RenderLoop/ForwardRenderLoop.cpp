#include "Runtime/RenderLoop/ForwardRenderLoop.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Batching/RendererBatchQueue.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/ForwardLightSet.h"
#include "Runtime/RenderLoop/LightProbes.h"
#include "Runtime/RenderLoop/RenderSettings.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"

namespace forwardrenderloop_detail
{
// Queues up to this one are drawn in the opaque pass.
constexpr int kLastOpaqueQueue = 2500;
// A pass that names "SOFTVEGETATION" among its required options draws only with soft vegetation on.
constexpr uint32_t kSoftVegetationOption = 1u;
// A shader's default subshader per rendering path.
constexpr int kVertexLitPathIndex = 0;
constexpr int kVertexLitLightmappedPathIndex = 1;
constexpr int kForwardPathIndex = 2;

// A world matrix that is not finite or squashes an axis to nothing draws nothing.
bool IsDrawableMatrix(const Matrix4x4f& m)
{
    for (float value : m.m_Data)
        if (!std::isfinite(value))
            return false;
    const Vector3f x = m.GetAxisX(), y = m.GetAxisY(), z = m.GetAxisZ();
    const float determinant = x.x * (y.y * z.z - y.z * z.y) - x.y * (y.x * z.z - y.z * z.x)
                              + x.z * (y.x * z.y - y.y * z.x);
    return determinant != 0.0f && std::isfinite(determinant);
}

float SortDistance(const RenderView& view, const CulledRendererEntry& entry)
{
    const Vector3f center = entry.worldBounds.center;
    if (view.sortByViewDepth)
    {
        // Depth along the view direction: the camera-space z is negative in front of it.
        const Matrix4x4f& m = view.worldToCamera;
        return -(m.Get(2, 0) * center.x + m.Get(2, 1) * center.y + m.Get(2, 2) * center.z + m.Get(2, 3));
    }
    return SqrMagnitude(center - view.position);
}

// The draw state compared between consecutive passes: an equal one draws without setting the pass up again.
struct PassState
{
    Material* material = nullptr;
    int subShader = -1;
    int pass = -1;
    int passType = -1;
    const ForwardLightSet* lights = nullptr;
    // The renderer's own property values: another block needs the pass set up again.
    uint32_t propertiesHash = 0;
    const VertexChannelBinding* channels = nullptr;
};

bool SameLightSet(const ForwardLightSet& a, const ForwardLightSet& b)
{
    return a.mainLight == b.mainLight && a.additiveCount == b.additiveCount && a.vertexCount == b.vertexCount &&
           a.additiveFade == b.additiveFade && a.vertexFade == b.vertexFade && a.lights == b.lights &&
           std::memcmp(a.sh, b.sh, sizeof a.sh) == 0;
}

bool SamePassState(const PassState& a, const PassState& b)
{
    return a.material == b.material && a.subShader == b.subShader && a.pass == b.pass && a.passType == b.passType &&
           a.propertiesHash == b.propertiesHash && a.lights != nullptr && b.lights != nullptr && SameLightSet(*a.lights, *b.lights);
}

// What the loop reads once per call.
struct ForwardContext
{
    const RenderView* view = nullptr;
    const CameraCullOutput* output = nullptr;
    uint32_t optionMask = 0;
    int pixelLightCount = 4;
    bool dualLightmaps = false;
    ColorRGBA ambient;
    const RenderSettings* settings = nullptr;
};

ForwardContext MakeContext(const RenderView& view, const CameraCullOutput& output)
{
    ForwardContext context;
    context.view = &view;
    context.output = &output;
    if (QualitySettings* quality = GetQualitySettings())
    {
        context.optionMask = quality->GetCurrent().softVegetation ? kSoftVegetationOption : 0u;
        context.pixelLightCount = quality->GetCurrent().pixelLightCount;
    }
    if (LightmapSettings* lightmaps = GetLightmapSettings())
        context.dualLightmaps = lightmaps->GetLightmapsMode() == kDualLightmapsMode;
    context.settings = GetRenderSettings();
    context.ambient = context.settings != nullptr ? context.settings->GetAmbientLightInActiveSpace() : ColorRGBA(0, 0, 0, 0);
    return context;
}

void BuildItemLights(const ForwardContext& context, const RenderItem& item, bool lightmapped, bool vertexSubShader,
                     bool noPixelLights, ForwardLightSet& set)
{
    ForwardLightSetRequest request;
    request.entry = item.entry;
    request.lightmapped = lightmapped;
    request.dualLightmaps = context.dualLightmaps;
    request.vertexSubShader = vertexSubShader;
    request.pixelLightCount = context.pixelLightCount;
    request.noPixelLights = noPixelLights;
    request.ambient = context.ambient;
    BuildEntryLightSet(*context.view, *context.output, request, set);
}

void QueueWithPass(BatchRenderer& batcher, const RenderItem& item, const VertexChannelBinding& channels)
{
    const CulledRendererEntry& entry = *item.entry;
    batcher.Add(entry.renderer, item.subsetIndex, channels, entry.worldMatrix, entry.transformType);
}

void DrawWithPass(const RenderItem& item, const VertexChannelBinding& channels)
{
    GfxDevice& device = *GetGfxDevice();
    const CulledRendererEntry& entry = *item.entry;
    device.SetWorldMatrixAndType(entry.worldMatrix, entry.transformType);
    entry.renderer->Render(item.subsetIndex, channels);
}

Matrix4x4f Identity()
{
    Matrix4x4f identity;
    identity.SetIdentity();
    return identity;
}

void SetupPassLights(GfxDevice& device, int passType, const ForwardLightSet& lights)
{
    static const float kNoSH[9][3] = {};
    switch (passType)
    {
        case Tintforge::kLightModeForwardBase:
            device.SetWorldMatrix(Identity());
            SetupForwardBaseLights(device, lights);
            return;
        case Tintforge::kLightModeVertex:
        case Tintforge::kLightModeVertexLM:
        case Tintforge::kLightModeVertexLMRGBM:
            device.SetWorldMatrix(Identity());
            SetupVertexLights(device, lights.vertexCount, lights.GetVertexLights());
            return;
        default:
            device.SetLightCount(0);
            SetSHConstants(device, kNoSH);
    }
}

// False when the item has no subshader to draw with (its light set was not built).
bool DrawItem(const ForwardContext& context, const RenderItem& item, PassState& previous, ForwardLightSet& lights,
              BatchRenderer& batcher)
{
    GfxDevice& device = *GetGfxDevice();
    Shader* shader = item.material->GetShader();
    Tintforge::IntShader* runtime = shader != nullptr ? shader->GetRuntimeShader() : nullptr;
    if (runtime == nullptr || runtime->GetSubShaderCount() == 0)
        return false;
    const bool lightmapped = item.entry->renderer->GetLightmapIndex() < 254;
    int subShader = runtime->pathSubShaders[kForwardPathIndex];
    const bool vertexSubShader = subShader == -1;
    if (vertexSubShader)
        subShader = runtime->pathSubShaders[lightmapped ? kVertexLitLightmappedPathIndex : kVertexLitPathIndex];
    Tintforge::SubShader* sub = runtime->FindSubShader(subShader);
    if (sub == nullptr)
        return false;
    const bool noPixelLights = !vertexSubShader && !sub->hasForwardAdd;
    BuildItemLights(context, item, lightmapped, vertexSubShader, noPixelLights, lights);
    const BaseRenderer& renderer = *item.entry->renderer;
    // Queued draws take the device's per-object values when they are drawn.
    if (renderer.GetCustomPropertiesHash() != previous.propertiesHash)
        batcher.Flush();
    SetLODFadeAndInverseScale(device, item.entry->lodFade, item.entry->inverseScale);
    if (context.settings != nullptr)
        context.settings->SetupAmbient();
    renderer.ApplyCustomProperties(device);
    for (int pass = 0; pass < sub->countedPasses; ++pass)
    {
        const Tintforge::Pass* passData = sub->GetPass(pass);
        const int passType = passData->GetLightMode();
        if (!IsForwardPassUsable(context.optionMask, passData->GetLightModeWord() & 0xFFFFu, passType, lightmapped,
                                 false, vertexSubShader, lights.additiveCount > 0))
            continue;
        if (passType == Tintforge::kLightModeForwardAdd)
        {
            // One pass per additive light, never batched nor shared with the next draw.
            batcher.Flush();
            previous = PassState();
            for (int k = 0; k < lights.additiveCount; ++k)
            {
                const float fade = k == lights.additiveCount - 1 ? lights.additiveFade : 1.0f;
                SetupForwardAddLight(device, *lights.lights[static_cast<size_t>(k)], fade);
                if (const VertexChannelBinding* channels = item.material->SetPassWithShader(pass, shader, subShader))
                    DrawWithPass(item, *channels);
            }
            continue;
        }
        PassState state{item.material, subShader, pass, passType, &lights, renderer.GetCustomPropertiesHash(), nullptr};
        if (SamePassState(state, previous) && previous.channels != nullptr)
        {
            QueueWithPass(batcher, item, *previous.channels);
            continue;
        }
        batcher.Flush();
        SetupPassLights(device, passType, lights);
        state.channels = item.material->SetPassWithShader(pass, shader, subShader);
        previous = state;
        if (state.channels != nullptr)
            QueueWithPass(batcher, item, *state.channels);
    }
    return true;
}
}  // namespace forwardrenderloop_detail

using namespace forwardrenderloop_detail;

RenderView GetRenderView(Camera& camera)
{
    RenderView view;
    view.position = camera.GetPosition();
    view.worldToCamera = camera.GetWorldToCameraMatrix();
    const int mode = camera.GetTransparencySortMode();
    view.sortByViewDepth = mode == 2 || (mode == 0 && camera.GetOrthographic());
    return view;
}

void BuildEntryLightSet(const RenderView& view, const CameraCullOutput& output, ForwardLightSetRequest& request,
                        ForwardLightSet& out)
{
    static const ActiveLightList kNoLights;
    const ActiveLightList* lights = view.activeLights;
    const ObjectLightLists* lists = view.objectLights;
    const size_t index = static_cast<size_t>(request.entry - output.visibleEntries.data());
    if (lights != nullptr && lists != nullptr && index + 1 < lists->offsets.size())
    {
        const int32_t begin = lists->offsets[index];
        request.lightIndices = lists->indices.data() + begin;
        request.lightCount = lists->offsets[index + 1] - begin;
    }
    float probeSH[27];
    if (InterpolateEntryProbes(*request.entry, probeSH))
        request.probeSH = probeSH;
    BuildForwardLightSet(lights != nullptr ? *lights : kNoLights, request, out);
    request.probeSH = nullptr;
}

bool InterpolateEntryProbes(const CulledRendererEntry& entry, float out[27])
{
    const LightProbes* probes = GetSceneLightProbes();
    if (probes == nullptr || probes->positions.empty() || entry.renderer == nullptr ||
        entry.renderer->GetRendererType() == kRendererTypeIntermediate)
        return false;
    Renderer* renderer = dynamic_cast<Renderer*>(entry.renderer);
    if (renderer == nullptr || !renderer->GetUseLightProbes())
        return false;
    int hint = -1;
    float weights[4], t = 0.0f;
    InterpolateLightProbes(probes, renderer->GetLightProbePosition(entry.worldBounds.center),
                           &renderer->GetLastLightProbeCell(), out, hint, weights, t);
    return true;
}

void BuildRenderItems(const RenderView& view, const CameraCullOutput& output, std::vector<RenderItem>& opaque,
                      std::vector<RenderItem>& transparent)
{
    opaque.clear();
    transparent.clear();
    int32_t order = 0;
    for (const CulledRendererEntry& entry : output.visibleEntries)
    {
        if (entry.renderer == nullptr || !IsDrawableMatrix(entry.worldMatrix))
            continue;
        const float distance = SortDistance(view, entry);
        const int materialCount = entry.renderer->GetMaterialCount();
        for (int slot = 0; slot < materialCount; ++slot)
        {
            Material* material = CastResolvedObject<Material>(ResolveInstanceID(entry.renderer->GetMaterial(slot)));
            if (material == nullptr)
                material = Material::GetDefaultMaterial();
            if (material == nullptr)
                continue;
            RenderItem item;
            item.entry = &entry;
            item.material = material;
            item.subsetIndex = entry.renderer->GetSubsetIndex(slot);
            item.materialSlot = slot;
            item.queue = material->GetRenderQueue();
            item.distance = distance;
            item.order = order++;
            (item.queue <= kLastOpaqueQueue ? opaque : transparent).push_back(item);
        }
    }
}

void SortOpaqueItems(std::vector<RenderItem>& items)
{
    std::sort(items.begin(), items.end(), [](const RenderItem& a, const RenderItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.material != b.material)
            return a.material->GetInstanceID() < b.material->GetInstanceID();
        if (a.distance != b.distance)
            return a.distance < b.distance;
        return a.order < b.order;
    });
}

void SortTransparentItems(std::vector<RenderItem>& items)
{
    std::sort(items.begin(), items.end(), [](const RenderItem& a, const RenderItem& b) {
        if (a.queue != b.queue)
            return a.queue < b.queue;
        if (a.distance != b.distance)
            return a.distance > b.distance;
        return a.order < b.order;
    });
}

void SetLODFadeAndInverseScale(GfxDevice& device, float lodFade, float inverseScale)
{
    static const int kLODFadeKeyword = GetShaderKeywordIndex("ENABLE_LOD_FADE");
    device.SetInverseScale(inverseScale);
    device.GetBuiltinParamValues().SetInverseScale(Vector4f(0.0f, 0.0f, lodFade, inverseScale));
    if (lodFade != 0.999f)
        GetGlobalShaderKeywords().Enable(kLODFadeKeyword);
    else
        GetGlobalShaderKeywords().Disable(kLODFadeKeyword);
}

bool IsForwardPassUsable(uint32_t optionMask, uint32_t requiredMask, int passType, bool lightmapped, bool rgbmLightmaps,
                         bool vertexSubShader, bool hasAdditiveLights)
{
    if ((requiredMask & optionMask) != requiredMask)
        return false;
    if (vertexSubShader)
    {
        switch (passType)
        {
            case Tintforge::kLightModeAlways: return true;
            case Tintforge::kLightModeVertex: return !lightmapped;
            case Tintforge::kLightModeVertexLM: return lightmapped && !rgbmLightmaps;
            case Tintforge::kLightModeVertexLMRGBM: return lightmapped && rgbmLightmaps;
            default: return false;
        }
    }
    switch (passType)
    {
        case Tintforge::kLightModeAlways:
        case Tintforge::kLightModeForwardBase: return true;
        case Tintforge::kLightModeForwardAdd: return hasAdditiveLights;
        default: return false;
    }
}

void RenderForwardScene(const RenderView& view, const CameraCullOutput& output, AfterOpaqueFunction afterOpaque,
                        void* userData)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    std::vector<RenderItem> opaque, transparent;
    BuildRenderItems(view, output, opaque, transparent);
    SortOpaqueItems(opaque);
    SortTransparentItems(transparent);
    const ForwardContext context = MakeContext(view, output);
    // Two light sets in turn: the previous draw's stays intact for the state comparison.
    ForwardLightSet lightSets[2];
    int current = 0;
    PassState previous;
    BatchRenderer batcher;
    for (const std::vector<RenderItem>* list : {&opaque, &transparent})
    {
        if (list == &transparent && afterOpaque != nullptr)
        {
            batcher.Flush();
            afterOpaque(userData);
            previous = PassState();
        }
        for (const RenderItem& item : *list)
        {
            if (DrawItem(context, item, previous, lightSets[current], batcher))
                current ^= 1;
        }
    }
    batcher.Flush();
    device->SetInverseScale(1.0f);
    // The last renderer's own values end with its draws.
    device->SetMaterialProperties(MaterialPropertyOverrides());
}
