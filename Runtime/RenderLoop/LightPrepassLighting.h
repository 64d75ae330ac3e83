#pragma once
// The lighting pass of the light pre-pass: every visible light is drawn into
// the light buffer as a screen quad or a volume mesh (coarse or fine sphere,
// pyramid), kept to the pixels the base pass marked in the stencil buffer.

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Math/Vector4f.h"

class Camera;
class Mesh;
class RenderTexture;
struct ActiveLight;
struct ActiveLightList;
struct LayerStencilMap;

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
};

// The built-in mesh a light is drawn with; null: drawn as a quad over its screen rectangle.
const char* GetLightVolumeMeshName(const ActiveLight& light);
// Draws every on-screen light (the main light last) and returns the light buffer; without lights,
// a 16 x 16 buffer cleared as the light buffer would be.
RenderTexture* RenderLightBuffer(const PrepassLightingInput& input, const ActiveLightList* lights);
