// Cloth on Bullet meets the scene: it comes to rest on a box, a sphere and a
// mesh floor instead of falling through them (unless its collision is off),
// pushes a light body down only when it collides two-way, and a tearable
// cloth pulled past its tear factor tears into new particles whose parents
// and faces the user's buffers receive; a tearable attachment lets go.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "Platform/Physics3D/ShapeDesc.h"
#include "TestSupport/Physics3D/ByteStream.h"
#include "TestSupport/Physics3D/SquareMesh.h"

namespace
{
using namespace physics3d;

// At this step 50 steps make one second, so Run(100) covers 2 s.
constexpr float kClothStep = 0.02f;

// Holds one world, one cloth and the buffers the cloth writes to. Tests that loop over cases call
// TearDown and then SetUp at the top of each pass: the framework has already built a world before
// the test body starts, and it takes down the one left by the last pass.
class BulletClothScene : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sdk = CreateBulletPhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        ASSERT_NE(sdk, nullptr);
        cooking = CreateBulletCooking(nullptr, nullptr);
        SceneDesc sceneDesc;
        sceneDesc.gravity = Vec3(0, -9.81f, 0);
        scene = sdk->createScene(sceneDesc);
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override
    {
        // The cloth goes first, while the scene that releases it still exists. It is null until
        // MakeCloth has run.
        if (cloth != nullptr)
            scene->releaseCloth(*cloth);
        cooking->release();
        sdk->release();
    }

    // An n × n grid of the given size in the xz plane, centred on (0, height, 0).
    void MakeCloth(int n, float size, float height, uint32_t flags, bool tearableMesh, uint32_t vertexRoom)
    {
        // Vertex needs the row length to find a particle later.
        grid = n;
        std::vector<float> points;
        // Particles are laid out row by row, so (x, z) is number z * n + x. For n 9 and size 0.8
        // the spacing is 0.1 and x runs from -0.4 to 0.4. n must be at least 2, since n - 1 is a
        // divisor.
        for (int z = 0; z < n; ++z)
            for (int x = 0; x < n; ++x)
                points.insert(points.end(),
                              {(x / float(n - 1) - 0.5f) * size, height, (z / float(n - 1) - 0.5f) * size});
        std::vector<uint16_t> triangles;
        for (int z = 0; z + 1 < n; ++z)
            for (int x = 0; x + 1 < n; ++x)
            {
                // The two triangles share the b-c diagonal and both face +y. For n 9 the first
                // quad has a 0, b 1, c 9, d 10 and gives (0, 9, 1) and (1, 9, 10).
                const uint16_t a = uint16_t(z * n + x), b = uint16_t(a + 1), c = uint16_t(a + n), d = uint16_t(c + 1);
                triangles.insert(triangles.end(), {a, c, b, b, c, d});
            }
        ClothMeshDesc meshDesc;
        meshDesc.numVertices = uint32_t(n * n);
        meshDesc.numTriangles = uint32_t(triangles.size() / 3);
        meshDesc.points = points.data();
        meshDesc.triangles = triangles.data();
        // Three 16-bit indices per triangle.
        meshDesc.triangleStrideBytes = 6;
        meshDesc.flags = kClothMesh16BitIndices | (tearableMesh ? kClothMeshTearable : 0);
        ByteStream stream;
        ASSERT_TRUE(cooking->cookClothMesh(meshDesc, stream));
        ClothMesh* mesh = sdk->createClothMesh(stream);
        ASSERT_NE(mesh, nullptr);

        // Tearing adds particles but no faces, so only the vertex and parent buffers get spare
        // room. All are sized before their addresses go into the description, because a later
        // resize could move them.
        const uint32_t room = uint32_t(n * n) + vertexRoom;
        positions.assign(size_t(room) * 3, 0.0f);
        indices.assign(triangles.size(), 0);
        // No particle number in these tests comes near 0xFFFF, so an entry that was never written
        // fails the parent checks. A fill of zeros would let some of them pass.
        parents.assign(room, 0xFFFF);
        ClothDesc desc;
        desc.clothMesh = mesh;
        desc.thickness = 0.02f;
        desc.flags = flags;
        desc.meshData.verticesPosBegin = positions.data();
        desc.meshData.verticesPosByteStride = 12;
        desc.meshData.maxVertices = room;
        desc.meshData.numVerticesPtr = &vertexCount;
        desc.meshData.indicesBegin = indices.data();
        desc.meshData.indicesByteStride = 2;
        desc.meshData.maxIndices = uint32_t(indices.size());
        desc.meshData.numIndicesPtr = &indexCount;
        desc.meshData.parentIndicesBegin = parents.data();
        desc.meshData.parentIndicesByteStride = 2;
        desc.meshData.maxParentIndices = room;
        desc.meshData.numParentIndicesPtr = &parentCount;
        desc.meshData.flags = kMeshData16BitIndices;
        cloth = scene->createCloth(desc);
        ASSERT_NE(cloth, nullptr);
    }

