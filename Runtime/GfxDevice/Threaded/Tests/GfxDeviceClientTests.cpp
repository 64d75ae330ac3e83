/*
 * Runs the same drawing scripts on a recording device directly and through client devices, and
 * compares the transcripts, so that a client with or without a render thread and with any tested
 * ring size must behave like the bare device. The factory notes each new test device in a global
 * pointer, through which the tests see what was replayed; they call FinishRendering first when a
 * render thread may still be working. Other tests read a client's stream themselves or write one
 * for a worker without a thread, to check command order, fences, frame signals, display lists and
 * skinning passes.
 */
#include <cstring>
#include <functional>
#include <atomic>
#include <chrono>
#include <thread>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GPUSkinningInfo.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/StreamReadback.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/Core/PlatformInfo.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/Tests/StreamTestDevice.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Shaders/ParserValue.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/VertexData/VertexData.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
// The device made last by the factory. Tests read it before they delete the client that was built
// on it, and SetUp clears it.
StreamTestDevice* g_LastDevice = nullptr;
// Copied into each device as the factory makes it, so it has to be set before the client is
// created. TearDown clears it for the next test.
bool g_DevicesSkinOnGPU = false;

GfxDevice* MakeStreamTestDevice(int renderer)
{
    // Renderer 0 plays the platform without a device, which the test for a failed creation relies
    // on.
    if (renderer == 0)
        return nullptr;
    g_LastDevice = NewObject<StreamTestDevice>(kMemGfxDevice);
    g_LastDevice->skinsOnGPU = g_DevicesSkinOnGPU;
    // Stands in for the device without OpenGL clip space when asked for it.
    if (renderer == kGfxRendererMetal)
        g_LastDevice->SetRenderer(kGfxRendererMetal);
    return g_LastDevice;
}

Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f matrix;
    matrix.SetIdentity();
    // Elements 12 to 14 hold the translation, as the matrix is stored column by column. Other
    // tests read element 14 back as the Z offset.
    matrix[12] = x;
    matrix[13] = y;
    matrix[14] = z;
    return matrix;
}

// A list body called three times, a property changed before each call: a client records it once
// and calls it, any other device runs it with the values of the moment.
void RunCalledThreeTimes(GfxDevice& device, VBO& vbo, const VertexChannelBinding& channels)
{
    const FastPropertyName tint = Tintforge::GetPropertyID("_OracleTint");
    Tintforge::ParserColor tintRef;
    tintRef.vectorProperty = tint;
    // The cast is null for the bare test device, which then runs the body each time. Only a client
    // gets past the first branch and uses a list.
    GfxDeviceClient* client = dynamic_cast<GfxDeviceClient*>(&device);
    auto body = [&] {
        device.SetViewport(1, 2, 30, 20);
        device.SetWorldMatrix(Translation(0, 0, 2));
        // While recording, the reference to the property goes into the list and not its present
        // value, so each later call can look it up again. A device that is not recording needs the
        // value now.
        if (device.IsRecording())
            device.RecordSetColor(tintRef, nullptr);
        else
        {
            int source = 0;
            device.SetColor(Tintforge::PropertySheet::FindVector(nullptr, tint, source).GetPtr());
        }
        vbo.DrawVBO(channels, 0, 30, 0, 0, 40);
    };
    ThreadedDisplayList* list = nullptr;
    for (int call = 0; call < 3; ++call)
    {
        // Red is 0, 0.25 and 0.5 in the three calls. A list that froze the first value would give
        // 0 three times and part from the direct transcript.
        Tintforge::GetGlobalProperties().SetVector(tint, Vector4f(0.25f * float(call), 1, 0, 1));
        if (client == nullptr)
            body();
        else if (list != nullptr)
            client->CallDisplayList(list);
        else
        {
            // The recording plays once as it ends: the first call.
            EXPECT_TRUE(client->BeginRecording());
            body();
            EXPECT_TRUE(client->EndRecording(list));
        }
    }
    // The render thread may not have played the calls yet. That is allowed, since a call in the
    // stream holds a reference of its own and this drops just the caller's.
    if (list != nullptr)
        list->Release();
    // The global properties outlive the device, so they are cleared to let each run of the script
    // start from the same state.
    Tintforge::ResetGlobalProperties();
}

// Dynamic and static batches of the same mesh.
void RunBatches(GfxDevice& device, VBO& vbo, const VertexData& vertices, const IndexBufferData& indices,
                const VertexChannelBinding& channels)
{
    device.BeginDynamicBatching(channels, 1u << kVertexChannelVertex, 80, 60, kPrimitiveTriangles);
    device.DynamicBatchMesh(Translation(1, 0, 0), vertices, 0, 20, indices, 0, 30);
    device.DynamicBatchMesh(Translation(0, 1, 0), vertices, 10, 20, indices, 60, 30);
    // Ending the batch before the static one begins matters: each pair of begin and end forms one
    // batch, and both are built from the same index data.
    device.EndDynamicBatching(0);
    device.BeginStaticBatching(channels, kPrimitiveTriangles);
    device.StaticBatchMesh(0, 40, indices, 0, 60);
    device.StaticBatchMesh(0, 40, indices, 120, 30);
    device.EndStaticBatching(vbo, Translation(0, 0, 1), 0);
}

