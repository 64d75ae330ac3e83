// Meshes and queries on Bullet: mesh hits carry their triangle and
// barycentric coordinates, multi-shape actors name the right shape, overlap
// queries separate bounds from shapes, convex meshes are hulls, and bodies
// rest on mesh floors.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "TestSupport/Physics3D/ByteStream.h"
#include "TestSupport/Physics3D/SquareMesh.h"

using namespace physics3d;

namespace
{
// One receiver for three kinds of report: overlap queries and contacts add to the shape list,
// raycasts add to the hit list. Nothing is cleared, so a fresh object is used for each query whose
// results are compared.
struct ShapeList : UserEntityReport, UserRaycastReport, UserContactReport
{
    void onContactNotify(ContactPair& pair, uint32_t) override
    {
        // Both shapes of each touching pair are added, so a shape appears once for every pair it
        // is in.
        for (const ContactShapePair& shapes : pair.shapePairs)
            found.insert(found.end(), shapes.shapes, shapes.shapes + 2);
    }
    bool onEvent(uint32_t count, Shape** shapes) override
    {
        found.insert(found.end(), shapes, shapes + count);
        // Returning true asks for the rest of the results.
        return true;
    }
    bool onHit(const RaycastHit& hit) override
    {
        hits.push_back(hit);
        return true;
    }
    std::vector<Shape*> found;
    std::vector<RaycastHit> hits;
};

class BulletMeshScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sdk = CreateBulletPhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        cooking = CreateBulletCooking(nullptr, nullptr);
        // A thin skin keeps resting heights close to the exact geometry, which the tolerances of
        // 0.02 to 0.03 below rely on.
        sdk->setParameter(kSkinWidth, 0.01f);
        SceneDesc desc;
        desc.gravity = Vec3(0, -10, 0);
        scene = sdk->createScene(desc);
    }
    void TearDown() override
    {
        cooking->release();
        sdk->release();
    }

    // A square floor of two triangles, size x size, at height 0 around the origin.
    TriangleMesh* Floor(float size)
    {
        TriangleMesh* mesh = CreateSquareMesh(*sdk, *cooking, size);
        EXPECT_NE(mesh, nullptr);
        return mesh;
    }

    Actor* StaticMeshes(std::initializer_list<Vec3> offsets, TriangleMesh* mesh)
    {
        // Sized once at the start, because the actor description keeps pointers to the elements
        // and a growing vector would move them.
        std::vector<TriangleMeshShapeDesc> shapes(offsets.size());
        ActorDesc desc;
        size_t i = 0;
        for (const Vec3& offset : offsets)
        {
            shapes[i].meshData = mesh;
            shapes[i].localPose.t = offset;
            // Shapes are added in the order of the offsets; the tests use that order to index
            // getShapes(). All of them share one mesh.
            desc.shapes.push_back(&shapes[i++]);
        }
        return scene->createActor(desc);
    }

    Actor* Body(const ShapeDesc& shape, const Vec3& position)
    {
        BodyDesc body;
        ActorDesc desc;
        desc.body = &body;
        desc.globalPose.t = position;
        desc.shapes.push_back(&shape);
        return scene->createActor(desc);
    }

    void Step(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            scene->simulate(0.02f);
            scene->fetchResults(kRigidBodyFinished, true);
        }
    }

    PhysicsSDK* sdk = nullptr;
    Cooking* cooking = nullptr;
    Scene* scene = nullptr;
};

