// The mesh in memory: submeshes and their index ranges, triangles out of
// lists, strips and quads, the refusals of bad edits, clearing, lazy upload
// to the device, instancing and mesh IDs.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Mesh/Tests/MeshTestSupport.h"

using meshtests::MeshFixture;
using meshtests::ScopedCountingDevice;

namespace
{
using MeshTest = MeshFixture;

TEST_F(MeshTest, SubmeshRangesFollowTheirPredecessors)
{
    Positions(4);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    mesh->SetSubMeshCount(3, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mesh->GetSubMesh(i).firstByte, 0u);
    const uint16_t six[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(mesh->SetTriangles(six, 6, 1, kPrimitiveTriangles, kSetTriangles16BitIndices));
    // Submesh 0 is still empty, so submesh 1 starts at byte 0 and its six 16-bit indices take 12
    // bytes. Filling one submesh moves the start of those after it.
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 12u);
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 0u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 4u);
    // A range that starts above vertex 0, and the indices stored as given.
    const uint16_t upper[3] = {3, 1, 2};
    ASSERT_TRUE(mesh->SetTriangles(upper, 3, 2, kPrimitiveTriangles, kSetTriangles16BitIndices));
    // The smallest index is 1 and the largest is 3, so the range starts at vertex 1 and spans 3 -
    // 1 + 1 = 3 vertices. The indices read back below are still absolute, not relative to that
    // start.
    EXPECT_EQ(mesh->GetSubMesh(2).firstVertex, 1u);
    EXPECT_EQ(mesh->GetSubMesh(2).vertexCount, 3u);
    std::vector<uint32_t> stored;
    mesh->GetTriangles(stored, 2);
    EXPECT_EQ(stored, (std::vector<uint32_t>{3, 1, 2}));
    // With four vertices the last valid index is 3, so 4 is the first one refused. Had the edit
    // gone through, firstVertex would have become 0.
    const uint16_t pastTheEnd[3] = {0, 4, 1};
    EXPECT_FALSE(mesh->SetTriangles(pastTheEnd, 3, 2, kPrimitiveTriangles, kSetTriangles16BitIndices));
    EXPECT_EQ(mesh->GetSubMesh(2).firstVertex, 1u) << "a refused edit changes nothing";
    // Submeshes 1 and 2 held 6 + 3 indices. The first one dropped began at byte 0, because submesh
    // 0 is empty, so nothing of the buffer remains.
    mesh->SetSubMeshCount(1, false);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 0u) << "cut at the first dropped submesh";
}

