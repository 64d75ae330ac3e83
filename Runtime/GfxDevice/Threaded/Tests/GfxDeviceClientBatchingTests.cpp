#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/Tests/StreamTestDevice.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/VertexData/VertexData.h"
#include "TestSupport/Log/LogMessageCapture.h"

// In GfxDeviceClientTests.cpp: the first line where two transcripts part, or empty.
std::string FirstDifference(const std::string& expected, const std::string& actual);

namespace gfxdeviceclientbatchingtests
{
StreamTestDevice* g_BatchTestDevice = nullptr;

GfxDevice* MakeBatchTestDevice(int renderer)
{
    if (renderer == 0)
        return nullptr;
    g_BatchTestDevice = NewObject<StreamTestDevice>(kMemGfxDevice);
    return g_BatchTestDevice;
}

Matrix4x4f BatchTestMatrix(float x, float y, float z, float scale)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    matrix[0] = matrix[5] = matrix[10] = scale;
    matrix[12] = x;
    matrix[13] = y;
    matrix[14] = z;
    return matrix;
}

const uint32_t kMeshChannels =
    (1u << kVertexChannelVertex) | (1u << kVertexChannelNormal) | (1u << kVertexChannelTexCoord0);
const uint32_t kSpriteChannels =
    (1u << kVertexChannelVertex) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);

// The caller's mesh data, rewritten after every batch call: a device that reads it later than
// the call must have taken copies.
struct CallerMeshData
{
    CallerMeshData()
    {
        // Two streams: the mesh's vertices are gathered from both.
        vertices.Resize(24, kMeshChannels, kSkinnedStreamLayout, kFullPrecisionFormats);
        Rewrite(0);
    }
    void Rewrite(int seed)
    {
        float* values = reinterpret_cast<float*>(vertices.GetDataPtr());
        for (uint32_t i = 0; i < vertices.GetDataSize() / 4; ++i)
            values[i] = float(seed) + 0.25f * float(i);
        for (size_t i = 0; i < indices.size(); ++i)
            indices[i] = uint16_t((i * 7 + size_t(seed)) % 24);
        for (size_t i = 0; i < sprite.size(); ++i)
            sprite[i] = float(seed) - 0.5f * float(i);
        for (size_t i = 0; i < spriteIndices.size(); ++i)
            spriteIndices[i] = uint16_t((i + size_t(seed)) % 4);
    }
    IndexBufferData Indices() const
    {
        IndexBufferData data;
        data.indices = indices.data();
        data.count = int32_t(indices.size());
        return data;
    }
    VertexData vertices;
    std::vector<uint16_t> indices = std::vector<uint16_t>(48);
    std::vector<float> sprite = std::vector<float>(4 * 5); // four 20-byte sprite vertices
    std::vector<uint16_t> spriteIndices = std::vector<uint16_t>(6);
};

// Quads and strips from vertices past the first (indices below it wrap in 16 bits), sprites with
// and without a matrix, and a static strip; what the caller reads back goes into worldMatrices.
void RunBatchKinds(GfxDevice& device, VBO& vbo, std::vector<float>& worldMatrices)
{
    CallerMeshData mesh;
    VertexChannelBinding channels;
    channels.Bind(kVertexChannelVertex, 0);
    channels.Bind(kVertexChannelNormal, 1);
    int seed = 0;
    auto rewrite = [&] { mesh.Rewrite(++seed); };

    device.BeginDynamicBatching(channels, kMeshChannels, 48, 60, kPrimitiveQuads);
    device.DynamicBatchMesh(BatchTestMatrix(1, 0, 0, 2), mesh.vertices, 4, 12, mesh.Indices(), 8, 16);
    rewrite();
    device.DynamicBatchMesh(BatchTestMatrix(0, 2, 0, 1), mesh.vertices, 0, 24, mesh.Indices(), 0, 24);
    rewrite();
    device.EndDynamicBatching(1);
    worldMatrices.insert(worldMatrices.end(), device.GetWorldMatrix().GetPtr(), device.GetWorldMatrix().GetPtr() + 16);

    device.BeginDynamicBatching(channels, kMeshChannels, 48, 60, kPrimitiveTriangleStrip);
    device.DynamicBatchMesh(BatchTestMatrix(0, 0, 1, 1), mesh.vertices, 6, 10, mesh.Indices(), 2, 7);
    rewrite();
    device.DynamicBatchMesh(BatchTestMatrix(0, 0, 2, 1), mesh.vertices, 6, 10, mesh.Indices(), 20, 9);
    rewrite();
    device.EndDynamicBatching(4);

    device.BeginDynamicBatching(channels, kSpriteChannels, 8, 12, kPrimitiveTriangles);
    const Matrix4x4f spriteMatrix = BatchTestMatrix(3, 3, 0, 0.5f);
    device.DynamicBatchSprite(&spriteMatrix, mesh.sprite.data(), 4, mesh.spriteIndices.data(), 6, 0xFF8040C0u);
    rewrite();
    device.DynamicBatchSprite(nullptr, mesh.sprite.data(), 4, mesh.spriteIndices.data(), 6, 0x10203040u);
    rewrite();
    device.EndDynamicBatching(0);

    device.BeginStaticBatching(channels, kPrimitiveTriangleStrip);
    device.StaticBatchMesh(0, 12, mesh.Indices(), 4, 9);
    rewrite();
    device.StaticBatchMesh(12, 12, mesh.Indices(), 40, 5);
    rewrite();
    device.EndStaticBatching(vbo, BatchTestMatrix(0, 0, 3, 1), 2);
    worldMatrices.insert(worldMatrices.end(), device.GetWorldMatrix().GetPtr(), device.GetWorldMatrix().GetPtr() + 16);
    // The same transform type again: the device that drew the batch already has it.
    device.SetWorldMatrixAndType(BatchTestMatrix(5, 5, 5, 1), 2);
    vbo.DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
}

