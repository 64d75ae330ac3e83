/*
 * Works out which objects can throw a shadow into the camera's view and which can receive one.
 * SetupShadowCullData runs first and turns the camera into frustum planes, distances and an
 * optional bounding sphere, which the later tests read. BuildCasterCullPlanes combines such planes
 * with a light, calling BuildEdgePlane for the frustum edges that form the silhouette seen from
 * the light, and CalculateCascadeMasks runs it for each enabled cascade when there are several.
 * Plane normals point into the frustum, so a negative distance means outside. Degenerate planes
 * are dropped, which keeps more casters.
 */
#include "Runtime/RenderLoop/ShadowCulling.h"

#include <cmath>
#include <initializer_list>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"

namespace shadowculling_detail
{
// The clip-space axis of each plane.
const Vector3f kPlaneAxes[6] = {Vector3f(-1, 0, 0), Vector3f(1, 0, 0), Vector3f(0, -1, 0),
                                Vector3f(0, 1, 0),  Vector3f(0, 0, -1), Vector3f(0, 0, 1)};
// The side planes in the cycle left, bottom, right, top.
const int kSideCycle[4] = {kShadowPlaneLeft, kShadowPlaneBottom, kShadowPlaneRight, kShadowPlaneTop};
constexpr int kDirectionalLight = 1;

// The box lies wholly on the outer side of the plane.
bool IsBehindPlane(const AABB& box, const Plane& plane)
{
    const Vector3f& n = plane.normal;
    // The box's half-size measured along the normal. With normal (1, 0, 0) and extents (2, 1, 1)
    // it is 2: a centre at -3 gives -1 and is behind, one at -2 gives 0 and still counts as
    // touching.
    const float radius = std::fabs(n.x) * box.extents.x + std::fabs(n.y) * box.extents.y + std::fabs(n.z) * box.extents.z;
    return plane.GetDistanceToPoint(box.center) + radius < 0.0f;
}

Vector3f NormalizeOrZero(const Vector3f& v)
{
    const float length = std::sqrt(Dot(v, v));
    return length > 0.0f && std::isfinite(length) ? v / length : Vector3f(0, 0, 0);
}

Vector3f CornerInWorld(const Matrix4x4f& clipToWorld, const Vector3f& clip, const Vector3f& cameraPosition,
                       float nearScale, float farScale)
{
    Vector3f world;
    clipToWorld.PerspectiveMultiplyPoint3(clip, world);
    // The scale slides the corner along its ray from the camera: a near plane at 0.3 and a wanted
    // depth of 30 need a scale of 100. A scale of 1 leaves it alone.
    const float scale = clip.z < 0.0f ? nearScale : farScale;
    return cameraPosition + (world - cameraPosition) * scale;
}

bool IsFinitePlane(const Plane& plane)
{
    return std::isfinite(plane.normal.x) && std::isfinite(plane.normal.y) && std::isfinite(plane.normal.z) &&
           std::isfinite(plane.distance);
}

// How the light stands to each frustum plane. A plane that is not usable lies too close to a
// positional light to say which side the light is on, so no silhouette edge is built from it.
struct PlaneFacing
{
    bool facing[6] = {};
    bool usable[6] = {};
};
}  // namespace shadowculling_detail

using namespace shadowculling_detail;

float GetStableFitFactor(float fieldOfView)
{
    const float x = 1.0f - fieldOfView / 180.0f;
    if (x < 0.0f)
        return 0.0f;
    if (x > 1.0f)
        return 0.4f;
    // 60 degrees gives 0.4 * (1 - 1/3), about 0.267; a narrower view pushes the value towards 0.4.
    return 0.4f * x;
}

bool CalculateStableFitSphere(const ShadowCameraInfo& camera, Vector3f& center, float& radius)
{
    if (camera.shadowProjection == 0)
        return false;
    const float distance = std::fmin(camera.farClip, camera.qualityShadowDistance);
    const float factor = GetStableFitFactor(camera.fieldOfView);
    center = camera.position + camera.forward * (factor * distance);
    // Centre offset and radius add up to the distance, so the sphere ends exactly at the shadow
    // distance straight ahead. At 60 degrees and distance 100 the centre is 26.7 ahead and the
    // radius 73.3.
    radius = (1.0f - factor) * distance;
    return true;
}

