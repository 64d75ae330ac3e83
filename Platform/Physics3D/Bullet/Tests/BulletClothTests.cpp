// Cloth on Bullet's soft bodies: a cloth pinned along one edge hangs below
// its pins and stays within reach of them, and each step reports new output.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "Platform/Physics3D/ShapeDesc.h"
#include "TestSupport/Physics3D/ByteStream.h"

namespace
{
using namespace physics3d;

TEST(BulletCloth, ClothPinnedAlongOneEdgeHangsBelowItsPins)
{
    PhysicsSDK* sdk = CreateBulletPhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
    ASSERT_NE(sdk, nullptr);
    Cooking* cooking = CreateBulletCooking(nullptr, nullptr);
    SceneDesc sceneDesc;
    sceneDesc.gravity = Vec3(0, -9.81f, 0);
    Scene* scene = sdk->createScene(sceneDesc);
    ASSERT_NE(scene, nullptr);

    // A 10 × 10 quad grid of unit size in the xz plane at height 5.
    const int n = 11;
    std::vector<float> points;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            points.insert(points.end(), {x * 0.1f, 5.0f, z * 0.1f});
    std::vector<uint16_t> triangles;
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x)
        {
            const uint16_t a = uint16_t(z * n + x), b = uint16_t(a + 1), c = uint16_t(a + n), d = uint16_t(c + 1);
            triangles.insert(triangles.end(), {a, c, b, b, c, d});
        }
    ClothMeshDesc meshDesc;
    meshDesc.numVertices = n * n;
    meshDesc.numTriangles = uint32_t(triangles.size() / 3);
    meshDesc.points = points.data();
    meshDesc.triangles = triangles.data();
    meshDesc.triangleStrideBytes = 6;
    meshDesc.flags = kClothMesh16BitIndices;
    ByteStream stream;
    ASSERT_TRUE(cooking->cookClothMesh(meshDesc, stream));
    ClothMesh* mesh = sdk->createClothMesh(stream);
    ASSERT_NE(mesh, nullptr);

    // A thin static box along the z = 0 edge.
    BoxShapeDesc box;
    box.dimensions = Vec3(0.6f, 0.02f, 0.02f);
    ActorDesc poleDesc;
    poleDesc.shapes.push_back(&box);
    poleDesc.globalPose.t = Vec3(0.5f, 5.0f, 0.0f);
    Actor* pole = scene->createActor(poleDesc);
    ASSERT_NE(pole, nullptr);

    std::vector<float> positions(size_t(n * n) * 3);
    std::vector<uint16_t> indices(triangles.size());
    uint32_t vertexCount = 0, indexCount = 0;
    ClothDesc desc;
    desc.clothMesh = mesh;
    desc.thickness = 0.01f;
    desc.meshData.verticesPosBegin = positions.data();
    desc.meshData.verticesPosByteStride = 12;
    desc.meshData.maxVertices = n * n;
    desc.meshData.numVerticesPtr = &vertexCount;
    desc.meshData.indicesBegin = indices.data();
    desc.meshData.indicesByteStride = 2;
    desc.meshData.maxIndices = uint32_t(indices.size());
    desc.meshData.numIndicesPtr = &indexCount;
    desc.meshData.flags = kMeshData16BitIndices;
    Cloth* cloth = scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(vertexCount, uint32_t(n * n));
    EXPECT_EQ(indexCount, triangles.size());
    cloth->attachToShape(pole->getShapes()[0], 0);

    // The reader clears the vertex counter once it has taken the output; every step sets it again.
    for (int step = 0; step < 100; ++step)
    {
        vertexCount = 0;
        scene->simulate(0.02f);
        scene->fetchResults(kRigidBodyFinished, true);
        ASSERT_EQ(vertexCount, uint32_t(n * n)) << "step " << step;
    }
    // The far edge hangs well below the pins, within the cloth's length of them.
    for (int x = 0; x < n; ++x)
    {
        const float* pinned = &positions[size_t(x) * 3];
        const float* far = &positions[size_t((n - 1) * n + x) * 3];
        EXPECT_NEAR(pinned[1], 5.0f, 0.05f);
        EXPECT_LT(far[1], 4.5f);
        const float dy = far[1] - pinned[1], dz = far[2] - pinned[2];
        EXPECT_LT(std::sqrt(dy * dy + dz * dz), 1.2f);
        EXPECT_TRUE(std::isfinite(far[0]));
    }
    scene->releaseCloth(*cloth);
    EXPECT_EQ(scene->getNbCloths(), 0u);
    sdk->releaseClothMesh(*mesh);
    EXPECT_EQ(sdk->getNbClothMeshes(), 0u);
    cooking->release();
    sdk->release();
}
}