// A render thread still busy with a slow present while the caller goes on and rewrites its data.
void RunBehindASlowPresent(GfxDevice& device, StreamTestDevice& drawing, VBO& vbo, std::vector<float>& worldMatrices)
{
    // Set before the present is written, and left: the render thread reads it.
    drawing.presentDelayMilliseconds = 30;
    device.PresentFrame();
    RunBatchKinds(device, vbo, worldMatrices);
}

// Refused calls: vertices or indices outside the mesh, a sprite beyond the batch's room (its
// caller has only four vertices: nothing past them may be read), a static batch whose every mesh
// is refused and so draws nothing.
void RunRefusedBatches(GfxDevice& device, VBO& vbo, std::vector<float>& worldMatrices)
{
    CallerMeshData mesh;
    VertexChannelBinding channels;
    channels.Bind(kVertexChannelVertex, 0);
    device.SetWorldMatrixAndType(BatchTestMatrix(7, 0, 0, 1), 0);
    device.BeginDynamicBatching(channels, kMeshChannels, 40, 60, kPrimitiveTriangles);
    device.DynamicBatchMesh(BatchTestMatrix(1, 0, 0, 1), mesh.vertices, 20, 10, mesh.Indices(), 0, 6);
    device.DynamicBatchMesh(BatchTestMatrix(1, 0, 0, 1), mesh.vertices, 0, 10, mesh.Indices(), 90, 6);
    device.DynamicBatchMesh(BatchTestMatrix(1, 0, 0, 1), mesh.vertices, 0, 4, mesh.Indices(), 0, 6);
    device.EndDynamicBatching(0);
    device.BeginDynamicBatching(channels, kSpriteChannels, 8, 12, kPrimitiveTriangles);
    device.DynamicBatchSprite(nullptr, mesh.sprite.data(), 1000, mesh.spriteIndices.data(), 6, 0);
    device.DynamicBatchSprite(nullptr, mesh.sprite.data(), 4, mesh.spriteIndices.data(), 600, 0);
    device.DynamicBatchSprite(nullptr, nullptr, 4, mesh.spriteIndices.data(), 6, 0);
    device.EndDynamicBatching(0);
    device.BeginStaticBatching(channels, kPrimitiveTriangles);
    device.StaticBatchMesh(0, 12, mesh.Indices(), 3, 6);
    device.StaticBatchMesh(0, 12, mesh.Indices(), 80, 12);
    device.EndStaticBatching(vbo, BatchTestMatrix(0, 9, 0, 1), 1);
    worldMatrices.insert(worldMatrices.end(), device.GetWorldMatrix().GetPtr(), device.GetWorldMatrix().GetPtr() + 16);
    device.SetWorldMatrixAndType(BatchTestMatrix(7, 7, 0, 1), 0);
}

