#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Batching/BaseRenderer.h"
#include "Runtime/Geometry/Intersection.h"
#include "Runtime/RenderLoop/ShadowCulling.h"

namespace
{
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
ShadowCameraInfo CameraAlongZ(int projection)
{
    ShadowCameraInfo camera;
    Matrix4x4f projectionMatrix, view;
    projectionMatrix.SetPerspective(60.0f, 1.0f, 0.3f, 100.0f);
    view.SetScale(Vector3f(1, 1, -1));
    MultiplyMatrices4x4(projectionMatrix, view, camera.worldToClip);
    camera.position = Vector3f(0, 0, 0);
    camera.forward = Vector3f(0, 0, 1);
    camera.nearClip = 0.3f;
    camera.farClip = 100.0f;
    camera.qualityShadowDistance = 15.0f;
    camera.shadowProjection = projection;
    return camera;
}

int BuildPlanes(const ShadowCullData& data, int lightType, const Vector3f& light, Plane out[kMaxShadowCasterPlanes])
{
    const bool skip[6] = {};
    return BuildCasterCullPlanes(data.shadowPlanes, data.clipToWorld, data.cameraPosition, lightType, light, out, skip,
                                 1.0f, data.distanceRatio);
}

bool HasPlaneWithNormal(const Plane* planes, int count, const Vector3f& normal)
{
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
    EXPECT_TRUE(HasPlaneWithNormal(planes, count, Vector3f(0, 0, -1)));
    EXPECT_FALSE(HasPlaneWithNormal(planes, count, Vector3f(0, 0, 1)));
    // A caster behind the camera still shadows the view; one far off to the side does not.
    EXPECT_TRUE(IntersectAABBPlaneBounds(AABB(Vector3f(0, 0, -5), Vector3f(0.5f, 0.5f, 0.5f)), planes, count));
    EXPECT_FALSE(IntersectAABBPlaneBounds(AABB(Vector3f(100, 0, 5), Vector3f(0.5f, 0.5f, 0.5f)), planes, count));
    EXPECT_FALSE(IntersectAABBPlaneBounds(AABB(Vector3f(0, 0, 40), Vector3f(0.5f, 0.5f, 0.5f)), planes, count))
        << "beyond the shadow distance";

    // A light from the side: the planes facing it are kept and silhouettes appear only between different facings.
    const int side = BuildPlanes(data, 1, Vector3f(1, 0, 0), planes);
    EXPECT_LE(side, kMaxShadowCasterPlanes);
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
    const Vector3f light = inside - left.normal * (left.GetDistanceToPoint(inside) + 0.005f);
    ASSERT_NEAR(left.GetDistanceToPoint(light), -0.005f, 1e-4f);
    EXPECT_EQ(BuildPlanes(data, 2, light, planes), 6) << "kept, and no silhouette along it";
    EXPECT_NEAR(planes[kShadowPlaneLeft].GetDistanceToPoint(light), 0.0f, 1e-4f);

    // Further outside: the plane goes and silhouette planes join the facing sides to the light.
    const Vector3f outside = inside - left.normal * (left.GetDistanceToPoint(inside) + 5.0f);
    const int count = BuildPlanes(data, 2, outside, planes);
    EXPECT_GT(count, 5);
    EXPECT_LE(count, kMaxShadowCasterPlanes);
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
            const Vector3f vector = type == 1 ? direction : direction * (i * 0.5f);
            const int count = BuildPlanes(data, type, vector, planes);
            ASSERT_LE(count, kMaxShadowCasterPlanes);
            for (int p = 0; p < count; ++p)
                ASSERT_TRUE(std::isfinite(planes[p].distance) && std::isfinite(planes[p].normal.x));
        }
    }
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
    EXPECT_FALSE(IsShadowCasterVisible(data, false, ~0u ^ 2u, renderer, 1, near)) << "layer not in the mask";
    renderer.SetLightmapIndexInt(3);
    EXPECT_FALSE(IsShadowCasterVisible(data, true, ~0u, renderer, 0, near));
    EXPECT_TRUE(IsShadowCasterVisible(data, false, ~0u, renderer, 0, near));
    renderer.SetLightmapIndexInt(-1);
    EXPECT_TRUE(IsShadowCasterVisible(data, true, ~0u, renderer, 0, near)) << "index 255 still casts";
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
    EXPECT_TRUE(IsShadowReceiverInRange(stable, AABB(Vector3f(0, 0, 14), half)));
    EXPECT_FALSE(IsShadowReceiverInRange(stable, AABB(Vector3f(0, 0, 16.5f), half)));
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
    EXPECT_EQ(masks[0], 1u);
    EXPECT_EQ(masks[1], 0u);
}
}  // namespace