bool IsObliqueFrustum(const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, const Vector3f& viewDirection,
                      bool orthographic, float projectionNear, float projectionFar)
{
    if (!orthographic && !(projectionNear != 0.0f))
        return false;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& corner : corners)
    {
        Vector3f nearCorner, farCorner;
        clipToWorld.PerspectiveMultiplyPoint3(Vector3f(corner[0], corner[1], -1.0f), nearCorner);
        clipToWorld.PerspectiveMultiplyPoint3(Vector3f(corner[0], corner[1], 1.0f), farCorner);
        const Vector3f predicted =
            orthographic ? nearCorner + viewDirection * (projectionFar - projectionNear)
                         : cameraPosition + (nearCorner - cameraPosition) * (projectionFar / projectionNear);
        // Both sides are squared, so 0.01 allows an error of a tenth of the near-to-far corner
        // length.
        if (SqrMagnitude(predicted - farCorner) > 0.01f * SqrMagnitude(farCorner - nearCorner))
            return true;
    }
    return false;
}

void SetupShadowCullData(const ShadowCameraInfo& camera, ShadowCullData& out)
{
    // Wipes everything, including the replacement shader and cascade fields, so callers must fill
    // those in afterwards.
    out = ShadowCullData();
    out.cameraWorldToClip = camera.worldToClip;
    out.worldToClip = camera.worldToClip;
    out.projection = camera.projection;
    out.cameraToWorld = camera.cameraToWorld;
    out.orthographic = camera.orthographic;
    out.fieldOfView = camera.fieldOfView;
    camera.worldToClip.Invert(out.clipToWorld);
    out.cameraPosition = camera.position;
    const float length = std::sqrt(Dot(camera.forward, camera.forward));
    out.viewDirection = length > 0.00001f && std::isfinite(length) ? camera.forward / length : Vector3f(0, 0, 0);
    if (IsObliqueFrustum(out.clipToWorld, camera.position, out.viewDirection, camera.orthographic, camera.nearClip,
                         camera.farClip))
    {
        MultiplyMatrices4x4(camera.standardProjection, camera.worldToCamera, out.worldToClip);
        out.worldToClip.Invert(out.clipToWorld);
    }
    out.pixelWidth = camera.pixelWidth;
    out.pixelHeight = camera.pixelHeight;
    // Negative or NaN distances shadow nothing beyond the near plane.
    float qualityDistance = camera.qualityShadowDistance;
    if (!(qualityDistance >= 0.0f))
        qualityDistance = 0.0f;
    out.shadowDistance = std::fmin(camera.farClip, qualityDistance);
    out.projectionNear = camera.nearClip;
    out.projectionFar = camera.farClip;
    out.distanceRatio = out.projectionFar != 0.0f ? out.shadowDistance / out.projectionFar : 0.0f;
    out.shadowProjection = camera.shadowProjection;

    ExtractProjectionPlanes(out.worldToClip, out.shadowPlanes);
    const Vector3f& view = out.viewDirection;
    // Near and far are rebuilt from the view direction, so that their distance terms change one
    // for one with depth. For a camera at the origin with near 0.3, a point 5 ahead lies 4.7
    // inside.
    out.shadowPlanes[kShadowPlaneNear] = Plane(view, -Dot(view, camera.position) - camera.nearClip);
    out.farPlaneBase = Dot(view, camera.position);
    out.shadowPlanes[kShadowPlaneFar] = Plane(view * -1.0f, out.farPlaneBase + out.shadowDistance);
    for (int i = 0; i < 6; ++i)
        out.viewPlanes[i] = out.shadowPlanes[i];
    out.viewPlanes[kShadowPlaneFar].distance = out.farPlaneBase + camera.farClip;

    ShadowCameraInfo fit = camera;
    fit.forward = view;
    // The sphere gets the normalised direction and the clamped distance, so it agrees with the
    // planes above.
    fit.qualityShadowDistance = out.shadowDistance;
    out.sphereCenter = Vector3f(0, 0, 0);
    out.sphereRadius = 1e15f;
    out.useSphere = CalculateStableFitSphere(fit, out.sphereCenter, out.sphereRadius);
    out.sphereRadiusSquared = out.sphereRadius * out.sphereRadius;
    for (int i = 0; i < 32; ++i)
        out.layerCullDistances[i] = camera.layerCullDistances[i];
    out.sphericalLayerDistances = camera.sphericalLayerDistances;
}

