/*
 * Draws the shadow map of one light into a pooled render texture and hands it back with the
 * matrices that lead from world space into it. RenderShadowMap runs the steps in a fixed order:
 * cascade setup, map layout, culling, collecting casters, then one drawing function chosen by
 * light type. The steps share ShadowCullData, which cascade setup fills before the layout reads
 * it. Culling yields candidates, and collecting turns them into casters that each own a range in
 * one common entry list. Each drawing function sets a camera and then calls DrawShadowCasters once
 * per cascade, cube face or cone.
 */
#include "Runtime/RenderLoop/ShadowMapRenderer.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Batching/RendererBatchQueue.h"
#include "Runtime/Camera/CameraCullOutput.h"
#include "Runtime/Camera/CullingQueries.h"
#include "Runtime/Camera/SceneCullingParameters.h"
#include "Runtime/Camera/SceneNode.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Objects/PPtr.h"
#include "Runtime/RenderLoop/ActiveLights.h"
#include "Runtime/RenderLoop/BuiltinValues.h"
#include "Runtime/RenderLoop/Light.h"
#include "Runtime/RenderLoop/ShadowCulling.h"
#include "Runtime/RenderLoop/ShadowMaps.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/CustomPropertyBlock.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/Shader.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/Tintforge/IntShader.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"