    // With no body in the description the actor is static. The description holds only a pointer to
    // the shape, so the caller's shape must live through the call.
    Actor* AddStatic(const ShapeDesc& shape, const Vec3& position)
    {
        ActorDesc desc;
        desc.shapes.push_back(&shape);
        desc.globalPose.t = position;
        return scene->createActor(desc);
    }

    // Each simulate is paired with its fetchResults, so the tests read the buffers between steps
    // and not during one.
    void Run(int steps)
    {
        for (int i = 0; i < steps; ++i)
        {
            scene->simulate(kClothStep);
            scene->fetchResults(kRigidBodyFinished, true);
        }
    }

    // Looks only at the particles reported, since the spare room beyond them is filled with zeros
    // and would count as height 0. With no particles it returns 1e9.
    float LowestY() const
    {
        float lowest = 1e9f;
        for (uint32_t i = 0; i < vertexCount; ++i)
            lowest = std::min(lowest, positions[size_t(i) * 3 + 1]);
        return lowest;
    }
    // Points at the x, y and z of a particle of the original grid, so [1] is its height.
    const float* Vertex(int x, int z) const { return &positions[size_t(z * grid + x) * 3]; }

    PhysicsSDK* sdk = nullptr;
    Cooking* cooking = nullptr;
    Scene* scene = nullptr;
    Cloth* cloth = nullptr;
    int grid = 0;
    // The cloth keeps writing through pointers to these buffers and counters, so they must not be
    // resized while it exists.
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> parents;
    uint32_t vertexCount = 0, indexCount = 0, parentCount = 0;
};

