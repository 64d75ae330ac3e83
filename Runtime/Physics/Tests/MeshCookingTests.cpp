// Meshes into collision meshes: the memory stream the cooking writes, the
// collision data taken from a mesh, the descriptions the cooking gets, the
// module's slots, and cooking on a loading thread while the world steps.

#include <atomic>
#include <cmath>
#include <thread>

#include "Platform/Physics3D/CollisionMesh.h"
#include "Platform/Physics3D/Cooking.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Modules/IPhysics.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Physics/CollisionMeshData.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

using namespace physics3d;

namespace
{
// A square of four corners whose first and last corners are stored twice.
const std::vector<Vector3f> kSquarePoints = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 1),
                                            Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1)};
// Corner 3 repeats corner 0 and corner 5 repeats corner 2, so once the points are welded the
// second triangle 3, 5, 4 becomes 0, 2, 3.
const std::vector<uint16_t> kSquareIndices = {0, 1, 2, 3, 5, 4};

TEST(MemoryStreamTest, ReadsStopAtTheDataInTheStream)
{
    MemoryStream owning(nullptr, 64);
    owning.storeDword(7).storeFloat(2.5f);
    EXPECT_EQ(owning.GetCapacity(), 64u);
    EXPECT_EQ(owning.readDword(), 7u);
    EXPECT_EQ(owning.readFloat(), 2.5f);
    // The capacity holds 56 more bytes, but none of them was written.
    EXPECT_EQ(owning.readDword(), 0u);
    // The dword and the float moved the position to 8. The failed read gives 0 but doesn't move
    // it, so a caller can't tell a stored zero from missing data by the value alone.
    EXPECT_EQ(owning.GetReadPosition(), 8u) << "a read past the data leaves the position";
    // The nines are markers: a readBuffer that finds no data must leave the destination as it was,
    // not fill it with zeros.
    uint8_t buffer[4] = {9, 9, 9, 9};
    owning.readBuffer(buffer, 4);
    EXPECT_EQ(buffer[0], 9);

    // Six bytes hold one dword and half of another. The second readDword finds two bytes where it
    // needs four, gives 0 and stays at position 4, so readWord can still take 5 and 6, low byte
    // first, as 0x0605.
    const uint8_t caller[6] = {1, 0, 0, 0, 5, 6};
    MemoryStream reader(caller, 6);
    EXPECT_EQ(reader.readDword(), 1u);
    EXPECT_EQ(reader.readDword(), 0u);
    EXPECT_EQ(reader.GetReadPosition(), 4u);
    EXPECT_EQ(reader.readWord(), 0x0605u);
    reader.storeDword(3);
    EXPECT_EQ(caller[0], 1) << "caller data is only read";
}

TEST(MemoryStreamTest, GrowsByAPageOrByTwiceALargeStore)
{
    std::vector<uint8_t> data(5000, 0xAB);
    MemoryStream large(nullptr, 0);
    // A store of 5000 bytes into an empty stream takes twice its own size, 10000, as the capacity.
    // The written length is counted apart from it and stays 5000.
    large.storeBuffer(data.data(), 5000);
    EXPECT_EQ(large.GetCapacity(), 10000u);
    EXPECT_EQ(large.GetWrittenLength(), 5000u);

    MemoryStream small(nullptr, 0);
    small.storeDword(1);
    EXPECT_EQ(small.GetCapacity(), 4096u);
    // With the first dword this makes 1024 stores of 4 bytes, exactly 4096. The last one would
    // leave no byte spare, so the stream grows by another 4096 to 8192.
    for (int i = 0; i < 1023; ++i)
        small.storeDword(uint32_t(i));
    EXPECT_EQ(small.GetCapacity(), 8192u) << "a store that would fill the stream exactly grows it";
    // The first dword must still be there after the growth, which shows that growing keeps the
    // bytes stored before.
    EXPECT_EQ(small.readDword(), 1u);
}