TEST_F(MeshTest, BadTrianglesAreRefusedAndChangeNothing)
{
    Positions(4);
    const uint16_t good[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetTriangles(good, 3, 0, kPrimitiveTriangles, kSetTriangles16BitIndices));
    // These arrays hold 32-bit indices, which is why the calls that pass them leave out
    // kSetTriangles16BitIndices.
    const int32_t seven[7] = {0, 1, 2, 0, 1, 2, 3};
    const int32_t pastTheEnd[3] = {0, 1, 4};
    const int32_t negative[3] = {0, 1, -1};
    struct Case
    {
        const void* indices;
        uint32_t count;
        int submesh;
        const char* message;
    };
    const Case cases[] = {
        {seven, 7, 0, "must be a multiple of 3"},
        {pastTheEnd, 3, 0, "referencing out of bounds vertices"},
        {negative, 3, 0, "referencing out of bounds vertices"},
        {good, 3, 1, "Submesh index is out of bounds"},
        {nullptr, 3, 0, "triangles is NULL"},
    };
    for (const Case& c : cases)
    {
        // Cleared for each case, so that the message found below was logged by this case and not
        // by an earlier one.
        log.Clear();
        EXPECT_FALSE(mesh->SetTriangles(c.indices, c.count, c.submesh, kPrimitiveTriangles, 0)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        // Reading the triangles back shows that a refused call left the index buffer as the valid
        // edit had set it.
        std::vector<uint32_t> triangles;
        mesh->GetAllTriangles(triangles);
        EXPECT_EQ(triangles, (std::vector<uint32_t>{0, 1, 2})) << c.message;
    }
    EXPECT_TRUE(mesh->SetTriangles(seven, 7, 0, kPrimitiveQuads, 0)) << "quads need no multiple of 3";

    log.Clear();
    // The stored indices still reach vertex 3, so two positions would leave them pointing past the
    // vertices. The refusal must come before the vertex data is resized, which the unchanged count
    // confirms.
    const std::vector<Vector3f> two = {Vector3f(0, 0, 0), Vector3f(1, 0, 0)};
    mesh->SetVertices(two.data(), two.size());
    EXPECT_TRUE(log.Contains("Mesh.vertices is too small"));
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
    // One element over the limit, the smallest size that must be refused.
    std::vector<Vector3f> tooMany(Mesh::kMaxVertexCount + 1);
    mesh->SetVertices(tooMany.data(), tooMany.size());
    EXPECT_TRUE(log.Contains("Mesh.vertices is too large"));
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
}

TEST_F(MeshTest, TrianglesComeOutOfListsStripsAndQuads)
{
    Positions(6);
    mesh->SetSubMeshCount(4, false);
    const uint16_t list[6] = {0, 1, 2, 3, 4, 5};
    const uint16_t quad[4] = {0, 1, 2, 3};
    const uint16_t strip[4] = {0, 1, 2, 3};
    // Both windows of this strip, (0, 1, 1) and (1, 1, 2), repeat a vertex, so neither yields a
    // triangle.
    const uint16_t degenerate[4] = {0, 1, 1, 2};
    ASSERT_TRUE(mesh->SetTriangles(list, 6, 0, kPrimitiveTriangles, kSetTriangles16BitIndices));
    ASSERT_TRUE(mesh->SetTriangles(quad, 4, 1, kPrimitiveQuads, kSetTriangles16BitIndices));
    ASSERT_TRUE(mesh->SetTriangles(strip, 4, 2, kPrimitiveTriangleStrip, kSetTriangles16BitIndices));
    ASSERT_TRUE(mesh->SetTriangles(degenerate, 4, 3, kPrimitiveTriangleStrip, kSetTriangles16BitIndices));
    // The leftover 99 shows that the output vector is replaced and not appended to.
    std::vector<uint32_t> triangles = {99};
    mesh->GetAllTriangles(triangles);
    // The list passes through as it is. The quad 0 1 2 3 splits into 0 1 2 and 0 2 3. The strip
    // gives 0 1 2, then its second window 1 2 3 comes out as 2 1 3, because every other strip
    // triangle is swapped to keep the winding. The degenerate strip adds nothing.
    EXPECT_EQ(triangles, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 0, 1, 2, 0, 2, 3, 0, 1, 2, 2, 1, 3}));
    // Counted from the index counts alone: 6 / 3 for the list, two triangles for the quad and 4 -
    // 2 for each strip. Degenerate triangles are included here although GetAllTriangles leaves
    // them out.
    EXPECT_EQ(mesh->GetPrimitiveCount(), 2u + 2u + 2u + 2u);

    mesh->SetSubMeshCount(5, false);
    const uint16_t line[2] = {0, 1};
    ASSERT_TRUE(mesh->SetTriangles(line, 2, 4, kPrimitiveLines, kSetTriangles16BitIndices));
    std::vector<uint32_t> lines;
    // The lines were accepted and stored; it is only the request for them as triangles that comes
    // back empty with a message.
    mesh->GetTriangles(lines, 4);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(log.Contains("Submesh topology is lines or points"));
}

