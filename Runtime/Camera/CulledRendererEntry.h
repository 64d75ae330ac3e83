#pragma once
// One visible renderer of a culling pass, with a copy of its transform
// information as it was when culling refreshed it.

#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Matrix4x4f.h"

class BaseRenderer;

// The fade of an entry drawn at a single LOD level.
constexpr float kNoLODFade = 0.999f;

struct CulledRendererEntry
{
    CulledRendererEntry() = default;
    // A copy of the renderer's transform information as it stands.
    CulledRendererEntry(const BaseRenderer& source, float fade);

    Matrix4x4f worldMatrix;
    AABB worldBounds;
    AABB localBounds;
    float inverseScale = 0.0f;
    int32_t transformType = 0;
    BaseRenderer* renderer = nullptr;
    // kNoLODFade means not fading between two LOD levels.
    float lodFade = 0.0f;
};
