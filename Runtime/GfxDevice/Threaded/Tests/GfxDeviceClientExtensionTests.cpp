/*
 * Checks the texture-data, query, property-block and extension calls of a client device by running
 * one script twice: directly on a recording test device, then through clients of several ring
 * sizes. Both transcripts and the values handed back must agree. The client tests reach the real
 * device through a global pointer that the factory fills, and they read it before they delete the
 * client. Further tests feed refused arguments, a hand-written command stream and calls made
 * during recording, and check what reached the real device and what was logged.
 */
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/Threaded/Tests/StreamTestDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

// In GfxDeviceClientTests.cpp: the first line where two transcripts part, or empty.
std::string FirstDifference(const std::string& expected, const std::string& actual);

namespace
{
StreamTestDevice* g_ExtensionTestDevice = nullptr;

GfxDevice* MakeExtensionTestDevice(int renderer)
{
    if (renderer == 0)
        return nullptr;
    g_ExtensionTestDevice = NewObject<StreamTestDevice>(kMemGfxDevice);
    return g_ExtensionTestDevice;
}

// Texture data, queries, a property block and every extension call; what the caller gets back
// goes into answers. The data is larger than half of the small rings, so it also travels in chunks.
void RunExtensionScript(GfxDevice& device, std::vector<int64_t>& answers)
{
    std::vector<uint8_t> bytes(3000);
    // The byte pattern wraps through all values: index 36 gives 255 and index 37 gives 262, stored
    // as 6. Chunks put together in the wrong order therefore change the recorded data.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 7 + 3);
    device.UpdateTextureData(7, 1, 2, 3, bytes.data(), int(bytes.size()), 5);
    device.UpdateTextureData(8, 4, 5, 6, nullptr, 0, 9);
    int32_t info[2] = {};
    device.QueryTextureInfo(7, 10, 20, 5, 1, 2, info);
    answers.insert(answers.end(), {info[0], info[1]});
    GfxPropertyEntry entries[2];
    entries[0].property = 11;
    entries[0].columns = 4;
    entries[1].property = 12;
    entries[1].textureDimension = 2;
    entries[1].offset = 4;
    const float values[5] = {0.5f, 1.5f, 2.5f, 3.5f, 4.5f};
    device.SetPropertyBlock(entries, 2, values, 5);

    device.ExtensionCall143(-5);
    device.ExtensionCall163(3, bytes.data(), int64_t(bytes.size()));
    device.ExtensionCall164(1, 2, 3);
    // The shift binds before the or, so the first argument is 1099511627782. It needs more than 32
    // bits; cut to 32 on its way through the stream it would arrive as 6.
    device.ExtensionCall165(int64_t(1) << 40 | 6, -2, 3);
    device.ExtensionCall166(4, 5);
    device.ExtensionCall167(6, 7);
    device.ExtensionCall168();
    uint64_t handle = device.CreateExtensionHandle(bytes.data(), 20);
    const int32_t sizes[3] = {4, 8, 12};
    uint64_t handles[3] = {};
    device.CreateExtensionHandles(3, sizes, handles);
    const int32_t p[3] = {1, 2, 3};
    const int32_t q[3] = {4, 5, 6};
    const int32_t r[3] = {7, 8, 9};
    device.ExtensionCall175(3, handles, 42, int64_t(bytes.size()), bytes.data(), p, q, r);
    device.ExtensionCall177(handle, 1, 2, 3);
    const GfxExtensionEntry a[2] = {{1, 2}, {3, 4}};
    const int32_t b[1] = {5};
    const GfxExtensionWideEntry d[1] = {{6, 7, 8}};
    device.ExtensionCall176(2, a, 1, b, 0, nullptr, 1, d);
    device.ExtensionCall173(1, 2, 3, 4);
    device.ExtensionCall174(9);
    device.ExtensionCall178(1, 2, 3);
    device.ExtensionCall179(4, 5, 6);
    answers.push_back(device.ExtensionCall182(2) ? 1 : 0);
    device.DestroyExtensionHandles(3, handles);
    // Read after the destruction on purpose: destroying sets the caller's handles to zero, and
    // these zeros are part of the expected answers.
    answers.insert(answers.end(), {int64_t(handles[0]), int64_t(handles[1]), int64_t(handles[2])});
    device.DestroyExtensionHandle(handle);
    answers.push_back(int64_t(handle));
    device.FinishRendering();
    device.ExtensionCall119();
}
}

class GfxDeviceClientExtensionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetRealGfxDeviceFactory(&MakeExtensionTestDevice);
        g_ExtensionTestDevice = nullptr;
    }
    // Creating a threaded client changes the process-wide threading mode, so it is put back along
    // with the factory. Otherwise the next test would start in the mode this one left.
    void TearDown() override
    {
        SetRealGfxDeviceFactory(nullptr);
        SetGfxThreadingMode(kGfxThreadingModeDirect);
    }

    // The cast is unchecked. It holds for flags without the direct bit; with that bit the creation
    // returns the factory's own device, which is not a client.
    GfxDeviceClient* MakeClient(uint32_t flags, uint32_t bufferSize)
    {
        return static_cast<GfxDeviceClient*>(CreateClientGfxDevice(kGfxRendererOpenGLES20, flags, bufferSize));
    }
};

TEST_F(GfxDeviceClientExtensionTest, TextureDataQueriesBlocksAndExtensionCallsReachTheRealDeviceAsMadeDirectly)
{
    StreamTestDevice direct;
    std::vector<int64_t> expectedAnswers;
    RunExtensionScript(direct, expectedAnswers);
    const std::string expected = direct.Transcript();
    EXPECT_EQ(expectedAnswers, (std::vector<int64_t>{17, 15, 1, 0, 0, 0, 0}));
    EXPECT_EQ(direct.GetPendingPropertyEntries().size(), 2u);
    // These fix the direct run before it serves as the reference. The handle made with size 20
    // shows as 1020, and the sizes 4, 8 and 12 give 1004, 1008 and 1012. The three parallel lists
    // are folded into one number per entry: 1, 4, 7 becomes 10407 and 2, 5, 8 becomes 20508.
    for (const char* call : {"UpdateTextureData 8 4 5 6 0 9 0", "ExtensionCall177 1020 1 2 3",
                             "ExtensionCall175 3 42 3000 1004 10407 1008 20508", "DestroyExtensionHandles 3 1004 1008 1012"})
        ASSERT_NE(expected.find(call), std::string::npos) << call;

    struct Case
    {
        uint32_t flags;
        uint32_t bufferSize;
    };
    // The first case has no render thread. Rings of 256 and 1024 bytes are smaller than the 3000
    // data bytes, while the last two hold them many times over, so both ways of carrying data must
    // give the same transcript.
    for (const Case& c : {Case{0u, 0u}, Case{kClientDeviceThreaded, 256u}, Case{kClientDeviceThreaded, 1024u},
                          Case{kClientDeviceThreaded, 65536u}, Case{kClientDeviceThreaded, 8388608u}})
    {
        SCOPED_TRACE(testing::Message() << c.flags << " ring " << c.bufferSize);
        GfxDeviceClient* client = MakeClient(c.flags, c.bufferSize);
        ASSERT_NE(client, nullptr);
        std::vector<int64_t> answers;
        RunExtensionScript(*client, answers);
        EXPECT_EQ(answers, expectedAnswers);
        EXPECT_EQ(FirstDifference(expected, g_ExtensionTestDevice->Transcript()), "");
        EXPECT_EQ(g_ExtensionTestDevice->GetPendingPropertyValues(), direct.GetPendingPropertyValues());
        // The single handle and the three from the list must all have been destroyed on the real
        // device too, not just zeroed for the caller.
        EXPECT_EQ(g_ExtensionTestDevice->liveExtensionHandles, 0);
        DeleteObject(client, kMemGfxDevice);
    }
}

// Null handles and empty lists do nothing; lists longer than the render side's arrays are refused
// with an error and leave the stream sound for the next call.
TEST_F(GfxDeviceClientExtensionTest, EmptyAndOverlongExtensionArgumentsAreRefusedBeforeTheStream)
{
    GfxDeviceClient* client = MakeClient(kClientDeviceThreaded, 4096);
    ASSERT_NE(client, nullptr);
    LogMessageCapture log;
    client->ExtensionCall174(0);
    client->ExtensionCall177(0, 1, 2, 3);
    const int32_t lists[17] = {};
    uint64_t handles[17] = {};
    client->ExtensionCall175(0, handles, 1, 0, nullptr, lists, lists, lists);
    client->CreateExtensionHandles(17, lists, handles);
    const GfxExtensionEntry entries[17];
    client->ExtensionCall176(17, entries, 0, nullptr, 0, nullptr, 0, nullptr);
    client->ExtensionCall175(17, handles, 1, 0, nullptr, lists, lists, lists);
    client->ExtensionCall178(1, 2, 3);
    client->FinishRendering();
    // Three calls pass 17 entries and each logs once. The calls with a null handle or a count of
    // zero return without this message.
    EXPECT_EQ(log.CountContaining("entries refused (at most 16)"), 3u);
    EXPECT_EQ(handles[0], 0u) << "no handles made";
    EXPECT_EQ(g_ExtensionTestDevice->CallNames(), (std::vector<std::string>{"ExtensionCall178", "FinishRendering"}));
    DeleteObject(client, kMemGfxDevice);
}