// One frame's worth of every kind of call, twice; uploads larger than the smallest rings.
void RunScript(GfxDevice& device, std::vector<uint8_t>& readback)
{
    VertexData vertices;
    // Forty vertices with a position of three floats take 480 bytes, more than the smallest ring
    // of 256 can hold at once.
    vertices.Resize(40, 1u << kVertexChannelVertex, kSingleStreamLayout, kFullPrecisionFormats);
    for (uint32_t i = 0; i < vertices.GetDataSize(); ++i)
        vertices.GetDataPtr()[i] = uint8_t(i * 3);
    std::vector<uint16_t> indices(300);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(i % 40);
    // Exactly one image of 25 by 30 pixels with 4 bytes each, the size passed to the texture
    // upload below.
    std::vector<uint8_t> pixels(3000);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 13 + 1);
    VertexChannelBinding channels;
    channels.Bind(kVertexChannelVertex, 0);

    VBO* vbo = device.CreateVBO();
    vbo->UpdateVertexData(vertices);
    IndexBufferData indexData;
    indexData.indices = indices.data();
    indexData.count = int32_t(indices.size());
    vbo->UpdateIndexData(indexData);
    GfxBlendState blend;
    blend.srcBlend = kBlendSrcAlpha;
    DeviceBlendState* first = device.CreateBlendState(blend);
    DeviceBlendState* second = device.CreateBlendState(blend);
    // Equal descriptions share one state object. The client has to give the same answer on its own
    // side as the real device does.
    EXPECT_EQ(first, second);
    // The second frame changes the viewport width from 64 to 65, the view offset from -5 to -6 and
    // the fog end from 10 to 11, so a value kept over from the first frame shows in the
    // transcript.
    for (int frame = 0; frame < 2; ++frame)
    {
        device.BeginFrame();
        device.SetViewport(0, 0, 64 + frame, 48);
        device.SetViewMatrix(Translation(0, 0, -5.0f - frame));
        device.SetProjectionMatrix(Translation(0.5f, 0, 0));
        device.Clear(kClearAll, ColorRGBA(0.25f, 0.5f, 0.75f, 1), 1.0f, 0);
        device.SetBlendState(first, 0.5f);
        GfxFogParams fog;
        fog.mode = 1;
        fog.start = 2;
        fog.end = 10 + float(frame);
        device.SetFog(fog);
        VertexLight light;
        light.color = ColorRGBA(1, 0.5f, 0.25f, 1);
        light.range = 7;
        device.SetLight(0, light);
        device.SetLightCount(1);
        const float ambient[4] = {0.1f, 0.2f, 0.3f, 1};
        device.SetAmbient(ambient);
        RenderSurfaceHandle color = device.CreateRenderColorSurface(5, 32, 32, 1, 0, kTexDim2D, 0, 0);
        RenderSurfaceHandle depth = device.CreateRenderDepthSurface(6, 32, 32, 1, kTexDim2D, 2, 0);
        device.SetRenderTargets(1, &color, depth, 0, 0);
        device.UploadTexture2D(9, kTexDim2D, pixels.data(), int(pixels.size()), 25, 30, 4, 1, 0, 0, 0, 0);
        device.SetTextureParams(9, kTexDim2D, 1, 0, 1, false);
        for (int draw = 0; draw < 3; ++draw)
        {
            // The last argument runs 0, 1, 0 over the three draws, so it changes both ways between
            // neighbouring draws.
            device.SetWorldMatrixAndType(Translation(float(draw), float(frame), 0), draw & 1);
            device.SetInverseScale(1.0f + float(draw));
            vbo->DrawVBO(channels, 0, 300, 0, 0, 40);
        }
        void* chunkVertices = nullptr;
        void* chunkIndices = nullptr;
        DynamicVBO& dynamic = device.GetDynamicVBO();
        // The pointers are for writing and are good until ReleaseChunk. The draw has to follow the
        // release, which tells how much of the chunk was really filled.
        if (dynamic.GetChunk(1, 4, 6, kDrawIndexedTriangles, &chunkVertices, &chunkIndices))
        {
            // Four vertices of 12 bytes, filled with 0x5A in the first frame and 0x5B in the
            // second, so the two chunks differ.
            memset(chunkVertices, 0x5A + frame, 4 * 12);
            uint16_t* quad = static_cast<uint16_t*>(chunkIndices);
            for (int i = 0; i < 6; ++i)
                quad[i] = uint16_t(i % 4);
            dynamic.ReleaseChunk(4, 6);
            dynamic.DrawChunk(channels);
        }
        RunBatches(device, *vbo, vertices, indexData, channels);
        RenderSurfaceHandle backColor = device.GetBackBufferColorSurface();
        // The back buffer is bound first because the two surfaces destroyed next are still the
        // current targets.
        device.SetRenderTargets(1, &backColor, device.GetBackBufferDepthSurface(), 0, 0);
        device.DestroyRenderSurface(color);
        device.DestroyRenderSurface(depth);
        // The handle is taken by reference and cleared, so the caller is not left with a pointer
        // to a destroyed surface.
        EXPECT_EQ(color, nullptr);
        device.ImmediateBegin(0);
        device.ImmediateVertex(1, 2, float(frame));
        device.ImmediateEnd();
        device.DisableFog();
        std::vector<uint8_t> pixelsBack(2 * 3 * 4);
        // The pixels must be there on return, so a threaded client has to wait for its render
        // thread here. Each frame appends 24 bytes, 48 in all, for comparison with the direct run.
        EXPECT_TRUE(device.ReadbackImage(frame, 0, 2, 3, pixelsBack.data()));
        readback.insert(readback.end(), pixelsBack.begin(), pixelsBack.end());
        device.EndFrame();
        device.PresentFrame();
    }
    RunCalledThreeTimes(device, *vbo, channels);
    // Null on a device without GPU skinning, and the whole block is then left out. Both runs of a
    // comparison therefore need the same setting.
    if (GPUSkinningInfo* skinning = device.CreateGPUSkinningInfo())
    {
        skinning->SetVertexCount(40);
        skinning->SetStride(12);
        skinning->SetBonesPerVertex(2);
        skinning->SetDestVBO(vbo);
        device.UpdateSkinSourceData(skinning, pixels.data(), pixels.data(), true);
        Matrix4x4f poses[2] = {Translation(1, 1, 1), Translation(2, 2, 2)};
        device.UpdateSkinBonePoses(skinning, 2, poses);
        device.SkinOnGPU(skinning, true);
        // The skinning info refers to the buffer as its destination, so it goes before the buffer
        // does.
        device.DeleteGPUSkinningInfo(skinning);
    }
    device.DeleteVBO(vbo);
    // Waits until every command has been replayed. The transcript and the count of live buffers
    // are read by the caller straight after this.
    device.FinishRendering();
}
}

// The first line where two transcripts part, or empty when they agree.
std::string FirstDifference(const std::string& expected, const std::string& actual)
{
    std::istringstream a(expected);
    std::istringstream b(actual);
    std::string lineA;
    std::string lineB;
    for (int line = 1;; ++line)
    {
        const bool moreA = bool(std::getline(a, lineA));
        const bool moreB = bool(std::getline(b, lineB));
        if (!moreA && !moreB)
            return "";
        // One text ending early counts as a difference too. The line variables are printed only
        // while their own text still had a line, as a failed read leaves nothing useful in them.
        if (!moreA || !moreB || lineA != lineB)
            return "line " + std::to_string(line) + ":\n  expected " + (moreA ? lineA : "<end>") + "\n  actual   " +
                   (moreB ? lineB : "<end>");
    }
}

class GfxDeviceClientTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetRealGfxDeviceFactory(&MakeStreamTestDevice);
        g_LastDevice = nullptr;
    }
    // Everything put back here is process-wide and would otherwise reach the next test. The
    // threading mode changes as a side effect of creating a threaded client.
    void TearDown() override
    {
        g_DevicesSkinOnGPU = false;
        SetRealGfxDeviceFactory(nullptr);
        SetGfxThreadingMode(kGfxThreadingModeDirect);
    }

    // The real device's transcript of the script run through a client.
    std::string RunThroughClient(uint32_t flags, uint32_t bufferSize, std::vector<uint8_t>& readback)
    {
        GfxDevice* client = CreateClientGfxDevice(kGfxRendererOpenGLES20, flags, bufferSize);
        EXPECT_NE(client, nullptr);
        // A function that returns a value cannot use the fatal assertions of the test library, so
        // a failed creation ends with an empty transcript, which the comparison then reports.
        if (client == nullptr)
            return "";
        RunScript(*client, readback);
        // A copy, taken while the client still exists; the device behind the pointer is not
        // touched after the deletion.
        const std::string transcript = g_LastDevice->Transcript();
        EXPECT_EQ(g_LastDevice->liveVBOs, 0);
        DeleteObject(client, kMemGfxDevice);
        return transcript;
    }
};

TEST_F(GfxDeviceClientTest, ScriptGivesTheSameCallsDirectNonThreadedAndThreadedWithEveryRingSize)
{
    std::vector<uint8_t> directReadback;
    StreamTestDevice direct;
    direct.skinsOnGPU = true;
    // Both the direct device and those made by the factory must offer GPU skinning, or one
    // transcript would lack the skinning calls.
    g_DevicesSkinOnGPU = true;
    RunScript(direct, directReadback);
    const std::string expected = direct.Transcript();
    // Makes sure that the reference contains the interesting calls. Without this, two transcripts
    // that both left them out would still agree.
    for (const char* call : {"VBO.DrawVBO", "SkinOnGPU", "UpdateSkinBonePoses", "SetColor"})
        ASSERT_NE(expected.find(call), std::string::npos) << call;

    std::vector<uint8_t> readback;
    EXPECT_EQ(FirstDifference(expected, RunThroughClient(0, 0, readback)), "");
    EXPECT_EQ(readback, directReadback);
    // The range goes from a ring smaller than a single upload, where data has to travel in pieces,
    // to the default size, where a whole script fits far more easily.
    for (uint32_t size : {256u, 1024u, 65536u, 8388608u})
    {
        SCOPED_TRACE(size);
        // The script appends to the vector, so bytes of the previous size would make the
        // comparison fail.
        readback.clear();
        EXPECT_EQ(FirstDifference(expected, RunThroughClient(kClientDeviceThreaded, size, readback)), "");
        EXPECT_EQ(readback, directReadback);
    }
    g_DevicesSkinOnGPU = false;
}

TEST_F(GfxDeviceClientTest, DirectBitGivesTheRealDeviceAndLogsNothing)
{
    LogMessageCapture log;
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceDirect);
    // With this bit there is no client in between: the pointer returned is the factory's own
    // device, and deleting it deletes that device.
    EXPECT_EQ(device, g_LastDevice);
    EXPECT_EQ(log.Count(), 0u);
    DeleteObject(device, kMemGfxDevice);
}

TEST_F(GfxDeviceClientTest, BufferSizeZeroGivesEightMebibytes)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 0);
    ASSERT_NE(device, nullptr);
    // Eight times 1024 times 1024 is 8388608, the size chosen when the caller passes 0.
    EXPECT_EQ(static_cast<GfxDeviceClient*>(device)->GetMainStream().GetBufferSize(), 8388608u);
    EXPECT_EQ(GetGfxThreadingMode(), kGfxThreadingModeThreaded);
    DeleteObject(device, kMemGfxDevice);
}