TEST_F(BulletMeshScene, MeshHitsNameTheirShapeTriangleAndBarycentricPoint)
{
    TriangleMesh* mesh = Floor(10);
    // Two floors on one actor, the second 20 units along x and 1 lower.
    Actor* floors = StaticMeshes({Vec3(0, 0, 0), Vec3(20, -1, 0)}, mesh);
    ASSERT_NE(floors, nullptr);
    // The first ray meets the floor at the origin, the second the floor at x = 20, where its local
    // point is (-3, -4). Neither point is on the diagonal shared by the two triangles, so the
    // triangle is unambiguous.
    for (const Vec3& origin : {Vec3(2, 5, 3), Vec3(17, 5, -4)})
    {
        const bool second = origin.x > 10;
        RaycastHit hit;
        Shape* shape = scene->raycastClosestShape(Ray{origin, Vec3(0, -1, 0)}, kAllShapes, hit, 0xFFFFFFFF, 100,
                                                  kRaycastAll);
        ASSERT_EQ(shape, floors->getShapes()[second ? 1 : 0]);
        // Both rays start at height 5; the floors are at 0 and -1.
        EXPECT_NEAR(hit.distance, second ? 6.0f : 5.0f, 1e-4f);
        EXPECT_NEAR(hit.worldNormal.y, 1.0f, 1e-5f);
        // The hit point is the barycentric blend of its triangle's corners.
        const int corners[2][3] = {{0, 2, 1}, {0, 3, 2}};
        const float h = 5.0f;
        // The corners of the floor of size 10 in the mesh's own space, before the shape's offset
        // is added.
        const Vec3 points[4] = {Vec3(-h, 0, -h), Vec3(h, 0, -h), Vec3(h, 0, h), Vec3(-h, 0, h)};
        // An assertion rather than an expectation, since the index is used to read the two-row
        // corner table next.
        ASSERT_LT(hit.faceID, 2u);
        const Vec3 offset = second ? Vec3(20, -1, 0) : Vec3(0, 0, 0);
        const int* c = corners[hit.faceID];
        // The first corner has the weight 1 - u - v. For the ray at (2, 3) the triangle is 1 with
        // u = 0.1 and v = 0.7: 0.2 (-5, -5) + 0.1 (-5, 5) + 0.7 (5, 5) = (2, 3). Swapped
        // coordinates or a wrong triangle would blend to another point.
        Vec3 blended = points[c[0]] * (1 - hit.u - hit.v) + points[c[1]] * hit.u + points[c[2]] * hit.v + offset;
        EXPECT_NEAR(blended.x, origin.x, 1e-4f);
        EXPECT_NEAR(blended.z, origin.z, 1e-4f);
        EXPECT_GT(hit.u, 0.0f);
        EXPECT_GT(hit.v, 0.0f);

        RaycastHit single;
        // Asking the shape directly must name the same triangle and point as the query through the
        // scene.
        ASSERT_TRUE(shape->raycast(Ray{origin, Vec3(0, -1, 0)}, 100, kRaycastAll, single, false));
        EXPECT_EQ(single.faceID, hit.faceID);
        EXPECT_NEAR(single.u, hit.u, 1e-5f);
    }

    SphereShapeDesc ball;
    ball.radius = 0.5f;
    // Placed on the ray's path above the first floor, so the ray passes through the ball and then
    // meets the mesh.
    Actor* body = Body(ball, Vec3(2, 2, 3));
    ShapeList all;
    EXPECT_EQ(scene->raycastAllShapes(Ray{Vec3(2, 5, 3), Vec3(0, -1, 0)}, all, kAllShapes, 0xFFFFFFFF, 100,
                                      kRaycastAll),
              2u);
    std::vector<Shape*> shapes;
    for (const RaycastHit& hit : all.hits)
        shapes.push_back(hit.shape);
    // Both lists are sorted by address so that the comparison does not depend on the order in
    // which hits are reported.
    std::sort(shapes.begin(), shapes.end());
    std::vector<Shape*> expected = {floors->getShapes()[0], body->getShapes()[0]};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(shapes, expected);
}

TEST_F(BulletMeshScene, OverlapsByBoundsOrByShape)
{
    SphereShapeDesc ball;
    ball.radius = 1.0f;
    Shape* sphere = Body(ball, Vec3(0, 0, 0))->getShapes()[0];
    BoxShapeDesc box;
    box.dimensions = Vec3(0.5f, 0.5f, 0.5f);
    // The two boxes are out of reach of the small spheres and matter only to the box query at the
    // end.
    Body(box, Vec3(3, 0, 0));
    Body(box, Vec3(-3, 0, 0));

    // In the corner of the ball's box but outside the ball.
    const Sphere corner{Vec3(0.9f, 0.9f, 0.9f), 0.2f};
    ShapeList byBounds, byShape;
    // The corner sphere spans 0.7 to 1.1 on each axis and so enters the ball's box, which ends at
    // 1. Its centre is 0.9 sqrt(3) = 1.56 from the ball's, more than the radii's sum of 1.2, so
    // the exact test that follows finds nothing.
    EXPECT_EQ(scene->overlapSphereShapes(corner, kAllShapes, 0, nullptr, &byBounds, 0xFFFFFFFF, false), 1u);
    EXPECT_EQ(byBounds.found, std::vector<Shape*>{sphere});
    EXPECT_EQ(scene->overlapSphereShapes(corner, kAllShapes, 0, nullptr, &byShape, 0xFFFFFFFF, true), 0u);
    EXPECT_FALSE(sphere->checkOverlapSphere(corner));
    EXPECT_FALSE(scene->checkOverlapSphere(corner, kAllShapes, 0xFFFFFFFF));
    // Here the centres are 0.5 sqrt(3) = 0.87 apart, within the sum of 1.2.
    EXPECT_TRUE(sphere->checkOverlapSphere(Sphere{Vec3(0.5f, 0.5f, 0.5f), 0.2f}));
    EXPECT_FALSE(scene->checkOverlapSphere(Sphere{Vec3(0, 0, 0), 0.5f}, kStaticShapes, 0xFFFFFFFF))
        << "bodies are not static shapes";

    // A box query with room for two of the three shapes fills two and reports three.
    Shape* room[2] = {nullptr, nullptr};
    ShapeList reported;
    // The return value counts what was written to the array, up to its room of two, while the
    // report still receives all three shapes.
    EXPECT_EQ(scene->overlapAABBShapes(Bounds3{Vec3(-4, -1, -1), Vec3(4, 1, 1)}, kAllShapes, 2, room, &reported,
                                       0xFFFFFFFF, false),
              2u);
    EXPECT_NE(room[1], nullptr);
    EXPECT_EQ(reported.found.size(), 3u);
    EXPECT_EQ(scene->overlapAABBShapes(Bounds3{Vec3(-4, -1, -1), Vec3(4, 1, 1)}, kAllShapes, 2, room, nullptr,
                                       1u << 5, false),
              0u) << "no shape in group 5";
}

