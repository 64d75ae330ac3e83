/*
 * Checks the byte format by which graphics commands travel from the thread that issues them to the
 * worker that carries them out. The tests write items through the gfxstream helpers into a
 * growable, threaded or in-memory CommandRingBuffer, then either compare raw bytes or read the
 * items back in the order written. The layout tests need no stream: they fill a zeroed record and
 * compare its memory with a hex string. One test goes further and lets a GfxDeviceWorker run
 * commands from a ring against a StreamTestDevice. Writer and reader share nothing but the bytes,
 * so sizes, offsets and padding must match exactly on both sides.
 */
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
    // Declared before ring so that it is destroyed after it: ring works directly in this block. A
    // copy of the struct would have a ring that still refers to the first one's block.
    std::vector<uint8_t> memory;
    CommandRingBuffer ring;
};

// Gives two lowercase digits per byte in memory order, so on a little-endian machine a 32-bit
// 0x1234 reads "34120000". An empty range gives an empty string.
std::string Hex(const void* data, size_t size)
{
    std::string text;
    char byte[4];
    for (size_t i = 0; i < size; ++i)
    {
        // The unsigned cast matters: a signed char of 0x80 would be widened to a negative int and
        // printed as ffffff80, then cut to fit the buffer.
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
    // The value fills all eight bytes, so a pointer cut to 32 bits on its way through the stream
    // would show.
    gfxstream::WritePointer(stream, reinterpret_cast<void*>(uintptr_t(0x1122334455667788ull)));  // 8..15
    gfxstream::Write(stream, int32_t(7));                    // 16..19
    gfxstream::Write(stream, int32_t(kGfxCmdSetDepthState)); // 20..23
    gfxstream::WritePointer(stream, reinterpret_cast<void*>(uintptr_t(0x99)));  // 8k + 4 = 24 is aligned: 24..31
    gfxstream::Write(stream, int32_t(kGfxCmdDisableScissor));  // 32..35, then an 8-byte item at 40
    gfxstream::WritePointer(stream, nullptr);
    // The items alone add up to 40 bytes; the other 8 are the two gaps at 4..7 and 36..39. The
    // last pointer starts at 40 and ends at 48.
    EXPECT_EQ(stream.GetCurrentSize(), 48u);
    const uint8_t* bytes = static_cast<const uint8_t*>(stream.GetBuffer());
    EXPECT_EQ(Hex(bytes + 8, 8), "8877665544332211");

    CommandRingBuffer reader;
    reader.CreateReadOnly(bytes, stream.GetCurrentSize());
    // The bytes carry no types or sizes, so the reads must repeat the writes in type and order.
    // The reader has to skip the same gaps by itself: after the first 4 bytes it must go on at 8,
    // not at 4.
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
        // Half of the 1024-byte ring is 512: that size stays inline and 513 is streamed. In a
        // display list 513 stays inline too. The row of size 0 is marked streamed because the test
        // writes it with WriteStreamed directly.
        uint32_t size;
        bool inDisplayList;
        bool streamed;
    } cases[] = {{512, false, false}, {513, false, true}, {513, true, false}, {0, false, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        // For size 0 the streaming form is not chosen, although the row says streamed, hence the
        // extra condition on the size.
        EXPECT_EQ(UsesStreamingForm(1024, c.size, c.inDisplayList), c.streamed && c.size != 0);
        MemoryRing memory(1024);
        // The 0xAB filler makes a data word 0xABABABAB, which can't be mistaken for a length such
        // as 513 or for the command that follows.
        const std::vector<uint8_t> data(c.size, 0xAB);
        if (c.size == 0)
            gfxstream::WriteStreamed(memory.ring, nullptr, 0);
        else
            gfxstream::WriteBulkData(memory.ring, data.data(), c.size, c.inDisplayList);
        gfxstream::Write(memory.ring, int32_t(kGfxCmdDisableFog));
        // The ring's data starts after its two position records.
        const uint8_t* bytes = memory.memory.data() + CommandRingBuffer::kRecordsSize;
        uint32_t first = 0;
        // The words are taken straight from the ring's block, so nothing has to be submitted or
        // read through the ring first.
        memcpy(&first, bytes, 4);
        if (!c.streamed)
        {
            EXPECT_EQ(first, 0xABABABABu) << "inline: the data itself";
            continue;
        }
        EXPECT_EQ(first, c.size) << "streamed: the length word first";
        // Size 0: the length word and then the next command, no chunk and no marker.
        uint32_t second = 0;
        // In the streamed form the data follows the length word at once, at byte 4, with no gap.
        // With size 0 that place already holds the next command.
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
    // 64 is a quarter of the small ring, but 4096 is only 1/256 of the large one, so the chunk
    // does not keep growing with the ring.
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

    // Zeroing first matters for comparing whole records: bytes that no field covers would
    // otherwise hold whatever was there. Here the word at 12..15 stays zero and textureID starts
    // at 16, a multiple of eight.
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

    // hasMipMap is expected at byte 24; the eight bytes between it and filter are not set here and
    // must stay zero.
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

    // Only colors[0] is set, and depth is expected at byte 32, after room for four eight-byte
    // colors. count follows at 40 and face at 48.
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

TEST(GfxCommandStreamTest, StateAndTransferRecordsKeepTheirLayout)
{
    GfxCmdMaterial material = gfxstream::Zeroed<GfxCmdMaterial>();
    const float colors[4][4] = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {0.5f, 0.5f, 0.5f, 1}};
    memcpy(material.ambient, colors[0], 16);
    memcpy(material.diffuse, colors[1], 16);
    memcpy(material.specular, colors[2], 16);
    memcpy(material.emissive, colors[3], 16);
    // 8.0f is 0x41000000, so it ends the string as "00000041", at byte 64 after four colors of 16
    // bytes.
    material.shininess = 8;
    EXPECT_EQ(Hex(&material, sizeof(material)),
              "0000803f00000000000000000000803f000000000000803f000000000000803f"
              "00000000000000000000803f0000803f0000003f0000003f0000003f0000803f"
              "00000041");

    GfxCmdFog fog = gfxstream::Zeroed<GfxCmdFog>();
    fog.fogMode = 2;
    const float fogColor[4] = {1, 0.5f, 0.25f, 1};
    memcpy(fog.color, fogColor, 16);
    fog.start = 2;
    fog.end = 10;
    fog.density = 0.5f;
    EXPECT_EQ(Hex(&fog, sizeof(fog)), "020000000000803f0000003f0000803e0000803f00000040000020410000003f");

    GfxCmdTextureTransform transform = gfxstream::Zeroed<GfxCmdTextureTransform>();
    transform.unit = 1;
    transform.dimension = 2;
    transform.texGenMode = 3;
    // Steps of 5 set elements 0, 5, 10 and 15, the diagonal of a 4x4 matrix.
    for (int i = 0; i < 4; ++i)
        transform.matrix[i * 5] = 1;
    // The matrix starts at byte 16, behind a word left zero here, so element 12 lies at 16 + 12 *
    // 4 = 64, where the third piece of the string begins.
    transform.matrix[12] = 0.5f;
    transform.matrix[13] = 0.25f;
    EXPECT_EQ(Hex(&transform, sizeof(transform)),
              "010000000200000003000000000000000000803f000000000000000000000000"
              "000000000000803f000000000000000000000000000000000000803f00000000"
              "0000003f0000803e000000000000803f");

    // Two entries of each array are enough to fix both the spacing and the start of the next
    // array: programs begins at 0, params at 48 and parameterBytes at 96. 48 bytes are room for
    // six eight-byte entries.
    GfxCmdSetShaders shaders = gfxstream::Zeroed<GfxCmdSetShaders>();
    shaders.programs[0] = 0x11;
    shaders.programs[1] = 0x22;
    shaders.params[0] = 0x33;
    shaders.params[1] = 0x44;
    shaders.parameterBytes[0] = 64;
    shaders.parameterBytes[1] = 32;
    EXPECT_EQ(Hex(&shaders, sizeof(shaders)),
              "1100000000000000220000000000000000000000000000000000000000000000"
              "0000000000000000000000000000000033000000000000004400000000000000"
              "0000000000000000000000000000000000000000000000000000000000000000"
              "400000002000000000000000000000000000000000000000");

    GfxCmdColorSurface color = gfxstream::Zeroed<GfxCmdColorSurface>();
    color.textureID = 0x55;
    color.width = 256;
    color.height = 128;
    color.samples = 1;
    color.dimension = 2;
    color.format = 7;
    color.createFlags = 1;
    EXPECT_EQ(Hex(&color, sizeof(color)),
              "5500000000000000000100008000000001000000000000000200000007000000"
              "0100000000000000");

    // Close to the color record but not interchangeable with it: dimension lies at byte 20 here
    // and at 24 there, and the record is 32 bytes long instead of 40.
    GfxCmdDepthSurface depth = gfxstream::Zeroed<GfxCmdDepthSurface>();
    depth.textureID = 0x56;
    depth.width = 256;
    depth.height = 128;
    depth.samples = 1;
    depth.dimension = 2;
    depth.depthFormat = 2;
    EXPECT_EQ(Hex(&depth, sizeof(depth)), "5600000000000000000100008000000001000000020000000200000000000000");

    GfxCmdUploadTextureSubData2D sub = gfxstream::Zeroed<GfxCmdUploadTextureSubData2D>();
    sub.textureID = 0x57;
    sub.dataSize = 64;
    sub.x = 8;
    sub.y = 16;
    sub.width = 4;
    sub.height = 4;
    sub.format = 4;
    sub.colorSpace = 1;
    EXPECT_EQ(Hex(&sub, sizeof(sub)),
              "5700000000000000400000000000000008000000100000000400000004000000"
              "0400000001000000");
}

TEST(GfxCommandStreamTest, ReadBackRecordsKeepTheirLayout)
{
    GfxCmdReadbackImage readback = gfxstream::Zeroed<GfxCmdReadbackImage>();
    // The image and resultByte values are plain numbers that nothing follows as addresses; each
    // takes eight bytes in the record.
    readback.image = 0x1000;
    readback.left = 1;
    readback.bottom = 2;
    readback.width = 3;
    readback.height = 4;
    readback.destX = 5;
    readback.destY = 6;
    readback.resultByte = 0x2000;
    EXPECT_EQ(Hex(&readback, sizeof(readback)),
              "0010000000000000010000000200000003000000040000000500000006000000"
              "0020000000000000");

    // width is expected at byte 8, after eight bytes that this test leaves zero.
    GfxCmdCaptureScreenshot screenshot = gfxstream::Zeroed<GfxCmdCaptureScreenshot>();
    screenshot.width = 32;
    screenshot.height = 16;
    screenshot.rgba = 0x3000;
    screenshot.resultByte = 0x4000;
    EXPECT_EQ(Hex(&screenshot, sizeof(screenshot)),
              "0000000000000000200000001000000000300000000000000040000000000000");

    GfxCmdGrab grab = gfxstream::Zeroed<GfxCmdGrab>();
    grab.color = 0x60;
    grab.depth = 0x61;
    grab.x = 1;
    grab.y = 2;
    grab.width = 30;
    grab.height = 20;
    EXPECT_EQ(Hex(&grab, sizeof(grab)), "6000000000000000610000000000000001000000020000001e00000014000000");
}

// Sliced, the largest batch record keeps the bytes of the whole record, and in a small ring it
// is read back whole wherever it starts, across the wrap too.
TEST(GfxCommandStreamTest, ASlicedRecordKeepsTheWholeRecordsBytesAndCrossesTheWrap)
{
    GfxCmdDynamicBatchMesh record = gfxstream::Zeroed<GfxCmdDynamicBatchMesh>();
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&record);
    // Since 5 is odd, the pattern repeats only after 256 bytes, so a slice that is lost, shifted
    // or swapped changes the result. Padding bytes are filled and compared as well.
    for (size_t i = 0; i < sizeof(record); ++i)
        bytes[i] = uint8_t(i * 5 + 1);
    CommandRingBuffer sliced;
    ASSERT_TRUE(sliced.Create(CommandRingBuffer::kModeGrowable, 0));
    gfxstream::WriteCommand(sliced, kGfxCmdDynamicBatchMesh);
    gfxstream::WriteInSlices(sliced, record);
    // The identifier, 4 bytes of alignment, then the record as one item would lie.
    ASSERT_EQ(sliced.GetCurrentSize(), 8 + sizeof(record));
    EXPECT_EQ(Hex(static_cast<const uint8_t*>(sliced.GetBuffer()) + 8, sizeof(record)), Hex(&record, sizeof(record)));

    // The starts run 4, 16, 28 up to 244, alternately 4 past a multiple of eight and on one, so
    // the record begins both with and without an alignment gap.
    for (uint32_t start = 4; start < 256; start += 12)
    {
        SCOPED_TRACE(start);
        MemoryRing small(256);
        const std::vector<uint8_t> filler(start, 0xEE);
        // Filler is written, submitted, read and released so that both positions stand at start
        // and the ring is empty again. Without the release the filler would still take up room the
        // record needs.
        gfxstream::WriteBytesAligned(small.ring, filler.data(), start);
        small.ring.WriteSubmitData();
        ASSERT_NE(small.ring.ReadValue(start, 4), nullptr);
        small.ring.ReadReleaseData();
        gfxstream::WriteInSlices(small.ring, record);
        small.ring.WriteSubmitData();
        const GfxCmdDynamicBatchMesh back = gfxstream::ReadInSlices<GfxCmdDynamicBatchMesh>(small.ring);
        EXPECT_EQ(Hex(&back, sizeof(back)), Hex(&record, sizeof(record)));
    }
}

// A command whose work fails must still take its data out of the stream, or the worker would read
// the leftover bytes as the next command.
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
    // The record carries the cell's address as a 64-bit integer, so the cell must stay alive until
    // the worker has run the command.
    value.cell = uint64_t(reinterpret_cast<uintptr_t>(&cell));
    // Must equal the byte count given to WriteStreamed below.
    value.value = 700;
    const std::vector<uint8_t> bytes(700, 3);
    gfxstream::WriteCommand(stream, kGfxCmdVBOUnmapVertexStream);
    gfxstream::Write(stream, value);
    gfxstream::WriteStreamed(stream, bytes.data(), 700);
    gfxstream::WriteCommand(stream, kGfxCmdSetViewport);
    const int32_t rect[4] = {1, 2, 3, 4};
    gfxstream::WriteBytesAligned(stream, rect, sizeof(rect));
    // Both commands are written before the worker runs on this same thread, so together they have
    // to fit in the 1024-byte ring: nobody would empty it meanwhile.
    stream.WriteSubmitData();
    LogMessageCapture log;
    EXPECT_TRUE(worker.RunCommand());
    EXPECT_TRUE(log.Contains("Failed to map vertex stream!"));
    // Reaches the viewport command only if the 700 bytes of value 3 were skipped exactly.
    EXPECT_TRUE(worker.RunCommand());
    // An assertion that stops the test, because the next line indexes the first call. The last
    // rectangle value, 4, shows that the arguments were read from the right place too.
    ASSERT_EQ(device.CallsNamed("SetViewport").size(), 1u);
    EXPECT_EQ(device.CallsNamed("SetViewport")[0].ints[3], 4);
    device.DeleteVBO(vbo);
}

TEST(GfxCommandStreamTest, TextureQueryAndDataRecordsKeepTheirLayout)
{
    // The five words after textureID end at byte 28, so resultSlot moves up to 32, the next
    // multiple of eight.
    GfxCmdQueryTextureInfo query = gfxstream::Zeroed<GfxCmdQueryTextureInfo>();
    query.textureID = 0x58;
    query.a = 1;
    query.b = 2;
    query.c = 3;
    query.d = 4;
    query.e = 5;
    query.resultSlot = 0x5000;
    EXPECT_EQ(Hex(&query, sizeof(query)),
              "5800000000000000010000000200000003000000040000000500000000000000"
              "0050000000000000");

    // dataSize sits at byte 20, between c and e, and four zero bytes after e bring the record to
    // 32.
    GfxCmdUpdateTextureData update = gfxstream::Zeroed<GfxCmdUpdateTextureData>();
    update.textureID = 0x59;
    update.a = 1;
    update.b = 2;
    update.c = 3;
    update.dataSize = 64;
    update.e = 6;
    EXPECT_EQ(Hex(&update, sizeof(update)), "5900000000000000010000000200000003000000400000000600000000000000");
}
