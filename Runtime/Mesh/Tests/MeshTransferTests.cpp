// The stored form of meshes: plain and compressed round trips, the byte
// forms of names, matrices and blend-shape frames, clones, type trees, and
// the refusal of stored meshes whose counts disagree.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Runtime/Mesh/Tests/MeshTestSupport.h"
#include "Runtime/Objects/CopySerialized.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Serialize/TransferFlags.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

using meshtests::MeshFixture;

namespace
{
// Bytes after the compressed block: the box and the usage flags.
constexpr size_t kTailBytes = 28;
// Eleven empty packed vectors.
constexpr size_t kEmptyCompressedBytes = 5 * 20 + 6 * 12;
// An empty index buffer, an empty skin and an empty vertex block.
constexpr size_t kEmptyPlainBytes = 4 + 4 + (4 + 4 + 4 + 6 * 4 + 4 + 4 * 12 + 4);

class MeshTransferTest : public MeshFixture
{
protected:
    // Positions 0, 1 and 10 on x, normals, two UV sets, colours, a skin and two submeshes.
    void Fill(Mesh& target)
    {
        const std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 2, 0), Vector3f(10, 0, 3),
                                                 Vector3f(1, 1, 1)};
        target.SetVertices(positions.data(), positions.size());
        target.FormatVertices(4, kPositionChannelMask | kNormalChannelMask | kColorChannelMask |
                                     kTexCoord0ChannelMask | kTexCoord1ChannelMask | kTangentChannelMask);
        const VertexData& data = target.GetVertexData();
        for (uint32_t v = 0; v < 4; ++v)
        {
            // Unit length, since 0.36 + 0.64 = 1. The sign of z alternates, negative for even
            // vertices, so a packed form that loses the sign is noticed.
            const float normal[3] = {0.6f, 0, v % 2 ? 0.8f : -0.8f};
            const float uv[2] = {float(v) * 0.25f, 1 - float(v) * 0.25f};
            const float tangent[4] = {1, 0, 0, v % 2 ? 1.0f : -1.0f};
            const uint8_t color[4] = {uint8_t(v * 60), 20, 30, 128};
            // Writes one vertex's value through the channel's own pointer and stride, so Fill does
            // not depend on how the channels are laid out in streams.
            auto put = [&](int channel, const void* value, size_t size)
            {
                const StrideIterator it = data.MakeChannelIterator(channel);
                std::memcpy(it.pointer + v * it.stride, value, size);
            };
            put(kVertexChannelNormal, normal, sizeof normal);
            put(kVertexChannelTexCoord0, uv, sizeof uv);
            put(kVertexChannelTexCoord1, uv, sizeof uv);
            put(kVertexChannelTangent, tangent, sizeof tangent);
            put(kVertexChannelColor, color, sizeof color);
        }
        target.SetSubMeshCount(2, false);
        const uint16_t first[3] = {0, 1, 2};
        const uint16_t second[3] = {1, 2, 3};
        ASSERT_TRUE(target.SetTriangles(first, 3, 0, kPrimitiveTriangles, kSetTriangles16BitIndices));
        ASSERT_TRUE(target.SetTriangles(second, 3, 1, kPrimitiveTriangles, kSetTriangles16BitIndices));
        // Two bind poses make 0 and 1 the valid bone indices. The refusal test relies on this when
        // it uses bone 2.
        target.GetBindPosesForEditing().assign(2, Matrix4x4f());
        std::vector<BoneInfluence>& skin = target.GetSkinForEditing();
        // One entry per vertex, as the reader demands. Vertices 0 and 3 follow one bone, vertex 1
        // is split in halves and vertex 2 in quarters, so the weights of each add up to 1.
        skin.assign(4, BoneInfluence());
        skin[1].weight[0] = skin[1].weight[1] = 0.5f;
        skin[1].boneIndex[1] = 1;
        for (int i = 0; i < 4; ++i)
        {
            skin[2].weight[i] = 0.25f;
            skin[2].boneIndex[i] = i % 2;
        }
        skin[0].weight[0] = 1;
        skin[3].weight[0] = 1;
        target.RelayoutStreams();
    }

    std::vector<uint8_t> Write(Mesh& source, uint32_t flags = 0)
    {
        std::vector<uint8_t> bytes;
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WriteObjectToVector(source, bytes, flags));
        return bytes;
    }

    // The caller owns the returned mesh and must destroy it. A refused stream still returns a
    // mesh, so refusal has to be judged from the log and the empty contents.
    Mesh* Read(const std::vector<uint8_t>& bytes)
    {
        Mesh* read = CreateMeshObject();
        ReadObjectFromVector(*read, bytes, 0);
        return read;
    }

    static std::vector<Vector3f> PositionsOf(const Mesh& m)
    {
        std::vector<Vector3f> positions;
        m.GetVertices(positions);
        return positions;
    }

    static bool Contains(const std::vector<uint8_t>& bytes, const std::vector<uint8_t>& pattern)
    {
        // Finds the pattern at any offset, so a match shows that the bytes occur but not where.
        return std::search(bytes.begin(), bytes.end(), pattern.begin(), pattern.end()) != bytes.end();
    }
};

