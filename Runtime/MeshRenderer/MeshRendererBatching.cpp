// The batched draw of mesh renderers: runs of instances cut by the static and
// dynamic batching limits, each run drawn in one device batch or one by one.

#include <bit>
#include <vector>

#include "Runtime/Batching/BatchInstance.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshDraw.h"
#include "Runtime/MeshRenderer/MeshRenderer.h"
#include "Runtime/Objects/TransformType.h"
#include "Runtime/Settings/BuildSettings.h"

namespace meshrendererbatching_detail
{
// The static cap is 49152 indices. StaticRun ends a run when the sum would be greater, so a run
// may reach the cap exactly.
constexpr uint32_t kMaxStaticBatchIndices = 0xC000;
// Tested with >=, so a dynamic batch holds at most 65535 vertices. The index cap below is tested
// with > and may be reached.
constexpr uint32_t kMaxDynamicBatchVertices = 65536;
constexpr uint32_t kMaxDynamicBatchIndices = 32000;
constexpr uint32_t kMaxDynamicFirstIndices = 31999;
// Limits for one mesh, tested by CanDynamicBatchMesh. With three channels, 300 vertices use up the
// 900 units exactly; with five channels a mesh may have 180.
constexpr uint32_t kMaxDynamicMeshVertices = 300;
constexpr uint32_t kMaxDynamicChannelUnits = 900;

// What one instance draws, resolved once.
struct Draw
{
    MeshRenderer* renderer = nullptr;
    Mesh* mesh = nullptr;
    VBO* vbo = nullptr;
    const SubMesh* subMesh = nullptr;
    // Channels present in the VBO's streams that the caller also asked for. Draws with different
    // values can't share a batch.
    uint32_t maskedChannels = 0;
    // Zero sends the renderer down the dynamic path in RenderMultiple; any other value starts a
    // static run.
    int combinedMeshID = 0;

