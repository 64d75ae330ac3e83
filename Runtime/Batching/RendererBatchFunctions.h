#pragma once
// The batched draws of each renderer kind. The mesh, sprite and particle code sit above
// the batch queue and install their routines here at start-up; a kind without one is
// drawn renderer by renderer.

#include <cstddef>

class BaseRenderer;
class VertexChannelBinding;
struct BatchInstance;

typedef void (*RenderBatchFunction)(const BatchInstance* instances, size_t count, const VertexChannelBinding& channels);
typedef int (*ParticleRenderModeFunction)(const BaseRenderer& particleRenderer);

struct RendererBatchFunctions
{
    RenderBatchFunction renderMeshRendererBatch = nullptr;
    RenderBatchFunction renderSpriteRendererBatch = nullptr;
    RenderBatchFunction renderParticleSystemBatch = nullptr;
    // Render mode of a particle system renderer; mode 4 is never batched. Without it
    // particle systems are drawn one by one.
    ParticleRenderModeFunction getParticleRenderMode = nullptr;
};

void SetRendererBatchFunctions(const RendererBatchFunctions& functions);
const RendererBatchFunctions& GetRendererBatchFunctions();
