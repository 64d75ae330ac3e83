#pragma once
// Collects consecutive draws of small renderers that share a shader pass and draws them
// as one dynamic batch. A render loop hands it every renderer subset it would draw and
// flushes when it changes pass or state, and at the end of its loop. A queue lives for
// one pass of a render loop; its entries come from the thread's temporary allocator.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Batching/BatchInstance.h"
#include "Runtime/Core/LabelledStlAllocator.h"

class BaseRenderer;
class VertexChannelBinding;

class RendererBatchQueue
{
public:
    enum { kInitialCapacity = 128, kParticleRenderModeNeverBatched = 4 };

    RendererBatchQueue();

    // Flushes first when the binding (by identity) or the renderer kind changes; then
    // queues the subset, or draws it at once when it cannot be batched.
    void Add(BaseRenderer* renderer, int subsetIndex, const VertexChannelBinding& channels,
             const Matrix4x4f& worldMatrix, int transformType);
    // Draws what is queued and empties the queue (keeping its storage).
    void Flush();

    size_t GetQueuedCount() const { return m_Instances.size(); }

private:
    void DrawOne(BaseRenderer& renderer, int subsetIndex, const VertexChannelBinding& channels,
                 const Matrix4x4f& worldMatrix, int transformType) const;
    void DrawBatch() const;

    std::vector<BatchInstance, LabelledStlAllocator<BatchInstance, kMemTempAlloc>> m_Instances;
    const VertexChannelBinding* m_CurrentChannels;
    uint8_t m_CurrentRendererType;
};

// The render loops know the queue under this name.
typedef RendererBatchQueue BatchRenderer;
