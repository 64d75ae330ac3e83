// The mesh as physics reads it: vertex layouts, submeshes and their index
// ranges, triangles out of lists, strips and quads, and the refusals of bad
// edits.

#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
class MeshTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static bool started = []
        {
            SetMainThreadID();
            RegisterObjectModelClasses();
            RegisterSceneServiceClasses();
            RegisterMeshClasses();
            CallClassRegisterCallbacks();
            return true;
        }();
        (void)started;
        mesh = CreateMeshObject();
        ASSERT_NE(mesh, nullptr);
    }
    void TearDown() override { DestroySingleObject(mesh); }

    void Positions(uint32_t count)
    {
        std::vector<Vector3f> positions;
        for (uint32_t i = 0; i < count; ++i)
            positions.push_back(Vector3f(float(i), float(i * i), 1.0f));
        mesh->SetVertices(positions.data(), positions.size());
    }

    Mesh* mesh = nullptr;
    LogMessageCapture log;
};

TEST(VertexDataTest, LayoutsPackChannelsIntoAlignedStreams)
{
    VertexData single;
    single.UpdateStreams(kPositionChannelMask, 3, kSingleStreamLayout, kFullPrecisionFormats);
    EXPECT_EQ(single.GetStream(0).stride, 12);
    EXPECT_EQ(single.GetDataSize(), 36u);

    VertexData skinned;
    skinned.UpdateStreams(kPositionChannelMask | kTexCoord0ChannelMask, 5, kSkinnedStreamLayout,
                          kFullPrecisionFormats);
    EXPECT_EQ(skinned.GetStream(0).stride, 12);
    EXPECT_EQ(skinned.GetStream(1).stride, 8);
    EXPECT_EQ(skinned.GetStream(1).offset, 64u) << "60 rounded up to 16";
    EXPECT_EQ(skinned.GetDataSize(), 104u);

    VertexData none;
    none.UpdateStreams(0, 10, kSingleStreamLayout, kFullPrecisionFormats);
    EXPECT_EQ(none.GetDataSize(), 0u);
    EXPECT_FALSE(none.HasChannel(kShaderChannelVertex));
}

TEST(VertexDataTest, ResizingKeepsDataAndZeroesWhatIsNew)
{
    for (const VertexStreamsLayout* layout : {&kSingleStreamLayout, &kSkinnedStreamLayout})
    {
        VertexData data;
        data.Resize(4, kPositionChannelMask | kTexCoord0ChannelMask, *layout, kFullPrecisionFormats);
        StrideIterator it = data.MakeChannelIterator(kShaderChannelVertex);
        for (int i = 0; i < 4; ++i)
            reinterpret_cast<float*>(it.pointer + i * it.stride)[0] = float(i + 1);
        data.Resize(6, kPositionChannelMask | kTexCoord0ChannelMask | kNormalChannelMask, *layout,
                    kFullPrecisionFormats);
        it = data.MakeChannelIterator(kShaderChannelVertex);
        StrideIterator normal = data.MakeChannelIterator(kShaderChannelNormal);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(reinterpret_cast<float*>(it.pointer + i * it.stride)[0], i < 4 ? float(i + 1) : 0.0f);
            EXPECT_EQ(reinterpret_cast<float*>(normal.pointer + i * normal.stride)[1], 0.0f);
        }
        EXPECT_EQ(data.MakeEndIterator(kShaderChannelVertex), it.pointer + 6 * it.stride);
        EXPECT_EQ(data.MakeChannelIterator(kShaderChannelTangent).pointer, nullptr);
    }
}

TEST_F(MeshTest, SubmeshRangesFollowTheirPredecessors)
{
    Positions(4);
    EXPECT_EQ(mesh->GetSubMeshCount(), 1);
    mesh->SetSubMeshCount(3, true);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(mesh->GetSubMesh(i).firstByte, 0u);
    const uint16_t six[6] = {0, 1, 2, 2, 1, 3};
    ASSERT_TRUE(mesh->SetTriangles(six, 6, 1, kPrimitiveTriangles, kSetTriangles16BitIndices));
    EXPECT_EQ(mesh->GetSubMesh(2).firstByte, 12u);
    EXPECT_EQ(mesh->GetSubMesh(1).firstVertex, 0u);
    EXPECT_EQ(mesh->GetSubMesh(1).vertexCount, 4u);
    mesh->SetSubMeshCount(1, false);
    EXPECT_EQ(mesh->GetTotalIndexCount(), 0u) << "cut at the first dropped submesh";
}

TEST_F(MeshTest, BadTrianglesAreRefusedAndChangeNothing)
{
    Positions(4);
    const uint16_t good[3] = {0, 1, 2};
    ASSERT_TRUE(mesh->SetTriangles(good, 3, 0, kPrimitiveTriangles, kSetTriangles16BitIndices));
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
        log.Clear();
        EXPECT_FALSE(mesh->SetTriangles(c.indices, c.count, c.submesh, kPrimitiveTriangles, 0)) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        std::vector<uint32_t> triangles;
        mesh->GetAllTriangles(triangles);
        EXPECT_EQ(triangles, (std::vector<uint32_t>{0, 1, 2})) << c.message;
    }
    EXPECT_TRUE(mesh->SetTriangles(seven, 7, 0, kPrimitiveQuads, 0)) << "quads need no multiple of 3";

    log.Clear();
    const std::vector<Vector3f> two = {Vector3f(0, 0, 0), Vector3f(1, 0, 0)};
    mesh->SetVertices(two.data(), two.size());
    EXPECT_TRUE(log.Contains("Mesh.vertices is too small"));
    EXPECT_EQ(mesh->GetVertexCount(), 4u);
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
    const uint16_t degenerate[4] = {0, 1, 1, 2};
    ASSERT_TRUE(mesh->SetTriangles(list, 6, 0, kPrimitiveTriangles, kSetTriangles16BitIndices));
    ASSERT_TRUE(mesh->SetTriangles(quad, 4, 1, kPrimitiveQuads, kSetTriangles16BitIndices));
    ASSERT_TRUE(mesh->SetTriangles(strip, 4, 2, kPrimitiveTriangleStrip, kSetTriangles16BitIndices));
    ASSERT_TRUE(mesh->SetTriangles(degenerate, 4, 3, kPrimitiveTriangleStrip, kSetTriangles16BitIndices));
    std::vector<uint32_t> triangles = {99};
    mesh->GetAllTriangles(triangles);
    EXPECT_EQ(triangles, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 0, 1, 2, 0, 2, 3, 0, 1, 2, 2, 1, 3}));
    EXPECT_EQ(mesh->GetPrimitiveCount(), 2u + 2u + 2u + 2u);

    mesh->SetSubMeshCount(5, false);
    const uint16_t line[2] = {0, 1};
    ASSERT_TRUE(mesh->SetTriangles(line, 2, 4, kPrimitiveLines, kSetTriangles16BitIndices));
    std::vector<uint32_t> lines;
    mesh->GetTriangles(lines, 4);
    EXPECT_TRUE(lines.empty());
    EXPECT_TRUE(log.Contains("Submesh topology is lines or points"));
}
}