namespace shadowmaprenderer_detail
{
constexpr int kDepthFormat = 1;
// Chosen for maps that are not cubes when the device has native shadow maps; RenderShadowMap
// compares against it again to decide on filtering.
constexpr int kNativeShadowMapFormat = 3;

// The inverse of a rotation is its transpose, so the rows of world-to-light are the light's own
// axes in world space, as long as the matrix carries no scale.
Vector3f LightRight(const Light& light)
{
    return Vector3f(light.worldToLight.Get(0, 0), light.worldToLight.Get(0, 1), light.worldToLight.Get(0, 2));
}

Vector3f LightUp(const Light& light)
{
    return Vector3f(light.worldToLight.Get(1, 0), light.worldToLight.Get(1, 1), light.worldToLight.Get(1, 2));
}

// The spot light's view and projection: looking down its forward, out to its range.
void SpotMatrices(const Light& light, Matrix4x4f& view, Matrix4x4f& projection)
{
    // Negates z after the move into light space: a point 5 units along the light's local z lands
    // at view z -5, the side the projection looks at.
    Matrix4x4f flip;
    flip.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(flip, light.worldToLight, view);
    // The spot angle is the full cone in degrees, so half of it is converted to radians: 90
    // degrees gives a cotangent of 1. Angles of 0 or 180 have no usable cotangent, which is why
    // IsUsableLight rejects them beforehand.
    const float cotangent = 1.0f / std::tan(light.spotAngle * 0.5f * 3.14159265f / 180.0f);
    // The near plane sits at 4% of the range, 0.4 for a range of 10. RenderSpot repeats this
    // factor for the shader's projection parameters, so the two must change together.
    projection.SetPerspectiveCotan(cotangent, light.range * 0.04f, light.range);
}

// The spot light's cone as a frustum: its world-to-clip matrix and planes.
struct SpotFrustum
{
    Matrix4x4f worldToClip;
    Plane planes[6];
};

// A caster's world box is loose about a turned renderer: one whose box crosses the cone is kept only
// when its own box, in its own space, does too.
bool IsInSpotFrustum(BaseRenderer& renderer, const AABB& bounds, const SpotFrustum& spot)
{
    // The cheap world-space test comes first, so the matrix product and plane extraction below are
    // spent only on boxes that pass it.
    if (!IntersectAABBPlaneBounds(bounds, spot.planes, 6))
        return false;
    // Must come before GetWorldMatrix, so that the matrix reflects the current transform.
    renderer.RefreshTransformInfo();
    Matrix4x4f localToClip;
    MultiplyMatrices4x4(spot.worldToClip, renderer.GetWorldMatrix(), localToClip);
    Plane localPlanes[6];
    // Planes taken from a local-to-clip matrix lie in the renderer's own space, so its local box
    // is tested as it is, without being turned and enlarged.
    ExtractProjectionPlanes(localToClip, localPlanes);
    return IntersectAABBPlaneBounds(renderer.GetLocalBounds(), localPlanes, 6);
}

// The last test of culling, against the light's own shape. A directional light has no extent of
// its own, so the cull planes applied earlier are its only spatial limit.
bool KeepCandidate(const Light& light, BaseRenderer& renderer, const AABB& bounds, const SpotFrustum& spot)
{
    switch (light.type)
    {
        case kLightDirectional: return true;
        case kLightPoint:
            // Compares the sphere with the nearest point of the box, in squares to avoid a root.
            // With range 10, a box 12 units away gives 144 > 100 and is dropped.
            return CalculateSqrDistance(light.position, bounds) <= light.range * light.range;
        case kLightSpot: return IsInSpotFrustum(renderer, bounds, spot);
        default: return true;
    }
}

// The subshader a material slot casts with: the active one of its shader, or, with a replacement
// shader, the replacement's subshader carrying the material shader's value of the tag (subshader 0
// without a tag). False when the slot casts nothing.
bool ResolveCasterSubShader(const ShadowCullData& data, Shader& materialShader, Shader*& shader, int& subShader)
{
    const Tintforge::IntShader* runtime = materialShader.GetRuntimeShader();
    if (runtime == nullptr)
        return false;
    if (data.replacementShader == nullptr)
    {
        // Without a replacement shader the material's own shader casts, with whichever subshader
        // is active at the moment.
        shader = &materialShader;
        subShader = runtime->activeSubShader;
        return true;
    }
    // The outputs are written before the tag is checked, so they mean something only when the
    // function returns true.
    shader = data.replacementShader;
    subShader = 0;
    if (!data.hasReplacementTag)
        return true;
    const int value = runtime->GetTag(data.replacementTag, true);
    // The material's shader has no value for the tag, so there is nothing to match in the
    // replacement and the slot casts nothing.
    if (value < 0)
        return false;
    subShader = shader->FindSubShaderWithTag(data.replacementTag, value);
    return subShader != -1;
}

void SetProjectionParams(float nearClip, float farClip)
{
    // Looked up at each use: names get new IDs when the engine starts again in this process.
    Tintforge::GetGlobalProperties().SetVector(Tintforge::GetPropertyID("_ShadowProjectionParams"), Vector4f(0.0f, nearClip, farClip, 0.0f));
}

void SetCamera(GfxDevice& device, const Matrix4x4f& projection, const Matrix4x4f& view)
{
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(view);
    // This call receives only the device, so both matrices have to be set before it.
    SetDeviceClipPlanes(device);
}

// Refers to casters and entries by index, which keeps sorting cheap; both vectors must stay
// unchanged while the items are in use.
struct SortItem
{
    uint64_t key;
    uint32_t caster;
    size_t entry;
};

// Packs the draw order into 64 bits: material in bits 32 to 63, mesh in 16 to 31, transform type
// in 14 and 15, depth in 0 to 13. Draws are thus grouped by material, then mesh, then transform
// type, and run from near to far within a group. DrawShadowCasters masks off the low 14 bits to
// compare groups, so the depth width must match there.
uint64_t SortKey(const ShadowCaster& caster, const ShadowCasterEntry& entry, const ShadowCullData& data)
{
    const BaseRenderer& renderer = *caster.node->renderer;
    Vector3f clip;
    float depth = 0.0f;
    // A centre that cannot be projected keeps depth 0, and fmax also turns a NaN or negative depth
    // into 0, so the conversion to an integer below stays defined.
    if (data.worldToClip.PerspectiveMultiplyPoint3(caster.bounds.center, clip))
        depth = std::fmax(clip.z, 0.0f);
    // Depth 0.5 gives 8191.5, stored as 8191; anything beyond 1 is pinned to 16383 and so cannot
    // spill into the transform type bits.
    const uint32_t depthBits = depth > 1.0f ? 16383u : static_cast<uint32_t>(depth * 16383.0f) & 16383u;
    const uint32_t typeBits = (static_cast<uint32_t>(renderer.GetTransformType()) & 3u) << 14;
    // The shift is done in 32 bits, so only the low 16 bits of the mesh ID are kept and the
    // material half is never touched.
    const uint32_t meshBits = static_cast<uint32_t>(renderer.GetMeshSortID()) << 16;
    const uint64_t materialBits = static_cast<uint32_t>(entry.material->GetInstanceID());
    return (materialBits << 32) | meshBits | typeBits | depthBits;
}

// How big the map is and in which format.
struct ShadowMapLayout
{
    int width = 0;
    int height = 0;
    int format = kDepthFormat;
    bool cube = false;
};

// Reads the resolution shift and cascade count from data, so SetupCascades must have run. A false
// result means that no map is to be drawn.
bool ChooseLayout(const ShadowCullData& data, const ActiveLight& active, ShadowMapLayout& layout)
{
    const DeviceCaps& caps = GetDeviceCaps();
    const Light& light = *active.light;
    ShadowMapSizeInput input;
    // Any type that is neither directional nor point is sized as a spot light, matching the final
    // branch in RenderShadowMap.
    input.lightType = light.type == kLightDirectional ? kShadowLightDirectional
                      : light.type == kLightPoint     ? kShadowLightPoint
                                                      : kShadowLightSpot;
    input.resolutionShift = data.resolutionShift;
    input.cascadeCount = data.cascadeCount;
    input.pixelWidth = data.pixelWidth;
    input.pixelHeight = data.pixelHeight;
    input.lightRectWidth = active.screenRect.width;
    input.lightRectHeight = active.screenRect.height;
    input.videoMemoryMB = caps.videoMemoryMB;
    input.maxRenderBufferSize = caps.maxRenderBufferSize;
    input.maxCubeMapSize = caps.maxCubeMapSize;
    CalculateShadowMapSize(input, layout.width, layout.height);
    layout.cube = light.type == kLightPoint;
    // Cube maps take format 0 even where native shadow maps exist; the native format is kept for
    // directional and spot lights.
    layout.format = layout.cube ? 0 : (caps.hasNativeShadowMaps ? kNativeShadowMapFormat : kDepthFormat);
    // The device's render-texture memory counters are not kept: the budget counts the video memory alone.
    return ApplyShadowMapMemoryBudget(layout.width, layout.height, layout.cube, caps.videoMemoryMB, 0);
}

// Fills the split distances, fractions, spheres and unused matrices. Matrices below the cascade
// count are not written here: RenderDirectional and RenderSpot set theirs later, while RenderPoint
// takes no matrices at all.
void SetupCascades(ShadowCullData& data, const Light& light, Matrix4x4f outMatrices[4])
{
    const QualitySettings* quality = GetQualitySettings();
    const QualitySetting* level = quality != nullptr ? &quality->GetCurrent() : nullptr;
    data.resolutionShift = GetShadowResolutionShift(light.shadowResolution, level != nullptr ? level->shadowResolution : 0);
    // Only directional lights under a perspective camera are split; an orthographic camera takes
    // the single-cascade branch.
    if (light.type == kLightDirectional && !data.orthographic)
    {
        // Cascades need the screen-space shadow collector.
        const int requested = level != nullptr && GetDeviceCaps().renderLoopFlagA ? level->shadowCascades : 1;
        // The sanitized count, not the requested one, drives the splits, the map size and the
        // loops over cascades.
        data.cascadeCount = SanitizeShadowCascadeCount(requested);
        CalculateCascadeSplits(data.cascadeCount, data.splitDistances, data.splitFractions, data.projectionNear,
                               data.shadowDistance);
    }
    else
    {
        data.cascadeCount = 1;
        CalculateCascadeSplits(1, data.splitDistances, data.splitFractions, data.projectionNear, data.shadowDistance);
    }
    for (int i = 0; i < 4; ++i)
    {
        data.splitSpheres[i][0] = data.splitSpheres[i][1] = data.splitSpheres[i][2] = 0.0f;
        // Marks a cascade as unused: no squared distance is below minus infinity, so no point
        // counts as inside its sphere. RenderDirectional overwrites the spheres of the cascades in
        // use.
        data.splitSpheres[i][3] = -INFINITY;
    }
    for (int i = data.cascadeCount; i < 4; ++i)
        for (float& value : outMatrices[i].m_Data)
            value = 0.0f;
}

// Works in two passes. Every cascade is fitted first, because the caster masks are computed from
// all of them together; only then is each one drawn into its own cell of the shared texture.
void RenderDirectional(GfxDevice& device, RenderTexture* texture, ShadowCullData& data, const Light& light,
                       const MinMaxAABB& casterBounds, const MinMaxAABB& receiverBounds,
                       std::vector<ShadowCaster>& casters, const std::vector<ShadowCasterEntry>& entries,
                       int width, int height, Matrix4x4f outMatrices[4])
{
    RenderTexture::SetActive(texture, 0, -1, 0);
    // One clear covers all cells, so the cascades drawn afterwards must not clear again. Texels
    // that no caster reaches keep depth 1.
    device.Clear(kClearAll, ColorRGBA(1, 1, 1, 1), 1.0f, 0);
    int columns = 1, rows = 1;
    GetShadowCascadeGrid(data.cascadeCount, columns, rows);
    // All cascades share one texture cut into equal cells: a 2048 wide map with two columns gives
    // cells 1024 wide.
    const int cellWidth = width / columns, cellHeight = height / rows;
    const QualitySettings* quality = GetQualitySettings();
    DirectionalShadowFit fit;
    fit.right = LightRight(light);
    fit.up = LightUp(light);
    fit.forward = light.forward;
    fit.casterBounds = casterBounds;
    fit.receiverBounds = receiverBounds;
    // Falls back to mode 1, the stable fit, when there are no quality settings.
    fit.fitMode = quality != nullptr ? quality->GetCurrent().shadowProjection : 1;
    fit.cellWidth = cellWidth;
    fit.cellHeight = cellHeight;
    ShadowCascadeInfo cascades[4];
    for (int k = 0; k < data.cascadeCount; ++k)
    {
        FitDirectionalCascade(data, fit, data.splitFractions, k, cascades[k]);
        outMatrices[k] = cascades[k].shadowMatrix;
        const ShadowCascadeInfo& c = cascades[k];
        data.splitSpheres[k][0] = c.sphereCenter.x;
        data.splitSpheres[k][1] = c.sphereCenter.y;
        data.splitSpheres[k][2] = c.sphereCenter.z;
        // Stored squared, as SetCascadeShaderParams expects: a radius of 5 becomes 25, which can
        // be compared with a squared distance without a root.
        data.splitSpheres[k][3] = c.sphereRadius * c.sphereRadius;
    }
    std::vector<AABB> bounds(casters.size());
    std::vector<uint32_t> masks(casters.size());
    for (size_t i = 0; i < casters.size(); ++i)
        bounds[i] = casters[i].bounds;
    CalculateCascadeMasks(bounds.data(), masks.data(), static_cast<int>(casters.size()), cascades, data.cascadeCount,
                          fit.right, fit.up, fit.forward, data);
    // Bit k of the mask tells whether the caster is drawn into cascade k, which is the bit
    // DrawShadowCasters tests.
    for (size_t i = 0; i < casters.size(); ++i)
        casters[i].cascadeMask = masks[i];
    for (int k = 0; k < data.cascadeCount; ++k)
    {
        const ShadowCascadeInfo& cascade = cascades[k];
        // A disabled cascade draws nothing: its cell stays as cleared and its matrix is the
        // identity.
        if (!cascade.enabled)
        {
            outMatrices[k].SetIdentity();
            continue;
        }
        SetCamera(device, cascade.projection, cascade.view);
        // Must follow SetCamera, since it reads the projection just set on the device. An
        // orthographic depth is linear, so multiplying by the z scale turns a bias in world units
        // into one in clip depth.
        SetBuiltinVector(device, "zelvo_LightShadowBias",
                         Vector4f(-light.shadowBias * device.GetDeviceProjectionMatrix().Get(2, 2), 1.0f, 0.0f, 0.0f));
        SetProjectionParams(cascade.projectionNear, cascade.projectionFar);
        // Cells are filled row by row: with two columns, cascade 3 lands in column 1, row 1.
        const int column = k % columns, row = k / columns;
        // Scales and shifts the cascade's 0 to 1 shadow coordinates into its cell. In a 2 x 2
        // grid, x = 0.4 in cascade 3 becomes 0.4 x 0.5 + 0.5 = 0.7. The viewport below has to
        // address the same cell.
        Matrix4x4f atlas;
        atlas.SetIdentity();
        atlas.Get(0, 0) = 1.0f / columns;
        atlas.Get(1, 1) = 1.0f / rows;
        atlas.Get(0, 3) = static_cast<float>(column) / columns;
        atlas.Get(1, 3) = static_cast<float>(row) / rows;
        MultiplyMatrices4x4(atlas, cascade.shadowMatrix, outMatrices[k]);
        // A lone cascade leaves a border of one texel undrawn, so a 1024 cell is drawn from 1 at a
        // width of 1022. The border keeps the cleared depth, and lookups clamped to the edge read
        // that instead of a stretched caster.
        if (data.cascadeCount == 1)
            device.SetViewport(column * cellWidth + 1, row * cellHeight + 1, cellWidth - 2, cellHeight - 2);
        else
            device.SetViewport(column * cellWidth, row * cellHeight, cellWidth, cellHeight);
        DrawShadowCasters(k, casters, entries, data);
    }
}

// Draws the casters once per cube face. It returns no matrices; what it publishes for the light is
// its position with one over the range.
void RenderPoint(GfxDevice& device, RenderTexture* texture, const ShadowCullData& data, const Light& light,
                 std::vector<ShadowCaster>& casters, const std::vector<ShadowCasterEntry>& entries)
{
    const float range = light.range > 0.0f ? light.range : 0.0f;
    SetBuiltinVector(device, "_LightPositionRange",
                     Vector4f(light.position.x, light.position.y, light.position.z, range > 0.0f ? 1.0f / range : 0.0f));
    float nearClip = 0.0f, farClip = 0.0f;
    GetPointLightFaceRange(range, nearClip, farClip);
    Matrix4x4f projection;
    // Six square views of 90 degrees meet edge to edge and together cover every direction around
    // the light.
    projection.SetPerspective(90.0f, 1.0f, nearClip, farClip);
    for (int face = 0; face < 6; ++face)
    {
        // Each face is a separate target, so unlike the cascade atlas it needs its own clear.
        RenderTexture::SetActive(texture, 0, face, 0);
        device.Clear(kClearAll, ColorRGBA(1, 1, 1, 1), 1.0f, 0);
        Matrix4x4f view;
        GetPointLightFaceView(face, light.position, view);
        SetCamera(device, projection, view);
        SetProjectionParams(nearClip, farClip);
        // The mask is rewritten for every face and serves as a yes or no in bit 0, which is why
        // DrawShadowCasters gets index 0 and not the face number.
        for (ShadowCaster& caster : casters)
            caster.cascadeMask = IsCasterInPointLightFace(face, light.position, range, caster.bounds) ? 1u : 0u;
        DrawShadowCasters(0, casters, entries, data);
    }
}

// Writes no caster masks, so bit 0 must still be set as CollectShadowCasters left it for a caster
// to be drawn.
void RenderSpot(GfxDevice& device, RenderTexture* texture, const ShadowCullData& data, const Light& light,
                const std::vector<ShadowCaster>& casters, const std::vector<ShadowCasterEntry>& entries,
                Matrix4x4f outMatrices[4])
{
    RenderTexture::SetActive(texture, 0, -1, 0);
    device.Clear(kClearAll, ColorRGBA(1, 1, 1, 1), 1.0f, 0);
    Matrix4x4f view, projection, viewProjection;
    SpotMatrices(light, view, projection);
    SetCamera(device, projection, view);
    // The bias is passed unscaled with a zero second component, while the directional path passes
    // a scaled bias and 1.
    SetBuiltinVector(device, "zelvo_LightShadowBias", Vector4f(light.shadowBias, 0.0f, 0.0f, 0.0f));
    MultiplyMatrices4x4(projection, view, viewProjection);
    // The product applies the view and projection first and the texture bias matrix last, to the
    // clip-space result.
    MultiplyMatrices4x4(GetShadowTextureBiasMatrix(), viewProjection, outMatrices[0]);
    SetProjectionParams(light.range * 0.04f, light.range);
    DrawShadowCasters(0, casters, entries, data);
}

// A light that would give a NaN matrix draws no shadow.
bool IsUsableLight(const Light& light)
{
    const bool finite = std::isfinite(light.position.x) && std::isfinite(light.position.y) &&
                        std::isfinite(light.position.z) && std::isfinite(light.forward.x) &&
                        std::isfinite(light.forward.y) && std::isfinite(light.forward.z);
    // The limit is on the squared length, so a forward shorter than 0.0001 counts as having no
    // direction.
    if (!finite || SqrMagnitude(light.forward) < 1e-8f)
        return false;
    // Range and spot angle play no part in a directional map, so they are not checked for it.
    if (light.type == kLightDirectional)
        return true;
    // A range of 0 would put the near and far planes in the same place. NaN fails the greater-than
    // tests and is rejected with it.
    return light.range > 0.0f && std::isfinite(light.range) &&
           (light.type != kLightSpot || (light.spotAngle > 0.0f && light.spotAngle < 180.0f));
}
}  // namespace shadowmaprenderer_detail

