#pragma once
// Where new particles start relative to the emitter and which way they leave: spheres,
// hemispheres, cones and boxes.

#include <cstdint>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModule.h"

class ParticleArrays;
struct ParticleSystemReadOnlyState;
struct ParticleSystemRuntimeState;

enum ParticleShapeType
{
    kShapeSphere = 0,
    kShapeSphereShell = 1,
    kShapeHemisphere = 2,
    kShapeHemisphereShell = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeMesh = 6,
    kShapeConeShell = 7,
    kShapeConeVolume = 8,
    kShapeConeVolumeShell = 9,
};

class ShapeModule : public ParticleSystemModule
{
public:
    ShapeModule() : ParticleSystemModule(true) {}

    void ReseedRandom(const ParticleSystemReadOnlyState& readOnly);
    void CheckConsistency();
    // Adds the shape offset to the positions of [first, count) and sets their directions.
    void PlaceNewParticles(const ParticleSystemRuntimeState& state, ParticleArrays& particles,
                           const Matrix4x4f& emitMatrix, size_t first);

    // A box holding every position the shape can emit, scaled, grown by the travel along the
    // possible directions.
    void GetShapeBounds(Vector3f& boundsMin, Vector3f& boundsMax, const Vector3f& scale, float nearTravel,
                        float farTravel) const;

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t type = kShapeCone;
    float radius = 1.0f;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f;
    float boxY = 1.0f;
    float boxZ = 1.0f;
    int32_t placementMode = 0;
    int32_t meshInstanceID = 0;
    bool randomDirection = false;

private:
    float Draw() { return static_cast<float>(random.Get() & 0x7FFFFFu) * (1.0f / 8388608.0f); }
    Vector3f UnitSpherePoint();
    // (x, y) of a uniform point on the unit disc.
    void DiscPoint(float& x, float& y);
    // Offset and direction of one particle; false when the shape places nothing.
    bool ComputeShape(Vector3f& offset, Vector3f& direction, bool& mayRandomize);

    XorShift128 random;
};