std::vector<uint8_t> FloatBytes(std::initializer_list<float> values)
{
    std::vector<uint8_t> out;
    for (float v : values)
    {
        uint8_t b[4];
        std::memcpy(b, &v, 4);
        out.insert(out.end(), b, b + 4);
    }
    return out;
}

TEST_F(MeshTransferTest, EmptyMeshWritesEveryArrayEmptyAndReadsBackEqual)
{
    // Takes the submesh count to zero, so that the submesh array is written empty too.
    mesh->SetSubMeshCount(0, false);
    const std::vector<uint8_t> bytes = Write(*mesh);
    // Name (4), submeshes, the four blend-shape arrays, bind poses and hashes: seven zero counts.
    ASSERT_GE(bytes.size(), 32u);
    // The name's length takes 4 bytes and the seven counts 7 * 4 = 28, which makes the 32 bytes
    // checked. The ASSERT above keeps the range within the vector.
    EXPECT_TRUE(std::all_of(bytes.begin(), bytes.begin() + 32, [](uint8_t b) { return b == 0; }));
    Mesh* read = Read(bytes);
    EXPECT_EQ(read->GetSubMeshCount(), 0);
    EXPECT_EQ(read->GetVertexCount(), 0u);
    EXPECT_EQ(Write(*read), bytes);
    DestroySingleObject(read);
}

TEST_F(MeshTransferTest, PlainFormRoundTripsWithItsByteForms)
{
    Fill(*mesh);
    mesh->SetName("Shape");
    mesh->GetBindPosesForEditing()[1][12] = 5; // row 0, column 3
    BlendShapeData& shapes = mesh->GetBlendShapeDataForEditing();
    shapes.vertices.resize(1);
    // Index 3 is the last of the four vertices, so the frame passes the range check on reading.
    shapes.vertices[0].index = 3;
    shapes.vertices[0].vertex = Vector3f(0, 0, 7);
    shapes.shapes.resize(1);
    shapes.shapes[0].vertexCount = 1;
    shapes.shapes[0].hasNormals = true;
    shapes.channels.resize(1);
    shapes.channels[0].name.Set("abc", kMemGeometry);
    shapes.channels[0].nameHash = 0x1234;
    shapes.channels[0].frameCount = 1;
    shapes.fullWeights = {100};
    mesh->RelayoutStreams();

    const std::vector<uint8_t> bytes = Write(*mesh);
    // The length 3, the three letters, one zero byte that pads the name to four, then the hash
    // 0x1234 with its low byte first.
    EXPECT_TRUE(Contains(bytes, {3, 0, 0, 0, 'a', 'b', 'c', 0, 0x34, 0x12, 0, 0}));
    // Element 12 in memory is row 0, column 3, and it is found as the fourth float here, so
    // matrices are stored row by row although they are held column by column.
    EXPECT_TRUE(Contains(bytes, FloatBytes({1, 0, 0, 5, 0, 1, 0, 0})));
    // One frame of 12 bytes: first vertex 0, one vertex, normals, no tangents, two zero bytes.
    EXPECT_TRUE(Contains(bytes, {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}));

    Mesh* read = Read(bytes);
    EXPECT_STREQ(read->GetName(), "Shape");
    EXPECT_EQ(PositionsOf(*read), PositionsOf(*mesh));
    EXPECT_EQ(read->GetIndexBuffer(), mesh->GetIndexBuffer());
    // The first submesh has three 16-bit indices, which puts the second at byte 6.
    EXPECT_EQ(read->GetSubMesh(1).firstByte, 6u);
    EXPECT_EQ(read->GetBindPoses()[1][12], 5.0f);
    EXPECT_STREQ(GetBlendShapeChannelName(read->GetBlendShapeData(), 0), "abc");
    EXPECT_EQ(read->GetSkin()[2].weight[3], 0.25f);
    // Writing the mesh that was read must give the same bytes, which also covers fields that have
    // no check of their own above.
    EXPECT_EQ(Write(*read), bytes);
    DestroySingleObject(read);
}

