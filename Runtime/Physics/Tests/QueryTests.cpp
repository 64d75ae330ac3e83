// Queries of the main scene: the exact kit calls on the fake, and hits,
// sets, sweeps and overlaps on Bullet among boxes, balls, a capsule and a
// mesh floor.

#include <algorithm>
#include <cmath>

#include "Platform/Physics3D/Shape.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

using namespace physics3d;

namespace
{
// As a signed mask this is -1. The fake's call log prints it as 4294967295.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// -5 is 0xFFFFFFFB, which has only bit 2 clear. The call log prints it as 4294967291.
constexpr uint32_t kAllButLayer2 = uint32_t(-5);

// Results are set by hand here and each call is logged as text, so the test checks what is passed
// in and out, not geometry.
class QueryCallTest : public FakeKitTest
{
};

// One prepared kit hit goes through every query. The test then compares the converted results and
// the complete list of kit calls.
TEST_F(QueryCallTest, QueriesPassTheKitsValues)
{
    GameObject& box = Create("box", {"BoxCollider"});
    // The kit only knows shapes, so each query has to find its way from this shape back to the
    // BoxCollider.
    Shape* shape = Get<BoxCollider>(box).GetShape();
    physics3d::RaycastHit kitHit;
    kitHit.shape = shape;
    kitHit.worldImpact = Vec3(0, 1, 0);
    kitHit.worldNormal = Vec3(0, 1, 0);
    // The fractions below are exact in binary, so the float results can be compared with
    // EXPECT_EQ.
    kitHit.faceID = 7;
    kitHit.distance = 0.25f;
    kitHit.u = 0.5f;
    kitHit.v = 0.125f;
    FakeMainScene().SetQueryResults(kitHit, {shape});
    // OverlapSphere asks each reported shape whether it really reaches the sphere. Without this
    // answer the overlap below would be empty.
    static_cast<FakeShape*>(shape)->SetOverlapsSphereForTest(true);
    // The whole log is compared at the end, so it must hold nothing from the setup.
    ClearCalls();

    ::RaycastHit hit;
    const ::Ray down(Vector3f(0, 5, 0), Vector3f(0, -1, 0));
    // An infinite distance reaches the kit as the largest finite float, logged as 3.40282e+38.
    ASSERT_TRUE(Manager().Raycast(down, hit, INFINITY, kAllButLayer2));
    EXPECT_EQ(hit.collider, &Get<BoxCollider>(box));
    EXPECT_EQ(hit.faceID, 7u);
    EXPECT_EQ(hit.uv.x, 0.5f);
    EXPECT_EQ(hit.uv.y, 0.125f);
    EXPECT_EQ(Manager().RaycastAll(down, 10.0f, kAllLayers).size(), 1u);
    // A sweep takes a motion vector instead of a direction and a length. With an infinite distance
    // the unit direction is scaled by 1000000, which gives the logged (0, -1e+06, 0).
    ASSERT_TRUE(Manager().CapsuleCast(Vector3f(0, 5, 0), Vector3f(0, 6, 0), 0.5f, Vector3f(0, -1, 0), hit, INFINITY,
                                      kAllLayers));
    // The kit reports a sweep's distance as a fraction of the motion: 0.25 x 1000000 = 250000.
    EXPECT_EQ(hit.distance, 250000.0f) << "fraction x 1000000";
    EXPECT_EQ(hit.faceID, 7u);
    // A sweep hit carries no uv, although the kit hit holds 0.5 and hit.uv still had that value
    // from the ray cast.
    EXPECT_EQ(hit.uv.x, 0.0f);
    EXPECT_EQ(Manager().OverlapSphere(Vector3f(1, 2, 3), 4.0f, kAllLayers).size(), 1u);
    EXPECT_TRUE(Manager().CheckSphere(Vector3f(1, 2, 3), 4.0f, 1u));

    // Order counts, and so do the scene and shape names. Five queries are logged before the
    // closing overlap, but there are six calls, because OverlapSphere asks the scene first and
    // then the shape.
    const std::vector<std::string> expected = {
        "scene2.raycastClosestShape((0, 5, 0), (0, -1, 0), 3, 4294967291, 3.40282e+38, 4294967295)",
        "scene2.raycastAllShapes((0, 5, 0), (0, -1, 0), 3, 4294967295, 10, 4294967295)",
        "scene2.linearCapsuleSweep((0, 5, 0), (0, 6, 0), 0.5, (0, -1e+06, 0), 3, 4294967295)",
        "scene2.overlapSphereShapes((1, 2, 3), 4, 3, 0, null, report, 4294967295, false)",
        "shape4.checkOverlapSphere((1, 2, 3), 4)",
        "scene2.checkOverlapSphere((1, 2, 3), 4, 3, 1)",
    };
    EXPECT_EQ(FakeSDK().Log().Calls(), expected);

    // The overlap keeps only shapes that reach into the sphere themselves.
    static_cast<FakeShape*>(shape)->SetOverlapsSphereForTest(false);
    // The scene still reports the shape, so the empty result comes from the shape's own answer.
    EXPECT_TRUE(Manager().OverlapSphere(Vector3f(1, 2, 3), 4.0f, kAllLayers).empty());
}

// A 20 x 20 floor at y = 0 with three unit-sized shapes above it at x = 0, 5 and -5. Their centres
// are at y = 1, so each spans y 0.5 to 1.5 and leaves a gap above the floor.
class BulletQueryTest : public BulletKitTest
{
protected:
    // The base SetUp has to run first, because it starts the kit and the manager that the
    // colliders below are created in.
    void SetUp() override
    {
        BulletKitTest::SetUp();
        const std::vector<Vector3f> floorPoints = {Vector3f(-10, 0, -10), Vector3f(10, 0, -10), Vector3f(10, 0, 10),
                                                   Vector3f(-10, 0, 10)};
        floor = &Create("floor", {"MeshCollider"});
        // Two triangles share the diagonal x = z. Both are wound so that their normals point up,
        // towards the rays that come from above.
        Get<MeshCollider>(*floor).SetSharedMesh(&MakeMesh(floorPoints, {0, 2, 1, 0, 3, 2}));
        box = &Create("box", {"BoxCollider"});
        TransformOf(*box).SetPosition(Vector3f(0, 1, 0));
        ball = &Create("ball", {"SphereCollider"});
        TransformOf(*ball).SetPosition(Vector3f(5, 1, 0));
        hidden = &Create("hidden", {"BoxCollider"});
        TransformOf(*hidden).SetPosition(Vector3f(-5, 1, 0));
        hidden->SetLayer(2);
    }

