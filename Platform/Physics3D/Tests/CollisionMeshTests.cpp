// Collision meshes alike on every backend: cooked into a stream, made from
// it, shared by shapes and kept while a shape uses them; bad descriptions
// and bad streams are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Platform/Physics3D/ActorDesc.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/CollisionMesh.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "TestSupport/Physics3D/ByteStream.h"

using namespace physics3d;

namespace
{
// One backend under test. The name ends up in the test names, so it may hold only letters and
// digits.
struct MeshBackend
{
    const char* name;
    PhysicsSDKFactory sdk;
    CookingFactory cooking;
};

// A unit square in the XZ plane, as two triangles.
struct Square
{
    float points[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}};
    // Both triangles share the edge from point 0 to point 2 and wind the same way: by the
    // right-hand rule each normal points along +Y.
    uint16_t indices[6] = {0, 2, 1, 0, 3, 2};

    // The description borrows pointers into this Square, so the Square must outlive it, and later
    // changes to the arrays show through it. Strides are 3 floats (12 bytes) and 3 16-bit indices
    // (6 bytes).
    TriangleMeshDesc Desc() const
    {
        TriangleMeshDesc desc;
        desc.numVertices = 4;
        desc.numTriangles = 2;
        desc.pointStrideBytes = 12;
        desc.triangleStrideBytes = 6;
        desc.points = points;
        desc.triangles = indices;
        desc.flags = kMesh16BitIndices;
        return desc;
    }
};

class CollisionMeshConformance : public ::testing::TestWithParam<MeshBackend>
{
protected:
    void SetUp() override
    {
        sdk = GetParam().sdk(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        cooking = GetParam().cooking(nullptr, nullptr);
        ASSERT_NE(sdk, nullptr);
        ASSERT_NE(cooking, nullptr);
        scene = sdk->createScene(SceneDesc());
    }
    void TearDown() override
    {
        cooking->release();
        sdk->release();
    }

    // Without a body the actor is static. The shape description is a local that the actor
    // description merely points to, so both have to live until createActor returns. Gives null
    // when the actor is refused.
    Shape* StaticMeshShape(TriangleMesh* mesh)
    {
        TriangleMeshShapeDesc shape;
        shape.meshData = mesh;
        ActorDesc desc;
        desc.shapes.push_back(&shape);
        Actor* actor = scene->createActor(desc);
        return actor != nullptr ? actor->getShapes()[0] : nullptr;
    }

    PhysicsSDK* sdk = nullptr;
    Cooking* cooking = nullptr;
    Scene* scene = nullptr;
};

TEST_P(CollisionMeshConformance, ShapesShareAMeshThatStaysWhileInUse)
{
    Square square;
    ByteStream stream;
    ASSERT_TRUE(cooking->cookTriangleMesh(square.Desc(), stream));
    TriangleMesh* mesh = sdk->createTriangleMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->getNbVertices(), 4u);
    EXPECT_EQ(mesh->getNbTriangles(), 2u);

    Shape* first = StaticMeshShape(mesh);
    Shape* second = StaticMeshShape(mesh);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getTriangleMesh(), mesh);
    EXPECT_EQ(mesh->getReferenceCount(), 2u);
    // Two shapes still refer to the mesh, so this release must do nothing, and the mesh pointer
    // stays usable below.
    sdk->releaseTriangleMesh(*mesh);
    EXPECT_EQ(sdk->getNbTriangleMeshes(), 1u) << "a mesh in use is not released";

    // Releasing the actors takes their shapes along, which brings the count from 2 to 0; the same
    // release call then succeeds.
    scene->releaseActor(first->getActor());
    scene->releaseActor(second->getActor());
    EXPECT_EQ(mesh->getReferenceCount(), 0u);
    sdk->releaseTriangleMesh(*mesh);
    EXPECT_EQ(sdk->getNbTriangleMeshes(), 0u);

    TriangleMeshShapeDesc noMesh;
    EXPECT_FALSE(noMesh.isValid());
}

TEST_P(CollisionMeshConformance, ConvexMeshComesFromPointsAlone)
{
    // Four corners of a tetrahedron and, last, the origin, which lies inside it, so the hull has
    // to be computed from points that are not all corners.
    const float points[5][3] = {{-1, -1, -1}, {1, -1, -1}, {0, 1, -1}, {0, 0, 1}, {0, 0, 0}};
    ConvexMeshDesc desc;
    desc.numVertices = 5;
    desc.pointStrideBytes = 12;
    desc.points = points;
    desc.flags = kConvexComputeConvex;
    ByteStream stream;
    ASSERT_TRUE(cooking->cookConvexMesh(desc, stream));
    stream.Rewind();
    EXPECT_EQ(sdk->createTriangleMesh(stream), nullptr) << "a convex stream is no triangle mesh";
    // The refused attempt may already have consumed part of the stream, so the next reader has to
    // start again from the first byte.
    stream.Rewind();
    ConvexMesh* mesh = sdk->createConvexMesh(stream);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(sdk->getNbConvexMeshes(), 1u);

    // The same points are refused once the flag is gone, which shows that the flag, not the data,
    // made the first cooking possible.
    desc.flags = 0;
    ByteStream withoutTriangles;
    EXPECT_FALSE(cooking->cookConvexMesh(desc, withoutTriangles)) << "without the flag it needs triangles";
}

