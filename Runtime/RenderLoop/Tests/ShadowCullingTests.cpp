/*
 * Checks the shadow arithmetic on the CPU: caster culling planes, receiver range, cascade masks,
 * splits and fits, map sizes and point-light faces, with no graphics device set up. The culling
 * and fitting tests follow one path: CameraAlongZ describes a camera, SetupShadowCullData derives
 * the cull data from it, and that data goes to the function under test. A changed camera therefore
 * needs another setup call. Shadow projection 0 selects the close fit and 1 the stable fit, which
 * works with spheres.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/RenderLoop/ShadowCulling.h"
#include "Runtime/RenderLoop/ShadowMaps.h"

namespace
{
// The least a BaseRenderer needs to be created. The visibility check is handed layer and bounds as
// arguments, so the test varies just the cast-shadows flag and the lightmap index on it.
class CasterRenderer : public BaseRenderer
{
public:
    CasterRenderer() : BaseRenderer(kRendererTypeMesh) {}
    void Render(int, const VertexChannelBinding&) override {}
    void UpdateTransformInfo() override {}
    int GetLayer() const override { return 0; }
    int GetMaterialCount() const override { return 0; }
    int32_t GetMaterial(int) const override { return 0; }
};

// A camera at the origin looking down +z, 60 degrees, near 0.3, far 100, shadow distance 15.
ShadowCameraInfo CameraAlongZ(int projection, const Vector3f& position = Vector3f(0, 0, 0))
{
    ShadowCameraInfo camera;
    Matrix4x4f view, translate;
    camera.projection.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    view.SetScale(Vector3f(1, 1, -1));
    translate.SetTranslate(position * -1.0f);
    // A point is translated before its z is flipped: with the camera at (0, 1, 0), the world point
    // (0, 1, 5) goes to (0, 0, 5) and then to (0, 0, −5).
    view *= translate;
    view.Invert(camera.cameraToWorld);
    MultiplyMatrices4x4(camera.projection, view, camera.worldToClip);
    camera.position = position;
    camera.forward = Vector3f(0, 0, 1);
    camera.nearClip = 0.3f;
    camera.farClip = 100.0f;
    camera.qualityShadowDistance = 15.0f;
    camera.shadowProjection = projection;
    return camera;
}

// The tests pass a direction with type 1 and a position with type 2. Only the entries below the
// returned count may be read from the output.
int BuildPlanes(const ShadowCullData& data, int lightType, const Vector3f& light, Plane out[kMaxShadowCasterPlanes])
{
    const bool skip[6] = {};
    return BuildCasterCullPlanes(data.shadowPlanes, data.clipToWorld, data.cameraPosition, lightType, light, out, skip,
                                 1.0f, data.distanceRatio);
}

bool HasPlaneWithNormal(const Plane* planes, int count, const Vector3f& normal)
{
    // Searches by value, since a plane's place in the output changes when others are dropped. The
    // limit is on the squared length, so normals may differ by 0.001.
    for (int i = 0; i < count; ++i)
        if (SqrMagnitude(planes[i].normal - normal) < 1e-6f)
            return true;
    return false;
}

TEST(ShadowCasterPlanes, ADirectionalLightAlongTheViewDropsTheNearPlaneAndKeepsTheFarOne)
{
    ShadowCullData data;
    SetupShadowCullData(CameraAlongZ(0), data);
    Plane planes[kMaxShadowCasterPlanes];
    const int count = BuildPlanes(data, 1, Vector3f(0, 0, 1), planes);
    // The far plane, and one silhouette plane along each far edge (the sides face away like the near plane).
    EXPECT_EQ(count, 5);
    // Normals point into the volume, so the far plane's is (0, 0, −1), against the light. A side
    // plane of the 60 degree view has z = sin 30° = 0.5, along the light, and is dropped with the
    // near one.
    EXPECT_TRUE(HasPlaneWithNormal(planes, count, Vector3f(0, 0, -1)));
    EXPECT_FALSE(HasPlaneWithNormal(planes, count, Vector3f(0, 0, 1)));
    // A caster behind the camera still shadows the view; one far off to the side does not.
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(Vector3f(0, 0, -5), Vector3f(0.5f, 0.5f, 0.5f)), planes, count));
    // The silhouette planes run along the light from the far edges, 15 × tan 30° = 8.66 from the
    // axis, so x = 100 is well outside.
    EXPECT_FALSE(IntersectAABBPlaneBounds(AABB(Vector3f(100, 0, 5), Vector3f(0.5f, 0.5f, 0.5f)), planes, count));
    EXPECT_FALSE(IntersectAABBPlaneBounds(AABB(Vector3f(0, 0, 40), Vector3f(0.5f, 0.5f, 0.5f)), planes, count))
        << "beyond the shadow distance";

    // A light from the side: the planes facing it are kept and silhouettes appear only between different facings.
    const int side = BuildPlanes(data, 1, Vector3f(1, 0, 0), planes);
    EXPECT_LE(side, kMaxShadowCasterPlanes);
    // Light travels towards +x: a shadow cast from x = −20 can fall into the view, while one from
    // x = 20 moves away from it.
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(Vector3f(-20, 0, 5), Vector3f(0.5f, 0.5f, 0.5f)), planes, side))
        << "a caster up-light of the view";
    EXPECT_FALSE(IntersectAABBPlaneBounds(AABB(Vector3f(20, 0, 5), Vector3f(0.5f, 0.5f, 0.5f)), planes, side))
        << "a caster down-light of the view";
}

TEST(ShadowCasterPlanes, PointLightsInsideKeepSixPlanesAndALightJustOutsideMovesThatPlane)
{
    ShadowCullData data;
    SetupShadowCullData(CameraAlongZ(0), data);
    Plane planes[kMaxShadowCasterPlanes];
    EXPECT_EQ(BuildPlanes(data, 2, Vector3f(0, 0, 10), planes), 6);

    // 0.005 outside the left plane.
    const Plane& left = data.shadowPlanes[kShadowPlaneLeft];
    const Vector3f inside(0, 0, 10);
    // Stepping back along the unit normal by the point's own distance lands on the plane, and the
    // extra 0.005 ends just outside, at −0.005.
    const Vector3f light = inside - left.normal * (left.GetDistanceToPoint(inside) + 0.005f);
    ASSERT_NEAR(left.GetDistanceToPoint(light), -0.005f, 1e-4f);
    EXPECT_EQ(BuildPlanes(data, 2, light, planes), 6) << "kept, and no silhouette along it";
    // Indexing by kShadowPlaneLeft works because all six planes were kept in order. The left one
    // has been shifted to pass through the light.
    EXPECT_NEAR(planes[kShadowPlaneLeft].GetDistanceToPoint(light), 0.0f, 1e-4f);

    // Further outside: the plane goes and silhouette planes join the facing sides to the light.
    const Vector3f outside = inside - left.normal * (left.GetDistanceToPoint(inside) + 5.0f);
    const int count = BuildPlanes(data, 2, outside, planes);
    EXPECT_GT(count, 5);
    EXPECT_LE(count, kMaxShadowCasterPlanes);
    // The volume has to reach from the view to the light, as a caster may stand anywhere between;
    // a plane with the light behind it would cut such casters off.
    for (int i = 0; i < count; ++i)
        EXPECT_GE(planes[i].GetDistanceToPoint(outside), -1e-3f) << "every plane holds the light, plane " << i;
}

TEST(ShadowCasterPlanes, NeverMoreThanTenPlanesAndFiniteForAnyLight)
{
    ShadowCullData data;
    SetupShadowCullData(CameraAlongZ(1), data);
    Plane planes[kMaxShadowCasterPlanes];
    for (int i = 0; i < 200; ++i)
    {
        const float a = i * 0.37f, b = i * 0.11f;
        const Vector3f direction(std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b));
        for (int type : {1, 2})
        {
            // For a point light the radius grows from 0 to 99.5, so the first one sits exactly on
            // the camera position, where the frustum's side planes meet.
            const Vector3f vector = type == 1 ? direction : direction * (i * 0.5f);
            const int count = BuildPlanes(data, type, vector, planes);
            ASSERT_LE(count, kMaxShadowCasterPlanes);
            for (int p = 0; p < count; ++p)
                ASSERT_TRUE(std::isfinite(planes[p].distance) && std::isfinite(planes[p].normal.x));
        }
    }
}

// The tolerance is relative to b, but at least 1e-4: an entry of 100 may be off by 0.01, one of
// 0.2 by 0.0001. Pass the expected matrix second.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (std::fabs(a.m_Data[i] - b.m_Data[i]) > 1e-4f * std::fmax(1.0f, std::fabs(b.m_Data[i])))
            return false;
    return true;
}

TEST(ShadowCullData, AnObliqueProjectionCullsCastersThroughTheCamerasStandardFrustum)
{
    // The same camera, its near plane tilted to clip at a surface (a third projection row that mixes
    // in x): the culling must see the frustum the camera's planes give, not the skewed one.
    const ShadowCameraInfo standard = CameraAlongZ(0);
    ShadowCameraInfo oblique = standard;
    oblique.standardProjection = standard.projection;
    oblique.worldToCamera.SetScale(Vector3f(1, 1, -1));
    // Changes the row that yields clip z, so the depth planes tilt while x and y still project as
    // before; worldToClip has to be multiplied out after this.
    oblique.projection.Get(2, 0) = 0.6f;
    MultiplyMatrices4x4(oblique.projection, oblique.worldToCamera, oblique.worldToClip);
    ShadowCullData standardData, obliqueData;
    SetupShadowCullData(standard, standardData);
    SetupShadowCullData(oblique, obliqueData);
    EXPECT_TRUE(SameMatrix(standardData.worldToClip, standard.worldToClip)) << "a standard projection is kept";
    EXPECT_TRUE(SameMatrix(obliqueData.worldToClip, standard.worldToClip));
    EXPECT_TRUE(SameMatrix(obliqueData.clipToWorld, standardData.clipToWorld));
    EXPECT_TRUE(SameMatrix(obliqueData.cameraWorldToClip, oblique.worldToClip)) << "the camera's own, for drawing";
    for (const Vector3f& light : {Vector3f(0, 0, 1), Vector3f(1, -1, 0)})
    {
        Plane expected[kMaxShadowCasterPlanes], planes[kMaxShadowCasterPlanes];
        const int count = BuildPlanes(standardData, 1, light, expected);
        // Equal counts are required first, so that planes can be compared index by index.
        ASSERT_EQ(BuildPlanes(obliqueData, 1, light, planes), count);
        for (int p = 0; p < count; ++p)
        {
            EXPECT_LT(SqrMagnitude(planes[p].normal - expected[p].normal), 1e-6f) << "plane " << p;
            EXPECT_NEAR(planes[p].distance, expected[p].distance, 1e-3f) << "plane " << p;
        }
    }

    // An orthographic camera's corners run along the view, not from the camera position.
    ShadowCameraInfo orthographic = standard;
    orthographic.orthographic = true;
    orthographic.projection.SetOrtho(-2, 2, -2, 2, 0.3f, 100.0f);
    Matrix4x4f view;
    view.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(orthographic.projection, view, orthographic.worldToClip);
    ShadowCullData orthographicData;
    SetupShadowCullData(orthographic, orthographicData);
    EXPECT_TRUE(SameMatrix(orthographicData.worldToClip, orthographic.worldToClip));
    EXPECT_FALSE(IsObliqueFrustum(orthographicData.clipToWorld, Vector3f(0, 0, 0), Vector3f(0, 0, 1), true, 0.3f, 100.0f));
}

TEST(ShadowCasterVisibility, LayerDistancesLightmapsAndTheLightMask)
{
    ShadowCameraInfo camera = CameraAlongZ(0);
    camera.layerCullDistances[1] = 10.0f;
    ShadowCullData data;
    SetupShadowCullData(camera, data);
    CasterRenderer renderer;
    renderer.SetCastShadows(true);
    const Vector3f half(0.5f, 0.5f, 0.5f);
    // The limit for layer 1 is 10. Measured along the view, (15, 0, 1) counts as 1 and passes;
    // measured from the camera it is about 15.03 and fails, while (6, 0, 6) is about 8.49 and
    // passes.
    struct Case
    {
        int layer;
        Vector3f center;
        bool spherical;
        bool visible;
    } cases[] = {
        {0, Vector3f(0, 0, 500), false, true},  // distance 0 never culls
        {1, Vector3f(0, 0, 5), false, true},
        {1, Vector3f(0, 0, 20), false, false},
        {1, Vector3f(9, 0, 1), false, true},
        {1, Vector3f(15, 0, 1), false, true},   // along the view it is only 1 away
        {1, Vector3f(15, 0, 1), true, false},   // from the camera position it is 15 away
        {1, Vector3f(6, 0, 6), true, true},
    };
    for (const Case& c : cases)
    {
        data.sphericalLayerDistances = c.spherical;
        EXPECT_EQ(IsShadowCasterVisible(data, false, ~0u, renderer, c.layer, AABB(c.center, half)), c.visible)
            << "layer " << c.layer << " at " << c.center.x << ", " << c.center.z << " spherical " << c.spherical;
    }
    const AABB near(Vector3f(0, 0, 5), half);
    // XOR with 2 clears bit 1 of the full mask, the bit of layer 1, so a box that is near enough
    // is still refused.
    EXPECT_FALSE(IsShadowCasterVisible(data, false, ~0u ^ 2u, renderer, 1, near)) << "layer not in the mask";
    renderer.SetLightmapIndexInt(3);
    // The second argument leaves out lightmapped renderers: the same renderer with index 3 is
    // refused with true and accepted with false.
    EXPECT_FALSE(IsShadowCasterVisible(data, true, ~0u, renderer, 0, near));
    EXPECT_TRUE(IsShadowCasterVisible(data, false, ~0u, renderer, 0, near));
    renderer.SetLightmapIndexInt(-1);
    EXPECT_TRUE(IsShadowCasterVisible(data, true, ~0u, renderer, 0, near)) << "index 255 still casts";
    // Left to the end, as a renderer that casts no shadows would be refused in the cases above
    // too.
    renderer.SetCastShadows(false);
    EXPECT_FALSE(IsShadowCasterVisible(data, false, ~0u, renderer, 0, near));
}

TEST(ShadowReceivers, InRangeByTheFarPlaneOrTheStableFitSphere)
{
    ShadowCullData close;
    SetupShadowCullData(CameraAlongZ(0), close);
    EXPECT_FALSE(close.useSphere);
    const Vector3f half(0.5f, 0.5f, 0.5f);
    EXPECT_TRUE(IsShadowReceiverInRange(close, AABB(Vector3f(0, 0, 10), half)));
    EXPECT_FALSE(IsShadowReceiverInRange(close, AABB(Vector3f(0, 0, 20), half)));

    ShadowCullData stable;
    SetupShadowCullData(CameraAlongZ(1), stable);
    ASSERT_TRUE(stable.useSphere);
    // Factor 0.4 × (1 - 60 / 180): centre 4 along the view, radius 11.
    const float factor = 0.4f * (1.0f - 60.0f / 180.0f);
    EXPECT_NEAR(stable.sphereCenter.z, factor * 15.0f, 1e-4f);
    EXPECT_NEAR(stable.sphereRadius, (1.0f - factor) * 15.0f, 1e-4f);
    // Centre 4 plus radius 11 reaches z = 15: the box at 14 begins at 13.5, and the one at 16.5
    // begins at 16, past the sphere.
    EXPECT_TRUE(IsShadowReceiverInRange(stable, AABB(Vector3f(0, 0, 14), half)));
    EXPECT_FALSE(IsShadowReceiverInRange(stable, AABB(Vector3f(0, 0, 16.5f), half)));
    // Unclamped, the formula gives about −0.04 for 200 degrees and 0.84 for −200; the result is
    // held between 0 and 0.4.
    EXPECT_EQ(GetStableFitFactor(200.0f), 0.0f);
    EXPECT_EQ(GetStableFitFactor(-200.0f), 0.4f);
}

TEST(ShadowCascadeMasks, CloseFitWithOneCascadeKeepsMaskOneAndStableFitDropsFarCascades)
{
    ShadowCullData close;
    SetupShadowCullData(CameraAlongZ(0), close);
    const AABB casters[2] = {AABB(Vector3f(0, 0, 2), Vector3f(0.5f, 0.5f, 0.5f)),
                             AABB(Vector3f(500, 0, 2), Vector3f(0.5f, 0.5f, 0.5f))};
    uint32_t masks[2] = {};
    ShadowCascadeInfo cascades[4];
    cascades[0].enabled = true;
    cascades[0].splitNear = 0.3f;
    cascades[0].splitFar = 15.0f;
    CalculateCascadeMasks(casters, masks, 2, cascades, 1, Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1), close);
    // Bit i of a mask stands for cascade i. With one cascade there is nothing to choose between,
    // so even the caster at x = 500 keeps bit 0.
    EXPECT_EQ(masks[0], 1u);
    EXPECT_EQ(masks[1], 1u);

    // Two cascades with the stable fit: the far-off caster reaches neither sphere; the near one the first.
    ShadowCullData stable;
    SetupShadowCullData(CameraAlongZ(1), stable);
    cascades[0].splitFar = 5.0f;
    cascades[0].sphereCenter = Vector3f(0, 0, 2.5f);
    cascades[0].sphereRadius = 3.0f;
    cascades[1].enabled = true;
    cascades[1].splitNear = 5.0f;
    cascades[1].splitFar = 15.0f;
    cascades[1].sphereCenter = Vector3f(0, 0, 10);
    cascades[1].sphereRadius = 6.0f;
    // The light looks down -y: its right and up axes span x and z.
    CalculateCascadeMasks(casters, masks, 2, cascades, 2, Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, -1, 0),
                          stable);
    // The near caster spans z 1.5 to 2.5. The first sphere covers −0.5 to 5.5 and takes it; the
    // second starts at z = 4 and does not, so the mask is 1 and not 3.
    EXPECT_EQ(masks[0], 1u);
    EXPECT_EQ(masks[1], 0u);
}

TEST(ShadowMapSize, ByLightTypeResolutionScreenAndMemory)
{
    ShadowMapSizeInput input;
    input.pixelWidth = 1024;
    input.pixelHeight = 768;
    input.videoMemoryMB = 512;
    input.maxRenderBufferSize = 8192;
    int width = 0, height = 0;
    // One input object is reused to the end of the test, so a field keeps its value until it is
    // set again.
    CalculateShadowMapSize(input, width, height);
    EXPECT_EQ(width, 4096) << "3891 rounds up to 4096";
    input.maxRenderBufferSize = 2048;
    CalculateShadowMapSize(input, width, height);
    EXPECT_EQ(width, 2048) << "capped by the render-buffer limit";
    input.maxRenderBufferSize = 8192;
    input.resolutionShift = 3;
    CalculateShadowMapSize(input, width, height);
    // Each step of the shift halves the map: 4096 / 2³ = 512.
    EXPECT_EQ(width, 512);
    input.resolutionShift = 0;
    input.cascadeCount = 2;
    CalculateShadowMapSize(input, width, height);
    EXPECT_EQ(height, 2048) << "two cascades side by side";
    input.videoMemoryMB = 256;
    input.cascadeCount = 4;
    CalculateShadowMapSize(input, width, height);
    // With 256 MB the side stops at 2048, and four cascades in a 2 × 2 grid make the map square.
    EXPECT_EQ(width, 2048);
    EXPECT_EQ(height, 2048);

    // Spot: twice the light's screen size; point: as it is, capped lower.
    input.lightType = kShadowLightSpot;
    input.lightRectWidth = 0.25f;
    input.lightRectHeight = 0.25f;
    CalculateShadowMapSize(input, width, height);
    // A quarter of 1024 pixels is 256, doubled to 512.
    EXPECT_EQ(width, 512);
    input.lightType = kShadowLightPoint;
    input.lightRectWidth = 1.0f;
    CalculateShadowMapSize(input, width, height);
    EXPECT_EQ(width, 512) << "1024 capped at 512 below 480 MB";
    input.lightRectWidth = input.lightRectHeight = 0.001f;
    CalculateShadowMapSize(input, width, height);
    EXPECT_EQ(width, 16);
    input.lightType = kShadowLightDirectional;
    input.pixelWidth = input.pixelHeight = std::nanf("");
    CalculateShadowMapSize(input, width, height);
    EXPECT_EQ(width, 32) << "a degenerate camera gets the smallest map";

    // Resolutions out of range are clamped; -1 takes the quality level's.
    EXPECT_EQ(GetShadowResolutionShift(7, 0), 0);
    // The shift is 3 minus the resolution: 7 is held to 3 and gives 0, −5 is held to 0 and gives
    // 3, and −1 with quality level 1 gives 2.
    EXPECT_EQ(GetShadowResolutionShift(-5, 0), 3);
    EXPECT_EQ(GetShadowResolutionShift(-1, 1), 2);
}

TEST(ShadowMapSize, TheMemoryBudgetHalvesTheMapAndTooSmallGivesNone)
{
    int width = 4096, height = 4096;
    // 64 MB: the budget is 19,660 KB; 4096² depth takes 65,536 KB, 2048² 16,384 KB.
    EXPECT_TRUE(ApplyShadowMapMemoryBudget(width, height, false, 64.0f, 0));
    // Width and height are halved in place until the map fits, which is why they are reset before
    // each call.
    EXPECT_EQ(width, 2048);
    width = height = 4096;
    EXPECT_TRUE(ApplyShadowMapMemoryBudget(width, height, false, 64.0f, 40LL * 1024 * 1024));
    EXPECT_EQ(width, 1024) << "render textures in use shrink the budget";
    width = height = 4096;
    EXPECT_FALSE(ApplyShadowMapMemoryBudget(width, height, false, 0.0f, 0));
    // No size fits a budget of zero, so halving goes on until the map is too small and the call
    // returns false.
    EXPECT_LT(width, 5);
    width = height = 4096;
    EXPECT_FALSE(ApplyShadowMapMemoryBudget(width, height, false, std::nanf(""), 0));
}

TEST(ShadowCascades, SplitsGridAndBadCounts)
{
    float distances[5], fractions[5];
    CalculateCascadeSplits(4, distances, fractions, 0.3f, 150.3f);
    // Four cascades get lengths in the ratio 1 : 2 : 4 : 8, 15 parts in all, so they end at 1/15,
    // 3/15, 7/15 and 1. The second ends at 0.3 + 150 × 3/15 = 30.3.
    EXPECT_FLOAT_EQ(fractions[1], 1.0f / 15.0f);
    EXPECT_FLOAT_EQ(fractions[3], 7.0f / 15.0f);
    EXPECT_FLOAT_EQ(distances[2], 0.3f + 150.0f * 0.2f);
    EXPECT_FLOAT_EQ(distances[4], 150.3f);
    CalculateCascadeSplits(2, distances, fractions, 1.0f, 31.0f);
    EXPECT_FLOAT_EQ(distances[1], 11.0f);
    EXPECT_FLOAT_EQ(distances[3], 31.0f * 1.1f) << "continued past the count";
    CalculateCascadeSplits(3, distances, fractions, 1.0f, 31.0f);
    EXPECT_EQ(fractions[1], 1.0f) << "three cascades draw one";
    EXPECT_EQ(SanitizeShadowCascadeCount(0), 1);
    EXPECT_EQ(SanitizeShadowCascadeCount(-4), 1);
    int columns = 0, rows = 0;
    GetShadowCascadeGrid(2, columns, rows);
    // Packs both results into one number: 21 is two columns and one row. A count of 9 falls back
    // to a single cell.
    EXPECT_EQ(columns * 10 + rows, 21);
    GetShadowCascadeGrid(4, columns, rows);
    EXPECT_EQ(columns * 10 + rows, 22);
    GetShadowCascadeGrid(9, columns, rows);
    EXPECT_EQ(columns * 10 + rows, 11);
}

// A light shining straight down over a floor with a box on it.
DirectionalShadowFit DownwardFit(int fitMode)
{
    DirectionalShadowFit fit;
    fit.right = Vector3f(1, 0, 0);
    fit.up = Vector3f(0, 0, 1);
    fit.forward = Vector3f(0, -1, 0);
    fit.casterBounds = MinMaxAABB(Vector3f(-1, 0, 4), Vector3f(1, 2, 6));
    fit.receiverBounds = MinMaxAABB(Vector3f(-10, -0.1f, 0), Vector3f(10, 0, 20));
    fit.fitMode = fitMode;
    // The stable-fit test repeats this 512 when it works out the size of a texel; change both
    // together.
    fit.cellWidth = fit.cellHeight = 512;
    return fit;
}

TEST(ShadowCascadeFit, TheStableFitStaysOnTheTexelGridAsTheCameraMoves)
{
    float distances[5], fractions[5];
    CalculateCascadeSplits(1, distances, fractions, 0.3f, 15.0f);
    double texelSteps[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        ShadowCullData data;
        // The camera moves by 0.0004, a small part of a texel: with a sphere radius of 11 a texel
        // is 22 / 512, about 0.043.
        SetupShadowCullData(CameraAlongZ(1, Vector3f(0.0004f * i, 1, 0)), data);
        ShadowCascadeInfo cascade;
        FitDirectionalCascade(data, DownwardFit(1), fractions, 0, cascade);
        ASSERT_TRUE(cascade.enabled);
        const double texel = 2.0 * cascade.sphereRadius / 512.0;
        // The light camera's position along the light's right axis.
        texelSteps[i] = cascade.lightToWorld.Get(0, 3) / texel;
        EXPECT_NEAR(texelSteps[i], std::round(texelSteps[i]), 1e-2) << "whole texels, camera " << i;
    }
    // A tiny move may cross a rounding edge, so the two positions may be one texel apart; the
    // extra 0.01 is room for float error.
    EXPECT_NEAR(texelSteps[0], texelSteps[1], 1.01);
}

TEST(ShadowCascadeFit, CloseFitCoversTheReceiversAndDegenerateInputGivesNoCascade)
{
    float distances[5], fractions[5];
    CalculateCascadeSplits(1, distances, fractions, 0.3f, 15.0f);
    ShadowCullData data;
    SetupShadowCullData(CameraAlongZ(0, Vector3f(0, 1, 0)), data);
    ShadowCascadeInfo cascade;
    FitDirectionalCascade(data, DownwardFit(0), fractions, 0, cascade);
    ASSERT_TRUE(cascade.enabled);
    // The floor in front of the camera lands inside the map.
    const Vector3f texture = cascade.shadowMatrix.MultiplyPoint3(Vector3f(0, 0, 5));
    EXPECT_GT(texture.x, 0.0f);
    EXPECT_LT(texture.x, 1.0f);
    EXPECT_GT(texture.y, 0.0f);
    EXPECT_LT(texture.y, 1.0f);
    EXPECT_GT(texture.z, 0.0f);
    EXPECT_LT(texture.z, 1.0f);

    // No caster in view: placed from the receivers.
    DirectionalShadowFit noCasters = DownwardFit(0);
    noCasters.casterBounds.Init();
    FitDirectionalCascade(data, noCasters, fractions, 0, cascade);
    EXPECT_TRUE(cascade.enabled);

    // Receivers away from the view slice, a zero shadow distance, NaN directions: no cascade.
    DirectionalShadowFit away = DownwardFit(0);
    away.receiverBounds = MinMaxAABB(Vector3f(500, 0, 500), Vector3f(501, 0, 501));
    FitDirectionalCascade(data, away, fractions, 0, cascade);
    EXPECT_FALSE(cascade.enabled);
    // The cascade still held a good fit from the call before, so a refused fit has to reset the
    // matrix as well as the flag.
    EXPECT_TRUE(cascade.shadowMatrix.IsIdentity());
    ShadowCameraInfo zero = CameraAlongZ(1);
    zero.qualityShadowDistance = 0.0f;
    SetupShadowCullData(zero, data);
    FitDirectionalCascade(data, DownwardFit(1), fractions, 0, cascade);
    EXPECT_FALSE(cascade.enabled);
    // Restores a usable shadow distance, so that the NaN direction alone causes the refusal.
    SetupShadowCullData(CameraAlongZ(1), data);
    DirectionalShadowFit nan = DownwardFit(1);
    nan.forward = Vector3f(std::nanf(""), 0, 0);
    FitDirectionalCascade(data, nan, fractions, 0, cascade);
    EXPECT_FALSE(cascade.enabled);
}

TEST(PointLightShadows, ACasterIsDrawnOnlyIntoTheFacesItCanReach)
{
    const Vector3f light(2, 3, 4);
    // Seen from the light the box spans x 4.5 to 5.5 and only ±0.5 in y and z, well within the 90
    // degree pyramid around +x, which is face 0.
    const AABB onPlusX(light + Vector3f(5, 0, 0), Vector3f(0.5f, 0.5f, 0.5f));
    const AABB aroundTheLight(light, Vector3f(1, 1, 1));
    int plusXFaces = 0, aroundFaces = 0;
    for (int face = 0; face < 6; ++face)
    {
        const bool reached = IsCasterInPointLightFace(face, light, 10.0f, onPlusX);
        EXPECT_EQ(reached, face == 0) << "face " << face;
        plusXFaces += reached;
        aroundFaces += IsCasterInPointLightFace(face, light, 10.0f, aroundTheLight);
    }
    EXPECT_EQ(plusXFaces, 1);
    EXPECT_EQ(aroundFaces, 6);
    float nearClip = 0.0f, farClip = 0.0f;
    GetPointLightFaceRange(10.0f, nearClip, farClip);
    EXPECT_FLOAT_EQ(nearClip, 0.01f);
    // The far plane lies 0.1 past the range, so geometry right at distance 10 is not cut off.
    EXPECT_FLOAT_EQ(farClip, 10.1f);
}
}  // namespace