TEST_F(GfxDeviceClientTest, NoRealDeviceGivesNullAndThreadingModeZero)
{
    LogMessageCapture log;
    EXPECT_EQ(CreateClientGfxDevice(0, kClientDeviceThreaded), nullptr);
    // Threading was asked for, but the mode must not stay on threaded when no device came out of
    // the creation.
    EXPECT_EQ(GetGfxThreadingMode(), kGfxThreadingModeDirect);
}

// A client without a worker over its own ring: the test reads what it wrote.
struct WorkerlessClient
{
    std::vector<uint8_t> memory = std::vector<uint8_t>(4096 + CommandRingBuffer::kRecordsSize);
    GfxDeviceClient* client = NewObject<GfxDeviceClient>(kMemGfxDevice, true, true, 4096u, memory.data());
    ~WorkerlessClient() { DeleteObject(client, kMemGfxDevice); }

    // Reads bare identifiers one after another, so it suits only commands without arguments; the
    // arguments of any other would be taken for identifiers. The count must not exceed what the
    // client has written.
    std::vector<int32_t> ReadCommandIds(int count)
    {
        std::vector<int32_t> ids;
        CommandRingBuffer& stream = client->GetMainStream();
        for (int i = 0; i < count; ++i)
            ids.push_back(gfxstream::Read<int32_t>(stream));
        return ids;
    }
};

// The party reading a worker-less client's stream answers the capability exchange in the stream.
TEST_F(GfxDeviceClientTest, AWorkerlessClientTakesTheCapabilitiesItsStreamsReaderAnswers)
{
    const uint32_t size = 65536;
    std::vector<uint8_t> memory(size);
    CommandRingBuffer reader;
    ASSERT_TRUE(reader.CreateFromMemory(CommandRingBuffer::kModeInMemory, size, memory.data()));
    // A copy and not a reference, because the shared capabilities are overwritten during the test
    // and restored from it at the end.
    const DeviceCaps saved = GetDeviceCaps();
    DeviceCaps answer = saved;
    answer.maxTextureSize = 12345;
    // The flag is turned round so that the value checked later cannot be the one that was there
    // before.
    answer.hasClearAnyRect = !saved.hasClearAnyRect;
    uint32_t answerSize = 0;
    const uint8_t* answerBytes = CapabilityValueBytes(answer, answerSize);
    int32_t seenCommand = 0;
    uint32_t answered = 0;
    // Creating the client blocks until its question is answered, so the answering side needs its
    // own thread, started before the creation.
    std::thread other([&] {
        const double deadline = GetTimeSinceStartup() + 20.0;
        while (!reader.HasSubmittedData() && GetTimeSinceStartup() < deadline)
            std::this_thread::yield();
        seenCommand = gfxstream::Read<int32_t>(reader);
        answered = AnswerReadback(reader, answerBytes, answerSize);
    });
    GfxDevice* device =
        CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded | kClientDeviceWorkerless, size, memory.data());
    // The join also makes the two values written by the other thread readable here without a lock.
    other.join();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(seenCommand, kGfxCmdReadCapabilities);
    EXPECT_EQ(answered, answerSize);
    EXPECT_GT(answerSize, 200u) << "the plain values, not the text fields";
    EXPECT_EQ(GetDeviceCaps().maxTextureSize, 12345);
    EXPECT_EQ(GetDeviceCaps().hasClearAnyRect, answer.hasClearAnyRect);
    // The answer carries the plain values but not the text, so the strings keep what they held.
    EXPECT_EQ(GetDeviceCaps().rendererString, saved.rendererString);
    EXPECT_EQ(device->GetRenderer(), int(kGfxRendererNone));
    DeleteObject(device, kMemGfxDevice);
    // The capabilities are shared by the whole process; without this, later tests would see a
    // maximum texture size of 12345.
    GetDeviceCaps() = saved;
}

TEST_F(GfxDeviceClientTest, NestedOwnershipWritesPauseAndResumeOnce)
{
    WorkerlessClient workerless;
    GfxDeviceClient& client = *workerless.client;
    client.AcquireThreadOwnership();
    client.AcquireThreadOwnership();
    client.ReleaseThreadOwnership();
    client.ReleaseThreadOwnership();
    // The fence marks the end: read as the third identifier, it shows that the inner acquire and
    // release wrote nothing between the pause and the resume.
    client.InsertCPUFence();
    EXPECT_EQ(workerless.ReadCommandIds(3),
              (std::vector<int32_t>{kGfxCmdPauseRenderThread, kGfxCmdResumeRenderThread, kGfxCmdInsertCPUFence}));
}

TEST_F(GfxDeviceClientTest, PresentsWithoutBeginFrameSignalOnlyTheFirst)
{
    WorkerlessClient workerless;
    GfxDeviceClient& client = *workerless.client;
    client.EndFrame();  // without BeginFrame: nothing
    client.PresentFrame();
    client.PresentFrame();
    CommandRingBuffer& stream = client.GetMainStream();
    for (int present = 1; present <= 2; ++present)
    {
        // Finding the present as the very first command also proves that the EndFrame without a
        // frame wrote nothing.
        EXPECT_EQ(gfxstream::Read<int32_t>(stream), kGfxCmdPresentFrame);
        const GfxCmdPresent record = gfxstream::Read<GfxCmdPresent>(stream);
        // One BeginFrame uses up one signal. A second present without a BeginFrame in between must
        // therefore not signal again, or signals would pile up and let the caller run too far
        // ahead.
        EXPECT_EQ(record.signalFrame, present == 1 ? 1 : 0);
        EXPECT_EQ(record.presentCount, present);
    }
}

TEST_F(GfxDeviceClientTest, FencesWaitForTheRenderThreadAndRefuseUnissuedOnes)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 4096);
    ASSERT_NE(device, nullptr);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);
    const uint32_t fence = client.InsertCPUFence();
    client.WaitOnCPUFence(fence);
    // The signed difference is compared instead of the numbers themselves, so the check also holds
    // once the counter has wrapped. A result of 0 or more means that the fence was passed.
    EXPECT_GE(int32_t(client.GetWorker()->GetCPUFenceCounter() - fence), 0);
    LogMessageCapture log;
    // This number has been given to no fence yet, so nothing in the stream would ever reach it.
    // The client has to refuse with a message instead of waiting.
    client.WaitOnCPUFence(client.GetNextCPUFence());
    EXPECT_TRUE(log.Contains("CPU fence is invalid or very old!"));
    DeleteObject(device, kMemGfxDevice);

    GfxDevice* direct = CreateClientGfxDevice(kGfxRendererOpenGLES20, 0);
    // Without a render thread there is nothing to wait for, and both fence numbers are 0.
    EXPECT_EQ(direct->InsertCPUFence(), 0u);
    EXPECT_EQ(direct->GetNextCPUFence(), 0u);
    DeleteObject(direct, kMemGfxDevice);
}

namespace
{
// Takes its time over every texture upload before it keeps a copy of the bytes, as a device busy
// with earlier work would: a caller told it may reuse its memory too early has overwritten them.
class SlowTextureDevice : public StreamTestDevice
{
public:
    void UploadTexture2D(TextureID, TextureDimension, const uint8_t* data, int dataSize, int, int, int, int, uint32_t,
                         int, int, int) override
    {
        Keep(data, size_t(dataSize));
    }
    void UploadTextureSubData2D(TextureID, const uint8_t* data, int, int, int, int width, int height, int,
                                int) override
    {
        // The call passes no byte count, so it is worked out at 4 bytes a pixel: 25 by 30 gives
        // 3000.
        Keep(data, size_t(width) * size_t(height) * 4);
    }
    void UploadTextureCube(TextureID, const uint8_t* data, int faceDataSize, int, int, int, uint32_t, int) override
    {
        // The size given is for one face, so six faces of 500 bytes make 3000.
        Keep(data, size_t(faceDataSize) * 6);
    }
    void UploadTexture3D(TextureID, const uint8_t* data, int width, int height, int depth, int, int,
                         uint32_t) override
    {
        Keep(data, size_t(width) * size_t(height) * size_t(depth) * 4);
    }
    void UpdateTextureData(TextureID, int, int, int, const uint8_t* data, int size, int) override
    {
        Keep(data, size_t(size));
    }