bool BuildEdgePlane(const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition, int a, int b,
                    int c, int lightType, const Vector3f& lightVector, float nearScale, float farScale, Plane& out)
{
    // The corners share planes a and b and differ along c, which must therefore be on the third
    // axis. Left, bottom and far give (-1, -1, -1) and (-1, -1, 1).
    const Vector3f clip1 = kPlaneAxes[a] + kPlaneAxes[b] - kPlaneAxes[c];
    const Vector3f clip2 = kPlaneAxes[a] + kPlaneAxes[b] + kPlaneAxes[c];
    const Vector3f corner1 = CornerInWorld(clipToWorld, clip1, cameraPosition, nearScale, farScale);
    const Vector3f corner2 = CornerInWorld(clipToWorld, clip2, cameraPosition, nearScale, farScale);
    const Vector3f edge = corner2 - corner1;
    // Inward from the edge: between the two planes that meet there. The first plane's normal alone is
    // perpendicular to the silhouette along the near and far faces and would orient half of them outward.
    const Vector3f inward = planes[a].normal + planes[b].normal;
    Vector3f n;
    if (lightType == kDirectionalLight)
    {
        n = Cross(NormalizeOrZero(edge), lightVector);
        const float length = std::sqrt(Dot(n, n));
        // The edge runs almost along the light, so the two span no definite plane. The negated
        // test rejects NaN as well.
        if (!(length >= 0.001f) || !std::isfinite(length))
            return false;
        n = n / length;
        if (Dot(n, inward) < 0.0f)
            n = n * -1.0f;
        out = Plane(n, -Dot(n, corner1));
    }
    else
    {
        n = NormalizeOrZero(Cross(edge, lightVector - corner1));
        if (Dot(n, n) == 0.0f)
            return false;
        out = Plane(n, -Dot(n, corner1));
        if (Dot(n, inward) < 0.0f)
            out = Plane(n * -1.0f, -out.distance);
    }
    return IsFinitePlane(out);
}

int BuildCasterCullPlanes(const Plane planes[6], const Matrix4x4f& clipToWorld, const Vector3f& cameraPosition,
                          int lightType, const Vector3f& lightVector, Plane out[kMaxShadowCasterPlanes],
                          const bool skip[6], float nearScale, float farScale)
{
    PlaneFacing state;
    int count = 0;
    for (int i = 0; i < 6; ++i)
    {
        Plane plane = planes[i];
        bool keep = true;
        if (lightType == kDirectionalLight)
        {
            // Negative means the light leaves through this plane. A caster beyond it throws its
            // shadow further away, so the plane may cull; where light enters, outside casters
            // matter and the plane is dropped.
            const float facing = Dot(plane.normal, lightVector);
            state.facing[i] = facing < 0.0f;
            state.usable[i] = true;
            keep = facing < 0.0f;
        }
        else
        {
            const float h = plane.GetDistanceToPoint(lightVector);
            if (h <= -0.01f)
            {
                state.facing[i] = false;
                state.usable[i] = true;
                keep = false;
            }
            else
            {
                state.facing[i] = true;
                // Within 0.01 of the plane the side is uncertain, so it takes no part in
                // silhouettes. At h = -0.004 the distance grows by 0.004, which puts the light on
                // the plane.
                state.usable[i] = !(h < 0.01f);
                // A light just outside the plane: the plane moves through the light.
                if (h < 0.0f)
                    plane.distance -= h;
            }
        }
        // A plane that is not finite (a degenerate camera) is left out: that culls less, never more.
        if (keep && !skip[i] && count < kMaxShadowCasterPlanes && IsFinitePlane(plane))
            out[count++] = plane;
    }
    auto addEdge = [&](int a, int b, int c) {
        Plane edge;
        if (count < kMaxShadowCasterPlanes &&
            BuildEdgePlane(planes, clipToWorld, cameraPosition, a, b, c, lightType, lightVector, nearScale, farScale, edge))
            out[count++] = edge;
    };
    for (int k = 0; k < 4; ++k)
    {
        // Neighbours in the cycle share a frustum edge, and the modulo closes it from top back to
        // left. An edge is on the silhouette when the facing flags of its two planes differ.
        const int first = kSideCycle[k], second = kSideCycle[(k + 1) % 4];
        if (!skip[first] && state.usable[first] && state.usable[second] && state.facing[first] != state.facing[second])
            addEdge(first, second, kShadowPlaneFar);
    }
    for (int end : {kShadowPlaneNear, kShadowPlaneFar})
    {
        // A skipped end loses its silhouette planes too, while the skip flags of the sides are not
        // looked at here. The cascade masks rely on this: they skip all sides and still get the
        // edges where an end meets them.
        if (skip[end])
            continue;
        for (int k = 0; k < 4; ++k)
        {
            const int side = kSideCycle[k];
            if (state.usable[end] && state.usable[side] && state.facing[end] != state.facing[side])
                addEdge(end, side, kSideCycle[(k + 1) % 4]);
        }
    }
    return count;
}