TEST_F(MeshTest, ClearKeepsBindPosesAndBoundsAndOptionallyTheLayout)
{
    Quad();
    mesh->GetBindPosesForEditing().resize(2);
    const AABB bounds = mesh->GetBounds();
    for (bool keepLayout : {true, false})
    {
        // Filled again on each pass, since the second pass would otherwise clear a mesh that is
        // already empty.
        Quad();
        mesh->Clear(keepLayout);
        EXPECT_EQ(mesh->GetVertexCount(), 0u);
        EXPECT_EQ(mesh->GetAvailableChannels(), keepLayout ? uint32_t(kPositionChannelMask) : 0u);
        // Clearing leaves one empty submesh rather than none, so submesh 0 can be filled again
        // straight away, as Quad does on the next pass.
        ASSERT_EQ(mesh->GetSubMeshCount(), 1);
        EXPECT_EQ(mesh->GetSubMesh(0).indexCount, 0u);
        EXPECT_EQ(mesh->GetTotalIndexCount(), 0u);
        EXPECT_EQ(mesh->GetBindPoses().size(), 2u);
        EXPECT_EQ(mesh->GetBounds().center.y, bounds.center.y);
    }
}

TEST_F(MeshTest, NothingReachesTheDeviceUntilTheBufferIsAsked)
{
    // Installed before the mesh is filled, so that a buffer created by the edits themselves would
    // show up in `created`.
    ScopedCountingDevice scoped;
    Quad();
    EXPECT_TRUE(scoped.device.created.empty());
    VBO* vbo = mesh->GetSharedVBO(kPositionChannelMask);
    ASSERT_NE(vbo, nullptr);
    // Valid until the device deletes the buffer at the end of the test; after that only the
    // device's own counter is read.
    meshtests::CountingVBO& counting = *scoped.device.Last();
    EXPECT_EQ(counting.vertexUploads, 1);
    EXPECT_EQ(counting.indexUploads, 1);
    EXPECT_EQ(counting.indexCount, 6);

    // Unchanged data and no new channels: nothing is sent again.
    mesh->GetSharedVBO(kPositionChannelMask);
    EXPECT_EQ(counting.vertexUploads, 1);
    // More channels: vertices again, indices not; asking for colours adds white ones.
    mesh->GetSharedVBO(kPositionChannelMask | kColorChannelMask);
    EXPECT_EQ(counting.vertexUploads, 2);
    EXPECT_EQ(counting.indexUploads, 1);
    ASSERT_TRUE(mesh->IsAvailable(kVertexChannelColor));
    // The iterator comes from the mesh's own vertex data, so this shows that the colours were
    // added to the mesh and not only to what was uploaded.
    const StrideIterator colors = mesh->GetVertexData().MakeChannelIterator(kVertexChannelColor);
    for (int v = 0; v < 4; ++v)
        EXPECT_EQ(0, std::memcmp(colors.pointer + v * colors.stride, "\xFF\xFF\xFF\xFF", 4));
    // Changed indices: indices only.
    const uint16_t other[3] = {3, 2, 1};
    ASSERT_TRUE(mesh->SetTriangles(other, 3, 0, kPrimitiveTriangles, kSetTriangles16BitIndices));
    mesh->GetSharedVBO(kPositionChannelMask);
    EXPECT_EQ(counting.vertexUploads, 2);
    EXPECT_EQ(counting.indexUploads, 2);

    // A lost buffer is refilled only for dynamic meshes.
    counting.lost = true;
    // The mesh is not dynamic yet, so the loss is ignored and the count stays at 2. The flag
    // remains set, and the same request after MarkDynamic does upload.
    mesh->GetSharedVBO(kPositionChannelMask);
    EXPECT_EQ(counting.vertexUploads, 2);
    mesh->MarkDynamic();
    mesh->GetSharedVBO(kPositionChannelMask);
    EXPECT_EQ(counting.vertexUploads, 3);
    EXPECT_EQ(counting.GetVertexStreamMode(0), kStreamModeDynamic);
    // A fresh index edit makes the next request send the indices again, this time from a dynamic
    // mesh, before their mode is checked.
    ASSERT_TRUE(mesh->SetTriangles(other, 3, 0, kPrimitiveTriangles, kSetTriangles16BitIndices));
    mesh->GetSharedVBO(kPositionChannelMask);
    EXPECT_TRUE(counting.AreIndicesDynamic());

    // Without indices the buffer goes away.
    mesh->SetSubMeshCount(0, false);
    // The mesh hands its buffer back to the device here, so `counting` must not be used from this
    // point on.
    EXPECT_EQ(mesh->GetSharedVBO(0), nullptr);
    EXPECT_EQ(scoped.device.deleted, 1);
}

