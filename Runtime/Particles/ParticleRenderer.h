#pragma once
// ParticleRenderer: draws the particles of the legacy emitter on its game object as quads built
// in view space (camera-facing, sorted, stretched, horizontal or vertical), with a size limit
// relative to the view and texture-sheet frames over each particle's life.

#include <cstdint>
#include <vector>

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Particles/LegacyParticles.h"

class Camera;
class ParticleEmitter;

enum LegacyParticleRenderMode
{
    kLegacyBillboard = 0,
    kLegacyStretched = 1,
    kLegacySortedBillboard = 2,
    kLegacyStretchedBackward = 3,
    kLegacyHorizontal = 4,
    kLegacyVertical = 5,
};

struct LegacyQuadVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    float uv[2];
};
static_assert(sizeof(LegacyQuadVertex) == 36, "legacy quad vertex layout");
// Position, normal, colour and the first texture coordinate.
inline constexpr uint32_t kLegacyQuadChannelMask = 0x0F;

// What one Render call needs besides the particles.
struct LegacyQuadSettings
{
    int mode = kLegacyBillboard;
    // Particle space to view space.
    Matrix4x4f toView;
    // The camera's velocity in particle space, scaled.
    Vector3f cameraVelocity;
    float velocityScale = 0.0f;
    float lengthScale = 2.0f;
    // Size limit: base + slope * view depth.
    float sizeBase = 0.0f;
    float sizeSlope = 0.0f;
    // The axes of the flat modes in particle space.
    Vector3f right;
    Vector3f up;
    int frameCount = 0;
    const float* frames = nullptr;
    float cycles = 1.0f;
};

// Writes four vertices per particle.
void WriteLegacyQuads(const LegacyQuadSettings& settings, const EmitterParticle* particles, size_t count,
                      LegacyQuadVertex* out);

// Orders particles by ascending depth, equal depths in their previous order (far to near for
// view-space depths). Nearly sorted input costs about one pass.
void SortLegacyParticlesByDepth(EmitterParticle* particles, float* depths, size_t count);

class ParticleRenderer final : public Renderer
{
public:
    static constexpr int kClassID = kParticleRendererClassID;

    explicit ParticleRenderer(MemoryLabel label);

    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CheckConsistency() override;
    void Reset() override;
    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void UpdateTransformInfo() override;
    void Render(int subsetIndex, const VertexChannelBinding& channels) override;

    void BuildUVFrames();
    int GetFrameCount() const { return m_FrameCount; }
    // (u, v, width, height) of a frame.
    const float* GetFrame(int index) const { return &m_Frames[static_cast<size_t>(index) * 4]; }
    ParticleEmitter* GetEmitter() const;
    // The settings Render uses with this camera and view matrix.
    LegacyQuadSettings MakeQuadSettings(const Camera& camera, const Matrix4x4f& view, const EmitterFrameInfo& info);

    float cameraVelocityScale = 0.0f;
    int32_t stretchParticles = kLegacyBillboard;
    float lengthScale = 2.0f;
    float velocityScale = 0.0f;
    float maxParticleSize = 0.25f;
    int32_t tilesX = 1;
    int32_t tilesY = 1;
    float cycles = 1.0f;

private:
    int m_FrameCount = 0;
    std::vector<float> m_Frames;
};

void RegisterParticleRendererClass();
