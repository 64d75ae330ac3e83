#pragma once
// The light pre-pass render loop: the opaque items whose shaders have a
// pre-pass subshader write normals, depth and stencil marks, every light is
// accumulated into a screen-sized light buffer, and the same items are drawn
// again reading it. Items without a pre-pass subshader are handed back to be
// drawn forward.

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/RenderLoop/RenderItem.h"

class Camera;
class RenderTexture;
struct ActiveLightList;
struct RenderView;
struct SceneCullingParameters;

// Layers that some light excludes, each given one of the stencil bits 0 to 3 (-1: none).
struct LayerStencilMap
{
    uint32_t layerMask = 0;
    int8_t bits[32] = {};
    int count = 0;
};
// The k-th layer of the mask (k from 0) gets bit 3 - k while k <= 3; every layer of it is counted.
void BuildLayerStencilMap(LayerStencilMap& map, uint32_t layerMask);
// The layers excluded by at least one of the lights' culling masks (a mask of 0 counts as all layers).
uint32_t ExcludedLayerMask(const uint32_t* cullingMasks, int count);

// The pre-pass's temporary textures, which go back to the pool after the camera's frame, and the
// bounds of the shadow receivers it met (pre-pass and leftover objects alike).
struct LightPrepassOutput
{
    RenderTexture* normals = nullptr;
    // The scene's depth as a texture where the device cannot read the target's depth buffer: drawn
    // again (OpenGL ES 2.0) or copied (OpenGL ES 3.0); null elsewhere.
    RenderTexture* depth = nullptr;
    RenderTexture* lightBuffer = nullptr;
    RenderTexture* depthNormals = nullptr;
    // The main directional light's screen-space shadows, for the leftovers drawn forward.
    RenderTexture* mainShadow = nullptr;
    AABB receiverBounds;
    bool hasReceivers = false;
};
void ReleaseLightPrepassTextures(LightPrepassOutput& textures);

// Draws the opaque items (sorted in place) by the pre-pass into the target (null: the back buffer);
// leftovers receives the items to be drawn forward. Shadowed lights render their maps when the view
// carries shadows and the scene to cull casters from is given.
void RenderLightPrepass(Camera& camera, RenderTexture* target, const RenderView& view, std::vector<RenderItem>& opaque,
                        std::vector<RenderItem>& leftovers, const ActiveLightList* lights,
                        LightPrepassOutput& textures, const SceneCullingParameters* scene = nullptr);