    // One entry for each upload in the order of arrival. The render thread may fill it, so it is
    // read after FinishRendering.
    std::vector<std::vector<uint8_t>> received;

private:
    void Keep(const uint8_t* data, size_t size)
    {
        // The pause has to come before the copy. It gives a caller that returned too early time to
        // overwrite its memory, and the copy then holds the wrong bytes.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        received.emplace_back(data, data + size);
    }
};

GfxDevice* MakeSlowTextureDevice(int)
{
    return NewObject<SlowTextureDevice>(kMemGfxDevice);
}
}

TEST_F(GfxDeviceClientTest, TextureDataArrivesWholeThoughTheCallerReusesItsMemoryOnReturn)
{
    // Replaces the factory from SetUp for this test. It does not fill the global pointer, so the
    // device is fetched with GetRealGfxDevice below.
    SetRealGfxDeviceFactory(&MakeSlowTextureDevice);
    // 3,000 bytes of RGBA32 in each call's own shape.
    const std::vector<std::function<void(GfxDevice&, const uint8_t*)>> uploads = {
        [](GfxDevice& d, const uint8_t* p) { d.UploadTexture2D(1, kTexDim2D, p, 3000, 25, 30, 4, 1, 0, 0, 0, 0); },
        [](GfxDevice& d, const uint8_t* p) { d.UploadTextureSubData2D(1, p, 0, 0, 0, 25, 30, 4, 0); },
        [](GfxDevice& d, const uint8_t* p) { d.UploadTextureCube(2, p, 500, 5, 4, 1, 0, 0); },
        [](GfxDevice& d, const uint8_t* p) { d.UploadTexture3D(3, p, 5, 5, 30, 4, 1, 0); },
        [](GfxDevice& d, const uint8_t* p) { d.UpdateTextureData(1, 0, 0, 0, p, 3000, 0); },
    };
    std::vector<uint8_t> pixels(3000);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t(i * 7 + 3);
    const std::vector<uint8_t> original = pixels;
    // The data by address (a ring smaller than the data, played by the render thread or by the
    // caller's thread as it waits), streamed (larger than half the ring) and inline.
    struct Case
    {
        uint32_t flags;
        uint32_t ringSize;
    };
    // The data is 3000 bytes. It does not fit a ring of 1024 at all, it is more than the 2048 that
    // are half of a 4096 ring, and it goes whole into a ring of 65536.
    for (const Case& c : {Case{kClientDeviceThreaded, 1024}, Case{kClientDeviceThreaded, 4096},
                          Case{kClientDeviceThreaded | kClientDeviceNoRenderThread, 1024},
                          Case{kClientDeviceThreaded, 65536}})
    {
        SCOPED_TRACE(testing::Message() << "flags " << c.flags << ", ring " << c.ringSize);
        GfxDevice* client = CreateClientGfxDevice(kGfxRendererOpenGLES20, c.flags, c.ringSize);
        ASSERT_NE(client, nullptr);
        SlowTextureDevice& device = *static_cast<SlowTextureDevice*>(GetRealGfxDevice());
        for (const auto& upload : uploads)
        {
            pixels = original;
            upload(*client, pixels.data());
            // Overwrites the memory the moment the call returns. If the device still read from
            // this address, its copy would hold 0xEE and not the pattern.
            std::fill(pixels.begin(), pixels.end(), uint8_t(0xEE));
        }
        client->FinishRendering();
        // Fatal, because the loop below indexes the received copies by the number of the call.
        ASSERT_EQ(device.received.size(), uploads.size());
        for (size_t call = 0; call < uploads.size(); ++call)
            EXPECT_TRUE(device.received[call] == original) << "call " << call;
        DeleteObject(client, kMemGfxDevice);
    }
}

TEST(GfxDeviceWorkerTest, FenceWaitsCompareSignedDifferencesAcrossTheWrap)
{
    CommandRingBuffer stream;
    ASSERT_TRUE(stream.Create(CommandRingBuffer::kModeThreaded, 1024));
    GfxDeviceWorker worker(4, &stream);
    StreamTestDevice device;
    worker.AdoptRealDevice(&device);
    // The largest signed 32-bit value, so the next fence crosses into numbers that are negative
    // when read as signed.
    worker.SetCPUFenceCounter(2147483647u);
    worker.WaitOnCPUFence(2147483647u);  // equal: at once
    // The counter minus 5 is 2147483642, which is positive as a signed number, so the fence counts
    // as passed.
    worker.WaitOnCPUFence(5u);           // older: at once
    // One past the counter waits for the wrap: without a thread the waiter replays the fence itself.
    gfxstream::WriteCommand(stream, kGfxCmdInsertCPUFence);
    stream.WriteSubmitData();
    // The same bits as 2147483648, one past the counter. The difference is -1, so the wait goes on
    // until the fence in the stream raises the counter and makes it 0. The value is written as a
    // subtraction because 2147483648 does not fit an int.
    worker.WaitOnCPUFence(uint32_t(int32_t(-2147483647 - 1)));
    EXPECT_EQ(worker.GetCPUFenceCounter(), 2147483648u);
}

TEST(GfxDeviceWorkerTest, UnknownIdentifierStopsTheStreamAndFailsLaterWaits)
{
    CommandRingBuffer stream;
    ASSERT_TRUE(stream.Create(CommandRingBuffer::kModeThreaded, 1024));
    GfxDeviceWorker worker(4, &stream);
    StreamTestDevice device;
    worker.AdoptRealDevice(&device);
    LogMessageCapture log;
    gfxstream::WriteCommand(stream, kGfxCmdDisableScissor);
    // Written as a plain number since no command has this identifier. It stands between two known
    // commands to show where replaying stops.
    gfxstream::Write(stream, int32_t(10002));
    gfxstream::WriteCommand(stream, kGfxCmdFinishRendering);
    stream.WriteSubmitData();
    EXPECT_TRUE(worker.RunCommand());
    // How many argument bytes follow an unknown identifier cannot be told, so no later position in
    // the stream could be trusted and the worker gives up on it for good.
    EXPECT_FALSE(worker.RunCommand());
    EXPECT_TRUE(log.Contains("Gfx command not handled: 10002 (Last command: 10027)"));
    EXPECT_TRUE(worker.IsStreamBroken());
    // No signal can come from a broken stream. The wait reports failure at once where it would
    // otherwise hang.
    EXPECT_FALSE(worker.WaitForSignal());
    EXPECT_TRUE(device.CallsNamed("FinishRendering").empty());
}

TEST(GfxDeviceWorkerTest, QuitAnswersAndNothingAfterItIsRead)
{
    CommandRingBuffer stream;
    ASSERT_TRUE(stream.Create(CommandRingBuffer::kModeThreaded, 1024));
    GfxDeviceWorker worker(4, &stream);
    StreamTestDevice device;
    worker.AdoptRealDevice(&device);
    gfxstream::WriteCommand(stream, kGfxCmdQuit);
    gfxstream::WriteCommand(stream, kGfxCmdFinishRendering);
    stream.WriteSubmitData();
    // With no thread behind the worker, the wait itself replays the stream until something
    // signals. The quit command does so, which ends the wait before the command after it is read.
    EXPECT_TRUE(worker.WaitForSignal());
    EXPECT_TRUE(worker.HasQuit());
    EXPECT_TRUE(device.CallsNamed("FinishRendering").empty());
}