TEST_P(CollisionMeshConformance, BadMeshesAreRefused)
{
    struct Case
    {
        const char* what;
        // A plain function pointer, which lambdas without captures convert to. It gets the square
        // to damage the data and the description to damage the fields.
        void (*spoil)(Square&, TriangleMeshDesc&);
    };
    // Each case breaks one thing. Index 4 is the first past points 0..3, a stride of 4 is less
    // than the 6 bytes of a triangle, and 3e37 is still a finite float, so a check for finiteness
    // alone would let it through.
    const Case cases[] = {
        {"index past the points", [](Square& s, TriangleMeshDesc&) { s.indices[4] = 4; }},
        {"point not a number", [](Square& s, TriangleMeshDesc&) { s.points[2][1] = std::nanf(""); }},
        {"infinite point", [](Square& s, TriangleMeshDesc&) { s.points[0][0] = INFINITY; }},
        {"huge point", [](Square& s, TriangleMeshDesc&) { s.points[1][2] = 3e37f; }},
        {"no triangles", [](Square&, TriangleMeshDesc& d) { d.numTriangles = 0; }},
        {"stride too small", [](Square&, TriangleMeshDesc& d) { d.triangleStrideBytes = 4; }},
        {"no points", [](Square&, TriangleMeshDesc& d) { d.points = nullptr; }},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case so that no damage carries over. Spoiling the square after Desc()
        // still reaches the cooker, since the description points into it.
        Square square;
        TriangleMeshDesc desc = square.Desc();
        c.spoil(square, desc);
        ByteStream stream;
        EXPECT_FALSE(cooking->cookTriangleMesh(desc, stream)) << c.what;
        // A refused cooking must not leave a loadable mesh in the stream either.
        EXPECT_EQ(sdk->createTriangleMesh(stream), nullptr) << c.what;
    }
    EXPECT_EQ(sdk->getNbTriangleMeshes(), 0u);
}

TEST_P(CollisionMeshConformance, DamagedStreamsMakeNoMesh)
{
    Square square;
    ByteStream cooked;
    ASSERT_TRUE(cooking->cookTriangleMesh(square.Desc(), cooked));
    // The cooked form: 28 bytes of header (the point count at 20), the points
    // from 28, then the 16-bit indices.
    constexpr size_t kPoints = 28;
    // 28 + 4 points * 12 bytes = 76, where the first index starts.
    constexpr size_t kIndices = kPoints + 4 * 12;
    struct Case
    {
        const char* what;
        size_t cutAt; // 0: not cut
        size_t offset;
        std::vector<uint8_t> bytes;
    };
    // Each case overwrites a few bytes, low byte first. {9, 0} is index 9 where 3 is the highest;
    // {4, 0, 0, 0x7F} is a count of 0x7F000004, whose size at 12 bytes a point no longer fits 32
    // bits; {0, 0, 0xC0, 0x7F} is a NaN, put at 32, the y of the first point.
    const Case cases[] = {
        {"cut short", cooked.bytes.size() - 3, 0, {}},
        {"wrong tag", 0, 0, {0x00}},
        {"index past the points", 0, kIndices, {9, 0}},
        {"point count far too large", 0, 20, {4, 0, 0, 0x7F}},
        {"point not a number", 0, kPoints + 4, {0, 0, 0xC0, 0x7F}},
    };
    for (const Case& c : cases)
    {
        ByteStream stream;
        stream.bytes = cooked.bytes;
        if (c.cutAt != 0)
            stream.bytes.resize(c.cutAt);
        // For the cut case the byte list is empty and nothing is copied.
        std::copy(c.bytes.begin(), c.bytes.end(), stream.bytes.begin() + long(c.offset));
        EXPECT_EQ(sdk->createTriangleMesh(stream), nullptr) << c.what;
    }
    EXPECT_EQ(sdk->getNbTriangleMeshes(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, CollisionMeshConformance,
                         ::testing::Values(MeshBackend{"Fake", FakePhysicsSDK::Create, FakeCooking::Create},
                                           MeshBackend{"Bullet", CreateBulletPhysicsSDK, CreateBulletCooking}),
                         [](const ::testing::TestParamInfo<MeshBackend>& info) { return info.param.name; });
}
