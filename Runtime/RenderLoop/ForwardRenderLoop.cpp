#include "Runtime/RenderLoop/ForwardRenderLoop.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/Shaders/Materials/Material.h"

namespace forwardrenderloop_detail
{
// Queues up to this one are drawn in the opaque pass.
constexpr int kLastOpaqueQueue = 2500;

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

// The pass set up last: consecutive one-pass items of one material draw without setting it up again.
struct PassCache
{
    Material* material = nullptr;
    const VertexChannelBinding* channels = nullptr;
};

void DrawItem(GfxDevice& device, const RenderItem& item, PassCache& cache)
{
    const CulledRendererEntry& entry = *item.entry;
    const int passCount = item.material->GetPassCount();
    if (passCount == 1 && cache.material == item.material && cache.channels != nullptr)
    {
        device.SetWorldMatrixAndType(entry.worldMatrix, entry.transformType);
        device.SetInverseScale(entry.inverseScale);
        entry.renderer->Render(item.subsetIndex, *cache.channels);
        return;
    }
    Shader* shader = item.material->GetShader();
    cache = PassCache();
    for (int pass = 0; pass < passCount; ++pass)
    {
        const VertexChannelBinding* channels = item.material->SetPassWithShader(pass, shader, 0);
        if (channels == nullptr)
            continue;
        if (passCount == 1)
            cache = PassCache{item.material, channels};
        device.SetWorldMatrixAndType(entry.worldMatrix, entry.transformType);
        device.SetInverseScale(entry.inverseScale);
        entry.renderer->Render(item.subsetIndex, *channels);
    }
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

void RenderForwardScene(const RenderView& view, const CameraCullOutput& output)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr)
        return;
    std::vector<RenderItem> opaque, transparent;
    BuildRenderItems(view, output, opaque, transparent);
    SortOpaqueItems(opaque);
    SortTransparentItems(transparent);
    PassCache cache;
    for (const RenderItem& item : opaque)
        DrawItem(*device, item, cache);
    for (const RenderItem& item : transparent)
        DrawItem(*device, item, cache);
    device->SetInverseScale(1.0f);
}