TEST_F(GfxDeviceClientTest, DisplayListsNestThreeDeepAndReturnToTheStream)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 4096);
    ASSERT_NE(device, nullptr);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);
    ThreadedDisplayList* inner = nullptr;
    ThreadedDisplayList* middle = nullptr;
    ThreadedDisplayList* outer = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    client.SetViewport(3, 3, 3, 3);
    ASSERT_TRUE(client.EndRecording(inner));
    ASSERT_TRUE(client.BeginRecording());
    client.SetViewport(2, 2, 2, 2);
    client.CallDisplayList(inner);
    ASSERT_TRUE(client.EndRecording(middle));
    ASSERT_TRUE(client.BeginRecording());
    client.SetViewport(1, 1, 1, 1);
    client.CallDisplayList(middle);
    ASSERT_TRUE(client.EndRecording(outer));
    // A list that calls nothing has depth 1, and each level of calling adds one: inner 1, middle
    // 2, outer 3.
    EXPECT_EQ(outer->GetDepth(), 3);
    // Twice: each play of a list that calls others holds those for the time it plays.
    client.CallDisplayList(outer);
    client.CallDisplayList(outer);
    client.SetViewport(4, 4, 4, 4);
    client.FinishRendering();
    std::vector<int> widths;
    for (const RecordingGfxDevice::Call& call : g_LastDevice->CallsNamed("SetViewport"))
        widths.push_back(call.ints[2]);
    // Each recording plays as it ends, then the two calls.
    EXPECT_EQ(widths, (std::vector<int>{3, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 4}));

    // A fourth level is allowed, a fifth refused.
    ThreadedDisplayList* fourth = nullptr;
    ThreadedDisplayList* fifth = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    client.CallDisplayList(outer);
    ASSERT_TRUE(client.EndRecording(fourth));
    LogMessageCapture log;
    ASSERT_TRUE(client.BeginRecording());
    client.CallDisplayList(fourth);
    // The list would reach depth 5. The refusal comes when the recording ends and leaves the
    // pointer null, so the fifth list is missing from the release loop below.
    EXPECT_FALSE(client.EndRecording(fifth));
    EXPECT_EQ(fifth, nullptr);
    EXPECT_TRUE(log.Contains("nest deeper than 4"));
    // Every list is released once for the reference its recording gave, whatever other lists still
    // call it.
    for (ThreadedDisplayList* list : {inner, middle, outer, fourth})
        list->Release();
    DeleteObject(device, kMemGfxDevice);
}

TEST_F(GfxDeviceClientTest, SynchronousCallsWhileRecordingFailAtOnceAndInvalidateTheList)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 4096);
    ASSERT_NE(device, nullptr);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);
    LogMessageCapture log;
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    uint8_t pixel[4] = {};
    // The pixels would have to come from the render thread, which does not see recorded commands
    // until the recording ends. Waiting for them here would never finish.
    EXPECT_FALSE(client.ReadbackImage(0, 0, 1, 1, pixel));
    client.FinishRendering();
    EXPECT_FALSE(client.EndRecording(list));
    EXPECT_EQ(log.CountContaining("while a display list is recorded"), 2u);

    const uint8_t texel[4] = {1, 2, 3, 4};
    ASSERT_TRUE(client.BeginRecording());
    client.UploadTexture2D(3, kTexDim2D, texel, 4, 1, 1, 4, 1, 0, 0, 0, 0);
    EXPECT_FALSE(client.EndRecording(list));
    ASSERT_TRUE(client.BeginRecording());
    client.SetViewport(0, 0, 1, 1);
    // An invalid recording affects itself alone; the next one starts valid again.
    EXPECT_TRUE(client.EndRecording(list));
    list->Release();
    DeleteObject(device, kMemGfxDevice);
}

TEST_F(GfxDeviceClientTest, MirrorAnswersWithoutTheRenderThread)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 4096);
    ASSERT_NE(device, nullptr);
    device->SetWorldMatrix(Translation(1, 2, 3));
    device->SetViewMatrix(Translation(0, 0, -4));
    // Setting the view matrix resets the world matrix to identity. That is why the product below
    // is the view alone, with -4 in its Z offset, although a world matrix was set before.
    EXPECT_TRUE(device->GetWorldMatrix().IsIdentity());
    EXPECT_FLOAT_EQ(device->GetWorldViewMatrix()[14], -4.0f);

    // Taken by value, so that the comparison sees any change the next calls make to the client's
    // own parameters.
    const BuiltinShaderParamValues before = device->GetBuiltinParamValues();
    VertexLight light;
    light.color = ColorRGBA(1, 1, 1, 1);
    // Light 8 must leave the built-in parameters as they were, byte for byte.
    device->SetLight(8, light);
    EXPECT_EQ(memcmp(&before, &device->GetBuiltinParamValues(), sizeof(before)), 0);

    GfxBlendState a;
    GfxBlendState b;
    b.alphaTest = kFuncGreater;
    EXPECT_NE(device->CreateBlendState(a), device->CreateBlendState(b));
    EXPECT_EQ(device->CreateBlendState(a), device->CreateBlendState(a));
    device->FinishRendering();
    // Four creations were asked for, three of them with the same description. The client answers
    // the repeats itself, so just two reach the real device.
    EXPECT_EQ(g_LastDevice->blendStateCreations, 2);

    Tintforge::ParserTextureStage stages[9];
    // Nine stages are more than a combiner can take, so the result is null and not a shortened
    // combiner.
    EXPECT_EQ(device->CreateTextureCombiners(9, stages, nullptr, false, false), nullptr);
    int viewport[4] = {};
    device->SetViewport(1, 2, 3, 4);
    // Read straight after setting, without FinishRendering: the answer comes from the values the
    // client keeps on the calling thread.
    device->GetViewport(viewport);
    EXPECT_EQ(viewport[3], 4);
    DeleteObject(device, kMemGfxDevice);
}

TEST_F(GfxDeviceClientTest, GPUSkinningProxyKeepsItsValuesAndHandsThemOverWithEachCommand)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 4096);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->CreateGPUSkinningInfo(), nullptr) << "a device without GPU skinning";
    // The client asks the real device at each creation, so changing the flag now is enough for the
    // second attempt to succeed.
    g_LastDevice->skinsOnGPU = true;
    GPUSkinningInfo* info = device->CreateGPUSkinningInfo();
    ASSERT_NE(info, nullptr);
    info->SetVertexCount(24);
    info->SetStride(40);
    info->SetBonesPerVertex(2);
    // Answered by the object on the calling side; no skinning command has been sent at this point.
    EXPECT_EQ(info->GetVertexCount(), 24);
    VBO* destination = device->CreateVBO();
    info->SetDestVBO(destination);
    const uint8_t vertices[4] = {9, 8, 7, 6};
    device->UpdateSkinSourceData(info, vertices, nullptr, true);
    // Back only after the render thread took the data, so the caller may change it now.
    ASSERT_EQ(g_LastDevice->CallsNamed("UpdateSkinSourceData").size(), 1u);
    EXPECT_EQ(g_LastDevice->CallsNamed("UpdateSkinSourceData")[0].data, std::vector<uint8_t>(vertices, vertices + 4));
    Matrix4x4f poses[3];
    // Only the third pose is moved. Finding 7 on the real device shows that the array arrived up
    // to its last matrix.
    poses[2] = Translation(0, 0, 7);
    device->UpdateSkinBonePoses(info, 3, poses);
    device->SkinOnGPU(info, true);
    device->FinishRendering();
    const std::vector<RecordingGfxDevice::Call> skins = g_LastDevice->CallsNamed("SkinOnGPU");
    ASSERT_EQ(skins.size(), 1u);
    // Vertex count, stride and bones per vertex were set on the proxy alone, with no command of
    // their own, so they must have travelled along with the skinning command.
    EXPECT_EQ(skins[0].ints[0], 24);
    EXPECT_EQ(skins[0].ints[1], 40);
    EXPECT_EQ(skins[0].ints[2], 2);
    EXPECT_EQ(skins[0].ints[3], 1);
    EXPECT_EQ(skins[0].ints[4], 1) << "the real buffer of the destination";
    EXPECT_FLOAT_EQ(g_LastDevice->CallsNamed("UpdateSkinBonePoses")[0].matrix[14], 7.0f);
    device->DeleteGPUSkinningInfo(info);
    device->DeleteVBO(destination);
    // The two deletions are commands as well, so they must be replayed before they can be counted.
    device->FinishRendering();
    EXPECT_EQ(g_LastDevice->CallsNamed("DeleteGPUSkinningInfo").size(), 1u);
    DeleteObject(device, kMemGfxDevice);
}

namespace
{
// Calls a display list can hold: state, matrices, fog, lights, draws and immediate mode.
void RunListBody(GfxDevice& device, VBO& vbo, DeviceBlendState* blend)
{
    VertexChannelBinding channels;
    channels.Bind(kVertexChannelVertex, 0);
    device.SetViewport(0, 0, 32, 16);
    device.SetWorldMatrix(Translation(1, 2, 3));
    device.Clear(kClearColor, ColorRGBA(0.5f, 0, 0, 1), 1.0f, 0);
    device.SetBlendState(blend, 0.25f);
    GfxFogParams fog;
    fog.mode = 2;
    fog.density = 0.5f;
    device.SetFog(fog);
    vbo.DrawVBO(channels, 0, 6, 0, 0, 4);
    device.DisableFog();
    device.SetInverseScale(2.0f);
    vbo.DrawVBO(channels, 6, 6, 0, 0, 4);
    device.ImmediateBegin(0);
    device.ImmediateVertex(4, 5, 6);
    device.ImmediateEnd();
}
}