class MeshCookingTest : public FakeKitTest
{
protected:
    // The pointer is dereferenced unchecked, so the physics module must be registered before a
    // test body calls this.
    IPhysics& Module() { return *GetIPhysics(); }
};

TEST_F(MeshCookingTest, CollisionDataIsWeldedAndKeepsItsIndexCount)
{
    Mesh& mesh = MakeMesh(kSquarePoints, kSquareIndices);
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices, weldMap;
    ASSERT_TRUE(ExtractCollisionData(mesh, positions, indices, weldMap));
    EXPECT_EQ(positions.size(), 4u);
    // Welding cuts six points to four but drops no index: both triangles keep their three entries,
    // now pointing at the welded points.
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    // There is one entry for each source vertex, giving its welded point: source 3 goes to 0,
    // source 4 to 3 and source 5 to 2.
    EXPECT_EQ(weldMap, (std::vector<uint16_t>{0, 1, 2, 0, 3, 2}));

    // A strip gives its triangles.
    Mesh& strip = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1)},
                           {0, 1, 2, 3}, kPrimitiveTriangleStrip);
    // The same vectors are passed again, so the extraction has to replace what they hold instead
    // of appending to it. The strip's second triangle 1, 2, 3 comes out as 2, 1, 3, because every
    // other triangle of a strip runs the opposite way round.
    ASSERT_TRUE(ExtractCollisionData(strip, positions, indices, weldMap));
    EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 2, 1, 3}));
}

TEST_F(MeshCookingTest, MeshesThatGiveNoCollisionDataAreRefused)
{
    Mesh& quads = MakeMesh(kSquarePoints, {0, 1, 2, 4}, kPrimitiveQuads);
    Mesh& hidden = MakeMesh(kSquarePoints, kSquareIndices);
    hidden.SetIsReadable(false);
    Mesh& empty = *CreateMeshObject();
    // A null message stands for a refusal that must log nothing at all.
    struct Case
    {
        Mesh* mesh;
        const char* message;
    };
    const Case cases[] = {
        {&quads, "Failed to extract collision data: non-triangle mesh."},
        {&hidden, "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible"},
        {&empty, nullptr},
    };
    for (const Case& c : cases)
    {
        // Without clearing, a message from the case before could satisfy this one, and the silent
        // case would count older entries.
        m_Log.Clear();
        EXPECT_EQ(Module().CreateKitMesh(*c.mesh, false, Matrix4x4f(), 0), nullptr);
        if (c.message != nullptr)
            EXPECT_TRUE(m_Log.Contains(c.message)) << c.message;
        else
            EXPECT_EQ(m_Log.Count(), 0u) << "an empty mesh is refused silently";
    }
    EXPECT_EQ(FakeSDK().getNbTriangleMeshes(), 0u);
    // These three meshes are turned away while their data is being extracted. The broken and huge
    // meshes below get through the extraction, and their error comes from the description check
    // instead.
    EXPECT_TRUE(FakeCooker().Calls().empty()) << "nothing reached the cooking";
    DestroySingleObject(&empty);

    // Points the kit cannot take are refused by the cooking, with an error.
    Mesh& broken = MakeMesh({Vector3f(0, 0, 0), Vector3f(NAN, 0, 0), Vector3f(0, 0, 1)}, {0, 1, 2});
    Mesh& huge = MakeMesh({Vector3f(0, 0, 0), Vector3f(1e30f, 0, 0), Vector3f(0, 0, 1)}, {0, 1, 2});
    // A NaN coordinate and a finite but enormous one must end the same way: a null result and the
    // same logged error.
    for (Mesh* mesh : {&broken, &huge})
    {
        m_Log.Clear();
        EXPECT_EQ(Module().CreateKitMesh(*mesh, false, Matrix4x4f(), 0), nullptr);
        EXPECT_TRUE(m_Log.Contains("invalid triangle mesh description"));
    }
}