TEST_F(MeshTransferTest, CompressedLevelsRoundTripThroughTheCompressedBlock)
{
    for (uint8_t level = 1; level <= 3; ++level)
    {
        Mesh* source = CreateMeshObject();
        Fill(*source);
        source->SetMeshCompression(level);
        const std::vector<uint8_t> bytes = Write(*source);
        Mesh* read = Read(bytes);
        EXPECT_EQ(read->GetMeshCompression(), level);
        EXPECT_EQ(read->GetIndexBuffer(), source->GetIndexBuffer()) << int(level);
        EXPECT_EQ(read->GetAvailableChannels(), source->GetAvailableChannels()) << int(level);
        const std::vector<Vector3f> positions = PositionsOf(*read);
        ASSERT_EQ(positions.size(), 4u);
        // The ends of the range, 0 and 10, survive exactly at every level; only values between
        // them lose precision.
        EXPECT_EQ(positions[0].x, 0.0f);
        EXPECT_EQ(positions[2].x, 10.0f);
        // Level 3 spreads the range of 10 over 1023 steps of about 0.0098, and truncation loses
        // less than one step. 1 / 10 * 1023 = 102.3 is cut to 102, which reads back as 1020 /
        // 1023.
        EXPECT_NEAR(positions[1].x, 1.0f, level == 3 ? 0.01f : 0.0001f);
        if (level == 3)
        {
            EXPECT_NEAR(positions[1].x, 0.99707f, 0.00001f) << "stored as 102 of 1023";
        }
        const StrideIterator tangents = read->GetVertexData().MakeChannelIterator(kVertexChannelTangent);
        // Only the sign of w is at stake, and it must come back as exactly 1 or -1.
        for (int v = 0; v < 4; ++v)
            EXPECT_EQ(reinterpret_cast<const float*>(tangents.pointer + v * tangents.stride)[3], v % 2 ? 1.0f : -1.0f);
        const StrideIterator normals = read->GetVertexData().MakeChannelIterator(kVertexChannelNormal);
        // Vertex 0 was given z = -0.8 and vertex 1 z = 0.8, so this checks that the sign of z
        // outlives the packing.
        EXPECT_LT(reinterpret_cast<const float*>(normals.pointer)[2], 0.0f);
        EXPECT_GT(reinterpret_cast<const float*>(normals.pointer + normals.stride)[2], 0.0f);
        const StrideIterator colors = read->GetVertexData().MakeChannelIterator(kVertexChannelColor);
        EXPECT_EQ(colors.pointer[colors.stride * 3], 180) << "colours are exact";
        ASSERT_EQ(read->GetSkin().size(), 4u);
        // Weights are stored in 31sts and truncated: 0.5 * 31 = 15.5 becomes 15. The last weight
        // takes what is left, 31 - 15 = 16, so the sum stays 1.
        EXPECT_FLOAT_EQ(read->GetSkin()[1].weight[0], 15.0f / 31);
        EXPECT_FLOAT_EQ(read->GetSkin()[1].weight[1], 16.0f / 31);
        // 0.25 * 31 = 7.75 becomes 7 for the first three weights, which leaves 31 - 21 = 10 for
        // the fourth.
        EXPECT_FLOAT_EQ(read->GetSkin()[2].weight[3], 10.0f / 31);
        EXPECT_EQ(read->GetSkin()[2].boneIndex[3], 1);
        DestroySingleObject(read);
        DestroySingleObject(source);
    }
}

TEST_F(MeshTransferTest, ClonesCopyThePlainDataAndTypeTreesDoNotDependOnCompression)
{
    Fill(*mesh);
    mesh->SetMeshCompression(3);
    Mesh* clone = CreateMeshObject();
    // The source is set to level 3, yet the positions must match exactly, so cloning has to bypass
    // the compressed form while still carrying the level over.
    CopySerialized(*mesh, *clone);
    EXPECT_EQ(PositionsOf(*clone), PositionsOf(*mesh)) << "no quantisation loss";
    EXPECT_EQ(clone->GetMeshCompression(), 3);

    // A type tree describes the layout of the class, so two trees made from the same mesh at
    // different levels must be equal. The compression level may change which block is filled but
    // not which fields exist.
    TypeTree compressed, plain;
    GenerateTypeTree(*mesh, compressed, 0, int32_t(sizeof(Mesh)));
    mesh->SetMeshCompression(0);
    GenerateTypeTree(*mesh, plain, 0, int32_t(sizeof(Mesh)));
    EXPECT_TRUE(compressed == plain);
    DestroySingleObject(clone);
}