using namespace shadowmaprenderer_detail;

// Applies three filters in turn: the cull planes, the general caster rules, then the light's own
// shape. The candidates point at the scene's nodes, so the node arrays must stay in place until
// drawing is done.
void CullShadowCasters(const Light& light, const ShadowCullData& data, const SceneCullingParameters& scene,
                       bool excludeLightmapped, uint32_t cameraCullingMask, std::vector<ShadowCasterCandidate>& out)
{
    out.clear();
    Plane planes[kMaxShadowCasterPlanes];
    const bool skip[6] = {};
    // The plane builder takes a direction for a directional light and a position for the others.
    const Vector3f lightVector = light.type == kLightDirectional ? light.forward : light.position;
    // Only the first count planes are filled, so every test must pass count and not the array
    // size.
    const int count = BuildCasterCullPlanes(data.shadowPlanes, data.clipToWorld, data.cameraPosition, light.type,
                                            lightVector, planes, skip, 1.0f, data.distanceRatio);
    SpotFrustum spot;
    if (light.type == kLightSpot)
    {
        Matrix4x4f view, projection;
        SpotMatrices(light, view, projection);
        // Keeps the cone's cotangent but pulls the near plane from 4% of the range to 0.0001, so
        // that objects very close to the light are not culled here.
        projection.SetPerspectiveCotan(projection.Get(0, 0), 0.0001f, light.range);
        MultiplyMatrices4x4(projection, view, spot.worldToClip);
        ExtractProjectionPlanes(spot.worldToClip, spot.planes);
    }
    // A caster's layer has to be allowed by both the light and the camera.
    const uint32_t mask = light.cullingMask & cameraCullingMask;
    auto consider = [&](const NodeGroup& group, int i) {
        const SceneNode& node = group.nodes[i];
        const AABB& bounds = group.bounds[i];
        // The null and removal checks come first because the calls below dereference the renderer.
        if (node.renderer == nullptr || node.removalPending || !IntersectAABBPlaneBounds(bounds, planes, count))
            return;
        if (IsShadowCasterVisible(data, excludeLightmapped, mask, *node.renderer, node.layer, bounds) &&
            KeepCandidate(light, *node.renderer, bounds, spot))
            out.push_back(ShadowCasterCandidate{&node, bounds});
    };
    if (light.type == kLightDirectional && scene.useOcclusionForShadowCasters && scene.cullOutput != nullptr &&
        scene.occlusionQuery != nullptr)
    {
        // With occlusion data the query leaves out the casters whose shadows cannot reach what the
        // camera sees; the planes still apply to those it keeps.
        SceneCullingParameters query = scene;
        // Reversed, so the query gets the direction towards the light.
        query.lightDirection = light.forward * -1.0f;
        CameraCullOutput lists;
        lists.AllocateVisibleLists(query.nodeGroups);
        CullingResults results;
        results.lists = lists.visibleLists;
        CullShadowCastersWithOcclusion(query, results);
        // The visible lists hold indices into the same node groups, since the query is a copy of
        // the scene parameters.
        for (int g = 0; g < kCullingNodeGroupCount; ++g)
            for (int k = 0; k < lists.visibleLists[g].count; ++k)
                consider(scene.nodeGroups[g], lists.visibleLists[g].indices[k]);
        // Without this return the full scan below would add the same nodes a second time.
        return;
    }
    for (const NodeGroup& group : scene.nodeGroups)
        for (int i = 0; i < group.count; ++i)
            consider(group, i);
}