TEST_F(GfxDeviceClientTest, ARecordedListCalledThreeTimesGivesTheCallsOfTheBodyRunThreeTimes)
{
    std::string expected;
    {
        // The direct device lives in this inner block, and just its transcript is kept for both
        // client runs.
        StreamTestDevice direct;
        VBO* vbo = direct.CreateVBO();
        DeviceBlendState* blend = direct.CreateBlendState(GfxBlendState());
        for (int i = 0; i < 3; ++i)
            RunListBody(direct, *vbo, blend);
        direct.DeleteVBO(vbo);
        direct.FinishRendering();
        expected = direct.Transcript();
    }
    // Flag 0 plays the list on the calling thread and the threaded flag on the render thread; both
    // have to match the same direct run.
    for (uint32_t flags : {0u, uint32_t(kClientDeviceThreaded)})
    {
        SCOPED_TRACE(flags);
        GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, flags, 1024);
        ASSERT_NE(device, nullptr);
        GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);
        VBO* vbo = client.CreateVBO();
        DeviceBlendState* blend = client.CreateBlendState(GfxBlendState());
        ThreadedDisplayList* list = nullptr;
        // The recording plays once as it ends, then two calls.
        ASSERT_TRUE(client.BeginRecording());
        RunListBody(client, *vbo, blend);
        ASSERT_TRUE(client.EndRecording(list));
        // Two calls and not three, as ending the recording has already played the list once.
        for (int i = 0; i < 2; ++i)
            client.CallDisplayList(list);
        // The deletion comes after the calls in the stream, so the render thread still has the
        // buffer when it plays them.
        client.DeleteVBO(vbo);
        client.FinishRendering();
        std::string transcript = g_LastDevice->Transcript();
        EXPECT_EQ(FirstDifference(expected, transcript), "");
        list->Release();
        DeleteObject(device, kMemGfxDevice);
    }
}

TEST_F(GfxDeviceClientTest, ReferencesRecordedIntoAListAreResolvedWhenRecorded)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 4096);
    ASSERT_NE(device, nullptr);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);
    Tintforge::ParserColor color;
    for (int i = 0; i < 4; ++i)
        color.components[i].value = 0.25f * float(i + 1);
    Tintforge::ParserValue start;
    start.value = 3.0f;
    ThreadedDisplayList* list = nullptr;
    LogMessageCapture log;
    ASSERT_TRUE(client.BeginRecording());
    EXPECT_TRUE(client.IsRecording());
    client.RecordSetColor(color, nullptr);
    client.RecordSetFog(1, start, start, start, color, nullptr);
    ASSERT_TRUE(client.EndRecording(list));
    EXPECT_FALSE(client.IsRecording());
    client.FinishRendering();
    // Resolving plain values must not log, not even when no property sheet is given.
    EXPECT_EQ(log.Count(), 0u);
    const std::vector<RecordingGfxDevice::Call> colors = g_LastDevice->CallsNamed("SetColor");
    // One call, from the single play at the end of the recording.
    ASSERT_EQ(colors.size(), 1u);
    EXPECT_FLOAT_EQ(colors[0].color.a, 1.0f);
    EXPECT_EQ(g_LastDevice->GetFogParams().mode, 1);
    EXPECT_FLOAT_EQ(g_LastDevice->GetFogParams().start, 3.0f);
    list->Release();
    DeleteObject(device, kMemGfxDevice);
}

// Binding a colour target with a depth target of another size is told at each binding and goes on;
// the back buffer's colour with any depth is not.
TEST_F(GfxDeviceClientTest, MismatchedTargetSizesAreToldOncePerBinding)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 4096);
    ASSERT_NE(device, nullptr);
    RenderSurfaceHandle color = device->CreateRenderColorSurface(5, 512, 512, 1, 0, kTexDim2D, 0, 0);
    RenderSurfaceHandle depth = device->CreateRenderDepthSurface(6, 256, 256, 1, kTexDim2D, 2, 0);
    LogMessageCapture log;
    // The mismatch is told but not refused: the binding returns true and goes to the device.
    EXPECT_TRUE(device->SetRenderTargets(1, &color, depth, 0, 0));
    device->SetRenderTargets(1, &color, depth, 0, 0);
    EXPECT_EQ(log.CountContaining("Dimensions of color surface does not match dimensions of depth surface"), 2u);
    RenderSurfaceHandle back = device->GetBackBufferColorSurface();
    device->SetRenderTargets(1, &back, depth, 0, 0);
    // One colour target is bound, so slot 1 is empty.
    EXPECT_EQ(device->GetActiveRenderColorSurface(1), nullptr);
    device->FinishRendering();
    // Counted again after the render thread has caught up, so that a message from its side would
    // be noticed as well. The total stays at 2, one for each of the first two bindings.
    EXPECT_EQ(log.CountContaining("Dimensions of color surface"), 2u);
    EXPECT_EQ(g_LastDevice->CallsNamed("SetRenderTargets").size(), 3u) << "every binding reached the device";
    // Unbinds the depth surface before both surfaces are destroyed.
    device->SetRenderTargets(1, &back, device->GetBackBufferDepthSurface(), 0, 0);
    device->DestroyRenderSurface(color);
    device->DestroyRenderSurface(depth);
    DeleteObject(device, kMemGfxDevice);
}

// An empty chunk sends nothing and its draw draws nothing; a list without patches (played as its
// recording ends) is followed straight by the next command.
TEST_F(GfxDeviceClientTest, EmptyChunksAndListsWithoutPatchesAddNothingToTheStream)
{
    WorkerlessClient workerless;
    GfxDeviceClient& client = *workerless.client;
    void* vertices = nullptr;
    void* indices = nullptr;
    DynamicVBO& dynamic = client.GetDynamicVBO();
    ASSERT_TRUE(dynamic.GetChunk(1, 4, 6, kDrawIndexedTriangles, &vertices, &indices));
    // Four vertices were asked for but none was filled. The 6 indices do not matter then, and the
    // draw that follows is dropped too.
    dynamic.ReleaseChunk(0, 6);
    dynamic.DrawChunk(VertexChannelBinding());
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client.BeginRecording());
    client.SetViewport(0, 0, 4, 4);
    ASSERT_TRUE(client.EndRecording(list));
    ASSERT_TRUE(list->GetPatches().IsEmpty());
    client.DisableScissor();
    CommandRingBuffer& stream = client.GetMainStream();
    // The client has written its commands but nothing has forced them out; the test reads the ring
    // as the other side, so they have to be submitted first.
    stream.WriteSubmitData();
    // Being the first command, it shows that neither the empty chunk nor the recorded viewport got
    // into the main stream; the viewport is inside the list.
    EXPECT_EQ(gfxstream::Read<int32_t>(stream), kGfxCmdCallDisplayList);
    EXPECT_EQ(gfxstream::ReadPointer<ThreadedDisplayList>(stream), list);
    // With no patches to carry, the list pointer is the whole argument, so the next identifier
    // follows it directly.
    EXPECT_EQ(gfxstream::Read<int32_t>(stream), kGfxCmdDisableScissor);
    list->Release(); // the reference the render thread would have dropped
    list->Release();
}

// A device without OpenGL clip space: the projection as given, and as the device takes it.
TEST_F(GfxDeviceClientTest, AnInvertedProjectionIsAdjustedOnlyInTheDeviceProjection)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererMetal, kClientDeviceThreaded, 4096);
    ASSERT_NE(device, nullptr);
    device->SetInvertProjectionMatrix(true);
    Matrix4x4f projection;
    projection.SetPerspective(60.0f, 1.5f, 0.5f, 100.0f);
    device->SetProjectionMatrix(projection);
    // The getter returns the matrix as it was given, all 16 floats or 64 bytes of it.
    EXPECT_EQ(memcmp(device->GetProjectionMatrix().GetPtr(), projection.GetPtr(), 64), 0);
    const Matrix4x4f& adjusted = device->GetDeviceProjectionMatrix();
    EXPECT_FLOAT_EQ(adjusted[5], -projection[5]) << "the Y row flipped";
    // The new Z is half the sum of the old Z and W, so -W becomes 0 and W stays W. With near 0.5
    // and far 100 an OpenGL perspective has about -1.01005 and -1 here, which gives about
    // -1.00503.
    EXPECT_FLOAT_EQ(adjusted[10], (projection[10] + projection[11]) / 2) << "Z from -1..1 to 0..1";
    EXPECT_FLOAT_EQ(adjusted[14], (projection[14] + projection[15]) / 2);
    device->FinishRendering();
    const std::vector<RecordingGfxDevice::Call> sent = g_LastDevice->CallsNamed("SetProjectionMatrix");
    ASSERT_FALSE(sent.empty());
    // The adjustment belongs to the device that draws. If the client sent the adjusted matrix, the
    // device would apply it a second time.
    EXPECT_EQ(memcmp(sent.back().matrix.GetPtr(), projection.GetPtr(), 64), 0) << "the command carries the given matrix";
    DeleteObject(device, kMemGfxDevice);
}