    bool Valid() const { return mesh != nullptr && vbo != nullptr && subMesh != nullptr; }
    uint32_t IndexCount(uint32_t stripExtra) const
    {
        // A strip gets an allowance on top of its own indices: 100 strip indices with stripExtra 3
        // count as 103, while 100 list indices stay 100.
        return subMesh->indexCount + (subMesh->topology == kPrimitiveTriangleStrip ? stripExtra : 0);
    }
};

// Without a mesh or submeshes the result comes back with vbo and subMesh null, which Valid()
// reports. Callers must test that before they read through the pointers.
Draw Resolve(const BatchInstance& instance, uint32_t channelMask)
{
    Draw draw;
    draw.renderer = static_cast<MeshRenderer*>(instance.renderer);
    draw.mesh = draw.renderer->GetMeshForRendering();
    if (draw.mesh == nullptr || draw.mesh->GetSubMeshCount() == 0)
        return draw;
    draw.vbo = draw.mesh->GetSharedVBO(channelMask);
    draw.subMesh = &draw.mesh->GetSubMesh(GetClampedSubMesh(*draw.mesh, instance.subsetIndex));
    // The null test is repeated in the loop condition, so a failed VBO lookup leaves the mask at 0
    // without a dereference.
    draw.maskedChannels = draw.vbo != nullptr ? draw.vbo->GetStream(0).channelMask : 0;
    for (int s = 1; s < kMaxVertexStreams && draw.vbo != nullptr; ++s)
        draw.maskedChannels |= draw.vbo->GetStream(s).channelMask;
    draw.maskedChannels &= channelMask;
    draw.combinedMeshID = draw.renderer->GetStaticBatchMeshID();
    return draw;
}

// Sets scale, matrix and transform type before the draw, as a dynamic batch or an earlier instance
// may have left other values on the device.
void DrawAlone(GfxDevice& device, const BatchInstance& instance, const Draw& draw, float inverseScale,
               const VertexChannelBinding& channels)
{
    if (!draw.Valid())
        return;
    device.SetInverseScale(inverseScale);
    device.SetWorldMatrixAndType(instance.worldMatrix, instance.transformType);
    DrawVBOSubmesh(*draw.vbo, *draw.mesh, channels, GetClampedSubMesh(*draw.mesh, instance.subsetIndex));
}

// The instances from first on that one static batch draws.
size_t StaticRun(const BatchInstance* instances, size_t first, size_t count, const Draw& head, uint32_t channelMask,
                 std::vector<Draw>& run)
{
    uint32_t indices = head.IndexCount(3);
    // The head goes in without a test against the cap, so one oversized submesh still forms a run
    // of its own.
    run.assign(1, head);
    size_t next = first + 1;
    for (; next < count; ++next)
    {
        const BatchInstance& instance = instances[next];
        // EndStaticBatching takes a single matrix and transform type for the whole run, so a
        // change of type ends it.
        if (instance.transformType != instances[first].transformType)
            break;
        auto* renderer = static_cast<MeshRenderer*>(instance.renderer);
        // Compared before Resolve, so a renderer from another combined mesh costs no mesh or VBO
        // lookup here.
        if (renderer->GetStaticBatchMeshID() != head.combinedMeshID)
            break;
        Draw draw = Resolve(instance, channelMask);
        // Valid() must come first because the later tests read subMesh. With 40000 indices
        // gathered, a list of 9152 still fits (49152) and one of 9153 ends the run.
        if (!draw.Valid() || draw.subMesh->topology != head.subMesh->topology || draw.vbo != head.vbo ||
            draw.maskedChannels != head.maskedChannels || indices + draw.IndexCount(3) > kMaxStaticBatchIndices)
            break;
        indices += draw.IndexCount(3);
        run.push_back(draw);
    }
    // Index of the first instance left out. The run has no gaps, so run[k] belongs to
    // instances[first + k].
    return next;
}

// Works like StaticRun, but lets the VBOs differ, holds each added mesh to the small-mesh limits
// and hands out the totals, which BeginDynamicBatching needs before the first mesh.
size_t DynamicRun(const BatchInstance* instances, size_t first, size_t count, const Draw& head, uint32_t channelMask,
                  std::vector<Draw>& run, uint32_t& vertexTotal, uint32_t& indexTotal)
{
    vertexTotal = head.subMesh->vertexCount;
    indexTotal = head.IndexCount(3);
    run.assign(1, head);
    size_t next = first + 1;
    for (; next < count; ++next)
    {
        const BatchInstance& instance = instances[next];
        if (instance.transformType != instances[first].transformType)
            break;
        Draw draw = Resolve(instance, channelMask);
        // A renderer with a combined mesh ends the run, and RenderMultiple then begins a static
        // run at it. With 31900 indices gathered, a list of 100 still fits and one of 101 does
        // not.
        if (draw.mesh == nullptr || draw.subMesh == nullptr || draw.combinedMeshID != 0 ||
            draw.subMesh->topology != head.subMesh->topology ||
            !CanDynamicBatchMesh(*draw.mesh, channelMask, draw.subMesh->vertexCount) ||
            vertexTotal + draw.subMesh->vertexCount >= kMaxDynamicBatchVertices ||
            indexTotal + draw.IndexCount(3) > kMaxDynamicBatchIndices || draw.vbo == nullptr ||
            draw.maskedChannels != head.maskedChannels)
            break;
        vertexTotal += draw.subMesh->vertexCount;
        indexTotal += draw.IndexCount(3);
        run.push_back(draw);
    }
    return next;
}

// StaticRun has made sure that the draws share one VBO, so the head's index data and the first
// instance's matrix serve the whole run.
void DrawStaticBatch(GfxDevice& device, const BatchInstance& first, const std::vector<Draw>& run,
                     const VertexChannelBinding& channels)
{
    const Draw& head = run.front();
    IndexBufferData indices;
    uint32_t topologies = 0;
    head.mesh->GetIndexBufferData(indices, topologies);
    device.BeginStaticBatching(channels, head.subMesh->topology);
    for (const Draw& draw : run)
        device.StaticBatchMesh(draw.subMesh->firstVertex, draw.subMesh->vertexCount, indices, draw.subMesh->firstByte,
                               draw.subMesh->indexCount);
    device.EndStaticBatching(*head.vbo, first.worldMatrix, first.transformType);
    head.mesh->SetCPUFence(device.InsertCPUFence());
}

void DrawDynamicBatch(GfxDevice& device, const BatchInstance* instances, size_t first, const std::vector<Draw>& run,
                      uint32_t vertexTotal, uint32_t indexTotal, const VertexChannelBinding& channels)
{
    const Draw& head = run.front();
    // The number is read ahead so that the meshes can be marked with it inside the loop; the fence
    // itself goes in after the batch has ended.
    const uint32_t fence = device.GetNextCPUFence();
    device.BeginDynamicBatching(channels, head.maskedChannels, vertexTotal, indexTotal, head.subMesh->topology);
    for (size_t i = 0; i < run.size(); ++i)
    {
        const Draw& draw = run[i];
        VertexData vertices;
        // The head's channels fit every draw, since DynamicRun ends at a mesh whose maskedChannels
        // differ.
        draw.mesh->GetVertexBufferData(vertices, head.maskedChannels);
        IndexBufferData indices;
        uint32_t topologies = 0;
        draw.mesh->GetIndexBufferData(indices, topologies);
        draw.mesh->SetCPUFence(fence);
        device.DynamicBatchMesh(instances[first + i].worldMatrix, vertices, draw.subMesh->firstVertex,
                                draw.subMesh->vertexCount, indices, draw.subMesh->firstByte, draw.subMesh->indexCount);
    }
    // Each mesh was handed over with its own world matrix, so no per-instance scale remains for
    // the batch.
    device.SetInverseScale(1.0f);
    int type = instances[first + run.size() - 1].transformType;
    // A uniform scale flag becomes the non-uniform one: the low two bits are cleared and the new
    // flag set, while the higher bits stay. The last instance can speak for the run because its
    // types are equal.
    if (type & kUniformScaleTransform)
        type = (type & ~3) | kNonUniformScaleTransform;
    device.EndDynamicBatching(type);
    device.InsertCPUFence();
}
}