    // Set anew for each test. The fixture destroys the objects, so these pointers own nothing.
    GameObject* floor = nullptr;
    GameObject* box = nullptr;
    GameObject* ball = nullptr;
    GameObject* hidden = nullptr;
};

TEST_F(BulletQueryTest, RaysFindTheNearestHitAndEveryHit)
{
    ::RaycastHit hit;
    // The box top is at 1 + 0.5 = 1.5, so a ray from y = 10 travels 8.5. The floor is on the same
    // line at 10 and must lose to the nearer hit.
    ASSERT_TRUE(Manager().Raycast(::Ray(Vector3f(0, 10, 0), Vector3f(0, -1, 0)), hit, INFINITY, kAllLayers));
    EXPECT_EQ(hit.collider, &Get<BoxCollider>(*box));
    ExpectNear(Vector3f(0, 1.5f, 0), hit.point, 1e-3f);
    ExpectNear(Vector3f(0, 1, 0), hit.normal, 1e-4f);
    EXPECT_NEAR(hit.distance, 8.5f, 1e-3f);

    // (3, 4) is clear of the other shapes and off the floor's diagonal, so the hit lies strictly
    // inside one triangle. That is why the uv checks below can exclude the edges.
    ASSERT_TRUE(Manager().Raycast(::Ray(Vector3f(3, 10, 4), Vector3f(0, -1, 0)), hit, 20.0f, kAllLayers));
    EXPECT_EQ(hit.collider, &Get<MeshCollider>(*floor));
    EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
    EXPECT_LT(hit.faceID, 2u);
    EXPECT_GT(hit.uv.x, 0.0f);
    EXPECT_GT(hit.uv.y, 0.0f);
    EXPECT_LT(hit.uv.x + hit.uv.y, 1.0f);
    // The floor is 10 away, so a ray of 9 ends 1 short of it.
    EXPECT_FALSE(Manager().Raycast(::Ray(Vector3f(3, 10, 4), Vector3f(0, -1, 0)), hit, 9.0f, kAllLayers));

    std::vector<Collider*> all;
    for (const ::RaycastHit& each : Manager().RaycastAll(::Ray(Vector3f(0, 10, 0), Vector3f(0, -1, 0)), 20.0f, kAllLayers))
        all.push_back(each.collider);
    // The order of the hits is not part of the check, so both lists are sorted by address. A
    // collider reported twice would still make them differ.
    std::sort(all.begin(), all.end());
    std::vector<Collider*> expected = {&Get<BoxCollider>(*box), &Get<MeshCollider>(*floor)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all, expected);
}

TEST_F(BulletQueryTest, LayersAndTriggersDecideWhatRaysSee)
{
    ::RaycastHit hit;
    const ::Ray down(Vector3f(-5, 10, 0), Vector3f(0, -1, 0));
    // First the same ray with all layers, to show that the box on layer 2 is in its way.
    ASSERT_TRUE(Manager().Raycast(down, hit, 20.0f, kAllLayers));
    EXPECT_EQ(hit.collider, &Get<BoxCollider>(*hidden));
    ASSERT_TRUE(Manager().Raycast(down, hit, 20.0f, kAllButLayer2));
    EXPECT_EQ(hit.collider, &Get<MeshCollider>(*floor)) << "layer 2 is skipped";

    // Triggers are hit by rays only while the manager says so when they are made.
    Get<BoxCollider>(*hidden).SetIsTrigger(true);
    ASSERT_TRUE(Manager().Raycast(down, hit, 20.0f, kAllLayers));
    EXPECT_EQ(hit.collider, &Get<BoxCollider>(*hidden));
    Manager().SetRaycastsHitTriggers(false);
    // The box is already a trigger. It is set again because changing the manager's setting alone
    // is not expected to reach a trigger that was set up before.
    Get<BoxCollider>(*hidden).SetIsTrigger(true);
    ASSERT_TRUE(Manager().Raycast(down, hit, 20.0f, kAllLayers));
    EXPECT_EQ(hit.collider, &Get<MeshCollider>(*floor));
}

TEST_F(BulletQueryTest, CapsuleCastsAndSphereOverlaps)
{
    ::RaycastHit hit;
    // The lower cap starts at 6 - 0.5 = 5.5 and the ball's top is at 1.5, so the capsule travels
    // 4.
    ASSERT_TRUE(Manager().CapsuleCast(Vector3f(5, 6, 0), Vector3f(5, 7, 0), 0.5f, Vector3f(0, -1, 0), hit, 10.0f,
                                      kAllLayers));
    EXPECT_EQ(hit.collider, &Get<SphereCollider>(*ball));
    EXPECT_NEAR(hit.distance, 4.0f, 0.02f) << "the lower cap meets the top of the ball";
    // At x = 8 the capsule reaches only to 7.5, past the ball's edge at 5.5, so it falls 5.5 to
    // the floor.
    ASSERT_TRUE(Manager().CapsuleCast(Vector3f(8, 6, 0), Vector3f(8, 7, 0), 0.5f, Vector3f(0, -1, 0), hit, INFINITY,
                                      kAllLayers));
    EXPECT_EQ(hit.collider, &Get<MeshCollider>(*floor));
    EXPECT_NEAR(hit.distance, 5.5f, 0.02f);

    // In the corner of the ball's bounds but outside the ball.
    const Vector3f corner(5.45f, 1.45f, 0.45f);
    // The point is 0.45 from the ball's centre on each axis, about 0.78 in all. The two radii add
    // up to only 0.6.
    EXPECT_TRUE(Manager().OverlapSphere(corner, 0.1f, kAllLayers).empty());
    EXPECT_FALSE(Manager().CheckSphere(corner, 0.1f, kAllLayers));
    // Here the centres are 0.6 apart and the radii add up to 0.7. Box and floor are both out of
    // reach.
    const std::vector<Collider*>& touching = Manager().OverlapSphere(Vector3f(5, 1, 0.6f), 0.2f, kAllLayers);
    EXPECT_EQ(touching, std::vector<Collider*>{&Get<SphereCollider>(*ball)});
    EXPECT_TRUE(Manager().CheckSphere(Vector3f(5, 1, 0.6f), 0.2f, kAllLayers));
    EXPECT_FALSE(Manager().CheckSphere(Vector3f(5, 1, 0.6f), 0.2f, kAllButLayer2 & ~1u)) << "the ball is on layer 0";
}

// Expected points, normals and distances are worked out by hand and compared closely, for scene
// queries and for the shape itself. The targets stand at z = 30 and 50, away from the fixture's
// shapes, so each ray can meet one collider only.
TEST_F(BulletQueryTest, SphereAndCapsuleHitsAreExact)
{
    GameObject& sphere = Create("sphere", {"SphereCollider"});
    TransformOf(sphere).SetPosition(Vector3f(10, 0, 30));
    Get<SphereCollider>(sphere).SetRadius(1.0f);
    // Lies along z: its cap centres are (20, 5, 49) and (20, 5, 51).
    GameObject& capsule = Create("capsule", {"CapsuleCollider"});
    TransformOf(capsule).SetPosition(Vector3f(20, 5, 50));
    Get<CapsuleCollider>(capsule).SetRadius(0.5f);
    // The height includes both caps: 3 - 2 x 0.5 leaves 2 between the cap centres, and the ends
    // are at z = 48.5 and 51.5.
    Get<CapsuleCollider>(capsule).SetHeight(3.0f);
    Get<CapsuleCollider>(capsule).SetDirection(2);

    // The oblique ray passes the sphere's centre at x -0.28 and y 0.48. On a unit sphere the
    // remaining z offset is this root, about 0.831.
    const float root = std::sqrt(0.6912f); // 1 - 0.28^2 - 0.48^2
    // The cap ray passes the cap centre at x 0.3 and z 0.2 with radius 0.5, which leaves a height
    // of about 0.346. Dividing the offsets by 0.5 gives the normal.
    const float capRoot = std::sqrt(0.12f); // 0.25 - 0.3^2 - 0.2^2
    // Each direction is a unit axis, so the distance is a plain difference of coordinates. In the
    // first case y is 0.6 off centre, so x is 0.8 off: the hit is at 10 - 0.8 = 9.2, which is 4.2
    // from 5.
    const struct
    {
        const char* what;
        GameObject* target;
        Vector3f origin, direction, point, normal;
        float distance;
    } cases[] = {
        {"sphere, off centre", &sphere, {5, 0.6f, 30}, {1, 0, 0}, {9.2f, 0.6f, 30}, {-0.8f, 0.6f, 0}, 4.2f},
        {"sphere, oblique", &sphere, {9.72f, 0.48f, 35}, {0, 0, -1}, {9.72f, 0.48f, 30 + root},
         {-0.28f, 0.48f, root}, 5 - root},
        {"capsule side", &capsule, {17, 5.3f, 50.3f}, {1, 0, 0}, {19.6f, 5.3f, 50.3f}, {-0.8f, 0.6f, 0}, 2.6f},
        {"capsule cap", &capsule, {20.3f, 10, 51.2f}, {0, -1, 0}, {20.3f, 5 + capRoot, 51.2f},
         {0.6f, 2 * capRoot, 0.4f}, 5 - capRoot},
        {"capsule end on", &capsule, {20, 5, 60}, {0, 0, -1}, {20, 5, 51.5f}, {0, 0, 1}, 8.5f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Looking up the base class ID works for spheres and capsules alike. Each target has
        // exactly one collider.
        Collider& collider = *static_cast<Collider*>(c.target->QueryComponentDerivedFrom(kColliderClassID));
        const ::Ray ray(c.origin, c.direction);
        ::RaycastHit hit;
        ASSERT_TRUE(Manager().Raycast(ray, hit, 100.0f, kAllLayers));
        EXPECT_EQ(hit.collider, &collider);
        // Near 50 neighbouring floats are about 4e-6 apart, so this tolerance leaves room for only
        // a few rounding steps.
        ExpectNear(c.point, hit.point, 1e-5f);
        ExpectNear(c.normal, hit.normal, 1e-5f);
        EXPECT_NEAR(hit.distance, c.distance, 1e-5f);

        const std::vector<::RaycastHit>& all = Manager().RaycastAll(ray, 100.0f, kAllLayers);
        // One entry, not one for the way in and one for the way out. The assertion also guards the
        // reads of all[0].
        ASSERT_EQ(all.size(), 1u);
        ExpectNear(c.point, all[0].point, 1e-5f);
        ExpectNear(c.normal, all[0].normal, 1e-5f);

        // The shape's own test, which batched segment casts use.
        physics3d::RaycastHit shapeHit;
        // The 6 is the same value that a batch cast passes to a shape, as the call text in
        // RaycastServiceCapTest shows.
        ASSERT_TRUE(collider.GetShape()->raycast(physics3d::Ray{Vec3(c.origin.x, c.origin.y, c.origin.z),
                                                                Vec3(c.direction.x, c.direction.y, c.direction.z)},
                                                 100.0f, 6, shapeHit, false));
        ExpectNear(Vec3(c.normal.x, c.normal.y, c.normal.z), shapeHit.worldNormal, 1e-5f);
        EXPECT_NEAR(shapeHit.distance, c.distance, 1e-5f);
    }

    // Just past the sphere's top, and from inside either shape: no hit.
    ::RaycastHit hit;
    // The ray misses the sphere by 0.0005, so even a small margin around the shape would turn this
    // into a hit.
    EXPECT_FALSE(Manager().Raycast(::Ray(Vector3f(5, 1.0005f, 30), Vector3f(1, 0, 0)), hit, 100.0f, kAllLayers));
    EXPECT_FALSE(Manager().Raycast(::Ray(Vector3f(10, 0.5f, 30), Vector3f(1, 0, 0)), hit, 100.0f, kAllLayers));
    // The origin is on the capsule's axis, 0.2 before the cap centre. The ray leaves through the
    // cap, and a way out does not count as a hit.
    EXPECT_FALSE(Manager().Raycast(::Ray(Vector3f(20, 5, 50.8f), Vector3f(0, 0, 1)), hit, 100.0f, kAllLayers));
}
}