// What the drawing device was asked after a client of the flags recorded `run` into a list (which
// plays once as the recording ends) and called the list twice.
std::string TranscriptOfAListCalledTwice(uint32_t flags, uint32_t bufferSize,
                                         const std::function<void(GfxDevice&, VBO&)>& run)
{
    GfxDeviceClient* client =
        static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererOpenGLES20, flags, bufferSize));
    if (client == nullptr)
    {
        ADD_FAILURE() << "no client device";
        return std::string();
    }
    VBO* vbo = client->CreateVBO();
    ThreadedDisplayList* list = nullptr;
    EXPECT_TRUE(client->BeginRecording());
    run(*client, *vbo);
    EXPECT_TRUE(client->EndRecording(list));
    if (list != nullptr)
    {
        client->CallDisplayList(list);
        client->CallDisplayList(list);
        list->Release();
    }
    client->DeleteVBO(vbo);
    client->FinishRendering();
    std::string transcript = g_BatchTestDevice->Transcript();
    DeleteObject(client, kMemGfxDevice);
    return transcript;
}

class GfxDeviceClientBatchingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetRealGfxDeviceFactory(&MakeBatchTestDevice);
        g_BatchTestDevice = nullptr;
    }
    void TearDown() override
    {
        SetRealGfxDeviceFactory(nullptr);
        SetGfxThreadingMode(kGfxThreadingModeDirect);
    }

    struct Case
    {
        uint32_t flags;
        uint32_t bufferSize;
    };
    static std::vector<Case> Cases()
    {
        return {{0u, 0u}, {kClientDeviceThreaded, 256u}, {kClientDeviceThreaded, 1024u},
                {kClientDeviceThreaded, 65536u}, {kClientDeviceThreaded, 8388608u}};
    }
};

TEST_F(GfxDeviceClientBatchingTest, BatchesDrawTheDirectCallsFromCopiesOfTheCallersData)
{
    StreamTestDevice direct;
    std::vector<float> expectedMatrices;
    VBO* directVBO = direct.CreateVBO();
    RunBehindASlowPresent(direct, direct, *directVBO, expectedMatrices);
    direct.DeleteVBO(directVBO);
    direct.FinishRendering();
    const std::string expected = direct.Transcript();
    for (const char* call : {"Dynamic.ReleaseChunk 36 60", "Dynamic.ReleaseChunk 20 20", "Dynamic.ReleaseChunk 8 12",
                             "VBO.DrawCustomIndexed", "SetNormalizationBackface 2 0"})
        ASSERT_NE(expected.find(call), std::string::npos) << call;

    for (const Case& c : Cases())
    {
        SCOPED_TRACE(testing::Message() << c.flags << " ring " << c.bufferSize);
        GfxDevice* client = CreateClientGfxDevice(kGfxRendererOpenGLES20, c.flags, c.bufferSize);
        ASSERT_NE(client, nullptr);
        std::vector<float> matrices;
        VBO* vbo = client->CreateVBO();
        RunBehindASlowPresent(*client, *g_BatchTestDevice, *vbo, matrices);
        client->DeleteVBO(vbo);
        client->FinishRendering();
        EXPECT_EQ(matrices, expectedMatrices);
        EXPECT_EQ(FirstDifference(expected, g_BatchTestDevice->Transcript()), "");
        DeleteObject(client, kMemGfxDevice);
    }
}

// A list keeps the copies taken while it was recorded; called twice more after the caller's
// data changed, it draws what three direct runs draw. The client without a render thread records
// its batches into the list as well.
TEST_F(GfxDeviceClientBatchingTest, BatchesRecordedIntoAListDrawAgainAtEachCall)
{
    StreamTestDevice direct;
    std::vector<float> unused;
    VBO* directVBO = direct.CreateVBO();
    for (int call = 0; call < 3; ++call)
        RunBatchKinds(direct, *directVBO, unused);
    direct.DeleteVBO(directVBO);
    direct.FinishRendering();
    const std::string expected = direct.Transcript();

    for (const Case& c : {Cases()[0], Cases()[1], Cases()[4]})
    {
        SCOPED_TRACE(testing::Message() << c.flags << " ring " << c.bufferSize);
        const std::string transcript = TranscriptOfAListCalledTwice(
            c.flags, c.bufferSize, [&unused](GfxDevice& device, VBO& vbo) { RunBatchKinds(device, vbo, unused); });
        EXPECT_EQ(FirstDifference(expected, transcript), "");
    }
}