using namespace meshrendererbatching_detail;

// Needs uncompressed streams and a non-empty index buffer on the mesh. With four channels 225
// vertices pass (900 units) and 226 fail (904).
bool CanDynamicBatchMesh(const Mesh& mesh, uint32_t channelMask, uint32_t vertexCount)
{
    return mesh.GetStreamCompression() == 0 && !mesh.GetIndexBuffer().empty() &&
           vertexCount <= kMaxDynamicMeshVertices &&
           vertexCount * uint32_t(std::popcount(channelMask)) <= kMaxDynamicChannelUnits;
}

// Walks the instances once in the order given, without sorting, so instances that could share a
// batch do so only when they are neighbours.
void MeshRenderer::RenderMultiple(const BatchInstance* instances, size_t count, const VertexChannelBinding& channels)
{
    GfxDevice* device = GetGfxDevice();
    if (device == nullptr || count == 0)
        return;
    const uint32_t channelMask = channels.GetSourceMask();
    // Read before the loop because DrawDynamicBatch sets the device's value to 1; DrawAlone puts
    // this one back.
    const float inverseScale = device->GetBuiltinParamValues().GetInverseScale().w;
    const BuildSettings* settings = GetBuildSettings();
    const bool dynamicBatching = settings != nullptr && settings->enableDynamicBatching;
    // Shared by the runs to reuse its memory; StaticRun and DynamicRun both start it afresh.
    std::vector<Draw> run;
    size_t i = 0;
    while (i < count)
    {
        const Draw head = Resolve(instances[i], channelMask);
        if (!head.Valid())
        {
            ++i;
            continue;
        }
        size_t next = i + 1;
        if (head.combinedMeshID != 0)
        {
            next = StaticRun(instances, i, count, head, channelMask, run);
            // A run of one gains nothing from batching, and an empty index buffer leaves nothing
            // to batch from; both cases are drawn one by one.
            if (run.size() >= 2 && !head.mesh->GetIndexBuffer().empty())
                DrawStaticBatch(*device, instances[i], run, channels);
            else
                for (size_t k = 0; k < run.size(); ++k)
                    DrawAlone(*device, instances[i + k], run[k], inverseScale, channels);
            i = next;
            continue;
        }
        // The head must pass the tests that DynamicRun applies to followers, plus its own index
        // limit: a list of 31999 indices passes, and so does a strip of 31998, which counts as
        // 31999.
        const bool qualifies = dynamicBatching && CanDynamicBatchMesh(*head.mesh, channelMask, head.subMesh->vertexCount) &&
                               head.IndexCount(1) <= kMaxDynamicFirstIndices &&
                               head.subMesh->topology != kPrimitiveLineStrip;
        if (!qualifies)
        {
            DrawAlone(*device, instances[i], head, inverseScale, channels);
            ++i;
            continue;
        }
        uint32_t vertexTotal = 0, indexTotal = 0;
        next = DynamicRun(instances, i, count, head, channelMask, run, vertexTotal, indexTotal);
        // On devices with this flag, a run that uses tangents is still gathered but then drawn one
        // by one.
        const bool tangentsForbidden =
            GetDeviceCaps().meshRendererFlag && (channelMask & kTangentChannelMask) != 0;
        // A run with nothing to draw is skipped.
        if (vertexTotal != 0 && indexTotal != 0)
        {
            if (run.size() >= 2 && !tangentsForbidden)
                DrawDynamicBatch(*device, instances, i, run, vertexTotal, indexTotal, channels);
            else
                for (size_t k = 0; k < run.size(); ++k)
                    DrawAlone(*device, instances[i + k], run[k], inverseScale, channels);
        }
        i = next;
    }
}
