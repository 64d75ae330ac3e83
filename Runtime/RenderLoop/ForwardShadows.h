#pragma once
// The shadows of one forward opaque pass: the lights whose shadows the
// receivers need (the main directional light of the base passes, spot and
// point lights of the additive passes), each with the bounds of its receivers,
// their shadow maps rendered before the items are drawn, and the receiver
// values and keywords a shadowed pass reads.

#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/RenderLoop/RenderItem.h"
#include "Runtime/RenderLoop/ShadowCulling.h"

class Camera;
class CameraCullOutput;
class GfxDevice;
class RenderTexture;
struct ActiveLight;
struct SceneCullingParameters;

struct ShadowLightRecord
{
    const ActiveLight* light = nullptr;
    // Null until rendered, and when the light casts nothing.
    RenderTexture* texture = nullptr;
    Matrix4x4f worldToShadow[4];
    MinMaxAABB receiverBounds;
};

struct ForwardShadows
{
    ShadowCullData cull;
    uint32_t cullingMask = ~0u;
    float farClip = 1000.0f;
    // The main shadowing light: the first main light with shadows that a receiver is lit by.
    ShadowLightRecord main;
    std::vector<ShadowLightRecord> locals;
    bool softShadows = false;
    bool dualInForward = false;
    // The device collects the main directional light's shadows into a screen-space texture, drawing
    // the receivers (items within shadow range) with their collector passes through the camera.
    bool screenSpace = false;
    std::vector<const RenderItem*> receivers;
    // The main directional light's screen-space shadows collected by the light pre-pass: with the
    // collector the main record takes it and renders no map; it stays the pre-pass's to release.
    RenderTexture* screenShadow = nullptr;
    Matrix4x4f projection;
    Matrix4x4f worldToCamera;

    bool IsRequested() const { return main.light != nullptr || !locals.empty(); }
    const ShadowLightRecord* FindLocal(const ActiveLight* light) const;
};

// The cull data of the camera and whether the quality level and the device draw shadows at all. The
// casters take the culling output's replacement shader, when it names one.
bool BeginForwardShadows(Camera& camera, ForwardShadows& shadows, const CameraCullOutput* output = nullptr);
// A receiver lit by the light set's main light and additive lights (additive shadows: its subshader's
// additive pass has shadow variants).
void AddShadowReceiver(ForwardShadows& shadows, const AABB& bounds, const ActiveLight* mainLight,
                       const ActiveLight* const* additiveLights, int additiveCount, bool additiveShadows,
                       const Matrix4x4f& worldToCamera);
// Renders every record's map; records without casters keep a null texture. With screen-space
// shadows the main record ends with the collected texture (blurred for soft shadows).
void RenderForwardShadowMaps(ForwardShadows& shadows, const SceneCullingParameters& scene);
// Back to the temporary pool.
void ReleaseForwardShadowMaps(ForwardShadows& shadows);

// "_World2Shadow" (and the cascades' for a directional light), "_ShadowMapTexture", the light's position
// and range for point lights, the fade values and the sampling offsets of the map's texels; then the
// light's shadow keywords (screen: the texture is the collected screen-space one).
void SetupShadowReceiver(GfxDevice& device, const ForwardShadows& shadows, const ShadowLightRecord& record,
                         bool screen = false);