TEST_F(BulletMeshScene, CapsuleSweepStopsOnTheMeshTriangle)
{
    StaticMeshes({Vec3(0, 0, 0)}, Floor(10));
    SweepQueryHit hit;
    const Capsule capsule{Vec3(1, 5, 2), Vec3(1, 6, 2), 0.5f};
    ASSERT_EQ(scene->linearCapsuleSweep(capsule, Vec3(0, -10, 0), kSweepStatics | kSweepDynamics, hit, 0xFFFFFFFF),
              1u);
    // The sweep's result is a fraction of the motion, so it is multiplied by the length of 10: the
    // lowest point starts at 5 - 0.5 = 4.5, giving t = 0.45.
    EXPECT_NEAR(hit.t * 10.0f, 4.5f, 0.02f) << "the lower cap reaches the floor after 4.5";
    EXPECT_LT(hit.faceID, 2u);
    // The floor is static, so a sweep that asks for dynamic shapes only finds nothing.
    EXPECT_EQ(scene->linearCapsuleSweep(capsule, Vec3(0, -10, 0), kSweepDynamics, hit, 0xFFFFFFFF), 0u);
}

TEST_F(BulletMeshScene, ConvexMeshIsTheHullOfItsPoints)
{
    std::vector<float> points;
    // Each bit of the corner number picks the sign on one axis: corner 5, binary 101, is (1, -1,
    // 1).
    for (int corner = 0; corner < 8; ++corner)
        for (int axis = 0; axis < 3; ++axis)
            points.push_back((corner >> axis) & 1 ? 1.0f : -1.0f);
    // Two more points make the ten of the description; the hull has to drop both.
    points.insert(points.end(), {0.0f, 0.0f, 0.0f, 0.5f, 0.2f, -0.3f}); // inside
    ConvexMeshDesc desc;
    desc.numVertices = 10;
    desc.points = points.data();
    desc.flags = kConvexComputeConvex;
    ByteStream stream;
    ASSERT_TRUE(cooking->cookConvexMesh(desc, stream));
    ConvexMesh* hull = sdk->createConvexMesh(stream);
    ASSERT_NE(hull, nullptr);
    EXPECT_EQ(hull->getNbVertices(), 8u);
    // Six square faces of two triangles each.
    EXPECT_EQ(hull->getNbTriangles(), 12u);

    ConvexShapeDesc shape;
    shape.meshData = hull;
    ActorDesc actor;
    actor.shapes.push_back(&shape);
    actor.globalPose.t = Vec3(0, 3, 0);
    // No body is given, so the hull stays at height 3 and its top is at 4, where the ray from
    // above has to end.
    ASSERT_NE(scene->createActor(actor), nullptr);
    RaycastHit hit;
    ASSERT_NE(scene->raycastClosestShape(Ray{Vec3(0, 10, 0), Vec3(0, -1, 0)}, kAllShapes, hit, 0xFFFFFFFF, 20,
                                         kRaycastAll),
              nullptr);
    EXPECT_NEAR(hit.worldImpact.y, 4.0f, 0.02f);
}

TEST_F(BulletMeshScene, BodiesComeToRestOnAMeshFloor)
{
    Actor* floor = StaticMeshes({Vec3(0, 0, 0)}, Floor(20));
    ShapeList contacts;
    scene->setUserContactReport(&contacts);
    // Actors not given a group are in group 0, so this one pair of groups covers every contact in
    // the test.
    scene->setActorGroupPairFlags(0, 0, kNotifyOnStartTouch);
    BoxShapeDesc box;
    box.dimensions = Vec3(0.5f, 0.5f, 0.5f);
    SphereShapeDesc ball;
    ball.radius = 0.5f;
    Actor* cube = Body(box, Vec3(0, 3, 0));
    Actor* sphere = Body(ball, Vec3(3, 2, 1));
    Step(150);
    // Half the cube's height, and below it the ball's radius, above a floor at 0.
    EXPECT_NEAR(cube->getGlobalPosition().y, 0.5f, 0.03f);
    EXPECT_NEAR(sphere->getGlobalPosition().y, 0.5f, 0.03f);
    EXPECT_LT(Length(cube->getLinearVelocity()), 0.05f);
    ASSERT_FALSE(contacts.found.empty());
    // Contacts may name only the three shapes that exist here; the last check adds that the mesh
    // is among them.
    for (Shape* shape : contacts.found)
        EXPECT_TRUE(shape == floor->getShapes()[0] || shape == cube->getShapes()[0] || shape == sphere->getShapes()[0]);
    EXPECT_NE(std::find(contacts.found.begin(), contacts.found.end(), floor->getShapes()[0]), contacts.found.end());
}
}
