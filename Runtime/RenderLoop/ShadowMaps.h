#pragma once
// The geometry of a light's shadow map: how big it is, how the view is split
// into cascades and where each cascade's light camera goes (close fit round the
// receivers, or a stable fit round a sphere that snaps to whole texels), and the
// six cube faces of a point light with the casters each face can reach.

#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/RenderLoop/ShadowCulling.h"

// Light types of the shadow code.
enum
{
    kShadowLightSpot = 0,
    kShadowLightDirectional = 1,
    kShadowLightPoint = 2,
};

// Cascade counts other than 1, 2 and 4 draw one cascade.
int SanitizeShadowCascadeCount(int count);
// 3 - the resolution (-1 takes the quality level's); values outside 0-3 are clamped.
int GetShadowResolutionShift(int lightResolution, int qualityResolution);
// Borders of the cascades from near to far as distances and fractions (0 first, 1 at count); the
// entries past the count continue by factors of 1.1.
void CalculateCascadeSplits(int count, float distances[5], float fractions[5], float nearClip, float farClip);

struct ShadowMapSizeInput
{
    int lightType = kShadowLightDirectional;
    int resolutionShift = 0;
    int cascadeCount = 1;
    // The camera's pixel size; the light's screen rectangle as fractions of it.
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    float lightRectWidth = 1.0f;
    float lightRectHeight = 1.0f;
    float videoMemoryMB = 0.0f;
    int maxRenderBufferSize = 4096;
    int maxCubeMapSize = 2048;
};
// Width and height before the memory budget.
void CalculateShadowMapSize(const ShadowMapSizeInput& input, int& width, int& height);
// The bytes a depth-only map (or a colour cube with depth for point lights) of that size takes.
int64_t EstimateShadowMapBytes(int width, int height, bool cube);
// Halves the map while it takes 30% or more of the video memory not used by render textures;
// false when it ends below 5 x 5 (no shadow).
bool ApplyShadowMapMemoryBudget(int& width, int& height, bool cube, float videoMemoryMB, int64_t renderTextureBytesInUse);
// Columns and rows of the cascade cells in the map.
void GetShadowCascadeGrid(int cascadeCount, int& columns, int& rows);

// What fitting a directional light's cascade reads.
struct DirectionalShadowFit
{
    Vector3f right, up, forward;
    MinMaxAABB casterBounds;
    MinMaxAABB receiverBounds;
    // 0 close fit, 1 stable fit, others fit the slice corners.
    int fitMode = 1;
    int cellWidth = 1;
    int cellHeight = 1;
};
// Fits cascade index between fractions[index] and fractions[index + 1]; empty caster bounds place the
// light camera from the receivers. An invalid cascade keeps the identity shadow matrix; every matrix
// of a valid cascade is finite.
void FitDirectionalCascade(const ShadowCullData& data, const DirectionalShadowFit& fit, const float fractions[5],
                           int index, ShadowCascadeInfo& out);
// The texture bias: x, y and z scaled by 0.5 and moved by 0.5.
Matrix4x4f GetShadowTextureBiasMatrix();

// The world-to-face view of cube face 0-5 at the light.
void GetPointLightFaceView(int face, const Vector3f& position, Matrix4x4f& view);
// Near and far of the faces' 90-degree projection.
void GetPointLightFaceRange(float range, float& nearClip, float& farClip);
// Whether the caster's box is inside the face's side planes (near and far are not tested).
bool IsCasterInPointLightFace(int face, const Vector3f& position, float range, const AABB& bounds);
