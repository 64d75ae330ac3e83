// The checked whole-array setters: counts, messages, defaults of grown
// vertices, colour conversion and the layout switch of skinned meshes.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/Mesh/Tests/MeshTestSupport.h"

using meshtests::MeshFixture;

namespace
{
using MeshAccessorsTest = MeshFixture;

TEST_F(MeshAccessorsTest, PositionCountsAreCheckedAgainstTheLimitAndTheIndices)
{
    // One position more than the limit, so the same array serves for both the refused and the
    // largest accepted count.
    std::vector<Vector3f> positions(Mesh::kMaxVertexCount + 1, Vector3f(1, 2, 3));
    mesh->SetVertices(positions.data(), positions.size());
    EXPECT_TRUE(log.Contains("A mesh may not have more than 65000 vertices."));
    // The refused call leaves the mesh as it was, without vertices, and does not cut the input
    // down to the limit.
    EXPECT_EQ(mesh->GetVertexCount(), 0u);
    mesh->SetVertices(positions.data(), Mesh::kMaxVertexCount);
    EXPECT_EQ(mesh->GetVertexCount(), Mesh::kMaxVertexCount);

    Positions(4);
    // Index 3 uses the fourth vertex, so shrinking to three positions would leave the triangle
    // pointing past the end. That is what the refusal below depends on.
    const uint16_t triangle[3] = {0, 1, 3};
    ASSERT_TRUE(mesh->SetTriangles(triangle, 3, 0, kPrimitiveTriangles, kSetTriangles16BitIndices));
    log.Clear();
    mesh->SetVertices(positions.data(), 3);
    EXPECT_TRUE(log.Contains("Mesh.vertices is too small."));
    EXPECT_EQ(mesh->GetVertexCount(), 4u);

    // Growing a mesh with colours and a first texture set: new colours are white, uv2 copies uv.
    const float red[16] = {1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 1};
    mesh->SetColors(red, 4);
    const AABB before = mesh->GetBounds();
    // Same count but different positions, all of them (1, 2, 3), so unchanged bounds show that the
    // setter did not recompute them. The call with five positions then must.
    mesh->SetVertices(positions.data(), 4);
    EXPECT_EQ(mesh->GetBounds().center, before.center) << "same count: bounds stay";
    mesh->SetVertices(positions.data(), 5);
    EXPECT_NE(mesh->GetBounds().center, before.center);
    const StrideIterator colors = mesh->GetVertexData().MakeChannelIterator(kVertexChannelColor);
    // Vertex 3 is the last old one and keeps its red; vertex 4 is the one added by growing and
    // starts white.
    EXPECT_EQ(0, std::memcmp(colors.pointer + 3 * colors.stride, "\xFF\x00\x00\xFF", 4));
    EXPECT_EQ(0, std::memcmp(colors.pointer + 4 * colors.stride, "\xFF\xFF\xFF\xFF", 4));
}

TEST_F(MeshAccessorsTest, ChannelSettersRefuseWrongCountsByName)
{
    Positions(3);
    const std::vector<Vector3f> normals(3, Vector3f(0, 1, 0));
    // Gives the mesh a second channel, so the mask compared after each refusal shows both that
    // nothing was added and that the existing normals were not lost.
    mesh->SetNormals(normals.data(), 3);
    ASSERT_TRUE(mesh->IsAvailable(kVertexChannelNormal));
    struct Case
    {
        const char* name;
        void (*set)(Mesh&);
    };
    // The mesh has three vertices, and the counts miss that from both sides: 4 for the first
    // texture set, 1 or 2 elsewhere. Eight floats make two colours.
    const Case cases[] = {
        {"Mesh.normals is out of bounds.", [](Mesh& m) { m.SetNormals(std::vector<Vector3f>(2).data(), 2); }},
        {"Mesh.uv is out of bounds.", [](Mesh& m) { m.SetUV(0, std::vector<Vector2f>(4).data(), 4); }},
        {"Mesh.uv2 is out of bounds.", [](Mesh& m) { m.SetUV(1, std::vector<Vector2f>(1).data(), 1); }},
        {"Mesh.colors is out of bounds.", [](Mesh& m) { m.SetColors(std::vector<float>(8).data(), 2); }},
        {"Mesh.boneWeights is out of bounds.",
         [](Mesh& m) { EXPECT_FALSE(m.SetBoneWeights(std::vector<BoneInfluence>(2).data(), 2)); }},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        c.set(*mesh);
        EXPECT_TRUE(log.Contains(c.name)) << c.name;
        EXPECT_EQ(mesh->GetAvailableChannels(), uint32_t(kPositionChannelMask | kNormalChannelMask)) << c.name;
    }
    // A null array with count 0 is not a wrong count: it removes the channel.
    mesh->SetNormals(nullptr, 0);
    EXPECT_FALSE(mesh->IsAvailable(kVertexChannelNormal));

    // Stream-compressed meshes ignore the channel setters.
    mesh->SetStreamCompression(1);
    // The count is right this time, so the stream compression setting is what keeps the channel
    // from appearing.
    mesh->SetNormals(normals.data(), 3);
    EXPECT_FALSE(mesh->IsAvailable(kVertexChannelNormal));
}

TEST_F(MeshAccessorsTest, ColoursAreClampedAndRounded)
{
    Positions(1);
    // One channel for each case: above the range gives 255, below gives 0, 0.5 gives 127.5 + 0.5 =
    // 128, and exactly 1 gives 255.
    const float colour[4] = {1.5f, -0.2f, 0.5f, 1};
    mesh->SetColors(colour, 1);
    const StrideIterator it = mesh->GetVertexData().MakeChannelIterator(kVertexChannelColor);
    EXPECT_EQ(it.pointer[0], 255);
    EXPECT_EQ(it.pointer[1], 0);
    EXPECT_EQ(it.pointer[2], 128);
    EXPECT_EQ(it.pointer[3], 255);
}

TEST_F(MeshAccessorsTest, BoneWeightsSwitchTheLayoutAndKeepTheData)
{
    Positions(3);
    const std::vector<Vector2f> uvs = {Vector2f(0.25f, 0.5f), Vector2f(1, 0), Vector2f(0, 1)};
    mesh->SetUV(0, uvs.data(), 3);
    // Without a skin no channel sits in stream 1; setting bone weights moves the texture
    // coordinates there, and removing them moves the coordinates back.
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, 0u);
    std::vector<BoneInfluence> weights(3);
    weights[1].weight[0] = 1;
    ASSERT_TRUE(mesh->SetBoneWeights(weights.data(), 3));
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, uint32_t(kTexCoord0ChannelMask));
    ASSERT_TRUE(mesh->SetBoneWeights(nullptr, 0));
    EXPECT_EQ(mesh->GetVertexData().GetStream(1).channelMask, 0u);
    std::vector<Vector2f> readBack;
    mesh->GetUV(0, readBack);
    // Read after two layout switches, so the coordinates have been moved out and back. The
    // position check below covers a channel that is not in stream 1's mask while skinned.
    EXPECT_EQ(readBack, uvs);
    std::vector<Vector3f> positions;
    mesh->GetVertices(positions);
    EXPECT_EQ(positions[2], Vector3f(2, 4, 1));
}

TEST_F(MeshAccessorsTest, RecalculatedNormalsFollowTheTriangles)
{
    const std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0),
                                             Vector3f(5, 5, 5)};
    mesh->SetVertices(positions.data(), positions.size());
    // The first triangle lies in the xy plane and faces +z. The second repeats vertex 0, has no
    // area, and must not disturb the normals. Vertex 3 is used by neither.
    const uint16_t triangle[6] = {0, 1, 2, 0, 0, 1};
    ASSERT_TRUE(mesh->SetTriangles(triangle, 6, 0, kPrimitiveTriangles, kSetTriangles16BitIndices));
    mesh->RecalculateNormals();
    const StrideIterator it = mesh->GetVertexData().MakeChannelIterator(kVertexChannelNormal);
    ASSERT_NE(it.pointer, nullptr);
    Vector3f normal;
    std::memcpy(&normal, it.pointer, sizeof normal);
    EXPECT_EQ(normal, Vector3f(0, 0, 1));
    std::memcpy(&normal, it.pointer + 3 * it.stride, sizeof normal);
    EXPECT_EQ(normal, Vector3f(0, 0, 0)) << "an unused vertex keeps a zero normal";
}
}
