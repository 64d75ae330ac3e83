// The fake kit's cloth: cooked cloth meshes, descriptor checks, the user
// buffers it fills and the tearing a test drives by hand.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "TestSupport/Physics3D/ByteStream.h"

using namespace physics3d;

namespace
{
// Gives each test a fresh SDK, scene and cooker, plus the buffers that a cloth writes its
// vertices, indices and parents into.
struct ClothFixture : ::testing::Test
{
    void SetUp() override
    {
        sdk = FakePhysicsSDK::Create(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        scene = sdk->createScene(SceneDesc());
        cooking = FakeCooking::Create(nullptr, nullptr);
    }
    void TearDown() override
    {
        cooking->release();
        sdk->release();
    }

    // Cooks the two-triangle quad and makes a mesh from the stream; null when cooking refuses it.
    ClothMesh* CookQuad(uint32_t flags)
    {
        ClothMeshDesc desc;
        desc.numVertices = 4;
        desc.numTriangles = 2;
        desc.points = points;
        desc.triangles = triangles;
        // Three 16-bit indices take 3 * 2 = 6 bytes, which is why the 16-bit flag is added to
        // whatever the caller passes.
        desc.triangleStrideBytes = 6;
        desc.flags = flags | kClothMesh16BitIndices;
        ByteStream stream;
        if (!cooking->cookClothMesh(desc, stream))
            return nullptr;
        return sdk->createClothMesh(stream);
    }

    // Points the description at the fixture's own buffers. Each call refills them, so only the
    // cloth made last can be checked through them.
    ClothDesc DescFor(ClothMesh* mesh)
    {
        ClothDesc desc;
        desc.clothMesh = mesh;
        // The fill values -1 and 0xFFFF do not occur in the quad, so an entry the cloth did not
        // write stands out. Room for 8 vertices and 12 indices is twice what the quad needs, which
        // leaves space for tearing.
        positions.assign(8 * 3, -1.0f);
        indices.assign(12, 0xFFFF);
        parents.assign(8, 0xFFFF);
        MeshData& data = desc.meshData;
        data.verticesPosBegin = positions.data();
        // Three floats of 4 bytes per vertex.
        data.verticesPosByteStride = 12;
        data.maxVertices = 8;
        data.numVerticesPtr = &vertexCount;
        data.indicesBegin = indices.data();
        data.indicesByteStride = 2;
        data.maxIndices = 12;
        data.numIndicesPtr = &indexCount;
        data.parentIndicesBegin = parents.data();
        data.parentIndicesByteStride = 2;
        data.maxParentIndices = 8;
        data.numParentIndicesPtr = &parentCount;
        data.flags = kMeshData16BitIndices;
        return desc;
    }

    PhysicsSDK* sdk = nullptr;
    Scene* scene = nullptr;
    Cooking* cooking = nullptr;
    float points[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    // The two triangles share the edge between vertices 1 and 2.
    uint16_t triangles[6] = {0, 1, 2, 2, 1, 3};
    std::vector<float> positions;
    std::vector<uint16_t> indices;
    std::vector<uint16_t> parents;
    uint32_t vertexCount = 0, indexCount = 0, parentCount = 0;
};

TEST_F(ClothFixture, CookedClothMeshKeepsItsFlagsAndRefusesOtherKinds)
{
    ClothMesh* mesh = CookQuad(kClothMeshTearable);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNbVertices(), 4u);
    EXPECT_EQ(mesh->getNbTriangles(), 2u);
    // Masked, because CookQuad also sets the 16-bit index flag.
    EXPECT_EQ(mesh->getFlags() & kClothMeshTearable, uint32_t(kClothMeshTearable));

    // A cloth stream is not a triangle mesh, and an index out of range is not cooked.
    ClothMeshDesc desc;
    desc.numVertices = 4;
    desc.numTriangles = 2;
    desc.points = points;
    desc.triangles = triangles;
    desc.triangleStrideBytes = 6;
    desc.flags = kClothMesh16BitIndices;
    ByteStream stream;
    ASSERT_TRUE(cooking->cookClothMesh(desc, stream));
    EXPECT_EQ(sdk->createTriangleMesh(stream), nullptr);
    // Four vertices allow indices 0 to 3, so the 4 is the first one out of range.
    uint16_t bad[6] = {0, 1, 2, 2, 1, 4};
    desc.triangles = bad;
    ByteStream badStream;
    EXPECT_FALSE(cooking->cookClothMesh(desc, badStream));
}

TEST_F(ClothFixture, CreationFillsTheUserBuffersAndMeshInUseIsKept)
{
    ClothMesh* mesh = CookQuad(0);
    ASSERT_NE(mesh, nullptr);
    ClothDesc desc = DescFor(mesh);
    desc.globalPose.t = Vec3(0, 5, 0);
    Cloth* cloth = scene->createCloth(desc);
    ASSERT_NE(cloth, nullptr);
    EXPECT_EQ(vertexCount, 4u);
    EXPECT_EQ(indexCount, 6u);
    EXPECT_EQ(parentCount, 4u);
    // Element 3 * 3 + 1 is the y of vertex 3: 1 in the mesh plus 5 from the pose gives 6, so the
    // buffer holds world positions.
    EXPECT_FLOAT_EQ(positions[3 * 3 + 1], 6.0f);
    EXPECT_EQ(indices[5], 3u);
    EXPECT_EQ(mesh->getReferenceCount(), 1u);
    // The cloth still uses the mesh, so this release has no effect and the count stays at 1. The
    // same call works once the cloth is gone.
    sdk->releaseClothMesh(*mesh);
    EXPECT_EQ(sdk->getNbClothMeshes(), 1u);

    scene->releaseCloth(*cloth);
    EXPECT_EQ(mesh->getReferenceCount(), 0u);
    sdk->releaseClothMesh(*mesh);
    EXPECT_EQ(sdk->getNbClothMeshes(), 0u);
}

TEST_F(ClothFixture, InvalidDescriptionsAreRefused)
{
    ClothMesh* mesh = CookQuad(0);
    ASSERT_NE(mesh, nullptr);
    struct Case
    {
        const char* name;
        void (*spoil)(ClothDesc&);
    };
    // Each case spoils one field of a description that is otherwise valid, so a refusal can only
    // come from that field. Three vertices, for example, is one short of the quad's four.
    const Case cases[] = {
        {"no mesh", [](ClothDesc& d) { d.clothMesh = nullptr; }},
        {"zero thickness", [](ClothDesc& d) { d.thickness = 0.0f; }},
        {"NaN friction", [](ClothDesc& d) { d.friction = NAN; }},
        {"tear factor 1", [](ClothDesc& d) { d.tearFactor = 1.0f; }},
        {"bending above 1", [](ClothDesc& d) { d.bendingStiffness = 1.5f; }},
        {"no vertex counter", [](ClothDesc& d) { d.meshData.numVerticesPtr = nullptr; }},
        {"too few vertices", [](ClothDesc& d) { d.meshData.maxVertices = 3; }},
    };
    for (const Case& c : cases)
    {
        // Built anew for each case so that one spoiled field does not carry over into the next.
        ClothDesc desc = DescFor(mesh);
        c.spoil(desc);
        EXPECT_EQ(scene->createCloth(desc), nullptr) << c.name;
    }
    EXPECT_EQ(scene->getNbCloths(), 0u);
}

TEST_F(ClothFixture, TearingAppendsVerticesParentsAndTrianglesUntilFull)
{
    Cloth* cloth = scene->createCloth(DescFor(CookQuad(kClothMeshTearable)));
    ASSERT_NE(cloth, nullptr);
    FakeCloth& fake = static_cast<FakeCloth&>(*cloth);
    // Splitting vertex 1 appends a copy as vertex 4 with parent 1 and the same x of 1, and adds
    // one triangle whose first index is 4: vertices go from 4 to 5, indices from 6 to 9.
    ASSERT_TRUE(fake.TearForTest(1, 0, 2));
    EXPECT_EQ(vertexCount, 5u);
    EXPECT_EQ(parents[4], 1u);
    EXPECT_EQ(indexCount, 9u);
    EXPECT_EQ(indices[6], 4u);
    EXPECT_FLOAT_EQ(positions[4 * 3], 1.0f);
    // Vertices go from 5 to 8, but the index buffer has room for just one more triangle, 9 to 12.
    // A tear therefore still succeeds when only its triangle no longer fits, and fails once the
    // vertices are full.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(fake.TearForTest(2, 0, 1));
    EXPECT_FALSE(fake.TearForTest(2, 0, 1));
    EXPECT_EQ(vertexCount, 8u);
    EXPECT_EQ(indexCount, 12u);
}
}