TEST_F(MeshTest, SecondTextureSetReadsTheFirstInTheDeviceRecord)
{
    Quad();
    // The mesh gets a first texture set but no second one, which is what makes the record below
    // substitute one for the other.
    mesh->FormatVertices(4, kPositionChannelMask | kTexCoord0ChannelMask);
    VertexData record;
    mesh->GetVertexBufferData(record, kPositionChannelMask | kTexCoord1ChannelMask);
    // Equal offsets mean that a shader reading the second set gets the values of the first,
    // without a duplicate in the vertex data.
    EXPECT_EQ(record.GetChannel(kVertexChannelTexCoord1).offset, record.GetChannel(kVertexChannelTexCoord0).offset);
    EXPECT_TRUE(record.GetStream(0).channelMask & kTexCoord1ChannelMask);
    EXPECT_FALSE(mesh->IsAvailable(kVertexChannelTexCoord1)) << "the mesh itself is unchanged";
    // The record points at the mesh's bytes and holds no copy, so it must not be used once the
    // mesh reallocates or frees them.
    EXPECT_EQ(record.GetDataPtr(), mesh->GetVertexData().GetDataPtr());
}

TEST_F(MeshTest, UnreadableMeshesFreeTheirCopiesUnlessTheBufferDrawsFromThem)
{
    for (bool drawsFromSource : {false, true})
    {
        ScopedCountingDevice scoped;
        // Must come before AwakeFromLoad, because CreateVBO copies the flag into the buffer and
        // later changes do not reach it.
        scoped.device.nextDrawsFromSource = drawsFromSource;
        Quad();
        mesh->SetIsReadable(false);
        mesh->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
        meshtests::CountingVBO* vbo = scoped.device.Last();
        ASSERT_NE(vbo, nullptr);
        EXPECT_EQ(mesh->HasVertexData(), drawsFromSource);
        EXPECT_EQ(mesh->GetTotalIndexCount(), drawsFromSource ? 6u : 0u);
        // The buffer is told to let go of its source once, when the mesh frees its copies. If it
        // draws from those copies, neither happens.
        EXPECT_EQ(vbo->unloads, drawsFromSource ? 0 : 1);
        EXPECT_TRUE(vbo->uploadedChannels & kColorChannelMask) << "white colours are uploaded";
        // No CPU copy: the buffer is handed out as it is.
        const int uploads = vbo->vertexUploads;
        // This asks for more channels than the mesh has, which would normally send the vertices
        // again. It does not here, not even in the second pass, where the copy was kept.
        EXPECT_EQ(mesh->GetSharedVBO(kAllChannelsMask), vbo);
        EXPECT_EQ(vbo->vertexUploads, uploads);
        // Destroyed while the counting device is still installed, so that the buffer returns to
        // the device that made it and is counted.
        DestroySingleObject(mesh);
        EXPECT_EQ(scoped.device.deleted, 1);
        // The next pass needs a mesh that still has its data, and after the last pass TearDown
        // needs one to destroy.
        mesh = CreateMeshObject();
    }
}