TEST_F(GfxDeviceClientBatchingTest, RefusedBatchCallsAreRefusedAsByTheDeviceItselfWithoutReadingPastTheData)
{
    std::vector<float> expectedMatrices;
    std::vector<std::string> expectedErrors;
    std::string expected;
    {
        LogMessageCapture log;
        StreamTestDevice direct;
        VBO* directVBO = direct.CreateVBO();
        RunRefusedBatches(direct, *directVBO, expectedMatrices);
        direct.DeleteVBO(directVBO);
        direct.FinishRendering();
        expected = direct.Transcript();
        expectedErrors = log.Messages();
    }
    ASSERT_EQ(expectedErrors.size(), 7u);
    EXPECT_EQ(expected.find("VBO.DrawCustomIndexed"), std::string::npos);

    for (const Case& c : Cases())
    {
        SCOPED_TRACE(testing::Message() << c.flags << " ring " << c.bufferSize);
        LogMessageCapture log;
        GfxDevice* client = CreateClientGfxDevice(kGfxRendererOpenGLES20, c.flags, c.bufferSize);
        ASSERT_NE(client, nullptr);
        std::vector<float> matrices;
        VBO* vbo = client->CreateVBO();
        RunRefusedBatches(*client, *vbo, matrices);
        client->DeleteVBO(vbo);
        client->FinishRendering();
        EXPECT_EQ(matrices, expectedMatrices);
        EXPECT_EQ(FirstDifference(expected, g_BatchTestDevice->Transcript()), "");
        std::vector<std::string> errors;
        for (const std::string& message : log.Messages())
            if (message.find("GfxDevice: creating") == std::string::npos)
                errors.push_back(message);
        EXPECT_EQ(errors, expectedErrors);
        DeleteObject(client, kMemGfxDevice);
    }
}

namespace
{
// State changes and plain draws between batches of every kind, each batch drawn under the state
// set just before it.
void RunStateChangesAroundBatches(GfxDevice& device, VBO& vbo, DeviceBlendState* blend)
{
    CallerMeshData mesh;
    VertexChannelBinding channels;
    channels.Bind(kVertexChannelVertex, 0);
    device.SetViewport(0, 0, 32, 16);
    device.SetWorldMatrix(BatchTestMatrix(1, 2, 3, 1));
    device.SetBlendState(blend, 0.25f);
    vbo.DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
    device.BeginDynamicBatching(channels, kMeshChannels, 48, 60, kPrimitiveTriangles);
    device.DynamicBatchMesh(BatchTestMatrix(0, 1, 0, 1), mesh.vertices, 0, 24, mesh.Indices(), 0, 12);
    device.EndDynamicBatching(0);
    device.SetViewport(4, 4, 8, 8);
    device.SetInverseScale(2.0f);
    device.SetWorldMatrix(BatchTestMatrix(0, 0, 5, 1));
    vbo.DrawVBO(channels, 6, 6, kPrimitiveTriangles, 0, 4);
    device.BeginStaticBatching(channels, kPrimitiveTriangles);
    device.StaticBatchMesh(0, 24, mesh.Indices(), 0, 12);
    device.EndStaticBatching(vbo, BatchTestMatrix(0, 0, 3, 1), 0);
    device.SetViewport(0, 0, 16, 16);
    device.SetInverseScale(1.0f);
    device.BeginDynamicBatching(channels, kSpriteChannels, 8, 12, kPrimitiveTriangles);
    device.DynamicBatchSprite(nullptr, mesh.sprite.data(), 4, mesh.spriteIndices.data(), 6, 0xFF8040C0u);
    device.EndDynamicBatching(0);
    device.SetWorldMatrix(BatchTestMatrix(2, 0, 0, 1));
    vbo.DrawVBO(channels, 0, 6, kPrimitiveTriangles, 0, 4);
}
}

// A list recorded without a render thread, as with one, plays its batches where they were
// recorded among its other calls: once as the recording ends and at each call.
TEST(GfxDeviceClientBatchingListTest, BatchesKeepTheirPlaceAmongTheStateChangesOfAList)
{
    SetRealGfxDeviceFactory(&MakeBatchTestDevice);
    std::string expected;
    {
        StreamTestDevice direct;
        VBO* vbo = direct.CreateVBO();
        DeviceBlendState* blend = direct.CreateBlendState(GfxBlendState());
        for (int run = 0; run < 3; ++run)
            RunStateChangesAroundBatches(direct, *vbo, blend);
        direct.DeleteVBO(vbo);
        direct.FinishRendering();
        expected = direct.Transcript();
    }
    for (const uint32_t flags : {0u, uint32_t(kClientDeviceThreaded)})
    {
        SCOPED_TRACE(flags);
        const std::string transcript = TranscriptOfAListCalledTwice(flags, 1024, [](GfxDevice& device, VBO& vbo) {
            RunStateChangesAroundBatches(device, vbo, device.CreateBlendState(GfxBlendState()));
        });
        EXPECT_EQ(FirstDifference(expected, transcript), "");
    }
    SetRealGfxDeviceFactory(nullptr);
    SetGfxThreadingMode(kGfxThreadingModeDirect);
}
}  // namespace gfxdeviceclientbatchingtests
