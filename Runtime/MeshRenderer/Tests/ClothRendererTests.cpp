// The cloth renderer over an interactive cloth on the recording kit: what it
// uploads and draws, when it refills, its bounds, and the pauses it asks for.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/MeshRenderer/ClothRenderer.h"
#include "Runtime/MeshRenderer/Tests/FakeClothKit.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"

namespace
{
// Runs a cloth renderer against a fake physics kit and a graphics device whose buffers keep what
// they are given, then checks the captured bytes and counters. Render fills a VBO from the cloth,
// the buffer copies stream 0, and tests decode single vertices with Read at byte offsets that
// follow from the channels requested. The fixture makes the kit before it installs the device and
// destroys the kit's objects while that device is still current. m_Cloth is set by
// ClothWithRenderer, so tests read it only after that call.
class ClothVBO : public VBO
{
public:
    void UpdateVertexData(const VertexData& data) override
    {
        ++uploads;
        // Only stream 0 is captured, which is enough while the renderer interleaves its channels
        // in one stream. The bytes are copied, so Read does not depend on the source data
        // outliving the upload.
        const StreamInfo& stream = data.GetStream(0);
        stride = stream.stride;
        count = data.GetVertexCount();
        mask = stream.channelMask;
        bytes.assign(data.GetDataPtr() + stream.offset, data.GetDataPtr() + stream.offset + size_t(stride) * count);
    }
    void UpdateIndexData(const IndexBufferData& data) override { indexCount = uint32_t(data.count); }
    void DrawVBO(const VertexChannelBinding&, uint32_t, uint32_t indices, int, uint32_t, uint32_t vertices) override
    {
        // The draw counter accumulates, while the index and vertex counts are those of the latest
        // draw only.
        ++draws;
        drawnIndices = indices;
        drawnVertices = vertices;
    }
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t*, uint32_t, int, uint32_t, uint32_t,
                           uint32_t) override
    {
    }
    bool MapVertexStream(VertexStreamMapping&, int) override { return false; }
    void UnmapVertexStream(int) override {}
    // The renderer learns of a lost buffer through this flag. An upload does not reset it, so it
    // stays as the test set it.
    bool IsVertexBufferLost() const override { return lost; }
    int GetRuntimeMemorySize() const override { return 0; }

    // Offset is in bytes within one vertex. There is no range check: an upload must have come
    // first, and vertex must be below count. The memcpy avoids reading a T through a byte pointer
    // that may not be aligned for it.
    template <class T>
    T Read(uint32_t vertex, uint32_t offset) const
    {
        T value;
        std::memcpy(&value, bytes.data() + size_t(vertex) * stride + offset, sizeof value);
        return value;
    }

    std::vector<uint8_t> bytes;
    uint32_t stride = 0, count = 0, mask = 0, indexCount = 0, drawnIndices = 0, drawnVertices = 0;
    int uploads = 0, draws = 0;
    bool lost = false;
};

class ClothDevice : public NullGfxDevice
{
public:
    VBO* CreateVBO() override
    {
        vbos.push_back(std::make_unique<ClothVBO>());
        return vbos.back().get();
    }
    // Deletion is only counted. The buffer itself stays in vbos until the device goes, so a
    // ClothVBO reference held by a test remains readable.
    void DeleteVBO(VBO*) override { ++deleted; }
    std::vector<std::unique_ptr<ClothVBO>> vbos;
    int deleted = 0;
};

class ClothRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The kit's constructor runs StartOnce and installs the physics manager, which has to
        // happen before a test makes its first object.
        m_Kit = std::make_unique<meshrenderertests::FakeClothKit>();
        // A borrowed pointer into the kit; it is valid only until TearDown resets m_Kit.
        m_Made = m_Kit->made.get();
        m_Previous = GetGfxDevice();
        SetGfxDevice(&m_Device);
    }
    void TearDown() override
    {
        // Objects go first, while m_Device is still the current device, and only then does the
        // earlier device return. Swapped, the renderers would be torn down with another device in
        // the slot than the one that made their buffers.
        m_Kit.reset();
        SetGfxDevice(m_Previous);
    }

    // A 2 × 1 quad grid at z = 5 with normals; uv only when asked.
    Mesh& Grid(bool uv)
    {
        Mesh* mesh = CreateMeshObject();
        // Registering the ID hands the mesh to the kit's list, which destroys it at TearDown.
        m_Made->push_back(mesh->GetInstanceID());
        std::vector<Vector3f> positions, normals;
        std::vector<Vector2f> uvs;
        // Vertices run row by row, so the index is y * 3 + x. Vertex 5 is x = 2, y = 1, at (2, -1,
        // 5) with uv (1, 1).
        for (int y = 0; y <= 1; ++y)
            for (int x = 0; x <= 2; ++x)
            {
                positions.push_back(Vector3f(float(x), float(-y), 5));
                normals.push_back(Vector3f(0, 0, -1));
                uvs.push_back(Vector2f(x * 0.5f, float(y)));
            }
        mesh->SetVertices(positions.data(), positions.size());
        mesh->SetNormals(normals.data(), normals.size());
        if (uv)
            mesh->SetUV(0, uvs.data(), uvs.size());
        // Two triangles per quad: the left quad uses vertices 0, 1, 3, 4 and the right one 1, 2,
        // 4, 5, giving 12 indices.
        const int32_t triangles[12] = {0, 1, 3, 3, 1, 4, 1, 2, 4, 4, 2, 5};
        mesh->SetTrianglesInt32(triangles, 12, 0, kPrimitiveTriangles);
        return *mesh;
    }

    ClothRenderer& ClothWithRenderer(Mesh& mesh)
    {
        GameObject& gameObject = m_Made->Make({"Transform", "InteractiveCloth", "ClothRenderer"});
        m_Cloth = static_cast<InteractiveCloth*>(gameObject.QueryComponentDerivedFrom(kInteractiveClothClassID));
        m_Cloth->SetMesh(&mesh);
        return *static_cast<ClothRenderer*>(gameObject.QueryComponentDerivedFrom(kClothRendererClassID));
    }

    // Binds the channels to inputs 1, 2, 3 and so on in the order listed; the renderer sees them
    // as the channels a draw wants.
    static VertexChannelBinding Wanting(std::initializer_list<int> channels)
    {
        VertexChannelBinding binding;
        int input = 1;
        for (int channel : channels)
            binding.Bind(channel, input++);
        return binding;
    }

    // The downcast holds because ClothDevice creates nothing but ClothVBO. The renderer must
    // already have a buffer, since the result is dereferenced.
    ClothVBO& Buffer(ClothRenderer& renderer) { return *static_cast<ClothVBO*>(renderer.GetVBO()); }

    ClothDevice m_Device;
    GfxDevice* m_Previous = nullptr;
    std::unique_ptr<meshrenderertests::FakeClothKit> m_Kit;
    meshrenderertests::MadeObjects* m_Made = nullptr;
    InteractiveCloth* m_Cloth = nullptr;
};

TEST_F(ClothRendererTest, TheFirstDrawUploadsTheClothInWorldSpaceWhiteWithTheChannelsItHas)
{
    ClothRenderer& renderer = ClothWithRenderer(Grid(false));
    ASSERT_NE(renderer.GetVBO(), nullptr);
    // The mode is read before drawing on purpose: the first Render changes stream 0 from dynamic
    // to mappable, as checked below.
    EXPECT_EQ(Buffer(renderer).GetVertexStreamMode(0), kStreamModeDynamic);
    EXPECT_TRUE(Buffer(renderer).AreIndicesDynamic());
    ASSERT_NE(m_Cloth->GetKitCloth(), nullptr);

    // Five channels are wanted, but the grid was made without uv. Position, normal and colour
    // reach the buffer; the other two are reported as missing.
    renderer.Render(0, Wanting({kVertexChannelVertex, kVertexChannelNormal, kVertexChannelColor,
                                kVertexChannelTexCoord0, kVertexChannelTangent}));
    ClothVBO& vbo = Buffer(renderer);
    EXPECT_EQ(vbo.uploads, 1);
    EXPECT_EQ(vbo.GetVertexStreamMode(0), kStreamModeMappable);
    EXPECT_EQ(vbo.mask, uint32_t(kPositionChannelMask | kNormalChannelMask | kColorChannelMask));
    EXPECT_EQ(renderer.GetMissingChannels(), uint32_t(kTexCoord0ChannelMask | kTangentChannelMask));
    // Position takes 12 bytes, normal 12 and colour 4, so the stride is 28 and the offsets used
    // below are 0, 12 and 24.
    EXPECT_EQ(vbo.stride, 28u);
    ASSERT_EQ(vbo.count, 6u);
    EXPECT_EQ(vbo.Read<Vector3f>(5, 0), Vector3f(2, -1, 5));
    EXPECT_EQ(vbo.Read<Vector3f>(5, 12), Vector3f(0, 0, -1));
    EXPECT_EQ(vbo.Read<uint32_t>(3, 24), 0xFFFFFFFFu);
    EXPECT_EQ(vbo.indexCount, 12u);
    EXPECT_EQ(vbo.draws, 1);
    EXPECT_EQ(vbo.drawnIndices, 12u);
    EXPECT_EQ(vbo.drawnVertices, 6u);
    EXPECT_EQ(m_Cloth->GetKitVertexCount(), 0u) << "the output is taken";

    // Bounds enclose the processed positions; the world matrix is the identity.
    renderer.UpdateTransformInfo();
    EXPECT_EQ(renderer.GetWorldBounds().GetMin(), Vector3f(0, -1, 5));
    EXPECT_EQ(renderer.GetWorldBounds().GetMax(), Vector3f(2, 0, 5));
    // The vertices are already in world space, so any other matrix would transform them a second
    // time.
    EXPECT_TRUE(renderer.GetWorldMatrix().IsIdentity());
}

