#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/Threaded/Tests/StreamTestDevice.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace
{
// A ring over memory of the test's: it never waits, and one thread may write and then read it.
struct MemoryRing
{
    explicit MemoryRing(uint32_t size) : memory(size + CommandRingBuffer::kRecordsSize)
    {
        // The block holds the two position records, then size bytes of data.
        ring.CreateFromMemory(CommandRingBuffer::kModeInMemory, size + CommandRingBuffer::kRecordsSize, memory.data());
    }
    std::vector<uint8_t> memory;
    CommandRingBuffer ring;
};

std::string Hex(const void* data, size_t size)
{
    std::string text;
    char byte[4];
    for (size_t i = 0; i < size; ++i)
    {
        std::snprintf(byte, sizeof(byte), "%02x", static_cast<const uint8_t*>(data)[i]);
        text += byte;
    }
    return text;
}
}

TEST(GfxCommandStreamTest, AnEightByteItemAfterAFourByteItemStartsAtTheNextMultipleOfEight)
{
    CommandRingBuffer stream;
    ASSERT_TRUE(stream.Create(CommandRingBuffer::kModeGrowable, 0));
    gfxstream::WriteCommand(stream, kGfxCmdSetStencilState);  // bytes 0..3
    gfxstream::WritePointer(stream, reinterpret_cast<void*>(uintptr_t(0x1122334455667788ull)));  // 8..15
    gfxstream::Write(stream, int32_t(7));                    // 16..19
    gfxstream::Write(stream, int32_t(kGfxCmdSetDepthState)); // 20..23
    gfxstream::WritePointer(stream, reinterpret_cast<void*>(uintptr_t(0x99)));  // 8k + 4 = 24 is aligned: 24..31
    gfxstream::Write(stream, int32_t(kGfxCmdDisableScissor));  // 32..35, then an 8-byte item at 40
    gfxstream::WritePointer(stream, nullptr);
    EXPECT_EQ(stream.GetCurrentSize(), 48u);
    const uint8_t* bytes = static_cast<const uint8_t*>(stream.GetBuffer());
    EXPECT_EQ(Hex(bytes + 8, 8), "8877665544332211");

    CommandRingBuffer reader;
    reader.CreateReadOnly(bytes, stream.GetCurrentSize());
    EXPECT_EQ(gfxstream::Read<int32_t>(reader), kGfxCmdSetStencilState);
    EXPECT_EQ(gfxstream::ReadPointer<void>(reader), reinterpret_cast<void*>(uintptr_t(0x1122334455667788ull)));
    EXPECT_EQ(gfxstream::Read<int32_t>(reader), 7);
    EXPECT_EQ(gfxstream::Read<int32_t>(reader), kGfxCmdSetDepthState);
    EXPECT_EQ(gfxstream::ReadPointer<void>(reader), reinterpret_cast<void*>(uintptr_t(0x99)));
    EXPECT_EQ(gfxstream::Read<int32_t>(reader), kGfxCmdDisableScissor);
    EXPECT_EQ(gfxstream::ReadPointer<void>(reader), nullptr);
}