// Appends without clearing, so the caller passes empty vectors and empty bounds.
void CollectShadowCasters(const Light& light, const ShadowCullData& data,
                          const std::vector<ShadowCasterCandidate>& candidates, MinMaxAABB& casterBounds,
                          std::vector<ShadowCaster>& casters, std::vector<ShadowCasterEntry>& entries)
{
    casters.reserve(64);
    entries.reserve(64);
    for (const ShadowCasterCandidate& candidate : candidates)
    {
        const BaseRenderer& renderer = *candidate.node->renderer;
        // Casters outside the view are still collected, as their shadows may fall into it, but
        // only those in view enlarge the caster bounds. For point and spot lights the bounds stay
        // empty.
        const bool inView = light.type == kLightDirectional && IntersectAABBPlaneBounds(candidate.bounds, data.viewPlanes, 6);
        const size_t first = entries.size();
        for (int slot = 0; slot < renderer.GetMaterialCount(); ++slot)
        {
            // A slot whose material or shader cannot be found is skipped; the renderer's other
            // slots can still cast.
            Material* material = CastResolvedObject<Material>(ResolveInstanceID(renderer.GetMaterial(slot)));
            Shader* materialShader = material != nullptr ? material->GetShader() : nullptr;
            Shader* shader = nullptr;
            int subShader = 0;
            if (materialShader == nullptr || !ResolveCasterSubShader(data, *materialShader, shader, subShader))
                continue;
            if (shader->GetShadowCasterPass(subShader) != nullptr)
                entries.push_back(ShadowCasterEntry{renderer.GetSubsetIndex(slot), subShader, shader, material});
        }
        // No caster is stored without entries, so RenderShadowMap can take an empty caster list to
        // mean there is nothing to draw.
        if (entries.size() == first)
            continue;
        ShadowCaster caster;
        caster.node = candidate.node;
        caster.bounds = candidate.bounds;
        // The range is half open. If the list held 5 entries and two of three slots cast, it runs
        // from 5 up to but not including 7.
        caster.firstEntry = first;
        caster.endEntry = entries.size();
        casters.push_back(caster);
        if (inView)
        {
            casterBounds.Encapsulate(candidate.bounds.GetMin());
            casterBounds.Encapsulate(candidate.bounds.GetMax());
        }
    }
}