TEST(GfxDeviceWorkerExtensionTest, AnOverlongListInTheStreamIsReadWholeAndSkipped)
{
    // No thread is started here. The test writes the commands itself and RunCommand replays them
    // one at a time on the calling thread.
    CommandRingBuffer stream;
    ASSERT_TRUE(stream.Create(CommandRingBuffer::kModeThreaded, 4096));
    GfxDeviceWorker worker(4, &stream);
    StreamTestDevice device;
    worker.AdoptRealDevice(&device);
    LogMessageCapture log;
    gfxstream::WriteCommand(stream, kGfxCmdExtensionCall176);
    gfxstream::Write(stream, int32_t(0));
    // The second of the four lists claims 17 entries and really carries them. The worker has to
    // read all 17 before it drops the command, or the next identifier would be read from the
    // middle of the list.
    gfxstream::Write(stream, int32_t(17));
    for (int i = 0; i < 17; ++i)
        gfxstream::Write(stream, int32_t(i));
    gfxstream::Write(stream, int32_t(0));
    gfxstream::Write(stream, int32_t(0));
    gfxstream::WriteCommand(stream, kGfxCmdExtensionCall178);
    for (int32_t value : {4, 5, 6})
        gfxstream::Write(stream, value);
    stream.WriteSubmitData();
    EXPECT_TRUE(worker.RunCommand());
    // The following command arriving with its own arguments, 6 as the last, proves that the read
    // position was right after the skip.
    EXPECT_TRUE(worker.RunCommand());
    EXPECT_TRUE(log.Contains("Gfx command 10151: 17 entries skipped (at most 16)"));
    ASSERT_EQ(device.CallNames(), (std::vector<std::string>{"ExtensionCall178"}));
    EXPECT_EQ(device.calls[0].ints[2], 6);
}

// Synchronous calls while a list is recorded would wait for ever: refused, failure values, invalid
// list. Texture data makes the list invalid too, and the next recording is valid again.
TEST_F(GfxDeviceClientExtensionTest, QueriesAndDataWhileRecordingInvalidateTheList)
{
    GfxDeviceClient* client = MakeClient(kClientDeviceThreaded, 4096);
    ASSERT_NE(client, nullptr);
    LogMessageCapture log;
    ThreadedDisplayList* list = nullptr;
    ASSERT_TRUE(client->BeginRecording());
    // Starts at 5 so that the failure value 1 can be told from memory that was left alone.
    int32_t info[2] = {5, 5};
    client->QueryTextureInfo(7, 10, 20, 5, 0, 0, info);
    client->ExtensionCall143(1);
    client->ExtensionCall164(1, 2, 3);
    EXPECT_FALSE(client->EndRecording(list));
    EXPECT_EQ(list, nullptr);
    EXPECT_EQ(info[0], 1);
    EXPECT_EQ(info[1], 1);
    EXPECT_EQ(log.CountContaining("while a display list is recorded"), 3u);

    const uint8_t data[4] = {1, 2, 3, 4};
    ASSERT_TRUE(client->BeginRecording());
    client->UpdateTextureData(7, 0, 0, 0, data, 4, 0);
    EXPECT_FALSE(client->EndRecording(list));
    ASSERT_TRUE(client->BeginRecording());
    client->ExtensionCall178(1, 2, 3);
    // Success hands the caller a reference to the list, which is why Release comes at the end. The
    // two failed recordings leave nothing to release.
    ASSERT_TRUE(client->EndRecording(list));
    client->FinishRendering();
    // The invalid lists played once as they ended (the data with them); the refused calls never ran.
    EXPECT_EQ(g_ExtensionTestDevice->CallNames(),
              (std::vector<std::string>{"UpdateTextureData", "ExtensionCall178", "FinishRendering"}));
    EXPECT_EQ(g_ExtensionTestDevice->calls[0].data, std::vector<uint8_t>(data, data + 4));
    list->Release();
    DeleteObject(client, kMemGfxDevice);
}
