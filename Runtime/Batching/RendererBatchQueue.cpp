/*
 * Groups consecutive draws that share a channel binding and a renderer kind, so that one routine
 * call can draw them together. Add closes the open group when either of these changes, then queues
 * the entry or draws it at once, as CanBatch decides. Flush sends a lone entry through DrawOne and
 * two or more to DrawBatch, which picks the routine for the kind. Bindings and renderers are held
 * by pointer, so they must outlive the next Flush; destroying the queue draws nothing.
 */
#include "Runtime/Batching/RendererBatchQueue.h"

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Batching/RendererBatchFunctions.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/GfxDevice/VertexChannels.h"

namespace
{
// Called once, by Add, into which it is inlined.
bool CanBatch(const BaseRenderer& renderer, const VertexChannelBinding& channels)
{
    if ((channels.GetSourceMask() & (1u << kVertexChannelVertex)) == 0)
        return false;
    // Generated texture coordinates must see the renderer's own positions and normals.
    if (const GfxDevice* device = GetGfxDevice())
    {
        // Without a device this test is passed over and the renderer kind alone decides.
        if (device->AnyTexGenUsesPosition() || device->AnyTexGenUsesNormal())
            return false;
    }
    switch (renderer.GetRendererType())
    {
    case kRendererTypeMesh:
    case kRendererTypeSprite:
        return true;
    case kRendererTypeParticleSystem:
    {
        // With no mode reader installed the excluded mode cannot be recognised, so every particle
        // system is refused.
        ParticleRenderModeFunction getRenderMode = GetRendererBatchFunctions().getParticleRenderMode;
        return getRenderMode != nullptr && getRenderMode(renderer) != RendererBatchQueue::kParticleRenderModeNeverBatched;
    }
    default:
        return false;
    }
}
}  // namespace

RendererBatchQueue::RendererBatchQueue() : m_CurrentChannels(nullptr), m_CurrentRendererType(kRendererTypeUnknown)
{
    m_Instances.reserve(kInitialCapacity);
}

void RendererBatchQueue::Add(BaseRenderer* renderer, int subsetIndex, const VertexChannelBinding& channels,
                             const Matrix4x4f& worldMatrix, int transformType)
{
    if (renderer == nullptr)
        return;
    uint8_t rendererType = renderer->GetRendererType();
    // Must run before the two members below are overwritten, because Flush draws the old entries
    // with the old binding.
    if (&channels != m_CurrentChannels || rendererType != m_CurrentRendererType)
        Flush();
    m_CurrentChannels = &channels;
    m_CurrentRendererType = rendererType;

    if (CanBatch(*renderer, channels))
        m_Instances.push_back(BatchInstance{worldMatrix, renderer, subsetIndex, transformType});
    else
        DrawOne(*renderer, subsetIndex, channels, worldMatrix, transformType);
}

void RendererBatchQueue::DrawOne(BaseRenderer& renderer, int subsetIndex, const VertexChannelBinding& channels,
                                 const Matrix4x4f& worldMatrix, int transformType) const
{
    if (GfxDevice* device = GetGfxDevice())
        device->SetWorldMatrixAndType(worldMatrix, transformType);
    renderer.Render(subsetIndex, channels);
}

void RendererBatchQueue::DrawBatch() const
{
    const RendererBatchFunctions& functions = GetRendererBatchFunctions();
    RenderBatchFunction renderBatch = nullptr;
    switch (m_CurrentRendererType)
    {
    case kRendererTypeParticleSystem: renderBatch = functions.renderParticleSystemBatch; break;
    case kRendererTypeSprite: renderBatch = functions.renderSpriteRendererBatch; break;
    case kRendererTypeMesh: renderBatch = functions.renderMeshRendererBatch; break;
    default: break;
    }
    if (renderBatch != nullptr)
    {
        // The routine gets a pointer into the queue's own storage, which Flush clears right after
        // this returns.
        renderBatch(m_Instances.data(), m_Instances.size(), *m_CurrentChannels);
        return;
    }
    for (const BatchInstance& instance : m_Instances)
        DrawOne(*instance.renderer, instance.subsetIndex, *m_CurrentChannels, instance.worldMatrix,
                instance.transformType);
}

void RendererBatchQueue::Flush()
{
    // A lone entry never reaches a batch routine, even when one is installed for its kind.
    if (m_Instances.size() == 1)
    {
        const BatchInstance& instance = m_Instances[0];
        DrawOne(*instance.renderer, instance.subsetIndex, *m_CurrentChannels, instance.worldMatrix,
                instance.transformType);
    }
    else if (m_Instances.size() > 1)
        DrawBatch();
    m_Instances.clear();
    // With no binding remembered, the next Add sees a change and flushes an empty queue, which
    // draws nothing.
    m_CurrentChannels = nullptr;
    m_CurrentRendererType = kRendererTypeUnknown;
}