// Draws the casters whose mask has the bit of this index. It first gathers and sorts one item per
// caster entry, then walks the items and changes the pass only where the group or the custom
// properties change, so that neighbouring draws can be batched. The camera and viewport must
// already be set.
void DrawShadowCasters(int index, const std::vector<ShadowCaster>& casters,
                       const std::vector<ShadowCasterEntry>& entries, const ShadowCullData& data)
{
    GfxDevice& device = *GetGfxDevice();
    // Restored at the end. The projection is not saved here, so it stays as the caller set it.
    const Matrix4x4f savedView = device.GetViewMatrix();
    const Matrix4x4f savedWorld = device.GetWorldMatrix();
    device.SetInverseScale(1.0f);
    std::vector<SortItem> items;
    items.reserve(entries.size());
    // Shifting by 32 or more is undefined, so an index outside 0 to 31 gives an empty bit and
    // draws nothing.
    const uint32_t bit = index >= 0 && index < 32 ? 1u << index : 0u;
    for (size_t c = 0; c < casters.size(); ++c)
    {
        const ShadowCaster& caster = casters[c];
        if ((caster.cascadeMask & bit) == 0)
            continue;
        // Brings the transform up to date before the sort key reads its type and the draw loop
        // reads its matrix.
        caster.node->renderer->RefreshTransformInfo();
        for (size_t e = caster.firstEntry; e < caster.endEntry && e < entries.size(); ++e)
        {
            entries[e].material->BuildProperties();
            items.push_back(SortItem{SortKey(caster, entries[e], data), static_cast<uint32_t>(c), e});
        }
    }
    std::sort(items.begin(), items.end(), [](const SortItem& a, const SortItem& b) { return a.key < b.key; });
    BatchRenderer batcher;
    const VertexChannelBinding* channels = nullptr;
    uint64_t previousKey = 0;
    uint32_t previousHash = 0;
    const CustomPropertyBlock* previousProperties = nullptr;
    bool first = true;
    for (const SortItem& item : items)
    {
        BaseRenderer& renderer = *casters[item.caster].node->renderer;
        const ShadowCasterEntry& entry = entries[item.entry];
        // Depth only orders draws within a group. Two items that differ just in depth compare as
        // equal here and can share a batch.
        const uint64_t keyWithoutDepth = item.key & ~uint64_t(16383);
        // Equal hashes can come from equal values under other property names.
        const bool passChanges = first || keyWithoutDepth != previousKey ||
                                 renderer.GetCustomPropertiesHash() != previousHash ||
                                 !CustomPropertyBlock::SameEntries(renderer.GetCustomProperties(), previousProperties);
        // Queued draws take the device's per-object values when they are drawn: flush before changing them.
        if (passChanges)
            batcher.Flush();
        // Runs for every item, after any flush. When the pass does not change, the custom entries
        // equal the previous ones, so draws still in the queue keep the right values.
        renderer.ApplyCustomProperties(device);
        if (passChanges)
        {
            channels = entry.material->SetShadowCasterPass(entry.subShader, entry.shader);
            first = false;
        }
        previousKey = keyWithoutDepth;
        previousHash = renderer.GetCustomPropertiesHash();
        previousProperties = renderer.GetCustomProperties();
        // Null channels mean the pass gave nothing to draw with; items are then skipped until the
        // next pass change.
        if (channels != nullptr)
            batcher.Add(&renderer, entry.subsetIndex, *channels, renderer.GetWorldMatrix(), renderer.GetTransformType());
    }
    // Draws what is still queued, and must come before the property reset and matrix restore
    // below.
    batcher.Flush();
    // The last caster's own values end with its draws.
    device.SetMaterialProperties(MaterialPropertyOverrides());
    device.SetViewMatrix(savedView);
    device.SetWorldMatrix(savedWorld);
}