// The cases with collision off are the control: the same cloth over the same floor must fall
// through, which shows that contact is what holds it up in the others.
TEST_F(BulletClothScene, ClothRestsOnSolidsAndSurfacesInsteadOfFallingThrough)
{
    struct Case
    {
        const char* name;
        int floor; // 0 box, 1 sphere, 2 mesh
        uint32_t extraFlags;
        bool staysUp;
    };
    const Case cases[] = {
        {"box", 0, 0, true},
        {"sphere", 1, 0, true},
        {"mesh floor", 2, 0, true},
        {"box, collision off", 0, kClothDisableCollision, false},
        {"mesh floor, collision off", 2, kClothDisableCollision, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        BoxShapeDesc box;
        // These are half sizes: a box centred at -0.5 has its top at 0, as has the sphere of
        // radius 0.5, so one value of top serves every floor.
        box.dimensions = Vec3(2.0f, 0.5f, 2.0f);
        SphereShapeDesc sphere;
        sphere.radius = 0.5f;
        TriangleMeshShapeDesc meshShape;
        TriangleMesh* floorMesh = nullptr;
        float top = 0.0f;
        if (c.floor == 0)
        {
            ASSERT_NE(AddStatic(box, Vec3(0, -0.5f, 0)), nullptr);
        }
        else if (c.floor == 1)
        {
            ASSERT_NE(AddStatic(sphere, Vec3(0, -0.5f, 0)), nullptr);
        }
        else
        {
            floorMesh = CreateSquareMesh(*sdk, *cooking, 8.0f);
            ASSERT_NE(floorMesh, nullptr);
            meshShape.meshData = floorMesh;
            ASSERT_NE(AddStatic(meshShape, Vec3(0, 0, 0)), nullptr);
        }
        MakeCloth(9, 0.8f, 0.6f, kClothGravity | kClothBending | c.extraFlags, false, 0);
        // Two seconds are ample for the drop of 0.6, which takes about 0.35 s, and leave time to
        // settle. A cloth that meets nothing would fall nearly 20 in that time, far past the limit
        // of -1.
        Run(100);
        // The middle of the cloth lies on top of the floor (the sphere's top is at 0 too).
        const float middle = Vertex(4, 4)[1];
        if (c.staysUp)
        {
            EXPECT_GT(middle, top - 0.01f);
            EXPECT_LT(middle, top + 0.1f);
            // Over the sphere the edges hang down its sides, so the lowest particle gets a wider
            // limit than on the flat floors.
            EXPECT_GT(LowestY(), c.floor == 1 ? -1.2f : top - 0.01f);
        }
        else
            EXPECT_LT(middle, top - 1.0f);
        // LowestY would miss a NaN, because std::min keeps its first argument when the second
        // compares false, so each coordinate is checked here.
        for (uint32_t i = 0; i < vertexCount * 3; ++i)
            ASSERT_TRUE(std::isfinite(positions[i]));
    }
}

// The two passes differ only in the two-way flag. The one-way pass shows that the plate stays put
// by itself, so its fall in the other pass must come from the cloth.
TEST_F(BulletClothScene, OnlyATwoWayClothPushesTheBodyItLiesOn)
{
    for (bool twoWay : {false, true})
    {
        SCOPED_TRACE(twoWay ? "two-way" : "one-way");
        TearDown();
        SetUp();
        // A light box held up by nothing but its own zero gravity: the cloth's weight alone moves it.
        BoxShapeDesc box;
        box.dimensions = Vec3(1.0f, 0.1f, 1.0f);
        BodyDesc body;
        body.mass = 0.05f;
        ActorDesc desc;
        desc.shapes.push_back(&box);
        desc.body = &body;
        desc.globalPose.t = Vec3(0, 0, 0);
        Actor* plate = scene->createActor(desc);
        ASSERT_NE(plate, nullptr);
        plate->raiseBodyFlag(kBodyDisableGravity);
        // The plate's top is at 0.1, so the cloth starts 0.1 above it.
        MakeCloth(7, 0.8f, 0.2f, kClothGravity | (twoWay ? kClothCollisionTwoway : 0), false, 0);
        Run(40);
        const float plateY = plate->getGlobalPosition().y;
        if (twoWay)
        {
            // Pushed down by the cloth's weight, with the cloth on it.
            EXPECT_LT(plateY, -0.5f);
            // The plate's half height of 0.1 gives its top, with 0.01 allowed for sinking in.
            EXPECT_GT(Vertex(3, 3)[1], plateY + 0.1f - 0.01f);
        }
        else
        {
            EXPECT_NEAR(plateY, 0.0f, 1e-4f);
            EXPECT_NEAR(Vertex(3, 3)[1], 0.1f, 0.05f);
        }
    }
}

TEST_F(BulletClothScene, TearableClothPulledHardTearsIntoNewParticles)
{
    struct Case
    {
        const char* name;
        uint32_t flags;
        bool tearableMesh;
        uint32_t room;
        bool tears;
    };
    // Tearing needs the cloth flag, the mesh flag and room for new particles. Each case that must
    // not tear takes away just one of the three.
    const Case cases[] = {
        {"tearable", kClothGravity | kClothTearable, true, 40, true},
        {"cloth flag off", kClothGravity, true, 40, false},
        {"mesh not tearable", kClothGravity | kClothTearable, false, 40, false},
        {"no room for new particles", kClothGravity | kClothTearable, true, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        // Pinned along its z = min edge to a thin static bar, pulled down hard.
        BoxShapeDesc bar;
        // The bar is wider than the cloth and reaches 0.02 around z = -0.4. The next row of
        // particles, at -0.3, lies outside it, so only the edge row is pinned.
        bar.dimensions = Vec3(0.6f, 0.02f, 0.02f);
        Actor* pole = AddStatic(bar, Vec3(0, 2.0f, -0.4f));
        ASSERT_NE(pole, nullptr);
        MakeCloth(9, 0.8f, 2.0f, c.flags, c.tearableMesh, c.room);
        cloth->setTearFactor(1.2f);
        // The attachment is not tearable here, so the cloth itself has to give way. The pull below
        // is about 40 times gravity.
        cloth->attachToShape(pole->getShapes()[0], 0);
        cloth->setExternalAcceleration(Vec3(0, -400.0f, 0));
        Run(60);
        // The 9 × 9 grid of MakeCloth.
        const uint32_t original = 81;
        if (!c.tears)
        {
            EXPECT_EQ(vertexCount, original);
            continue;
        }
        ASSERT_GT(vertexCount, original);
        EXPECT_LE(vertexCount, original + c.room);
        EXPECT_EQ(cloth->getNbParticles(), vertexCount);
        ASSERT_EQ(parentCount, vertexCount);
        // An original particle is its own parent.
        for (uint32_t i = 0; i < original; ++i)
            EXPECT_EQ(parents[i], i);
        // Since each parent has a smaller number, following parents from a torn particle cannot
        // loop and ends at an original one.
        for (uint32_t i = original; i < vertexCount; ++i)
            EXPECT_LT(parents[i], i) << "a torn particle names an older one";
        // Every face names particles that exist, and some face uses each torn particle.
        ASSERT_EQ(indexCount, indices.size());
        std::vector<bool> used(vertexCount, false);
        for (uint32_t i = 0; i < indexCount; ++i)
        {
            // This must stop the test rather than just record a failure, because the index is used
            // on the next line.
            ASSERT_LT(indices[i], vertexCount);
            used[indices[i]] = true;
        }
        for (uint32_t i = original; i < vertexCount; ++i)
            EXPECT_TRUE(used[i]) << "torn particle " << i;
        for (uint32_t i = 0; i < vertexCount * 3; ++i)
            ASSERT_TRUE(std::isfinite(positions[i]));
        // Torn off, the far edge falls far below the bar.
        EXPECT_LT(LowestY(), 0.0f);
    }
}
}

namespace
{
// Neither the cloth nor its mesh is tearable here and there is no spare room, so the attachment
// flag is the only difference between the passes.
TEST_F(BulletClothScene, OnlyATearableAttachmentLetsGoWhenPulledHard)
{
    for (bool tearable : {false, true})
    {
        SCOPED_TRACE(tearable ? "tearable attachment" : "fixed attachment");
        TearDown();
        SetUp();
        BoxShapeDesc bar;
        bar.dimensions = Vec3(0.6f, 0.02f, 0.02f);
        Actor* pole = AddStatic(bar, Vec3(0, 2.0f, -0.4f));
        ASSERT_NE(pole, nullptr);
        MakeCloth(9, 0.8f, 2.0f, kClothGravity, false, 0);
        cloth->setAttachmentTearFactor(1.2f);
        cloth->attachToShape(pole->getShapes()[0], tearable ? kClothAttachmentTearable : 0);
        cloth->setExternalAcceleration(Vec3(0, -400.0f, 0));
        Run(60);
        // The pinned edge stays held near the bar (the anchors give a little), or the whole cloth
        // falls away (free fall at that pull would take it hundreds of metres down).
        if (tearable)
            EXPECT_LT(Vertex(4, 0)[1], -50.0f);
        else
            EXPECT_GT(Vertex(4, 0)[1], 0.5f);
        // Letting go frees the cloth whole, so the particle count stays at 9 × 9 in both passes.
        EXPECT_EQ(vertexCount, 81u);
    }
}
}