TEST_F(MeshTest, MeshIDsComeFromThePoolMostRecentlyReturnedFirst)
{
    Mesh* a = CreateMeshObject();
    Mesh* b = CreateMeshObject();
    ASSERT_NE(a->GetMeshID(), 0u);
    ASSERT_NE(b->GetMeshID(), 0u);
    EXPECT_NE(a->GetMeshID(), b->GetMeshID());
    const uint32_t first = a->GetMeshID(), second = b->GetMeshID();
    // `first` goes back before `second`, so the pool hands out `second` to c and then `first` to
    // d.
    DestroySingleObject(a);
    DestroySingleObject(b);
    Mesh* c = CreateMeshObject();
    Mesh* d = CreateMeshObject();
    EXPECT_EQ(c->GetMeshID(), second);
    EXPECT_EQ(d->GetMeshID(), first);
    DestroySingleObject(c);
    DestroySingleObject(d);
}

TEST_F(MeshTest, InstancesAreNamedAndMadeOncePerOwner)
{
    Quad();
    mesh->SetName("Rock");
    Mesh* owner = CreateMeshObject(); // any object serves as the owner
    Mesh* instance = Mesh::InstantiateForOwner(mesh, *owner);
    ASSERT_NE(instance, nullptr);
    ASSERT_NE(instance, mesh);
    EXPECT_STREQ(instance->GetName(), "Rock Instance");
    EXPECT_EQ(instance->GetVertexCount(), 4u);
    EXPECT_EQ(instance->GetTotalIndexCount(), 6u);
    // The instance already belongs to this owner, so it is returned as it is. Another copy would
    // be a different object, and repeated calls would pile up meshes.
    EXPECT_EQ(Mesh::InstantiateForOwner(instance, *owner), instance);
    DestroySingleObject(instance);
    DestroySingleObject(owner);
}

TEST_F(MeshTest, IntermediateUsersHearOfBoundsAndTheEnd)
{
    struct User : IntermediateMeshUser
    {
        void OnMeshDeleted() override { ++deleted; }
        void OnMeshChanged() override { ++changed; }
        int deleted = 0;
        int changed = 0;
    } user;
    // Filled before the user is added, so that the single change counted below comes from
    // RecalculateBounds.
    Quad();
    mesh->AddIntermediateUser(user);
    mesh->RecalculateBounds();
    EXPECT_EQ(user.changed, 1);
    // Destroyed here and not in TearDown, because `user` is a local and would be gone by the time
    // TearDown ran.
    DestroySingleObject(mesh);
    mesh = nullptr;
    EXPECT_EQ(user.deleted, 1);
}

TEST_F(MeshTest, TransformedCopiesRenormaliseDirections)
{
    Quad();
    mesh->FormatVertices(4, kPositionChannelMask | kNormalChannelMask);
    // The iterator points into the mesh's own storage, so the copies below set the normals in
    // place, stepping by the stride because other channels may lie between them.
    const StrideIterator normals = mesh->GetVertexData().MakeChannelIterator(kVertexChannelNormal);
    const float up[3] = {0, 1, 0};
    for (int v = 0; v < 4; ++v)
        std::memcpy(normals.pointer + v * normals.stride, up, sizeof up);
    Mesh* copy = CreateMeshObject();
    Matrix4x4f matrix;
    matrix.Scale(Vector3f(2, 4, 1));
    copy->CopyTransformed(*mesh, matrix);
    std::vector<Vector3f> positions;
    copy->GetVertices(positions);
    ASSERT_EQ(positions.size(), 4u);
    // Vertex 2 was (2, 4, 1), and scaling by (2, 4, 1) gives (4, 16, 1).
    EXPECT_EQ(positions[2], Vector3f(4, 16, 1));
    const StrideIterator copied = copy->GetVertexData().MakeChannelIterator(kVertexChannelNormal);
    float normal[3];
    std::memcpy(normal, copied.pointer, sizeof normal);
    // The uneven scale would change the length of the y normal, so a value of 1 shows that it was
    // normalised again after the transform.
    EXPECT_FLOAT_EQ(normal[1], 1.0f);
    EXPECT_EQ(copy->GetTotalIndexCount(), 6u);
    DestroySingleObject(copy);
}
}
