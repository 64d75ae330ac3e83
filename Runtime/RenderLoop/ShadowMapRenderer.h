#pragma once
// Rendering one light's shadow map for the camera being drawn: the casters that
// can reach the view are culled from the scene's node groups, collected with
// their shadow caster passes, sorted by material, mesh and depth, and drawn into
// a temporary depth texture, per cascade for directional lights, once for spot
// lights and per cube face for point lights.

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Matrix4x4f.h"

class Material;
class RenderTexture;
class Shader;
struct ActiveLight;
struct Light;
struct SceneCullingParameters;
struct SceneNode;
struct ShadowCullData;

struct ShadowCaster
{
    const SceneNode* node = nullptr;
    AABB bounds;
    size_t firstEntry = 0;
    size_t endEntry = 0;
    // Bit i: drawn into cascade i (or the current face or spot map with bit 0).
    uint32_t cascadeMask = 1;
};

struct ShadowCasterEntry
{
    int subsetIndex = 0;
    int subShader = 0;
    Shader* shader = nullptr;
    Material* material = nullptr;
};

// The scene nodes that can throw the light's shadow into the view.
struct ShadowCasterCandidate
{
    const SceneNode* node = nullptr;
    AABB bounds;
};
void CullShadowCasters(const Light& light, const ShadowCullData& data, const SceneCullingParameters& scene,
                       bool excludeLightmapped, uint32_t cameraCullingMask, std::vector<ShadowCasterCandidate>& out);
// Casters with at least one material that has a shadow caster pass; directional lights grow
// casterBounds by the casters inside the view.
void CollectShadowCasters(const Light& light, const ShadowCullData& data,
                          const std::vector<ShadowCasterCandidate>& candidates, MinMaxAABB& casterBounds,
                          std::vector<ShadowCaster>& casters, std::vector<ShadowCasterEntry>& entries);
// Draws the casters whose mask holds bit index, with the view and projection already set.
void DrawShadowCasters(int index, const std::vector<ShadowCaster>& casters,
                       const std::vector<ShadowCasterEntry>& entries, const ShadowCullData& data);

// The shadow map of the light, or null (no receivers, no casters, too little memory). Up to four
// world-to-shadow-texture matrices; the caller releases the texture to the temporary pool.
RenderTexture* RenderShadowMap(ShadowCullData& data, const ActiveLight& light, const MinMaxAABB& receiverBounds,
                               const SceneCullingParameters& scene, uint32_t cameraCullingMask,
                               Matrix4x4f outMatrices[4]);