TEST_F(ClothRendererTest, ASleepingClothIsDrawnFromTheBufferWithoutARefillUntilItMovesOrTheBufferIsLost)
{
    ClothRenderer& renderer = ClothWithRenderer(Grid(true));
    const VertexChannelBinding channels = Wanting({kVertexChannelVertex, kVertexChannelTexCoord0});
    renderer.Render(0, channels);
    ClothVBO& vbo = Buffer(renderer);
    // The grid has normals, yet they are left out because this binding does not ask for them.
    EXPECT_EQ(vbo.mask, uint32_t(kPositionChannelMask | kTexCoord0ChannelMask));
    EXPECT_EQ(renderer.GetMissingChannels(), 0u);
    // With no normals in the stream, uv follows the 12 position bytes. Vertex 2 is x = 2, so its u
    // is 2 * 0.5 = 1.
    EXPECT_FLOAT_EQ(vbo.Read<Vector2f>(2, 12).x, 1.0f);
    // The same binding with no simulation step in between: the draw count rises while the upload
    // count stays.
    renderer.Render(0, channels);
    EXPECT_EQ(vbo.uploads, 1);
    EXPECT_EQ(vbo.draws, 2);
    // Channels the buffer lacks refill it.
    renderer.Render(0, Wanting({kVertexChannelVertex, kVertexChannelNormal}));
    EXPECT_EQ(vbo.uploads, 2);
    // The next draw asks for the same channels as the last one, so the lost flag is the only
    // reason left for a third upload.
    vbo.lost = true;
    renderer.Render(0, Wanting({kVertexChannelVertex, kVertexChannelNormal}));
    EXPECT_EQ(vbo.uploads, 3);
}

TEST_F(ClothRendererTest, PausingWhileNotVisibleIsPairedAndCanBeSwitchedOff)
{
    ClothRenderer& renderer = ClothWithRenderer(Grid(false));
    // Counts are compared with this starting value, so the test does not assume that the cloth
    // begins without pauses.
    const int base = m_Cloth->GetPauseCount();
    renderer.RendererBecameInvisible();
    EXPECT_EQ(m_Cloth->GetPauseCount(), base + 1);
    // A repeated notification must not add a second pause, since one visible call would then leave
    // the cloth paused.
    renderer.RendererBecameInvisible();
    EXPECT_EQ(m_Cloth->GetPauseCount(), base + 1);
    renderer.RendererBecameVisible();
    EXPECT_EQ(m_Cloth->GetPauseCount(), base);
    // Likewise a second visible call must not release a pause that the renderer does not hold.
    renderer.RendererBecameVisible();
    EXPECT_EQ(m_Cloth->GetPauseCount(), base);

    // Switched off while no pause is outstanding, so the count has to stay at base through both
    // notifications.
    renderer.SetPauseWhenNotVisible(false);
    renderer.RendererBecameInvisible();
    EXPECT_EQ(m_Cloth->GetPauseCount(), base);
    renderer.RendererBecameVisible();
    EXPECT_EQ(m_Cloth->GetPauseCount(), base);
}

TEST_F(ClothRendererTest, WithoutClothOutputNothingIsDrawn)
{
    // The cloth gets no mesh here, so it has no vertices to hand over. The renderer still owns a
    // buffer, which is why Buffer can be called.
    GameObject& gameObject = m_Made->Make({"Transform", "InteractiveCloth", "ClothRenderer"});
    auto& renderer = *static_cast<ClothRenderer*>(gameObject.QueryComponentDerivedFrom(kClothRendererClassID));
    renderer.Render(0, Wanting({kVertexChannelVertex}));
    EXPECT_EQ(Buffer(renderer).draws, 0);
    EXPECT_EQ(Buffer(renderer).uploads, 0);
}
}