bool IsShadowCasterVisible(const ShadowCullData& data, bool excludeLightmapped, uint32_t cullingMask,
                           const BaseRenderer& renderer, int layer, const AABB& bounds)
{
    if (!renderer.GetCastShadows())
        return false;
    if (excludeLightmapped && renderer.GetLightmapIndex() != 255)
        return false;
    // The range is tested first because shifting by a negative count or by 32 and more is
    // undefined.
    if (layer < 0 || layer >= 32 || (cullingMask & (1u << layer)) == 0)
        return false;
    const float distance = data.layerCullDistances[layer];
    if (distance == 0.0f)
        return true;
    // This form looks at the centre alone. With a limit of 50, a box centred 52 away is rejected
    // however large it is, whereas the plane test below keeps it if it reaches back 2 or more.
    if (data.sphericalLayerDistances)
        return SqrMagnitude(bounds.center - data.cameraPosition) <= distance * distance;
    const Plane limit(data.shadowPlanes[kShadowPlaneFar].normal, data.farPlaneBase + distance);
    return !IsBehindPlane(bounds, limit);
}

bool IsShadowReceiverInRange(const ShadowCullData& data, const AABB& bounds)
{
    if (!data.useSphere)
        return !IsBehindPlane(bounds, data.shadowPlanes[kShadowPlaneFar]);
    if (SqrMagnitude(bounds.center - data.sphereCenter) < data.sphereRadiusSquared)
        return true;
    return CalculateSqrDistance(data.sphereCenter, bounds) < data.sphereRadiusSquared;
}

void CalculateCascadeMasks(const AABB* casters, uint32_t* masks, int casterCount, const ShadowCascadeInfo* cascades,
                           int cascadeCount, const Vector3f& rightAxis, const Vector3f& upAxis,
                           const Vector3f& lightForward, const ShadowCullData& data)
{
    if (cascadeCount < 1 || cascadeCount > 4)
        return;
    // Four cascades start as 15. Bits are only cleared from here on, and a disabled cascade's bit
    // stays set.
    const uint32_t all = (1u << cascadeCount) - 1u;
    for (int i = 0; i < casterCount; ++i)
        masks[i] = all;
    const bool stable = data.shadowProjection != 0;
    if (!stable && cascadeCount == 1)
        return;
    Plane planes[4][kMaxShadowCasterPlanes];
    int planeCounts[4] = {};
    for (int k = 0; k < cascadeCount; ++k)
    {
        const ShadowCascadeInfo& cascade = cascades[k];
        if (!cascade.enabled || cascadeCount == 1)
            continue;
        Plane shifted[6];
        for (int p = 0; p < 6; ++p)
            shifted[p] = data.shadowPlanes[p];
        shifted[kShadowPlaneNear].distance += cascade.splitNear - data.projectionNear;
        // With a shadow distance of 100 and a split ending at 25 this takes 75 off, which leaves
        // farPlaneBase + 25.
        shifted[kShadowPlaneFar].distance += cascade.splitFar - data.shadowDistance;
        const bool skip[6] = {true, true, true, true, k == 0, k == cascadeCount - 1};
        // The corners of clipToWorld lie at the projection's near and far distances, not at the
        // shadow distance, so the scales divide by those: a split ending at 25 with a far plane of
        // 1000 gives 0.025.
        const float nearScale = data.projectionNear != 0.0f ? cascade.splitNear / data.projectionNear : 1.0f;
        const float farScale = data.projectionFar != 0.0f ? cascade.splitFar / data.projectionFar : 1.0f;
        planeCounts[k] = BuildCasterCullPlanes(shifted, data.clipToWorld, data.cameraPosition, kDirectionalLight,
                                               lightForward, planes[k], skip, nearScale, farScale);
    }
    for (int i = 0; i < casterCount; ++i)
    {
        const AABB& box = casters[i];
        for (int k = 0; k < cascadeCount; ++k)
        {
            const ShadowCascadeInfo& cascade = cascades[k];
            if (!cascade.enabled)
                continue;
            const uint32_t bit = 1u << k;
            if (stable)
            {
                // Offsets are taken across the light only; depth along it is ignored, since a
                // caster anywhere up the beam can reach the cascade.
                const float dx = Dot(rightAxis, box.center) - Dot(rightAxis, cascade.sphereCenter);
                const float dy = Dot(upAxis, box.center) - Dot(upAxis, cascade.sphereCenter);
                // Box and cascade are both treated as spheres: extents (1, 2, 2) have length 3, so
                // with a cascade radius of 10 the reach is 13.
                const float reach = std::sqrt(Dot(box.extents, box.extents)) + cascade.sphereRadius;
                if (dx * dx + dy * dy > reach * reach)
                    masks[i] &= ~bit;
            }
            if (cascadeCount > 1 && (masks[i] & bit) != 0)
                for (int p = 0; p < planeCounts[k]; ++p)
                    if (IsBehindPlane(box, planes[k][p]))
                    {
                        masks[i] &= ~bit;
                        break;
                    }
        }
    }
}