TEST_F(MeshTransferTest, ACompressedMeshWithAPlainBlockReadsAndDropsThePlainBlock)
{
    Fill(*mesh);
    mesh->SetMeshCompression(1);
    const std::vector<uint8_t> compressed = Write(*mesh);
    const std::vector<uint8_t> cloned = Write(*mesh, kCloneTransferFlag);
    // The clone form carries the plain block and an empty compressed block:
    // splice its plain block in front of the real compressed block.
    const size_t prefix =
        size_t(std::mismatch(compressed.begin(), compressed.end(), cloned.begin()).first - compressed.begin());
    // Removes the 28 tail bytes and the 5 * 20 + 6 * 12 = 172 bytes of the empty compressed block,
    // leaving the shared prefix and the full plain block.
    std::vector<uint8_t> spliced(cloned.begin(), cloned.end() - long(kTailBytes + kEmptyCompressedBytes));
    // The two streams first differ at the index buffer's size, where the plain block begins.
    // Skipping its 100 empty bytes in the compressed stream leaves the real compressed block and
    // the tail to append.
    spliced.insert(spliced.end(), compressed.begin() + long(prefix + kEmptyPlainBytes), compressed.end());
    Mesh* read = Read(spliced);
    EXPECT_EQ(read->GetVertexCount(), 4u);
    EXPECT_NEAR(PositionsOf(*read)[1].x, 1.0f, 0.0001f);
    EXPECT_FALSE(log.Contains("corrupt"));
    DestroySingleObject(read);
}

TEST_F(MeshTransferTest, StoredMeshesWhoseCountsDisagreeAreEmptied)
{
    struct Case
    {
        const char* what;
        void (*spoil)(Mesh&);
    };
    // Each case breaks one relation in an otherwise valid mesh. Bone 2 and blend-shape vertex 4
    // are the first values out of range, given two bind poses and four vertices.
    const Case cases[] = {
        {"submesh past the index buffer", [](Mesh& m) { m.GetSubMeshesForEditing()[1].indexCount = 40; }},
        {"index past the vertex count", [](Mesh& m) { m.GetIndexBufferForEditing()[0] = 9; }},
        {"negative bone index", [](Mesh& m) { m.GetSkinForEditing()[0].boneIndex[2] = -1; }},
        {"bone past the bind poses", [](Mesh& m) { m.GetSkinForEditing()[0].boneIndex[1] = 2; }},
        {"skin shorter than the vertices", [](Mesh& m) { m.GetSkinForEditing().pop_back(); }},
        {"blend-shape vertex past the vertex count",
         [](Mesh& m)
         {
             m.GetBlendShapeDataForEditing().vertices.resize(1);
             // No shape refers to this vertex, so the blend-shape vertices must be checked
             // themselves and not only through the shapes.
             m.GetBlendShapeDataForEditing().vertices[0].index = 4;
         }},
    };
    for (const Case& c : cases)
    {
        for (uint8_t level : {uint8_t(0), uint8_t(2)})
        {
            Mesh* source = CreateMeshObject();
            Fill(*source);
            source->SetMeshCompression(level);
            // Spoiled after Fill and through the editing accessors, because setters such as
            // SetTriangles would refuse an out-of-range value.
            c.spoil(*source);
            const std::vector<uint8_t> bytes = Write(*source);
            // Cleared after writing, so that only messages from the read count.
            log.Clear();
            Mesh* read = Read(bytes);
            const bool refused = log.Contains("is corrupt and was emptied");
            // The compressed form rebuilds indices and skin from its own packing, so
            // some spoilings cannot reach it.
            if (level == 0 || refused)
            {
                EXPECT_TRUE(refused) << c.what;
                EXPECT_EQ(read->GetVertexCount(), 0u) << c.what;
                EXPECT_EQ(read->GetTotalIndexCount(), 0u) << c.what;
                EXPECT_TRUE(read->GetSkin().empty()) << c.what;
                std::vector<uint32_t> triangles;
                read->GetAllTriangles(triangles);
                EXPECT_TRUE(triangles.empty()) << c.what;
                // An emptied mesh must remain usable, so this runs the bounds calculation on it
                // with no vertices or indices left.
                read->RecalculateBounds();
            }
            DestroySingleObject(read);
            DestroySingleObject(source);
        }
    }

    // Short data: the stream ends inside the vertex bytes.
    Fill(*mesh);
    std::vector<uint8_t> bytes = Write(*mesh);
    // Cuts 28 + 172 + 60 bytes from the end: the tail, the empty compressed block and the last 60
    // bytes of the vertex block.
    bytes.resize(bytes.size() - kTailBytes - kEmptyCompressedBytes - 60);
    log.Clear();
    Mesh* read = Read(bytes);
    EXPECT_TRUE(log.Contains("is corrupt and was emptied"));
    EXPECT_EQ(read->GetVertexCount(), 0u);
    EXPECT_EQ(read->GetTotalIndexCount(), 0u);
    DestroySingleObject(read);
}
}