// The caller runs at most one frame ahead: the BeginFrame after a present returns only once the
// render thread has replayed that present, however slow it is; a BeginFrame after none does not wait.
TEST_F(GfxDeviceClientTest, TheBeginFrameAfterAPresentWaitsForItsReplay)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 4096);
    ASSERT_NE(device, nullptr);
    GfxDeviceClient& client = *static_cast<GfxDeviceClient*>(device);
    // Set before the first frame so that a BeginFrame that did not wait would return long before
    // the present is done and fail the check below.
    g_LastDevice->presentDelayMilliseconds = 100;
    client.BeginFrame();
    client.EndFrame();
    client.PresentFrame();
    client.BeginFrame();
    // Read straight after BeginFrame, with no other wait in between, so the 1 can only be there
    // because BeginFrame waited for the replay.
    EXPECT_EQ(client.GetWorker()->GetLastPresentedFrame(), 1);
    client.EndFrame();
    client.FinishRendering();
    EXPECT_EQ(g_LastDevice->CallsNamed("PresentFrame").size(), 1u);
    DeleteObject(device, kMemGfxDevice);
}

// A buffer made and deleted before the render thread got to it is still made and deleted there
// (its render-side cell goes with it: the leak checker would tell).
TEST_F(GfxDeviceClientTest, ABufferDeletedBeforeTheRenderThreadRanIsMadeAndDeletedThere)
{
    GfxDevice* device = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 1024);
    ASSERT_NE(device, nullptr);
    // Nothing waits between the creation and the deletion, so the client may be finished with the
    // buffer before the render thread has made the real one. Both commands still have to be
    // replayed in order.
    VBO* vbo = device->CreateVBO();
    device->DeleteVBO(vbo);
    device->FinishRendering();
    EXPECT_EQ(g_LastDevice->CallsNamed("CreateVBO").size(), 1u);
    EXPECT_EQ(g_LastDevice->CallsNamed("DeleteVBO").size(), 1u);
    EXPECT_EQ(g_LastDevice->liveVBOs, 0);
    DeleteObject(device, kMemGfxDevice);
}

namespace
{
// Whether a wait for the worker's frame semaphore returns without a present; the waiter is freed
// afterwards either way.
bool FrameSemaphoreWasPosted(GfxDeviceWorker& worker, double patienceSeconds)
{
    std::atomic<bool> passed{false};
    std::thread waiter([&] {
        worker.WaitForFrameSemaphore();
        passed = true;
    });
    const double deadline = GetTimeSinceStartup() + patienceSeconds;
    while (!passed && GetTimeSinceStartup() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The result is kept before the semaphore is posted, because the post below lets the waiter
    // through and sets the flag.
    const bool posted = passed;
    if (!posted)
        worker.PostFrameSemaphore();
    // A thread must be joined before its object is destroyed, and the waiter also uses a local
    // variable of this function.
    waiter.join();
    return posted;
}

// Waits for the answer to the quit command, so the render thread has stopped reading before the
// caller's worker and stream are destroyed.
void QuitWorker(CommandRingBuffer& stream, GfxDeviceWorker& worker)
{
    gfxstream::WriteCommand(stream, kGfxCmdQuit);
    stream.WriteSubmitData();
    worker.WaitForSignal();
}
}

// Renderer type 2 lets the caller start one frame further ahead: its frame semaphore starts posted.
TEST_F(GfxDeviceClientTest, RendererTwoStartsWithOneFrameSignalled)
{
    for (const int renderer : {2, int(kGfxRendererOpenGLES20)})
    {
        SCOPED_TRACE(renderer);
        CommandRingBuffer stream;
        ASSERT_TRUE(stream.Create(CommandRingBuffer::kModeThreaded, 1024));
        // Declared after the stream it reads, so it is destroyed first.
        GfxDeviceWorker worker(4, &stream);
        ASSERT_NE(worker.Startup(renderer, true, false), nullptr);
        // The two times serve different ends. Where a post is expected, 20 seconds is just an
        // upper limit and the wait normally ends at once; where none is expected, the full 0.2
        // seconds pass each time.
        EXPECT_EQ(FrameSemaphoreWasPosted(worker, renderer == 2 ? 20.0 : 0.2), renderer == 2);
        QuitWorker(stream, worker);
    }
}

namespace
{
// Atomic because a job scheduler may run the jobs of one pass on several threads at once. The
// tests set it to 0 before each pass they count.
std::atomic<int> g_SkinJobsRun{0};
std::thread::id g_LastSkinThread;

// Every destination byte is its source byte plus one.
void* AddOneSkinJob(void* data)
{
    SkinMeshInfo& info = *static_cast<SkinMeshInfo*>(data);
    const uint8_t* source = static_cast<const uint8_t*>(info.source);
    uint8_t* destination = static_cast<uint8_t*>(info.destination);
    for (int i = 0; i < info.vertexCount * info.destinationStride; ++i)
        destination[i] = uint8_t(source[i] + 1);
    g_LastSkinThread = std::this_thread::get_id();
    g_SkinJobsRun.fetch_add(1);
    return nullptr;
}

// The record points into the vector and does not copy it, so the vector has to live until the job
// has run. The destination is left for the caller to set, or for the pass to fill in when the mesh
// goes into a buffer.
SkinMeshInfo PositionsRecord(const std::vector<uint8_t>& source, int vertexCount)
{
    SkinMeshInfo info;
    info.source = source.data();
    info.sourceStride = 12;
    info.destinationStride = 12;
    info.vertexCount = vertexCount;
    return info;
}

// A pass of two meshes, one into a buffer and one into the caller's memory, and a third beyond
// the announced count; the buffer is drawn after the pass.
void RunSkinningPass(GfxDevice& device, std::vector<uint8_t>& cpuSkinned, std::vector<bool>& accepted)
{
    VertexData vertices;
    vertices.Resize(40, 1u << kVertexChannelVertex, kSingleStreamLayout, kFullPrecisionFormats);
    std::vector<uint8_t> source(vertices.GetDataSize());
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint8_t(i * 5);
    VBO* vbo = device.CreateVBO();
    // The skinned vertices are written into stream 0 of this buffer, so it is made dynamic before
    // its first data arrives.
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    vbo->UpdateVertexData(vertices);
    cpuSkinned.assign(source.size(), 0);
    device.BeginSkinning(2);
    accepted.push_back(device.SkinMesh(PositionsRecord(source, 40), vbo));
    SkinMeshInfo intoMemory = PositionsRecord(source, 40);
    intoMemory.destination = cpuSkinned.data();
    accepted.push_back(device.SkinMesh(intoMemory, nullptr));
    // The third mesh in a pass announced with two. It is answered with false and must leave the
    // first two untouched.
    accepted.push_back(device.SkinMesh(PositionsRecord(source, 40), vbo));
    device.EndSkinning();
    VertexChannelBinding channels;
    channels.Bind(kVertexChannelVertex, 0);
    vbo->DrawVBO(channels, 0, 0, 0, 0, 40);
    device.DeleteVBO(vbo);
    // The jobs read the local source vector and write into the caller's memory, so all of them
    // have to be done before this function returns.
    device.FinishRendering();
}
}

TEST_F(GfxDeviceClientTest, CPUSkinningIntoABufferGivesTheDirectCallsAndRunsOnTheRenderSide)
{
    SetSkinMeshJob(&AddOneSkinJob);
    StreamTestDevice direct;
    std::vector<uint8_t> expectedCpu;
    std::vector<bool> expectedAccepted;
    {
        // This capture ends with its block, so the message about the extra mesh from the direct
        // run is not counted for the clients below.
        LogMessageCapture log;
        RunSkinningPass(direct, expectedCpu, expectedAccepted);
    }
    const std::string expected = direct.Transcript();
    ASSERT_NE(expected.find("VBO.UnmapVertexStream"), std::string::npos);
    EXPECT_EQ(expectedAccepted, (std::vector<bool>{true, true, false}));
    // Source byte 1 is 1 times 5, and the job adds 1.
    EXPECT_EQ(expectedCpu[1], uint8_t(6));
    // The result must not depend on where the jobs run: once with no scheduler, once with one that
    // may spread them over other threads.
    for (bool scheduler : {false, true})
    {
        SCOPED_TRACE(scheduler);
        if (scheduler)
            CreateJobScheduler();
        for (uint32_t size : {256u, 65536u})
        {
            GfxDevice* client = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, size);
            ASSERT_NE(client, nullptr);
            std::vector<uint8_t> cpu;
            std::vector<bool> accepted;
            LogMessageCapture log;
            g_SkinJobsRun = 0;
            RunSkinningPass(*client, cpu, accepted);
            EXPECT_EQ(FirstDifference(expected, g_LastDevice->Transcript()), "");
            EXPECT_EQ(cpu, expectedCpu);
            EXPECT_EQ(accepted, expectedAccepted);
            // Two jobs for three meshes offered: the refused one was not started at all.
            EXPECT_EQ(g_SkinJobsRun.load(), 2);
            EXPECT_EQ(log.CountContaining("More skinned meshes than the 2 announced to BeginSkinning"), 1u);
            DeleteObject(client, kMemGfxDevice);
        }
        if (scheduler)
            DestroyJobScheduler();
    }