TEST(GfxCommandStreamTest, BulkDataOfHalfTheRingIsInlineAndOneByteMoreIsStreamed)
{
    const struct
    {
        uint32_t size;
        bool inDisplayList;
        bool streamed;
    } cases[] = {{512, false, false}, {513, false, true}, {513, true, false}, {0, false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        EXPECT_EQ(UsesStreamingForm(1024, c.size, c.inDisplayList), c.streamed && c.size != 0);
        MemoryRing memory(1024);
        const std::vector<uint8_t> data(c.size, 0xAB);
        if (c.size == 0)
            gfxstream::WriteStreamed(memory.ring, nullptr, 0);
        else
            gfxstream::WriteBulkData(memory.ring, data.data(), c.size, c.inDisplayList);
        gfxstream::Write(memory.ring, int32_t(kGfxCmdDisableFog));
        // The ring's data starts after its two position records.
        const uint8_t* bytes = memory.memory.data() + CommandRingBuffer::kRecordsSize;
        uint32_t first = 0;
        memcpy(&first, bytes, 4);
        if (!c.streamed)
        {
            EXPECT_EQ(first, 0xABABABABu) << "inline: the data itself";
            continue;
        }
        EXPECT_EQ(first, c.size) << "streamed: the length word first";
        // Size 0: the length word and then the next command, no chunk and no marker.
        uint32_t second = 0;
        memcpy(&second, bytes + 4, 4);
        if (c.size == 0)
            EXPECT_EQ(second, uint32_t(kGfxCmdDisableFog));
        else
            EXPECT_EQ(second, 0xABABABABu);
    }
}

TEST(GfxCommandStreamTest, StreamedChunksFitSmallRings)
{
    MemoryRing small(256);
    EXPECT_EQ(gfxstream::StreamChunkSize(small.ring), 64u);
    MemoryRing large(1 << 20);
    EXPECT_EQ(gfxstream::StreamChunkSize(large.ring), 4096u);
}

TEST(GfxCommandStreamTest, PayloadRecordsKeepTheirLayout)
{
    // Each record as written, padding zeroed: a change of layout shows here first.
    GfxCmdClear clear = gfxstream::Zeroed<GfxCmdClear>();
    clear.clearFlags = 7;
    clear.color[0] = 1.0f;
    clear.depth = 1.0f;
    clear.stencil = 2;
    EXPECT_EQ(Hex(&clear, sizeof(clear)), "070000000000803f0000000000000000000000000000803f02000000");

    GfxCmdSetTexture texture = gfxstream::Zeroed<GfxCmdSetTexture>();
    texture.shaderType = 2;
    texture.unit = 1;
    texture.samplerUnit = 3;
    texture.textureID = 0x1234;
    texture.dimension = 2;
    texture.mipBias = -1.0f;
    EXPECT_EQ(Hex(&texture, sizeof(texture)),
              "020000000100000003000000000000003412000000000000020000000000"
              "80bf");

    GfxCmdTextureParams params = gfxstream::Zeroed<GfxCmdTextureParams>();
    params.textureID = 9;
    params.dimension = 2;
    params.filter = 1;
    params.hasMipMap = 1;
    EXPECT_EQ(Hex(&params, sizeof(params)),
              "09000000000000000200000001000000000000000000000001000000"
              "00000000");

    GfxCmdPresent present = gfxstream::Zeroed<GfxCmdPresent>();
    present.signalFrame = 1;
    present.presentCount = 3;
    EXPECT_EQ(Hex(&present, sizeof(present)), "0100000003000000");

    GfxCmdRenderTargets targets = gfxstream::Zeroed<GfxCmdRenderTargets>();
    targets.colors[0] = 0x10;
    targets.depth = 0x20;
    targets.count = 1;
    targets.face = 5;
    EXPECT_EQ(Hex(&targets, sizeof(targets)),
              "1000000000000000000000000000000000000000000000000000000000000000"
              "200000000000000001000000000000000500000000000000");

    GfxCmdUploadTexture2D upload = gfxstream::Zeroed<GfxCmdUploadTexture2D>();
    upload.textureID = 4;
    upload.dimension = 2;
    upload.dataSize = 16;
    upload.width = 2;
    upload.height = 2;
    upload.format = 4;
    upload.mipCount = 1;
    EXPECT_EQ(Hex(&upload, sizeof(upload)),
              "040000000000000002000000100000000200000002000000040000000100000000000000"
              "000000000000000000000000");
}

TEST(GfxDeviceWorkerTest, AStreamedVertexStreamThatCannotBeMappedIsConsumed)
{
    CommandRingBuffer stream;
    ASSERT_TRUE(stream.Create(CommandRingBuffer::kModeThreaded, 1024));
    GfxDeviceWorker worker(4, &stream);
    StreamTestDevice device;
    worker.AdoptRealDevice(&device);
    ThreadedVBOCell cell;
    StreamTestVBO* vbo = static_cast<StreamTestVBO*>(device.CreateVBO());
    vbo->failMapping = true;
    cell.real = vbo;
    GfxCmdVBOStream value = gfxstream::Zeroed<GfxCmdVBOStream>();
    value.cell = uint64_t(reinterpret_cast<uintptr_t>(&cell));
    value.value = 700;
    const std::vector<uint8_t> bytes(700, 3);
    gfxstream::WriteCommand(stream, kGfxCmdVBOUnmapVertexStream);
    gfxstream::Write(stream, value);
    gfxstream::WriteStreamed(stream, bytes.data(), 700);
    gfxstream::WriteCommand(stream, kGfxCmdSetViewport);
    const int32_t rect[4] = {1, 2, 3, 4};
    gfxstream::WriteBytesAligned(stream, rect, sizeof(rect));
    stream.WriteSubmitData();
    LogMessageCapture log;
    EXPECT_TRUE(worker.RunCommand());
    EXPECT_TRUE(log.Contains("Failed to map vertex stream!"));
    EXPECT_TRUE(worker.RunCommand());
    ASSERT_EQ(device.CallsNamed("SetViewport").size(), 1u);
    EXPECT_EQ(device.CallsNamed("SetViewport")[0].ints[3], 4);
    device.DeleteVBO(vbo);
}
