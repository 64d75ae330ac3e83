#pragma once
// The lighting pass of the light pre-pass: every visible light is drawn into
// the light buffer as a screen quad or a volume mesh (coarse or fine sphere,
// pyramid), kept to the pixels the base pass marked in the stencil buffer.

#include <cstdint>

#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Vector4f.h"

class Camera;
class Mesh;
class RenderTexture;
struct ActiveLight;
struct ActiveLightList;
struct LayerStencilMap;
struct SceneCullingParameters;
struct ShadowCullData;

struct PrepassLightingInput
{
    Camera* camera = nullptr;
    // The camera's target, whose depth and stencil steer the lights; null: the back buffer.
    RenderTexture* target = nullptr;
    RenderTexture* normals = nullptr;
    // The scene's depth as a texture of its own; null: the target's depth buffer is read.
    RenderTexture* depth = nullptr;
    const LayerStencilMap* layers = nullptr;
    Vector4f shadowFade = Vector4f(0, 0, 1, 1);
    bool hdr = false;
    bool linear = false;
    bool dualLightmaps = false;
    // Shadows: the camera's cull data and scene; null: every light is drawn without shadows.
    const ShadowCullData* shadowCull = nullptr;
    const SceneCullingParameters* scene = nullptr;
    uint32_t cullingMask = 0xFFFFFFFFu;
    // The shadow receivers the base pass met; empty: no light renders a shadow map.
    MinMaxAABB receiverBounds;
    // The quality level's shadows: 0 none, 1 hard only, 2 hard and soft.
    int qualityShadows = 0;
    bool softShadows = false;
};

// The built-in mesh a light is drawn with; null: drawn as a quad over its screen rectangle.
const char* GetLightVolumeMeshName(const ActiveLight& light);
// What a light volume mesh feeds the lighting pass: its positions, and on the Metal device (kind 16)
// also its normals, at input 3.
VertexChannelBinding GetLightVolumeChannels(int deviceRenderer);
// Draws every on-screen light (the main light last) and returns the light buffer; without lights,
// a 16 x 16 buffer cleared as the light buffer would be. Shadowed lights render their maps on the way;
// the main directional light's shadows, collected into a screen-space texture, go to mainShadow (the
// caller releases it), every other map back to the pool.
RenderTexture* RenderLightBuffer(const PrepassLightingInput& input, const ActiveLightList* lights,
                                 RenderTexture** mainShadow = nullptr);
