#pragma once
// Which renderers can throw a shadow into a camera's view: the light's caster
// culling planes built from the camera frustum and the light (silhouette planes
// where the light sees one side of the frustum and not the other), the per-caster
// layer and distance test, which cascades each caster reaches, and whether a
// visible renderer is near enough to receive shadows.

#include <cstdint>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"

class BaseRenderer;
class Shader;

// At most this many caster culling planes.
constexpr int kMaxShadowCasterPlanes = 10;
// Planes in the order left, right, bottom, top, near, far.
enum
{
    kShadowPlaneLeft = 0,
    kShadowPlaneRight,
    kShadowPlaneBottom,
    kShadowPlaneTop,
    kShadowPlaneNear,
    kShadowPlaneFar,
};

// What the shadow set-up reads of the camera and the quality level.
struct ShadowCameraInfo
{
    Matrix4x4f worldToClip;
    Matrix4x4f projection;
    // The culling's frustum when the camera's projection is oblique: its standard projection for its
    // near and far clip planes, times its world-to-camera matrix.
    Matrix4x4f standardProjection;
    Matrix4x4f worldToCamera;
    Matrix4x4f cameraToWorld;
    bool orthographic = false;
    Vector3f position;
    // Unit; forward = -z axis of the camera-to-world matrix.
    Vector3f forward;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    float fieldOfView = 60.0f;
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool sphericalLayerDistances = false;
    // The quality level's "shadowDistance" and "shadowProjection" (0 close fit, 1 stable fit).
    float qualityShadowDistance = 0.0f;
    int shadowProjection = 1;
};

struct ShadowCullData
{
    // The culling's world-to-clip matrix and its inverse: the camera's, unless its projection is
    // oblique (a near plane tilted to clip at a mirror or water surface), whose corners would mislead
    // the caster planes and the cascade fits; then the camera's standard one.
    Matrix4x4f clipToWorld;
    Matrix4x4f worldToClip;
    Matrix4x4f cameraWorldToClip;
    Matrix4x4f projection;
    Matrix4x4f cameraToWorld;
    bool orthographic = false;
    float fieldOfView = 60.0f;
    Vector3f cameraPosition;
    // Zero when the camera's axis is degenerate.
    Vector3f viewDirection;
    float pixelWidth = 0.0f;
    float pixelHeight = 0.0f;
    float layerCullDistances[32] = {};
    bool sphericalLayerDistances = false;
    // A far plane at distance x from the camera has the distance term farPlaneBase + x.
    float farPlaneBase = 0.0f;
    Plane viewPlanes[6];
    // The view planes with the far plane at the shadow distance.
    Plane shadowPlanes[6];
    Vector3f sphereCenter;
    float sphereRadius = 1e15f;
    float sphereRadiusSquared = 1e30f;
    bool useSphere = false;
    float shadowDistance = 0.0f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
    // shadowDistance / projectionFar.
    float distanceRatio = 0.0f;
    // Close fit 0, stable fit 1.
    int shadowProjection = 1;
    // The camera's replacement shader (null: none): casters draw its caster passes, picked by the
    // value of the tag on their own shaders when a tag is given.
    Shader* replacementShader = nullptr;
    int replacementTag = -1;
    bool hasReplacementTag = false;
    // Filled by the shadow map: cascade count 1, 2 or 4, borders as distances and fractions, per
    // cascade sphere (centre, squared radius).
    int cascadeCount = 1;
    float splitDistances[5] = {};
    float splitFractions[5] = {};
    float splitSpheres[4][4] = {};
    int resolutionShift = 0;
};

void SetupShadowCullData(const ShadowCameraInfo& camera, ShadowCullData& out);
// Whether the frustum of the clip-to-world matrix is not the one its near and far distances give: a
// far corner off the camera's ray through its near corner at the far distance (orthographic: off the
// view direction from its near corner).
bool IsObliqueFrustum(const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, const Vector3f& viewDirection,
                      bool orthographic, float projectionNear, float projectionFar);
// (factor, 1 - field of view / 180): factor 0 below 0, 0.4 above 1, else 0.4 x.
float GetStableFitFactor(float fieldOfView);
// With the stable fit: the sphere round the shadowed part of the view; false (nothing written) with the close fit.
bool CalculateStableFitSphere(const ShadowCameraInfo& camera, Vector3f& center, float& radius);

// The light vector is a direction for directional lights (lightType 1) and a position for others.
// Planes i with skip bit set are left out (their silhouette planes are still built), and so is any
// plane that is not finite. Returns the count.
int BuildCasterCullPlanes(const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                          int lightType, const Vector3f& lightVector, Plane out[kMaxShadowCasterPlanes],
                          const bool skip[6], float nearScale, float farScale);
// The plane through the frustum edge shared by planes a and b (the far or near end chosen by c) and
// the light; false when degenerate.
bool BuildEdgePlane(const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int a, int b,
                    int c, int lightType, const Vector3f& lightVector, float nearScale, float farScale, Plane& out);

// The caster test: casts shadows, not lightmapped when those are excluded (index < 255), its layer in
// the mask, and within its layer's cull distance (0 = none; spherical distances from the camera).
bool IsShadowCasterVisible(const ShadowCullData& data, bool excludeLightmapped, uint32_t cullingMask,
                           const BaseRenderer& renderer, int layer, const AABB& bounds);
// Whether a visible renderer is near enough to receive shadows.
bool IsShadowReceiverInRange(const ShadowCullData& data, const AABB& bounds);

// One cascade's light camera, fitted by the shadow map; casters are masked by it.
struct ShadowCascadeInfo
{
    bool enabled = false;
    // Columns: light right, up, forward and the light camera position.
    Matrix4x4f lightToWorld;
    Matrix4x4f view;
    Matrix4x4f projection;
    Matrix4x4f viewProjection;
    Matrix4x4f shadowMatrix;
    float splitNear = 0.0f;
    float splitFar = 0.0f;
    Vector3f sphereCenter;
    float sphereRadius = -1e9f;
    float projectionNear = 0.0f;
    float projectionFar = 0.0f;
};
// Masks start with all count bits; close fit with one cascade keeps 1 for every caster. rightAxis and
// upAxis are the light rotation's first two columns.
void CalculateCascadeMasks(const AABB* casters, uint32_t* masks, int casterCount, const ShadowCascadeInfo* cascades,
                           int cascadeCount, const Vector3f& rightAxis, const Vector3f& upAxis,
                           const Vector3f& lightForward, const ShadowCullData& data);
