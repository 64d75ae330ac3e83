/*
 * Builds one camera's list of lights, then tests that list against renderers. CullActiveLights
 * filters the registry and sorts spot and point lights by their bounding spheres into visible and
 * near-miss candidates; AddDirectionalLights and AddLocalLights then append them group by group.
 * The group order matters, because the counters describe ranges of the list and
 * CollectObjectLights returns indices into it. Object light lists therefore hold only for the list
 * they were built from. Entries keep plain pointers to the registry's lights, which must stay
 * alive as long as the list is used.
 */
#include "Runtime/RenderLoop/ActiveLights.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Camera/CulledRendererEntry.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/RenderLoop/LightRegistry.h"

namespace activelights_detail
{
constexpr float kDegreesToRadians = 3.14159265358979f / 180.0f;

// A spot or point light that passed the sphere test. The sphere is centred on the light's
// position, which for a spot is the apex of its cone.
struct LocalCandidate
{
    Light* light;
    Vector3f center;
    float radius;
    float fade;
};

// Rejects spot and point lights whose volume is practically empty. Other types pass, so an
// unsupported one still gets as far as the error message in CullActiveLights.
bool IsLightRenderable(const Light& light)
{
    if (light.type == kLightPoint)
        return light.range >= 1e-8f;
    if (light.type == kLightSpot)
        return light.range >= 0.001f && light.spotAngle >= 0.001f;
    return true;
}

// The mode alone does not drop a light: one set to mode 2 that has not actually been lightmapped
// is still treated as a real-time light.
bool IsActuallyBakedOnly(const Light& light)
{
    return light.actuallyLightmapped && light.lightmappingMode == 2;
}

float Luminance(const ColorRGBA& c)
{
    return 0.3f * c.r + 0.59f * c.g + 0.11f * c.b;
}

// Half the cone's opening as the ratio of its base radius to its length.
float SpotTangent(const Light& light)
{
    return std::tan(light.spotAngle * 0.5f * kDegreesToRadians);
}

// The range multiplier of a sphere around the apex that holds the cone's square base.
float SpotBoundingSphereFactor(const Light& light)
{
    // A base corner lies range * t away on both side axes and range along the cone. For a 90
    // degree spot t is 1 and the factor is sqrt(3), so a range of 10 needs a sphere of radius
    // 17.3.
    const float t = SpotTangent(light);
    return std::sqrt(1.0f + 2.0f * t * t);
}

// The apex and the four base corners of a spot light's cone, world space.
void SpotConePoints(const Light& light, Vector3f points[5])
{
    Matrix4x4f lightToWorld;
    // The corners are laid out in light space, with the base at z = range, so the stored
    // world-to-light matrix has to be inverted to place them in the world.
    light.worldToLight.InvertAffine(lightToWorld);
    const float r = light.range * SpotTangent(light);
    points[0] = light.position;
    const float corners[4][2] = {{-r, -r}, {r, -r}, {r, r}, {-r, r}};
    for (int i = 0; i < 4; ++i)
        points[i + 1] = lightToWorld.MultiplyPoint3(Vector3f(corners[i][0], corners[i][1], light.range));
}

// Returns how many points were written: 5 for a spot, 8 for the cube around any other light. The
// caller's array must have room for 8.
int LightVolumePoints(const Light& light, Vector3f points[8])
{
    if (light.type == kLightSpot)
    {
        SpotConePoints(light, points);
        return 5;
    }
    // The three low bits of i choose the sign per axis: i = 5 gives +x, -y, +z.
    for (int i = 0; i < 8; ++i)
        points[i] = light.position + Vector3f(i & 1 ? light.range : -light.range, i & 2 ? light.range : -light.range,
                                              i & 4 ? light.range : -light.range);
    return 8;
}

// The screen rectangle of the light's volume in viewport units. A volume that reaches behind the camera
// covers the whole viewport; one entirely behind gives an empty rectangle.
bool ComputeLightScreenRect(const Light& light, const LightCullingView& view, Rectf& rect)
{
    Vector3f points[8];
    const int count = LightVolumePoints(light, points);
    // A small margin beyond the near plane keeps points on or next to it out of the perspective
    // divide. With a near plane of 0.3 and a range of 10 the limit is 0.30103.
    const float nearDistance = view.nearClip + 0.0001f * (light.range + std::abs(view.nearClip));
    // The limits start inverted, so the first projected point sets both ends.
    float minX = std::numeric_limits<float>::infinity(), minY = minX;
    float maxX = -minX, maxY = -minX;
    int behind = 0;
    for (int i = 0; i < count; ++i)
    {
        const float depth = Dot(points[i] - view.position, view.viewDirection);
        if (depth < nearDistance)
        {
            ++behind;
            continue;
        }
        Vector3f projected;
        if (!view.worldToClip.PerspectiveMultiplyPoint3(points[i], projected))
            continue;
        minX = std::min(minX, projected.x);
        maxX = std::max(maxX, projected.x);
        minY = std::min(minY, projected.y);
        maxY = std::max(maxY, projected.y);
    }
    if (behind == count)
    {
        rect = Rectf(0, 0, 0, 0);
        return false;
    }
    // With some points behind the camera, the projections of the others no longer enclose the
    // volume, so the rectangle is widened to the full viewport.
    if (behind > 0)
    {
        minX = minY = -1.0f;
        maxX = maxY = 1.0f;
    }
    // Clamping comes before the size is taken: a volume entirely to the right of the view gets 1
    // for both minX and maxX, and so a width of 0.
    minX = std::clamp(minX, -1.0f, 1.0f);
    maxX = std::clamp(maxX, -1.0f, 1.0f);
    minY = std::clamp(minY, -1.0f, 1.0f);
    maxY = std::clamp(maxY, -1.0f, 1.0f);
    // Maps clip space, -1 to 1, to 0 to 1: minX = -0.5 and maxX = 0.5 give x = 0.25 and width =
    // 0.5.
    rect = Rectf((minX + 1) * 0.5f, (minY + 1) * 0.5f, (maxX - minX) * 0.5f, (maxY - minY) * 0.5f);
    // Extent along one axis is enough here; AddLocalLights applies its own limit to each side.
    return maxX > minX || maxY > minY;
}

// Directional lights have no volume to cull, so they count as on screen with a full rectangle and
// infinite bounds.
void InitDirectionalActiveLight(Light& light, ActiveLight& active)
{
    active.light = &light;
    active.shadows = true;
    active.onScreen = true;
    active.fade = 1.0f;
    active.screenRect = Rectf(0, 0, 1, 1);
    const float infinity = std::numeric_limits<float>::infinity();
    active.bounds = AABB(Vector3f(0, 0, 0), Vector3f(infinity, infinity, infinity));
    // The mode is kept only for lights that really are lightmapped, so later tests for mode 1 do
    // not match a light that merely asks for it.
    active.lightmapMode = light.actuallyLightmapped ? light.lightmappingMode : 0;
    active.cullingMask = light.cullingMask;
    active.hasCookie = light.cookie != 0;
    active.renderMode = light.renderMode;
    active.type = light.type;
}

// Can turn a light that came in as on screen into an off-screen one, so callers must file the
// result by active.onScreen and not by the flag they passed.
void InitLocalActiveLight(const LightCullingView& view, const LocalCandidate& candidate, bool onScreen,
                          const Rectf& rect, ActiveLight& active)
{
    Light& light = *candidate.light;
    active.light = &light;
    active.onScreen = onScreen;
    active.isOffscreen = !onScreen;
    active.screenRect = rect;
    active.fade = candidate.fade;
    active.lightmapMode = light.actuallyLightmapped ? light.lightmappingMode : 0;
    active.cullingMask = light.cullingMask;
    active.hasCookie = light.cookie != 0;
    active.renderMode = light.renderMode;
    active.type = light.type;
    const float depth = Dot(candidate.center - view.position, view.viewDirection);
    // The least depth the bounding sphere can reach; the spot branch tightens it below.
    float nearest = depth - candidate.radius;
    if (light.type == kLightPoint)
    {
        active.bounds = AABB(light.position, Vector3f(light.range, light.range, light.range));
        // The range is padded by 1.27, so the flag can be set before the sphere itself touches the
        // plane. A light at depth 12 with range 10 gives 12 - 12.7 = -0.7 and counts as crossing a
        // near plane at 0.3.
        active.intersectsNear = view.nearClip * 1.001f >= depth - 1.27f * light.range;
        active.intersectsFar = view.farClip * 0.999f <= depth + 1.27f * light.range;
    }
    else
    {
        Vector3f points[5];
        SpotConePoints(light, points);
        Vector3f low = points[0], high = points[0];
        float smallest = Dot(points[0] - view.position, view.viewDirection), largest = smallest;
        for (const Vector3f& p : points)
        {
            low = Vector3f(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Vector3f(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
            const float d = Dot(p - view.position, view.viewDirection);
            smallest = std::min(smallest, d);
            largest = std::max(largest, d);
        }
        active.intersectsNear = view.nearClip * 1.001f >= smallest;
        active.intersectsFar = view.farClip * 0.999f <= largest;
        // Sphere and cone points both give a lower limit, so the larger is the closer one. A 90
        // degree spot at depth 50 with range 10, aimed away from the camera, has 32.7 from the
        // sphere but 50 from its points.
        nearest = std::max(nearest, smallest);
        if (nearest > view.farClip)
        {
            active.onScreen = false;
            active.isOffscreen = true;
            active.screenRect = Rectf(0, 0, 0, 0);
        }
        active.bounds.SetMinMax(low, high);
    }
    // Shadows need a shadow type, a volume that starts within the shadow distance, and a shadow
    // distance that lies beyond the near plane.
    active.shadows = light.shadowType != kShadowNone && nearest < view.shadowDistance && view.shadowDistance > view.nearClip;
    // Depends on the shadow decision just made: with a shadow distance of 50, a mode 1 light whose
    // volume starts at 60 is moved off screen but stays in the list.
    if (active.lightmapMode == 1 && !active.shadows)
    {
        active.onScreen = false;
        active.isOffscreen = true;
        active.screenRect = Rectf(0, 0, 0, 0);
    }
}

// The smallest distance of the centre outside any plane it lies outside of; 0 inside all.
float DistanceOutsideFrustum(const Plane planes[6], const Vector3f& center)
{
    float outside = 0.0f;
    for (int i = 0; i < 6; ++i)
    {
        const float d = planes[i].GetDistanceToPoint(center);
        // Only strictly negative distances get here, so 0 can stand for "no plane yet". Plane
        // distances of -3 and -8 give 3.
        if (d < 0.0f)
            outside = outside == 0.0f ? -d : std::min(outside, -d);
    }
    return outside;
}

// Ranks candidates for the main light. Shadows weigh 16 times: a white light of intensity 0.5 with
// shadows scores 8 and beats one of intensity 2 without them.
float DirectionalImportance(const Light& light)
{
    if (light.renderMode == kLightRenderNotImportant || IsActuallyBakedOnly(light))
        return 0.0f;
    const float importance = light.intensity * Luminance(light.color);
    return light.shadowType != kShadowNone ? importance * 16.0f : importance;
}

void AddDirectionalLights(const std::vector<Light*>& directional, ActiveLightList& out)
{
    int main = -1;
    // Starting at 0 with a strict comparison means that a light of zero importance never becomes
    // the main one, and that the first of equals wins. The list can thus hold directional lights
    // and still have no main light.
    float best = 0.0f;
    for (size_t i = 0; i < directional.size(); ++i)
    {
        const float importance = DirectionalImportance(*directional[i]);
        if (importance > best)
        {
            best = importance;
            main = static_cast<int>(i);
        }
    }
    auto add = [&out](Light& light) {
        ActiveLight active;
        InitDirectionalActiveLight(light, active);
        out.lights.push_back(active);
    };
    if (main >= 0)
    {
        add(*directional[static_cast<size_t>(main)]);
        out.hasMainLight = true;
    }
    // The others follow in registry order.
    for (size_t i = 0; i < directional.size(); ++i)
        if (static_cast<int>(i) != main)
            add(*directional[i]);
    out.directionalCount = static_cast<int>(directional.size());
}

// Returns a reference so that the caller can increment the counter in place. A type other than
// spot counts as point.
int& GroupCounter(ActiveLightList& out, int type, bool onScreen)
{
    if (type == kLightSpot)
        return onScreen ? out.visibleSpotCount : out.offscreenSpotCount;
    return onScreen ? out.visiblePointCount : out.offscreenPointCount;
}

// The off-screen candidates are taken by value because visible candidates without a screen
// rectangle are added to them here.
void AddLocalLights(const LightCullingView& view, const std::vector<LocalCandidate>& visible,
                    std::vector<LocalCandidate> offscreen, ActiveLightList& out)
{
    // Index 0 holds spots and index 1 points, in both arrays.
    std::vector<ActiveLight> visibleLights[2], offscreenLights[2];
    for (const int type : {kLightSpot, kLightPoint})
        for (const LocalCandidate& candidate : visible)
        {
            if (candidate.light->type != type)
                continue;
            Rectf rect;
            if (!ComputeLightScreenRect(*candidate.light, view, rect))
            {
                // The sphere touched the view but the projected volume does not. The light joins
                // the off-screen candidates at full strength, which has to happen before the loop
                // over them below.
                LocalCandidate moved = candidate;
                moved.fade = 1.0f;
                offscreen.push_back(moved);
                continue;
            }
            // A sliver of a rectangle drops the light altogether; it is not moved to the
            // off-screen group.
            if (rect.width <= 1e-5f || rect.height <= 1e-5f)
                continue;
            ActiveLight active;
            InitLocalActiveLight(view, candidate, true, rect, active);
            (active.onScreen ? visibleLights : offscreenLights)[type == kLightSpot ? 0 : 1].push_back(active);
        }
    for (const int type : {kLightSpot, kLightPoint})
        for (const LocalCandidate& candidate : offscreen)
            if (candidate.light->type == type)
            {
                ActiveLight active;
                InitLocalActiveLight(view, candidate, false, Rectf(0, 0, 0, 0), active);
                offscreenLights[type == kLightSpot ? 0 : 1].push_back(active);
            }
    // Groups are appended only now because the visible pass can also yield off-screen lights.
    // Their order is the one OnScreenCount relies on: changing it would break the rule that
    // on-screen lights come first.
    for (auto* group : {&visibleLights[0], &visibleLights[1], &offscreenLights[0], &offscreenLights[1]})
        for (const ActiveLight& active : *group)
        {
            ++GroupCounter(out, active.type, active.onScreen);
            out.lights.push_back(active);
        }
}

// Boxes overlap unless their centres are further apart on some axis than the two half sizes
// together: 5 apart with half sizes 2 and 2 is separate, 4 apart still touches and counts.
bool OverlapsBounds(const AABB& a, const AABB& b)
{
    for (int axis = 0; axis < 3; ++axis)
        if (std::abs(a.center[axis] - b.center[axis]) > a.extents[axis] + b.extents[axis])
            return false;
    return true;
}

// Treats the cone as a square frustum and tests the world box against its six planes.
bool SpotReaches(const Light& light, const AABB& bounds)
{
    // The floor on the tangent avoids a division by zero for a very narrow cone. A 90 degree spot
    // gives a cotangent of 1.
    const float cotangent = 1.0f / std::max(SpotTangent(light), 1e-6f);
    Matrix4x4f projection;
    projection.SetPerspectiveCotan(cotangent, std::max(light.range * 1e-5f, 1e-4f), light.range);
    Matrix4x4f flip;
    // The cone opens along +z in light space while the projection looks along -z, so z is mirrored
    // before projecting.
    flip.SetScale(Vector3f(1, 1, -1));
    Plane planes[6];
    ExtractProjectionPlanes(projection * flip * light.worldToLight, planes);
    return IntersectAABBPlaneBounds(bounds, planes, 6);
}

// Works in the renderer's local space, where its box is aligned with the axes even if the object
// is rotated. A world matrix that cannot be inverted counts as not reached.
bool PointReaches(const Light& light, const CulledRendererEntry& entry)
{
    Matrix4x4f worldToLocal;
    if (!entry.worldMatrix.Invert(worldToLocal))
        return false;
    const Vector3f center = worldToLocal.MultiplyPoint3(light.position);
    // Brings the range into local units: an inverseScale of 0.5 turns a range of 10 into 5.
    const float radius = light.range * entry.inverseScale;
    // Squared distance from the sphere centre to the local box.
    float distance = 0.0f;
    for (int axis = 0; axis < 3; ++axis)
    {
        // Negative when the centre lies within the box on this axis, which then adds nothing; a
        // centre inside the whole box has distance 0.
        const float outside = std::abs(center[axis] - entry.localBounds.center[axis]) - entry.localBounds.extents[axis];
        if (outside > 0.0f)
            distance += outside * outside;
    }
    return distance <= radius * radius;
}
}  // namespace activelights_detail

using namespace activelights_detail;

void ActiveLightList::Clear()
{
    lights.clear();
    hasMainLight = false;
    // The counters go back to zero with the list because GroupCounter only ever counts up from
    // what is there.
    directionalCount = visibleSpotCount = visiblePointCount = offscreenSpotCount = offscreenPointCount = 0;
}

void CullActiveLights(const LightRegistry& registry, const LightCullingView& view, ActiveLightList& out)
{
    out.Clear();
    std::vector<Light*> directional;
    std::vector<LocalCandidate> visible, offscreen;
    for (Light* light : registry.GetLights())
    {
        // The intensity test is a negated >= so that a NaN intensity is rejected too.
        if (light->type == kLightArea || IsActuallyBakedOnly(*light) || (light->cullingMask & view.cullingMask) == 0 ||
            !(light->intensity >= 0.01f) || !IsLightRenderable(*light))
            continue;
        if (light->type == kLightDirectional)
        {
            directional.push_back(light);
            continue;
        }
        if (light->type != kLightSpot && light->type != kLightPoint)
        {
            ErrorStringObject("Unsupported light type", light->instanceID);
            continue;
        }
        const float radius = light->type == kLightSpot ? light->range * SpotBoundingSphereFactor(*light) : light->range;
        const Vector3f center = light->position;
        // Below one radius the sphere may touch the view. Between one and two radii the light is
        // kept as off screen and fades out linearly: with radius 10 and distance 15 the fade is 1
        // - 5 / 10 = 0.5. Beyond that it is dropped.
        const float outside = DistanceOutsideFrustum(view.planes, center);
        if (outside < radius)
            visible.push_back(LocalCandidate{light, center, radius, 1.0f});
        else if (outside < 2.0f * radius)
            offscreen.push_back(LocalCandidate{light, center, radius, 1.0f - (outside - radius) / radius});
    }
    // Directional lights must be added first, since the list's order starts with them.
    AddDirectionalLights(directional, out);
    AddLocalLights(view, visible, offscreen, out);
}

void CollectObjectLights(const ActiveLightList& lights, const CulledRendererEntry& entry,
                         const ObjectLightQuery& query, std::vector<int32_t>& out)
{
    for (size_t i = 0; i < lights.lights.size(); ++i)
    {
        const ActiveLight& active = lights.lights[i];
        if (query.excludeAutoLightmapped && active.lightmapMode == 1 && !query.dualLightmaps)
            continue;
        if ((active.cullingMask & query.layerMask) == 0)
            continue;
        // Stays true for directional lights, which reach every entry that passes the mask tests
        // above.
        bool reaches = true;
        // The cheap box test runs first and spares most of the matrix work for distant lights.
        // Sprites stop at the box test; other renderers get the exact sphere test for point
        // lights.
        if (active.type == kLightSpot)
            reaches = OverlapsBounds(active.bounds, entry.worldBounds) && SpotReaches(*active.light, entry.worldBounds);
        else if (active.type == kLightPoint)
            reaches = OverlapsBounds(active.bounds, entry.worldBounds) &&
                      (query.rendererType == kRendererTypeSprite || PointReaches(*active.light, entry));
        if (reaches)
            out.push_back(static_cast<int32_t>(i));
    }
}

void CollectAllObjectLights(const ActiveLightList& lights, const CulledRendererEntry* entries, size_t count,
                            bool dualLightmaps, ObjectLightLists& out)
{
    // The leading 0 plus one offset per entry gives count + 1 values. Entries with 2, 0 and 1
    // lights produce 0, 2, 2, 3.
    out.offsets.assign(1, 0);
    out.indices.clear();
    for (size_t k = 0; k < count; ++k)
    {
        const CulledRendererEntry& entry = entries[k];
        if (entry.renderer != nullptr && !lights.lights.empty())
        {
            ObjectLightQuery query;
            const int layer = entry.renderer->GetLayer();
            // A layer outside 0 to 31 gets an empty mask, which no light matches, and avoids an
            // undefined shift. Layer 5 gives 32.
            query.layerMask = layer >= 0 && layer < 32 ? 1u << layer : 0u;
            query.rendererType = entry.renderer->GetRendererType();
            query.excludeAutoLightmapped = entry.renderer->GetLightmapIndex() < 254;
            query.dualLightmaps = dualLightmaps;
            CollectObjectLights(lights, entry, query, out.indices);
        }
        // Also runs for entries without a renderer, so that offsets stay in step with the entry
        // index.
        out.offsets.push_back(static_cast<int32_t>(out.indices.size()));
    }
}