TEST_F(MeshCookingTest, CookingGetsTheDescriptionsValueForValue)
{
    Mesh& mesh = MakeMesh(kSquarePoints, kSquareIndices);
    CollisionMesh* triangles = Module().CreateKitMesh(mesh, false, Matrix4x4f(), 0);
    ASSERT_NE(triangles, nullptr);
    CollisionMesh* hull = Module().CreateKitMesh(mesh, true, Matrix4x4f(), 0);
    ASSERT_NE(hull, nullptr);
    // The triangle call starts with the 4 welded points and 2 triangles, then the strides: 12
    // bytes for three floats and 6 for three 16-bit indices. The whole list is compared, so an
    // extra call or another order fails too.
    const std::vector<std::string> expected = {
        "cookTriangleMesh(4, 2, 12, 6, 2, 0, false, 255, 0, false, 0.001)",
        "cookConvexMesh(4, 0, 12, false, 4)",
    };
    EXPECT_EQ(FakeCooker().Calls(), expected);
    EXPECT_EQ(triangles->getNbTriangles(), 2u);
    // Each kind has its own release call. The two counts are added up afterwards, so a mesh of
    // either kind left behind shows.
    Module().ReleaseTriangleMesh(triangles);
    Module().ReleaseConvexMesh(hull);
    EXPECT_EQ(FakeSDK().getNbTriangleMeshes() + FakeSDK().getNbConvexMeshes(), 0u);

    // One triangle cooks as two coincident ones.
    Mesh& single = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}, {0, 2, 1});
    FakeCooker().ClearCalls();
    CollisionMesh* doubled = Module().CreateKitMesh(single, false, Matrix4x4f(), 0);
    ASSERT_NE(doubled, nullptr);
    // The lone triangle 0, 2, 1 is handed over twice with the same winding, so a mesh of one
    // triangle reports two in its description.
    EXPECT_EQ(FakeCooker().LastIndices(), (std::vector<uint32_t>{0, 2, 1, 0, 2, 1}));
    Module().ReleaseTriangleMesh(doubled);
}

TEST_F(MeshCookingTest, TransformsAreBakedInAndMirroringFlipsTheWinding)
{
    Mesh& mesh = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 0, 1)}, {0, 2, 1});
    Matrix4x4f scale;
    scale.SetScale(Vector3f(2, 3, 4));
    MemoryStream scaled(nullptr, 0);
    ASSERT_TRUE(Module().CookMesh(mesh, false, scale, 1, scaled));
    // Points are scaled before the cooker sees them: (1, 0, 0) becomes (2, 0, 0) and (0, 0, 1)
    // becomes (0, 0, 4). The factor 3 shows nowhere because every point has y = 0.
    EXPECT_EQ(FakeCooker().LastPoints()[1], Vec3(2, 0, 0));
    EXPECT_EQ(FakeCooker().LastPoints()[2], Vec3(0, 0, 4));
    // The same matrix goes in again with kind 0. The point stays at (1, 0, 0), so the kind decides
    // whether the matrix counts, not its contents.
    MemoryStream ignored(nullptr, 0);
    ASSERT_TRUE(Module().CookMesh(mesh, false, scale, 0, ignored)) << "kind 0 takes no transform";
    EXPECT_EQ(FakeCooker().LastPoints()[1], Vec3(1, 0, 0));

    Matrix4x4f mirror;
    mirror.SetScale(Vector3f(-1, 1, 1));
    MemoryStream mirrored(nullptr, 0);
    ASSERT_TRUE(Module().CookMesh(mesh, false, mirror, 2 | 4, mirrored));
    // Only the start of the call is matched. The 2 is the doubled single triangle, and the flags
    // are 3 where an unmirrored mesh has 2, so mirroring adds the bit worth 1.
    EXPECT_NE(FakeCooker().Calls().back().find("cookTriangleMesh(3, 2, 12, 6, 3,"), std::string::npos)
        << "16-bit indices and flipped normals";
    // The cast holds only because the fake kit is what builds the mesh here. It gives access to
    // the stored indices, which the test compares.
    FakeTriangleMesh* flipped = static_cast<FakeTriangleMesh*>(Module().CreateKitMeshFromStream(false, mirrored));
    ASSERT_NE(flipped, nullptr);
    // The source order 0, 2, 1 comes back as 0, 1, 2. A mirror turns triangles inside out, and
    // reversing the winding makes them face outwards again. The comparison covers the first of the
    // two coincident triangles.
    EXPECT_EQ(std::vector<uint32_t>(flipped->Data().indices.begin(), flipped->Data().indices.begin() + 3),
              (std::vector<uint32_t>{0, 1, 2})) << "the winding is reversed";
    Module().ReleaseTriangleMesh(flipped);
}

