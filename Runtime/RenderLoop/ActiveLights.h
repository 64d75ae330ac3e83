#pragma once
// The lights that matter to one camera, and which of them touch each visible
// renderer. CullActiveLights walks the light registry before the camera's
// scene is drawn; CollectObjectLights lists, per visible entry, the indices of
// the active lights that reach it.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Geometry/AABB.h"
#include "Runtime/Geometry/Plane.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector3f.h"

class LightRegistry;
struct CulledRendererEntry;
struct Light;

struct ActiveLight
{
    Light* light = nullptr;
    bool shadows = false;
    bool onScreen = false;
    int32_t lightmapMode = 0;
    uint32_t cullingMask = 0;
    // The light's volume crosses the camera's near / far plane.
    bool intersectsNear = false;
    bool intersectsFar = false;
    AABB bounds;
    // In viewport units (0 to 1); directional lights cover it all.
    Rectf screenRect;
    bool hasCookie = false;
    int32_t renderMode = 0;
    int32_t type = 0;
    bool isOffscreen = false;
    // Intensity factor: below 1 for lights just outside the view.
    float fade = 1.0f;
};

// Directional lights (the main one first), visible spot, visible point, off-screen spot, off-screen point.
struct ActiveLightList
{
    std::vector<ActiveLight> lights;
    bool hasMainLight = false;
    int directionalCount = 0;
    int visibleSpotCount = 0;
    int visiblePointCount = 0;
    int offscreenSpotCount = 0;
    int offscreenPointCount = 0;

    void Clear();
    // Index of the first off-screen light: every light before it is on screen.
    int OnScreenCount() const { return directionalCount + visibleSpotCount + visiblePointCount; }
};

// What light culling needs of the camera.
struct LightCullingView
{
    Vector3f position;
    Vector3f viewDirection = Vector3f(0, 0, 1);
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Left, right, bottom, top, near, far, facing inwards.
    Plane planes[6];
    Matrix4x4f worldToClip;
    uint32_t cullingMask = 0xFFFFFFFFu;
    float shadowDistance = 0.0f;
};

void CullActiveLights(const LightRegistry& registry, const LightCullingView& view, ActiveLightList& out);

// The renderer's side of the per-entry light list.
struct ObjectLightQuery
{
    uint32_t layerMask = 1;
    int rendererType = 0;
    bool excludeAutoLightmapped = false;
    bool dualLightmaps = false;
};
// Appends to out, in active-light order, the indices of the lights that reach the entry.
void CollectObjectLights(const ActiveLightList& lights, const CulledRendererEntry& entry,
                         const ObjectLightQuery& query, std::vector<int32_t>& out);

// Per visible entry k of a culling output: its lights are indices [offsets[k], offsets[k + 1]).
struct ObjectLightLists
{
    std::vector<int32_t> offsets;
    std::vector<int32_t> indices;
};
// Lightmapped renderers skip automatic-mode lights unless the lightmaps are dual.
void CollectAllObjectLights(const ActiveLightList& lights, const CulledRendererEntry* entries, size_t count,
                            bool dualLightmaps, ObjectLightLists& out);