// Returns null whenever there is no shadow to draw, after giving any texture back to the pool. On
// success the texture is not released here; that falls to the caller.
RenderTexture* RenderShadowMap(ShadowCullData& data, const ActiveLight& active, const MinMaxAABB& receiverBounds,
                               const SceneCullingParameters& scene, uint32_t cameraCullingMask,
                               Matrix4x4f outMatrices[4])
{
    GfxDevice* device = GetGfxDevice();
    TemporaryRenderTexturePool* pool = GetTemporaryRenderTexturePool();
    if (device == nullptr || pool == nullptr || active.light == nullptr || receiverBounds.IsEmpty())
        return nullptr;
    const Light& light = *active.light;
    if (!IsUsableLight(light))
        return nullptr;
    // Must come before ChooseLayout, which sizes the map from the shift and cascade count set
    // here.
    SetupCascades(data, light, outMatrices);
    ShadowMapLayout layout;
    if (!ChooseLayout(data, active, layout))
        return nullptr;
    // A point light needs cube render targets.
    if (layout.cube && !GetDeviceCaps().hasRenderToCubemap)
        return nullptr;
    RenderTexture* texture = pool->Get(layout.width, layout.height, 1, layout.format, layout.cube ? static_cast<uint32_t>(kTempRTCubemap) : 0u,
                                       kRTReadWriteLinear, 1);
    if (texture == nullptr)
        return nullptr;
    // Native shadow maps compare depth before filtering, so bilinear lookups blend shadow results.
    // In the other formats filtering would average raw depths, so they use point sampling.
    const bool bilinear = layout.format == kNativeShadowMapFormat &&
                          (GetDeviceCaps().renderLoopFlagA || light.shadowType == kShadowSoft);
    texture->SetFilterMode(bilinear ? 1 : 0);
    texture->ApplySettings();
    // A pooled texture may already have its surfaces; it is created only when it has neither.
    if (texture->GetColorSurface() == nullptr && texture->GetDepthSurface() == nullptr && !texture->Create())
    {
        pool->Release(texture);
        return nullptr;
    }

    std::vector<ShadowCasterCandidate> candidates;
    CullShadowCasters(light, data, scene, scene.excludeLightmappedShadowCasters, cameraCullingMask, candidates);
    MinMaxAABB casterBounds;
    std::vector<ShadowCaster> casters;
    std::vector<ShadowCasterEntry> entries;
    CollectShadowCasters(light, data, candidates, casterBounds, casters, entries);
    if (casters.empty())
    {
        pool->Release(texture);
        return nullptr;
    }
    // Wireframe would leave holes in the map, so it is off while drawing. No return lies between
    // here and the restore, and one added there would leave it switched off.
    const bool wireframe = device->GetWireframe();
    device->SetWireframe(false);
    // Empty when no caster is in view, such as a lone tower behind the camera; the directional fit
    // then uses the receivers' bounds.
    if (casterBounds.IsEmpty())
        casterBounds = receiverBounds;
    if (light.type == kLightDirectional)
        RenderDirectional(*device, texture, data, light, casterBounds, receiverBounds, casters, entries, layout.width,
                          layout.height, outMatrices);
    else if (light.type == kLightPoint)
        RenderPoint(*device, texture, data, light, casters, entries);
    else
        RenderSpot(*device, texture, data, light, casters, entries, outMatrices);
    device->SetWireframe(wireframe);
    return texture;
}
