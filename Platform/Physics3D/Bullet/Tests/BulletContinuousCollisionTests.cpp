// Continuous collision on Bullet: a body thrown at a thin plate faster than
// the plate is thick per step stops on it when its shapes carry skeletons
// (also one replaced after creation), each shape along its own path, and only
// things its shapes collide with stop it: not triggers, not filtered groups,
// and moving bodies only for shapes that ask for it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "TestSupport/Physics3D/SquareMesh.h"

using namespace physics3d;

namespace
{
enum class Plate
{
    kStaticBox,
    kStaticMesh,
    kKinematicBox,
    kDynamicBox,
    kTriggerBox,
    kFilteredBox,
};

struct ThrowCase
{
    const char* name;
    Plate plate;
    bool skeletons;
    uint32_t shapeFlags;
    // The plate lies under the second of two balls only.
    bool underSecondBall;
    bool stops;
};

class BulletContinuousScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sdk = CreateBulletPhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        ASSERT_NE(sdk, nullptr);
        cooking = CreateBulletCooking(nullptr, nullptr);
        sdk->setParameter(kSkinWidth, 0.01f);
        sdk->setParameter(kContinuousCD, 1.0f);
        sdk->setParameter(kCCDEpsilon, 0.01f);
        SceneDesc desc;
        desc.gravity = Vec3(0, -10, 0);
        scene = sdk->createScene(desc);
        scene->setGroupCollisionFlag(0, 1, false);
    }
    void TearDown() override
    {
        cooking->release();
        sdk->release();
    }

    // The octahedron of half a ball's radius that the engine gives a ball.
    CCDSkeleton* Skeleton(float radius)
    {
        const float r = radius * 0.5f;
        const float points[6][3] = {{0, -r, 0}, {-r, 0, 0}, {0, 0, -r}, {r, 0, 0}, {0, 0, r}, {0, r, 0}};
        const uint32_t triangles[8][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}, {0, 4, 1},
                                          {5, 2, 1}, {5, 3, 2}, {5, 4, 3}, {5, 1, 4}};
        SimpleTriangleMesh mesh;
        mesh.numVertices = 6;
        mesh.numTriangles = 8;
        mesh.points = points;
        mesh.triangles = triangles;
        return sdk->createCCDSkeleton(mesh);
    }

    // A plate 0.2 thick with its top at height 0 and its centre at x, wide
    // enough for both balls or for one.
    Actor* MakePlate(Plate kind, float x, float width)
    {
        BodyDesc body;
        body.mass = 1000.0f;
        body.flags |= kBodyDisableGravity;
        if (kind == Plate::kKinematicBox)
            body.flags |= kBodyKinematic;
        BoxShapeDesc box;
        box.dimensions = Vec3(width * 0.5f, 0.1f, 1);
        box.localPose.t = Vec3(0, -0.1f, 0);
        box.group = kind == Plate::kFilteredBox ? 1 : 0;
        box.shapeFlags = kind == Plate::kTriggerBox ? kShapeTriggerEnable : 0;
        TriangleMeshShapeDesc mesh;
        ActorDesc desc;
        desc.globalPose.t = Vec3(x, 0, 0);
        if (kind == Plate::kStaticMesh)
        {
            mesh.meshData = CreateSquareMesh(*sdk, *cooking, width);
            desc.shapes.push_back(&mesh);
        }
        else
            desc.shapes.push_back(&box);
        if (kind == Plate::kKinematicBox || kind == Plate::kDynamicBox)
            desc.body = &body;
        return scene->createActor(desc);
    }

    // Two balls of radius 0.5, 3 apart, on one body, the second above x,
    // thrown down at 400 m/s: 2 m or 8 m a step, from a height at which no
    // step touches the plate.
    Actor* Throw(const ThrowCase& c, float x)
    {
        BodyDesc body;
        body.linearVelocity = Vec3(0, -400, 0);
        SphereShapeDesc balls[2];
        ActorDesc desc;
        for (int i = 0; i < 2; ++i)
        {
            balls[i].radius = 0.5f;
            balls[i].localPose.t = Vec3(i == 0 ? -1.5f : 1.5f, 0, 0);
            balls[i].shapeFlags = c.shapeFlags;
            balls[i].ccdSkeleton = c.skeletons ? Skeleton(0.5f) : nullptr;
            desc.shapes.push_back(&balls[i]);
        }
        desc.body = &body;
        desc.globalPose.t = Vec3(x - 1.5f, 20.6f, 0);
        Actor* actor = scene->createActor(desc);
        actor->updateMassFromShapes(0.0f, 1.0f);
        // As after a resize: the second ball takes a new skeleton and the old
        // one is released at once.
        Shape& second = *actor->getShapes()[1];
        if (CCDSkeleton* old = second.getCCDSkeleton())
        {
            second.setCCDSkeleton(Skeleton(0.5f));
            sdk->releaseCCDSkeleton(*old);
        }
        return actor;
    }

    PhysicsSDK* sdk = nullptr;
    Cooking* cooking = nullptr;
    Scene* scene = nullptr;
};

TEST_F(BulletContinuousScene, ThrownBodyStopsOnlyOnWhatItsShapesCollideWith)
{
    const ThrowCase cases[] = {
        {"static box", Plate::kStaticBox, true, 0, false, true},
        {"static mesh", Plate::kStaticMesh, true, 0, false, true},
        {"under the second ball", Plate::kStaticBox, true, 0, true, true},
        {"kinematic box", Plate::kKinematicBox, true, 0, false, true},
        {"dynamic box, dynamic sweeps", Plate::kDynamicBox, true, kShapeDynamicDynamicCCD, false, true},
        {"dynamic box", Plate::kDynamicBox, true, 0, false, false},
        {"trigger box", Plate::kTriggerBox, true, 0, false, false},
        {"box in a group it ignores", Plate::kFilteredBox, true, 0, false, false},
        {"no skeletons", Plate::kStaticBox, false, 0, false, false},
    };
    for (float fixedStep : {0.02f, 0.005f})
    {
        std::vector<Actor*> plates, thrown;
        float x = 0.0f;
        for (const ThrowCase& c : cases)
        {
            x += 10.0f;
            plates.push_back(MakePlate(c.plate, c.underSecondBall ? x : x - 1.5f, c.underSecondBall ? 2.0f : 6.0f));
            thrown.push_back(Throw(c, x));
            ASSERT_NE(plates.back(), nullptr) << c.name;
        }
        // The height of the second ball's centre over the plate's top.
        auto height = [&](size_t i)
        { return thrown[i]->getShapes()[1]->getGlobalPose().t.y - plates[i]->getGlobalPosition().y; };
        std::vector<float> lowest(thrown.size(), 1e9f);
        for (int step = 0; step < int(0.1f / fixedStep); ++step)
        {
            scene->simulate(fixedStep);
            scene->fetchResults(kRigidBodyFinished, true);
            for (size_t i = 0; i < thrown.size(); ++i)
                lowest[i] = std::min(lowest[i], height(i));
        }
        for (size_t i = 0; i < thrown.size(); ++i)
        {
            SCOPED_TRACE(testing::Message() << cases[i].name << ", fixed step " << fixedStep);
            if (cases[i].stops)
                EXPECT_GT(lowest[i], 0.0f) << "never sinks more than half into the plate";
            else
                EXPECT_LT(height(i), -10.0f) << "went through";
            scene->releaseActor(*thrown[i]);
            scene->releaseActor(*plates[i]);
        }
    }
}
}
