/*
 * Exercises the static batching, dynamic batching, batching statistics and CPU skinning of a
 * graphics device without a GPU. Recording buffers stand in for the real ones: the device under
 * test writes into their plain memory or hands them its draw arguments, and the tests then compare
 * bytes, indices, counters and captured log text. Batching tests follow a begin, add meshes, end
 * order and read results only after the end call. Skinning tests do the same, but their work may
 * run on job threads, so the fixture installs a job and a scheduler before each test and removes
 * both afterwards.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/SkinVertices.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace gfxdevicebatchingtests
{
// A streaming buffer that hands out plain memory and remembers what it was asked.
class ChunkRecorder : public DynamicVBO
{
public:
    bool GetChunk(uint32_t mask, uint32_t maxVertices, uint32_t maxIndices, int renderMode, void** outVertices,
                  void** outIndices) override
    {
        // Requests are recorded before the failure check, so a refused chunk still shows what was
        // asked for.
        ++chunkRequests;
        askedMask = mask;
        askedVertices = maxVertices;
        askedIndices = maxIndices;
        askedMode = renderMode;
        // On failure the out pointers are left untouched and the vectors keep their old contents,
        // so a caller must go by the return value.
        if (fail)
            return false;
        // Reserves 64 bytes per vertex whatever the mask asks for, more than the 28-byte sprite
        // vertex used below. The filler bytes make untouched memory recognisable, and the extra 64
        // keep the buffer non-empty for a request of zero vertices.
        vertices.assign(size_t(maxVertices) * 64 + 64, 0xEE);
        // One index more than requested, so there is a filler entry behind the last legal one and
        // the vector is never empty.
        indices.assign(size_t(maxIndices) + 1, 0xEEEE);
        *outVertices = vertices.data();
        *outIndices = indices.data();
        return true;
    }
    void ReleaseChunk(uint32_t vertexCount, uint32_t indexCount) override
    {
        releasedVertices = vertexCount;
        releasedIndices = indexCount;
        ++releases;
    }
    void DrawChunk(const VertexChannelBinding&) override { ++draws; }

    bool fail = false;
    int chunkRequests = 0;
    uint32_t askedMask = 0, askedVertices = 0, askedIndices = 0;
    // Starts at a value that none of the expected modes uses, so a chunk that was never requested
    // cannot pass for mode 0.
    int askedMode = -1;
    std::vector<uint8_t> vertices;
    std::vector<uint16_t> indices;
    uint32_t releasedVertices = 0, releasedIndices = 0;
    int releases = 0, draws = 0;
};

// A mesh buffer that records custom-indexed draws and maps stream 0 into memory of its own.
class RecordingVBO : public VBO
{
public:
    // The memory is sized from the parameters because the size fields are assigned only in the
    // body. The mode applies to stream 0 and decides whether MapVertexStream will succeed.
    RecordingVBO(uint32_t vertexCount, uint32_t stride, int mode) : stream(size_t(vertexCount) * stride, 0)
    {
        m_VertexCount = vertexCount;
        m_Stride = stride;
        SetVertexStreamMode(0, mode);
    }
    void UpdateVertexData(const VertexData&) override {}
    void UpdateIndexData(const IndexBufferData&) override {}
    void DrawVBO(const VertexChannelBinding&, uint32_t, uint32_t, int, uint32_t, uint32_t) override {}
    void DrawCustomIndexed(const VertexChannelBinding&, const uint16_t* indices, uint32_t indexCount,
                           int primitiveType, uint32_t minVertex, uint32_t maxVertex, uint32_t vertexCount) override
    {
        // Copies the indices, so the tests can compare them after the caller has reused or
        // released its array.
        drawnIndices.assign(indices, indices + indexCount);
        drawnType = primitiveType;
        drawnMin = minVertex;
        drawnMax = maxVertex;
        drawnVertexTotal = vertexCount;
        ++customDraws;
    }
    bool MapVertexStream(VertexStreamMapping& out, int streamIndex) override
    {
        // A static stream refuses mapping and leaves both `out` and the mapped flag alone; the
        // skinning tests rely on this to provoke a refusal.
        if (GetVertexStreamMode(streamIndex) == kStreamModeStatic)
            return false;
        // Every stream index maps to the same memory, which is enough as long as tests use stream
        // 0 only.
        out.data = stream.data();
        out.stride = m_Stride;
        out.vertexCount = m_VertexCount;
        m_StreamMapped[streamIndex] = true;
        return true;
    }
    void UnmapVertexStream(int streamIndex) override
    {
        m_StreamMapped[streamIndex] = false;
        // Counts calls without checking that the stream was mapped, so a surplus unmap shows up as
        // a count above the expected one.
        ++unmaps;
    }
    bool IsVertexBufferLost() const override { return false; }
    int GetRuntimeMemorySize() const override { return 0; }

    std::vector<uint8_t> stream;
    std::vector<uint16_t> drawnIndices;
    int drawnType = -1;
    uint32_t drawnMin = 0, drawnMax = 0, drawnVertexTotal = 0;
    int customDraws = 0;
    int unmaps = 0;

private:
    uint32_t m_VertexCount;
    uint32_t m_Stride;
};

// Routes dynamic batches into the recorder by overriding the buffer getter; the batching logic
// itself is inherited. Each device owns its recorder, so nothing carries over between tests.
class BatchingDevice : public NullGfxDevice
{
public:
    DynamicVBO& GetDynamicVBO() override { return chunks; }
    ChunkRecorder chunks;
};

// Describes tightly packed x, y, z floats as a single stream: 12 bytes per vertex, so 39 floats
// make 13 vertices. The size should be a multiple of three, since the division drops a remainder.
// Keep the vector alive while the result is in use.
VertexData PositionsOnly(const std::vector<float>& positions)
{
    ChannelInfo channels[kVertexChannelCount] = {};
    channels[kVertexChannelVertex] = ChannelInfo{0, 0, kChannelFormatFloat, 3};
    StreamInfo streams[kMaxVertexStreams] = {};
    streams[0].channelMask = 1u << kVertexChannelVertex;
    streams[0].stride = 12;
    VertexData data;
    data.SetView(channels, streams, uint32_t(positions.size() / 3), reinterpret_cast<const uint8_t*>(positions.data()));
    return data;
}

// Borrows the vector's memory without copying. Passing a temporary, as in Indices({4, 5, 6, 7}),
// works only because it lives until the end of the full expression, which includes the batching
// call; storing the result in a variable would leave a dangling pointer.
IndexBufferData Indices(const std::vector<uint16_t>& indices)
{
    IndexBufferData data;
    data.indices = indices.data();
    data.count = int32_t(indices.size());
    return data;
}

TEST(StaticBatching, StripsJoinAndDrawOnceOverTheWholeVertexRange)
{
    BatchingDevice device;
    RecordingVBO vbo(16, 12, kStreamModeStatic);
    const std::vector<uint16_t> first = {0, 1, 2, 3};
    const std::vector<uint16_t> second = {4, 5, 6};
    device.BeginStaticBatching(VertexChannelBinding(), kPrimitiveTriangleStrip);
    // Added in reverse vertex order: the range still spans both.
    device.StaticBatchMesh(8, 4, Indices(first), 0, 4);
    device.StaticBatchMesh(2, 3, Indices(second), 0, 3);
    Matrix4x4f world;
    world[12] = 5.0f;
    device.EndStaticBatching(vbo, world, 0);

    EXPECT_EQ(vbo.customDraws, 1);
    // The second strip is joined by repeating the last index, 3, and the next first index, 4. Its
    // odd length of three is then padded with another 6, giving 4 + 2 + 3 + 1 = 10 indices. Even
    // lengths keep the winding of any strip that follows.
    EXPECT_EQ(vbo.drawnIndices, (std::vector<uint16_t>{0, 1, 2, 3, 3, 4, 4, 5, 6, 6}));
    EXPECT_EQ(vbo.drawnType, kPrimitiveTriangleStrip);
    EXPECT_EQ(vbo.drawnMin, 2u);
    // The upper bound is exclusive: the first mesh covers vertices 8 to 11, so the range ends at 8
    // + 4 = 12.
    EXPECT_EQ(vbo.drawnMax, 12u);
    // Sums the meshes' own counts, 4 + 3, and not the width of the range, which is 10 because of
    // the gap between them.
    EXPECT_EQ(vbo.drawnVertexTotal, 7u);
    EXPECT_EQ(device.GetWorldMatrix()[12], 5.0f);
    const GfxDeviceStats::Counters& counters = device.GetFrameStats().counters;
    EXPECT_EQ(counters.batches, 1);
    EXPECT_EQ(counters.batchedDrawCalls, 2);
    // A strip of ten indices gives 10 - 2 = 8 primitives, so the degenerate joining triangles are
    // counted too.
    EXPECT_EQ(counters.batchedPrimitives, 8);
    EXPECT_EQ(counters.batchedVertices, 7);
}

TEST(StaticBatching, MeshesPastTheIndexBufferOrTheirOwnIndicesAreRefused)
{
    LogMessageCapture log;
    BatchingDevice device;
    RecordingVBO vbo(4, 12, kStreamModeStatic);
    // Leaves room for exactly one more triangle, which lets the refused meshes be told apart from
    // the one that fits.
    std::vector<uint16_t> many(GetMaxStaticBatchIndices() - 3, 1);
    const std::vector<uint16_t> triangle = {0, 1, 2};
    const std::vector<uint16_t> six = {0, 1, 2, 0, 2, 3};
    device.BeginStaticBatching(VertexChannelBinding(), kPrimitiveTriangles);
    device.StaticBatchMesh(0, 4, Indices(many), 0, uint32_t(many.size()));
    device.StaticBatchMesh(0, 4, Indices(six), 0, 6);         // 3 too many
    // The offset is in bytes: 2 bytes skip one 16-bit index, so three more would end at index 4 of
    // 3.
    device.StaticBatchMesh(0, 3, Indices(triangle), 2, 3);    // reads past its 3 indices
    device.StaticBatchMesh(0, 3, Indices(triangle), 1, 1);    // odd byte offset
    // Succeeds only if the refused calls before it used up no space in the batch.
    device.StaticBatchMesh(0, 3, Indices(triangle), 0, 3);    // exactly fills the buffer
    device.EndStaticBatching(vbo, Matrix4x4f(), 0);

    EXPECT_EQ(log.CountContaining("Static batch is full"), 1u);
    EXPECT_EQ(log.CountContaining("lie outside the mesh"), 2u);
    ASSERT_EQ(vbo.drawnIndices.size(), size_t(GetMaxStaticBatchIndices()));
    // Only the filler mesh and the final triangle count as draw calls.
    EXPECT_EQ(device.GetFrameStats().counters.batchedDrawCalls, 2);
}

TEST(StaticBatching, StripOfTwoStripsNeedsItsJoiningIndicesToFit)
{
    LogMessageCapture log;
    BatchingDevice device;
    RecordingVBO vbo(4, 12, kStreamModeStatic);
    // 49148 + 4 source indices fit only without the 2 joining ones.
    std::vector<uint16_t> many(GetMaxStaticBatchIndices() - 4, 1);
    const std::vector<uint16_t> quadStrip = {0, 1, 2, 3};
    device.BeginStaticBatching(VertexChannelBinding(), kPrimitiveTriangleStrip);
    // An even index count, so no padding is added and the joining indices alone decide whether the
    // next strip fits.
    device.StaticBatchMesh(0, 4, Indices(many), 0, uint32_t(many.size()));
    device.StaticBatchMesh(0, 4, Indices(quadStrip), 0, 4);
    device.EndStaticBatching(vbo, Matrix4x4f(), 0);
    EXPECT_TRUE(log.Contains("Static batch is full"));
    EXPECT_EQ(vbo.drawnIndices.size(), many.size());
}

// Vertices 10 to 12 come first with a shift in y, then vertices 0 to 2 unmoved. Each index loses
// its mesh's first vertex and gains the number of vertices already in the chunk: 10 becomes 10 -
// 10 + 0 = 0, and index 0 of the second mesh becomes 0 - 0 + 3 = 3.
TEST(DynamicBatching, TrianglesAreRebasedAndTransformedIntoTheChunk)
{
    BatchingDevice device;
    std::vector<float> positions(13 * 3, 0.0f);
    for (int v = 10; v < 13; ++v)
        positions[v * 3] = float(v);
    const std::vector<uint16_t> tail = {10, 11, 12};
    const std::vector<uint16_t> head = {0, 1, 2};
    Matrix4x4f moveUp;
    moveUp[13] = 2.0f;

    device.BeginDynamicBatching(VertexChannelBinding(), 1u << kVertexChannelVertex, 6, 6, kPrimitiveTriangles);
    device.DynamicBatchMesh(moveUp, PositionsOnly(positions), 10, 3, Indices(tail), 0, 3);
    device.DynamicBatchMesh(Matrix4x4f(), PositionsOnly(positions), 0, 3, Indices(head), 0, 3);
    // Sets a world matrix that must not survive the end call. The vertices were already
    // transformed while being copied, so drawing with it would move them a second time.
    device.SetWorldMatrix(moveUp);
    device.EndDynamicBatching(0);

    ChunkRecorder& chunk = device.chunks;
    EXPECT_EQ(chunk.askedMode, kDrawIndexedTriangles);
    EXPECT_EQ(std::vector<uint16_t>(chunk.indices.begin(), chunk.indices.begin() + 6),
              (std::vector<uint16_t>{0, 1, 2, 3, 4, 5}));
    const float* written = reinterpret_cast<const float*>(chunk.vertices.data());
    EXPECT_EQ(written[0], 10.0f);
    EXPECT_EQ(written[1], 2.0f);
    // Vertex 2 of the chunk is source vertex 12, whose x was set to its own number.
    EXPECT_EQ(written[2 * 3], 12.0f);
    // The second mesh starts at chunk vertex 3, and its y of 0 shows that the first mesh's matrix
    // was not reused.
    EXPECT_EQ(written[3 * 3], 0.0f);
    EXPECT_EQ(written[3 * 3 + 1], 0.0f);
    EXPECT_EQ(chunk.releasedVertices, 6u);
    EXPECT_EQ(chunk.releasedIndices, 6u);
    EXPECT_EQ(chunk.draws, 1);
    EXPECT_EQ(device.GetWorldMatrix()[13], 0.0f) << "the chunk draws under the identity";
    const GfxDeviceStats::Counters& counters = device.GetFrameStats().counters;
    EXPECT_EQ(counters.batches, 1);
    EXPECT_EQ(counters.batchedDrawCalls, 2);
    EXPECT_EQ(counters.batchedPrimitives, 2);
    EXPECT_EQ(counters.batchedVertices, 6);
}

// Each quad of four indices turns into two triangles of six, split along the diagonal from its
// first to its third corner.
TEST(DynamicBatching, QuadsBecomeTrianglesWithTheirIndexBudget)
{
    BatchingDevice device;
    std::vector<float> positions(8 * 3, 1.0f);
    const std::vector<uint16_t> quad = {0, 1, 2, 3};
    device.BeginDynamicBatching(VertexChannelBinding(), 1u << kVertexChannelVertex, 8, 8, kPrimitiveQuads);
    device.DynamicBatchMesh(Matrix4x4f(), PositionsOnly(positions), 0, 4, Indices(quad), 0, 4);
    device.DynamicBatchMesh(Matrix4x4f(), PositionsOnly(positions), 4, 4, Indices({4, 5, 6, 7}), 0, 4);
    device.EndDynamicBatching(0);

    // The caller's budget of 8 quad indices is enlarged to 8 / 4 * 6 = 12 before the chunk is
    // requested; otherwise the second quad would not fit.
    EXPECT_EQ(device.chunks.askedIndices, 12u);
    EXPECT_EQ(device.chunks.askedMode, kDrawIndexedQuadsAsTriangles);
    EXPECT_EQ(std::vector<uint16_t>(device.chunks.indices.begin(), device.chunks.indices.begin() + 12),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // Counts the triangles produced, two per quad.
    EXPECT_EQ(device.GetFrameStats().counters.batchedPrimitives, 4);
}

// The modes are written as plain numbers, so renumbering the constants makes this fail. The last
// row passes a primitive value outside the named ones and expects mode 0. No mesh is added, which
// also shows that an empty batch still requests a chunk.
TEST(DynamicBatching, RenderModeFollowsThePrimitiveType)
{
    const struct
    {
        int primitive;
        int mode;
    } cases[] = {
        {kPrimitiveTriangles, 0}, {kPrimitiveTriangleStrip, 3}, {kPrimitiveQuads, 6}, {kPrimitiveLines, 4},
        {kPrimitiveLineStrip, 0}, {kPrimitivePoints, 5},        {9, 0},
    };
    for (const auto& c : cases)
    {
        BatchingDevice device;
        device.BeginDynamicBatching(VertexChannelBinding(), 1, 4, 4, c.primitive);
        device.EndDynamicBatching(0);
        EXPECT_EQ(device.chunks.askedMode, c.mode) << c.primitive;
    }
}

TEST(DynamicBatching, StripsJoinOnlyAfterIndicesWereWritten)
{
    BatchingDevice device;
    std::vector<float> positions(6 * 3, 0.0f);
    device.BeginDynamicBatching(VertexChannelBinding(), 1u << kVertexChannelVertex, 12, 20, kPrimitiveTriangleStrip);
    // A mesh without indices first: the next strip has nothing to join to.
    device.DynamicBatchMesh(Matrix4x4f(), PositionsOnly(positions), 0, 2, Indices({}), 0, 0);
    // The empty mesh still contributed two vertices, so these indices are rebased by 2 and become
    // 2, 3, 4.
    device.DynamicBatchMesh(Matrix4x4f(), PositionsOnly(positions), 0, 3, Indices({0, 1, 2}), 0, 3);
    device.DynamicBatchMesh(Matrix4x4f(), PositionsOnly(positions), 0, 4, Indices({0, 1, 2, 3}), 0, 4);
    device.EndDynamicBatching(0);
    // Reads as 2, 3, 4, then 4 as padding for the odd length, then 4 and 5 as the join, then 5 to
    // 8 for the second strip, whose base is 2 + 3 = 5.
    EXPECT_EQ(std::vector<uint16_t>(device.chunks.indices.begin(), device.chunks.indices.begin() + 10),
              (std::vector<uint16_t>{2, 3, 4, 4, 4, 5, 5, 6, 7, 8}));
    EXPECT_EQ(device.chunks.releasedIndices, 10u);
}

TEST(DynamicBatching, SpritesTakeTheirColourAndRebasedIndices)
{
    BatchingDevice device;
    // Each row holds x, y, z and two texture coordinates. The colour is not part of it and arrives
    // as one value per sprite.
    const float sprite[4][5] = {{0, 0, 0, 0, 0}, {1, 0, 0, 1, 0}, {1, 1, 0, 1, 1}, {0, 1, 0, 0, 1}};
    const uint16_t spriteIndices[6] = {0, 1, 2, 0, 2, 3};
    const uint32_t mask = (1u << kVertexChannelVertex) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
    Matrix4x4f move;
    move[12] = 3.0f;
    device.BeginDynamicBatching(VertexChannelBinding(), mask, 8, 12, kPrimitiveTriangles);
    device.DynamicBatchSprite(nullptr, sprite, 4, spriteIndices, 6, 0x11223344u);
    device.DynamicBatchSprite(&move, sprite, 4, spriteIndices, 6, 0xAABBCCDDu);
    device.EndDynamicBatching(0);

    const ChunkRecorder& chunk = device.chunks;
    EXPECT_EQ(std::vector<uint16_t>(chunk.indices.begin(), chunk.indices.begin() + 12),
              (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    // Position, packed colour and texture coordinates, interleaved in that order: 28 bytes.
    const size_t stride = 12 + 4 + 8;
    uint32_t color = 0;
    // Vertex 4 is the first of the second sprite, and its colour sits behind the 12 position
    // bytes. Copying the bytes out avoids reading them through a pointer of another type.
    std::memcpy(&color, chunk.vertices.data() + 4 * stride + 12, 4);
    EXPECT_EQ(color, 0xAABBCCDDu);
    float x = 0.0f;
    std::memcpy(&x, chunk.vertices.data() + 5 * stride, 4);
    // Corner 1 of the second sprite has x = 1 and is moved by 3.
    EXPECT_EQ(x, 4.0f);
    EXPECT_EQ(device.GetFrameStats().counters.batchedPrimitives, 4);
    EXPECT_EQ(device.GetFrameStats().counters.batchedVertices, 8);
}

// Room for 5 vertices and 6 indices. Each later call breaks one limit after the first mesh has
// taken 3 of both, and a refused call must leave the fill level unchanged.
TEST(DynamicBatching, WhatDoesNotFitIsRefusedAndTheRestDrawn)
{
    LogMessageCapture log;
    BatchingDevice device;
    std::vector<float> positions(8 * 3, 0.0f);
    const std::vector<uint16_t> triangle = {0, 1, 2};
    device.BeginDynamicBatching(VertexChannelBinding(), 1u << kVertexChannelVertex, 5, 6, kPrimitiveTriangles);
    device.DynamicBatchMesh(Matrix4x4f(), PositionsOnly(positions), 0, 3, Indices(triangle), 0, 3);
    device.DynamicBatchMesh(Matrix4x4f(), PositionsOnly(positions), 0, 3, Indices(triangle), 0, 3); // 6 > 5 vertices
    // Fits by vertices, 3 + 2 = 5, but not by indices, 3 + 6 = 9.
    device.DynamicBatchMesh(Matrix4x4f(), PositionsOnly(positions), 0, 2, Indices({0, 1, 1, 0, 1, 1}), 0, 6);
    // Would fit the chunk exactly, so only the source range can refuse it: 7 + 2 = 9 exceeds the
    // mesh's 8 vertices.
    device.DynamicBatchMesh(Matrix4x4f(), PositionsOnly(positions), 7, 2, Indices(triangle), 0, 3); // past the mesh
    const uint16_t spriteIndices[3] = {0, 1, 2};
    const float sprite[3][5] = {};
    device.DynamicBatchSprite(nullptr, sprite, 3, spriteIndices, 3, 0); // 6 > 5 vertices
    device.EndDynamicBatching(0);

    EXPECT_EQ(log.CountContaining("Dynamic batch is full"), 3u);
    EXPECT_EQ(log.CountContaining("lie outside the mesh"), 1u);
    EXPECT_EQ(device.chunks.releasedVertices, 3u);
    EXPECT_EQ(device.chunks.releasedIndices, 3u);
    EXPECT_EQ(device.chunks.indices[3], 0xEEEE) << "nothing written past the accepted mesh";
    EXPECT_EQ(device.GetFrameStats().counters.batchedDrawCalls, 1);
}

// After a failed request the begin, add and end calls must still be harmless, with no pointer to
// write through.
TEST(DynamicBatching, AFailedChunkWritesAndDrawsNothing)
{
    BatchingDevice device;
    device.chunks.fail = true;
    std::vector<float> positions(3 * 3, 0.0f);
    const float sprite[3][5] = {};
    const uint16_t spriteIndices[3] = {0, 1, 2};
    device.BeginDynamicBatching(VertexChannelBinding(), 1u << kVertexChannelVertex, 8, 8, kPrimitiveTriangles);
    device.DynamicBatchMesh(Matrix4x4f(), PositionsOnly(positions), 0, 3, Indices({0, 1, 2}), 0, 3);
    device.DynamicBatchSprite(nullptr, sprite, 3, spriteIndices, 3, 0);
    device.EndDynamicBatching(0);
    // The chunk is released once even though the request failed, with zero counts, and the draw
    // and the statistics are skipped.
    EXPECT_EQ(device.chunks.releases, 1);
    EXPECT_EQ(device.chunks.releasedVertices, 0u);
    EXPECT_EQ(device.chunks.releasedIndices, 0u);
    EXPECT_EQ(device.chunks.draws, 0);
    EXPECT_EQ(device.GetFrameStats().counters.batches, 0);
}

TEST(BatchingStats, AddBatchingStatsCountsOneBatch)
{
    NullGfxDevice device;
    // The arguments are primitives, vertices and source draw calls, in that order; the batch count
    // rises by one per call.
    device.AddBatchingStats(6, 12, 2);
    const GfxDeviceStats::Counters& counters = device.GetFrameStats().counters;
    EXPECT_EQ(counters.batches, 1);
    EXPECT_EQ(counters.batchedDrawCalls, 2);
    EXPECT_EQ(counters.batchedPrimitives, 6);
    EXPECT_EQ(counters.batchedVertices, 12);
}

// Skinning over the landed one-bone kernel, positions only.
std::atomic<int> g_JobsRun{0};
// The kernel takes the source as a begin and end pointer, so the end is computed from stride times
// vertex count. The count is raised after the vertices are written, so it reflects finished work.
void* SkinPositionsJob(void* data)
{
    SkinMeshInfo& info = *static_cast<SkinMeshInfo*>(data);
    const uint8_t* source = static_cast<const uint8_t*>(info.source);
    SkinVertices1BonePos(info.boneMatrices, source, source + size_t(info.sourceStride) * info.vertexCount,
                         static_cast<const int32_t*>(info.influences), info.destination);
    g_JobsRun.fetch_add(1);
    return nullptr;
}

// Each test gets its own scheduler and a zeroed job count. The source data are members, so the
// records' raw pointers stay valid until the fixture is destroyed.
class CPUSkinning : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_JobsRun = 0;
        SetSkinMeshJob(&SkinPositionsJob);
        CreateJobScheduler();
    }
    void TearDown() override
    {
        // The scheduler goes first, so the job is unregistered only when there are no workers left
        // to run it.
        DestroyJobScheduler();
        SetSkinMeshJob(nullptr);
    }

    // A record moving every vertex by (offset, 0, 0) through bone 1.
    SkinMeshInfo Record(float offset, void* destination = nullptr)
    {
        SkinMeshInfo info;
        info.bonesPerVertex = 1;
        info.boneCount = 2;
        info.influences = influences.data();
        info.source = positions.data();
        info.destination = destination;
        info.sourceStride = info.destinationStride = 12;
        info.vertexCount = kVertices;
        // The counts are set before this call and the matrices are written after it, since it
        // provides their storage.
        info.Allocate();
        // Bone 0 stays at the identity, so using the wrong bone would leave x at 1 and be noticed.
        info.boneMatrices[0] = Matrix4x4f();
        info.boneMatrices[1] = Matrix4x4f();
        info.boneMatrices[1][12] = offset;
        return info;
    }

    static constexpr int kVertices = 4;
    std::vector<float> positions = std::vector<float>(kVertices * 3, 1.0f);
    std::vector<int32_t> influences = std::vector<int32_t>(kVertices, 1);
};

TEST_F(CPUSkinning, APassOfManyMeshesRunsOnTheWorkersAndUnmapsAtTheEnd)
{
    NullGfxDevice device;
    const int meshCount = 100;
    std::vector<std::unique_ptr<RecordingVBO>> buffers;
    for (int i = 0; i < meshCount; ++i)
        buffers.push_back(std::make_unique<RecordingVBO>(kVertices, 12, kStreamModeDynamic));

    device.BeginSkinning(meshCount);
    for (int i = 0; i < meshCount; ++i)
        ASSERT_TRUE(device.SkinMesh(Record(float(i)), buffers[i].get()));
    // Results may be read only after this returns: it waits for the jobs and then unmaps the
    // streams.
    device.EndSkinning();

    EXPECT_EQ(g_JobsRun.load(), meshCount);
    for (int i = 0; i < meshCount; ++i)
    {
        const float* out = reinterpret_cast<const float*>(buffers[i]->stream.data());
        // A different offset per mesh exposes output that landed in another mesh's buffer; the
        // first and last vertices are both checked.
        EXPECT_EQ(out[0], 1.0f + float(i)) << i;
        EXPECT_EQ(out[(kVertices - 1) * 3], 1.0f + float(i)) << i;
        EXPECT_EQ(buffers[i]->unmaps, 1) << i;
        EXPECT_FALSE(buffers[i]->IsVertexStreamMapped(0));
    }
}

TEST_F(CPUSkinning, StaticStreamsAndBadRecordsAreRefusedAndTheRestSkinned)
{
    LogMessageCapture log;
    NullGfxDevice device;
    RecordingVBO staticBuffer(kVertices, 12, kStreamModeStatic);
    RecordingVBO tooSmall(kVertices - 1, 12, kStreamModeDynamic);
    RecordingVBO good(kVertices, 12, kStreamModeDynamic);
    std::vector<float> ownOutput(kVertices * 3, 0.0f);

    // Announces two meshes. The three refused records that follow do not use up a place, so two
    // good ones are still accepted and the next one is over the limit.
    device.BeginSkinning(2);
    EXPECT_FALSE(device.SkinMesh(Record(1.0f), &staticBuffer));
    EXPECT_FALSE(device.SkinMesh(Record(1.0f), &tooSmall));
    SkinMeshInfo noSource = Record(1.0f);
    noSource.source = nullptr;
    EXPECT_FALSE(device.SkinMesh(noSource, &good));
    EXPECT_TRUE(device.SkinMesh(Record(2.0f, ownOutput.data()), nullptr));
    EXPECT_TRUE(device.SkinMesh(Record(3.0f), &good));
    EXPECT_FALSE(device.SkinMesh(Record(4.0f), &good)) << "more than announced";
    device.EndSkinning();

    EXPECT_EQ(g_JobsRun.load(), 2);
    EXPECT_EQ(ownOutput[0], 3.0f);
    // 1 + 3 from the accepted record; the surplus one would have left 5.
    EXPECT_EQ(reinterpret_cast<const float*>(good.stream.data())[0], 4.0f);
    EXPECT_EQ(staticBuffer.unmaps, 0);
    EXPECT_EQ(tooSmall.unmaps, 1) << "mapped, found too small and unmapped at once";
    // The record without a source and the surplus one aimed at this buffer too, yet only the
    // accepted mesh led to an unmap.
    EXPECT_EQ(good.unmaps, 1);
    EXPECT_TRUE(log.Contains("does not fit its vertex stream"));
    EXPECT_TRUE(log.Contains("announced to BeginSkinning"));
}

TEST_F(CPUSkinning, WithoutAFreeGroupTheJobsRunOnTheCallingThread)
{
    LogMessageCapture log;
    NullGfxDevice device;
    std::vector<int> groups;
    // Takes every group the scheduler has, so BeginSkinning cannot get one and must fall back.
    for (int i = 0; i < JobScheduler::kGroupCount; ++i)
        groups.push_back(GetJobScheduler().BeginGroup(1));
    RecordingVBO buffer(kVertices, 12, kStreamModeDynamic);

    device.BeginSkinning(1);
    EXPECT_TRUE(log.Contains("too many job groups"));
    ASSERT_TRUE(device.SkinMesh(Record(5.0f), &buffer));
    EXPECT_EQ(g_JobsRun.load(), 1) << "ran before EndSkinning";
    device.EndSkinning();
    EXPECT_EQ(reinterpret_cast<const float*>(buffer.stream.data())[0], 6.0f);
    EXPECT_EQ(buffer.unmaps, 1);
    // Pairs each BeginGroup above with a wait before TearDown destroys the scheduler.
    for (int group : groups)
        GetJobScheduler().WaitForGroup(group);
}

TEST_F(CPUSkinning, WithoutASkinningJobEveryMeshIsRefused)
{
    LogMessageCapture log;
    // Undoes what SetUp installed; the scheduler is still running, so the missing job is the only
    // reason for the refusal.
    SetSkinMeshJob(nullptr);
    NullGfxDevice device;
    RecordingVBO buffer(kVertices, 12, kStreamModeDynamic);
    device.BeginSkinning(1);
    EXPECT_FALSE(device.SkinMesh(Record(1.0f), &buffer));
    device.EndSkinning();
    // The refusal leaves no trace on the buffer, as nothing was ever unmapped.
    EXPECT_EQ(buffer.unmaps, 0);
    EXPECT_TRUE(log.Contains("no skinning job"));
}
} // namespace gfxdevicebatchingtests