TEST_F(MeshCookingTest, StreamsCookedForTheMeshMakeItsCollisionMeshes)
{
    Mesh& mesh = MakeMesh(kSquarePoints, kSquareIndices);
    MemoryStream* stream = Module().CookToNewStream(mesh, false);
    ASSERT_NE(stream, nullptr);
    EXPECT_GT(stream->GetWrittenLength(), 0u);
    CollisionMesh* made = Module().CreateKitMeshFromStream(false, *stream);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getNbVertices(), 4u);
    // The collision mesh made from the stream is released only at the end of the test, so it has
    // to outlive the stream it was read from. The stream belongs to the caller and goes back
    // through DeleteStream, which also takes null.
    Module().DeleteStream(stream);
    Module().DeleteStream(nullptr);

    Mesh& hidden = MakeMesh(kSquarePoints, kSquareIndices);
    hidden.SetIsReadable(false);
    MemoryStream* failed = Module().CookToNewStream(hidden, true);
    ASSERT_NE(failed, nullptr) << "a stream comes back whether cooking worked or not";
    // Callers learn of a failed cooking from the written length, since the pointer is valid either
    // way. Making a mesh from such an empty stream gives null.
    EXPECT_EQ(failed->GetWrittenLength(), 0u);
    EXPECT_EQ(Module().CreateKitMeshFromStream(true, *failed), nullptr);
    Module().DeleteStream(failed);
    Module().ReleaseTriangleMesh(made);
}

TEST_F(MeshCookingTest, MeshKeepsItsSharedCollisionMeshesUntilItsEnd)
{
    Mesh& mesh = MakeMesh(kSquarePoints, kSquareIndices);
    CollisionMesh* shared = mesh.GetSharedTriangleMesh();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(mesh.GetSharedTriangleMesh(), shared) << "cooked once";
    EXPECT_FALSE(mesh.IsCollisionMeshDirty());
    ASSERT_NE(mesh.GetSharedConvexMesh(), nullptr);
    // Three requests led to two cookings, one for each kind. The repeated triangle request was
    // answered from what the mesh already held.
    EXPECT_EQ(FakeCooker().Calls().size(), 2u);
    // The points are the same as before, yet the mesh turns dirty: the call to SetVertices counts
    // as the edit, and the values aren't compared.
    mesh.SetVertices(kSquarePoints.data(), kSquarePoints.size());
    EXPECT_TRUE(mesh.IsCollisionMeshDirty()) << "edited after its cooking";
    // The kit's call list is emptied so that the two releases counted below can only come from
    // destroying the mesh, which owns both shared collision meshes.
    ClearCalls();
    DestroySingleObject(&mesh);
    EXPECT_EQ(CallsMatching("release").size(), 2u);
    EXPECT_EQ(FakeSDK().getNbTriangleMeshes() + FakeSDK().getNbConvexMeshes(), 0u);
}

