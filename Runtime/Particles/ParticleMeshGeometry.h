#pragma once
// Mesh particles: every particle draws one of up to four meshes, turned about its rotation axis,
// scaled by its size and tinted by its colour, in indexed batches whose 16-bit indices never wrap.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Particles/ParticleMeshData.h"

class GfxDevice;
class ParticleArrays;
class ParticleSystemRenderer;
class VertexChannelBinding;
struct ParticleRenderData;

// One usable mesh slot of a renderer, read once per draw.
struct MeshParticleSlot
{
    ParticleMeshVertices vertices;
    const std::vector<uint16_t>* indices = nullptr;
};

// A batch holds at most this many vertices, so that every 16-bit index stays in range.
inline constexpr uint32_t kMaxMeshBatchVertices = 65535;
// A batch takes no further particle once it holds more indices than this.
inline constexpr uint32_t kMaxMeshBatchIndices = 31999;

// The renderer's usable slots in order, up to the first one without a mesh, vertices or indices.
void CollectMeshParticleSlots(const ParticleSystemRenderer& renderer, std::vector<MeshParticleSlot>& slots);
// The slot a particle draws, from its random seed; slotCount must be at least 1.
int ChooseMeshParticleSlot(uint32_t randomSeed, int slotCount);
// Normal and tangent channels of the mesh vertices for the channels a pass reads: 0, 0x02 or 0x22.
uint32_t MeshParticleNormalTangentMask(uint32_t shaderChannels);
// The number of particles from `first` on that one batch holds (at least one while any are left).
size_t CountMeshParticleBatch(const std::vector<MeshParticleSlot>& slots, const std::vector<int>& slotOfParticle,
                              size_t first, size_t count);
// Writes the vertices of one particle's mesh in the layout of the mask; returns the bytes written.
size_t WriteMeshParticleVertices(const MeshParticleSlot& slot, const Matrix4x4f& transform, float size,
                                 ColorRGBA32 color, uint32_t normalTangentMask, uint8_t* out);
// Draws particles [0, count) with the renderer's meshes; world is the particles' space.
void DrawMeshParticles(GfxDevice& device, const ParticleSystemRenderer& renderer, const ParticleArrays& particles,
                       const ParticleRenderData& renderData, size_t count, const Matrix4x4f& view,
                       const Matrix4x4f& world, const VertexChannelBinding& channels);
