#pragma once
// Turns the particles of a system (and of its renderer-less descendants) into view-space quads and
// draws them through the device's dynamic vertex buffer, in chunks of at most 5333 particles.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Math/ColorRGBA32.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

class Camera;
class GfxDevice;
class ParticleArrays;
class ParticleSystem;
class ParticleSystemRenderer;
class VertexChannelBinding;
struct ParticleRenderData;

// The 52-byte vertex of the quad modes.
struct ParticleQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
    float tangent[4];
};
static_assert(sizeof(ParticleQuadVertex) == 52, "quad vertex layout");

inline constexpr uint32_t kParticleQuadChannelMask = 0x2F;
inline constexpr size_t kMaxParticlesPerChunk = 5333;

// What the quads of one draw need besides the particles.
struct ParticleQuadSettings
{
    int renderMode = 0;
    Matrix4x4f view;
    // Particle space to view space.
    Matrix4x4f particleToView;
    Vector3f cameraVelocity;
    float cameraVelocityScale = 0.0f;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    float normalDirection = 1.0f;
    // Half size = min(sizeBase + sizeSlope * view z, size) / 2.
    float sizeBase = 0.0f;
    float sizeSlope = 0.0f;
    int tilesX = 1;
    int tilesY = 1;
};

// The size limit of the current camera for "m_MaxParticleSize".
void ComputeSizeLimit(const Camera& camera, float maxParticleSize, float& base, float& slope);
// Writes 4 vertices per particle of [first, first + count) from `out` on.
void WriteParticleQuads(const ParticleQuadSettings& settings, const ParticleArrays& particles,
                        const ParticleRenderData& renderData, size_t first, size_t count, ParticleQuadVertex* out);
// Reorders the particles (and the record, when given) by the sort mode's keys.
void SortParticles(const Matrix4x4f& matrix, ParticleArrays& particles, int sortMode, ParticleRenderData* renderData);
// The particles of the system and of its renderer-less descendants; with first set the system's
// own renderer does not stop the walk.
size_t CountRenderedParticles(ParticleSystem& system, bool first);

// A run of renderers drawn with one chunk.
struct ParticleGroup
{
    size_t first;
    size_t count;
    size_t particles;
};
// Splits renderers with these particle counts into groups of at most 5333 particles; a renderer
// with more is a group of its own.
std::vector<ParticleGroup> GroupParticleRenderers(const size_t* particleCounts, size_t rendererCount);
// Draws the particles of the system (and descendants) for the current pass; with `out` the quads go
// there instead (the caller draws them).
void GenerateAndDrawParticles(GfxDevice& device, float sizeBase, float sizeSlope, ParticleSystem& system,
                              ParticleSystemRenderer& renderer, const VertexChannelBinding& channels,
                              ParticleQuadVertex* out, size_t total);