TEST_F(MeshCookingTest, MeshesCookOnTheLoadingThreadWhatTheirUsageFlagsAsk)
{
    Mesh& mesh = MakeMesh(kSquarePoints, kSquareIndices);
    mesh.SetMeshUsageFlags(kMeshUsageCookTriangles | kMeshUsageCookConvex);
    const size_t before = FakeCooker().Calls().size();
    // The threaded awake must come before AwakeFromLoad. It cooks into streams, and the shared
    // meshes fetched afterwards appear without the cooker being called again, so the count stays
    // at before + 2.
    mesh.AwakeFromLoadThreaded();
    EXPECT_EQ(FakeCooker().Calls().size(), before + 2) << "both kinds cooked into streams";
    mesh.AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    CollisionMesh* triangles = mesh.GetSharedTriangleMesh();
    ASSERT_NE(triangles, nullptr);
    EXPECT_NE(mesh.GetSharedConvexMesh(), nullptr);
    EXPECT_FALSE(mesh.IsCollisionMeshDirty());
    EXPECT_EQ(FakeCooker().Calls().size(), before + 2) << "nothing cooked again on the main thread";

    Mesh& plain = MakeMesh(kSquarePoints, kSquareIndices);
    plain.AwakeFromLoadThreaded();
    EXPECT_EQ(FakeCooker().Calls().size(), before + 2) << "no usage flags, no cooking";
}

class BulletMeshCookingTest : public BulletKitTest
{
};

TEST_F(BulletMeshCookingTest, CookingOnALoadingThreadWhileTheWorldSteps)
{
    std::vector<Vector3f> points;
    std::vector<uint16_t> indices;
    // The grid has 41 x 41 = 1681 points, so its highest index, 1680, fits in 16 bits. The sine
    // makes it uneven, so it isn't one flat sheet.
    for (int z = 0; z <= 40; ++z)
        for (int x = 0; x <= 40; ++x)
            points.push_back(Vector3f(float(x), std::sin(float(x + z)), float(z)));
    for (uint16_t z = 0; z < 40; ++z)
        for (uint16_t x = 0; x < 40; ++x)
        {
            // A row is 41 points long, so + 1 is the next point in x and + 41 the next in z. The
            // last cell has corner 39 * 41 + 39 = 1638 and reaches up to 1680.
            const uint16_t corner = uint16_t(z * 41 + x);
            indices.insert(indices.end(), {corner, uint16_t(corner + 41), uint16_t(corner + 1), uint16_t(corner + 1),
                                           uint16_t(corner + 41), uint16_t(corner + 42)});
        }
    Mesh& mesh = MakeMesh(points, indices);
    IPhysics& module = *GetIPhysics();
    // Cooked before the thread starts, this gives the bytes that an undisturbed cooking produces.
    MemoryStream* reference = module.CookToNewStream(mesh, false);
    Create("falling", {"Rigidbody", "BoxCollider"});

    // This flag is the one thing both threads touch while the loader runs; the main thread reads
    // the cooked list only after the join.
    std::atomic<bool> done{false};
    std::vector<std::vector<uint8_t>> cooked;
    std::thread loader(
        [&]
        {
            for (int i = 0; i < 20; ++i)
            {
                // Even rounds cook triangles and odd rounds a convex hull, ten of each. Round 0 is
                // therefore of the same kind as the reference.
                MemoryStream* stream = module.CookToNewStream(mesh, i % 2 == 1);
                // The bytes are copied out because the stream is deleted on the next line.
                cooked.emplace_back(stream->GetData(), stream->GetData() + stream->GetWrittenLength());
                module.DeleteStream(stream);
            }
            done = true;
        });
    int steps = 0;
    // At least five steps run even if the loader finishes first, and stepping goes on for as long
    // as it is still cooking.
    while (!done || steps < 5)
    {
        Step();
        ++steps;
    }
    // The join must stand before the first ASSERT. A failing ASSERT returns from the test, and
    // destroying a thread that is still joinable ends the whole program.
    loader.join();
    ASSERT_EQ(cooked.size(), 20u);
    EXPECT_EQ(cooked[0], std::vector<uint8_t>(reference->GetData(), reference->GetData() + reference->GetWrittenLength()));
    CollisionMesh* made = module.CreateKitMeshFromStream(false, *reference);
    ASSERT_NE(made, nullptr);
    // 40 x 40 cells of two triangles each make 3200, so the cooking dropped none of them.
    EXPECT_EQ(made->getNbTriangles(), 3200u);
    module.ReleaseTriangleMesh(made);
    module.DeleteStream(reference);
}
}