    // Without a job scheduler each job runs where its pass is replayed.
    GfxDevice* client = CreateClientGfxDevice(kGfxRendererOpenGLES20, kClientDeviceThreaded, 4096);
    ASSERT_NE(client, nullptr);
    // 480 bytes are 40 vertices of 12 bytes, enough for the record made from it.
    std::vector<uint8_t> source(480, 1);
    VertexData vertices;
    vertices.Resize(40, 1u << kVertexChannelVertex, kSingleStreamLayout, kFullPrecisionFormats);
    VBO* vbo = client->CreateVBO();
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    vbo->UpdateVertexData(vertices);
    client->BeginSkinning(1);
    client->SkinMesh(PositionsRecord(source, 40), vbo);
    client->EndSkinning();
    client->FinishRendering();
    EXPECT_NE(g_LastSkinThread, std::this_thread::get_id()) << "the render thread";
    client->DeleteVBO(vbo);
    DeleteObject(client, kMemGfxDevice);
    // The job function is process-wide, so it is taken out again for the tests that follow.
    SetSkinMeshJob(nullptr);
}

// The worker's own check of the announced count: records beyond it are skipped, not appended
// under running jobs.
TEST(GfxDeviceWorkerTest, SkinMeshesBeyondTheAnnouncedCountAreSkipped)
{
    SetSkinMeshJob(&AddOneSkinJob);
    CommandRingBuffer stream;
    ASSERT_TRUE(stream.Create(CommandRingBuffer::kModeThreaded, 4096));
    GfxDeviceWorker worker(4, &stream);
    StreamTestDevice device;
    worker.AdoptRealDevice(&device);
    VBO* vbo = device.CreateVBO();
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    VertexData vertices;
    vertices.Resize(4, 1u << kVertexChannelVertex, kSingleStreamLayout, kFullPrecisionFormats);
    vbo->UpdateVertexData(vertices);
    // The stream names a buffer through such a cell, not by the real buffer itself. The cell is
    // filled by hand here and must outlive the commands that point to it.
    ThreadedVBOCell cell;
    cell.real = vbo;
    std::vector<uint8_t> source(48, 2);
    gfxstream::WriteCommand(stream, kGfxCmdBeginSkinning);
    // Announces one mesh, while the loop below writes two. A client would have refused the second
    // itself, so the stream is written directly to reach the worker's check.
    gfxstream::Write(stream, int32_t(1));
    for (int i = 0; i < 2; ++i)
    {
        gfxstream::WriteCommand(stream, kGfxCmdSkinMesh);
        gfxstream::Write(stream, PositionsRecord(source, 4));
        gfxstream::WritePointer(stream, &cell);
    }
    gfxstream::WriteCommand(stream, kGfxCmdEndSkinning);
    stream.WriteSubmitData();
    LogMessageCapture log;
    g_SkinJobsRun = 0;
    // Four commands: the begin, two meshes and the end. The skipped mesh still counts as replayed,
    // because its arguments were read in full.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(worker.RunCommand());
    EXPECT_EQ(g_SkinJobsRun.load(), 1);
    EXPECT_TRUE(log.Contains("SkinMesh beyond the 1 announced to BeginSkinning: skipped"));
    ASSERT_EQ(device.CallsNamed("VBO.UnmapVertexStream").size(), 1u);
    // Four vertices of 12 bytes make 48, each byte 2 raised to 3 by the one job that ran.
    EXPECT_EQ(device.CallsNamed("VBO.UnmapVertexStream")[0].data, std::vector<uint8_t>(48, 3));
    device.DeleteVBO(vbo);
    SetSkinMeshJob(nullptr);
}

namespace
{
struct BatchCounts
{
    int32_t batches, drawCalls, primitives, vertices;
    bool operator==(const BatchCounts& other) const
    {
        return batches == other.batches && drawCalls == other.drawCalls && primitives == other.primitives &&
               vertices == other.vertices;
    }
};

BatchCounts CountsOf(const GfxDeviceStats& stats)
{
    const GfxDeviceStats::Counters& c = stats.counters;
    // The values are matched to the fields by position, so their order has to follow the
    // declaration of the struct.
    return BatchCounts{c.batches, c.batchedDrawCalls, c.batchedPrimitives, c.batchedVertices};
}

// Both kinds of batch and counts handed over by a renderer.
void RunCountedBatches(GfxDevice& device)
{
    VertexData vertices;
    vertices.Resize(40, 1u << kVertexChannelVertex, kSingleStreamLayout, kFullPrecisionFormats);
    std::vector<uint16_t> indices(300);
    for (size_t i = 0; i < indices.size(); ++i)
        indices[i] = uint16_t(i % 40);
    IndexBufferData indexData;
    indexData.indices = indices.data();
    indexData.count = int32_t(indices.size());
    VertexChannelBinding channels;
    channels.Bind(kVertexChannelVertex, 0);
    VBO* vbo = device.CreateVBO();
    vbo->UpdateVertexData(vertices);
    RunBatches(device, *vbo, vertices, indexData, channels);
    // Three different numbers, so counts that were swapped on their way to the device would not go
    // unnoticed.
    device.AddBatchingStats(7, 11, 3);
    device.DeleteVBO(vbo);
}
}

// The statistics are synchronised from the device that draws: the batches built on the calling
// thread count there, as they do on the device used directly.
TEST_F(GfxDeviceClientTest, BatchCountsReachTheDeviceTheStatisticsComeFrom)
{
    StreamTestDevice direct;
    RunCountedBatches(direct);
    const BatchCounts expected = CountsOf(direct.GetFrameStats());
    // Makes sure that the direct run counted something; two sets of zeros would compare equal as
    // well.
    EXPECT_EQ(expected.batches, 3);
    for (uint32_t flags : {0u, uint32_t(kClientDeviceThreaded)})
    {
        SCOPED_TRACE(flags);
        GfxDeviceClient* client =
            static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererOpenGLES20, flags, 4096));
        ASSERT_NE(client, nullptr);
        RunCountedBatches(*client);
        // Threaded: the first copies what the render thread last synchronised, the second asks for now.
        client->SynchronizeStats();
        client->FinishRendering();
        client->SynchronizeStats();
        // Checked on both sides: the counts must have reached the device that draws, and the
        // client must have got them back from there.
        EXPECT_TRUE(CountsOf(g_LastDevice->GetFrameStats()) == expected);
        EXPECT_TRUE(CountsOf(client->GetFrameStats()) == expected);
        DeleteObject(client, kMemGfxDevice);
    }
}
