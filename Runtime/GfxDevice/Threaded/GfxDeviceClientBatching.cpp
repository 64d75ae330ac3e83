/*
 * Feeds the real device's static and dynamic batching, either by a direct call or, while
 * serialising, by commands that carry copies of the index and vertex ranges a mesh uses. A batch
 * is opened by a Begin call, filled by mesh or sprite calls and closed by the matching End call,
 * and that order must hold because Begin resets what the later calls consult. Both End calls
 * prepare the built-in values before a draw and afterwards move the mirrored world matrix to what
 * the batch left behind. Ranges that fail a check here are still sent, without their data, so the
 * drawing device decides about them.
 */
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/GfxDevice/Threaded/BatchForecast.h"
#include "Runtime/GfxDevice/Threaded/BatchVertexRange.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/VertexData/VertexData.h"

using namespace gfxstream;

namespace
{
// Sprites and copies larger than this are never sent: no chunk could hold them.
const uint64_t kLargestBatchCopy = 0x7FFFFFFF;

// A copied range is described by its own length, since only those indices follow in the stream.
// Otherwise the count is that of the caller's whole buffer and hasIndices is 0, which tells the
// reader that no index bytes follow.
GfxCmdBatchIndices BatchIndicesRecord(const IndexBufferData& indices, bool copied, uint32_t indexCount)
{
    GfxCmdBatchIndices record = Zeroed<GfxCmdBatchIndices>();
    record.hasIndices = copied ? 1 : 0;
    record.count = copied ? int32_t(indexCount) : indices.count;
    return record;
}
}

// The low two bits of transformType are the normalisation mode and bit 2 is the backface flag: 6
// (binary 110) gives mode 2 with the flag set, 1 gives mode 1 without it. The world-view product
// depends on the world matrix, so it is marked stale here.
void GfxDeviceClient::MirrorBatchTransform(const Matrix4x4f& matrix, int transformType)
{
    m_WorldMatrix = matrix;
    m_WorldViewDirty = true;
    NoteNormalizationBackface(transformType & 3, ((transformType >> 2) & 1) != 0);
}

void GfxDeviceClient::BeginStaticBatching(const VertexChannelBinding& channels, int primitiveType)
{
    // The forecast is fed in both modes, before the split, because EndStaticBatching asks it
    // whether a draw follows whichever way the batch went.
    m_StaticBatchForecast.Begin(primitiveType);
    if (!m_Serializing)
    {
        m_RealDevice->BeginStaticBatching(channels, primitiveType);
        return;
    }
    GfxCmdBeginStaticBatch value = Zeroed<GfxCmdBeginStaticBatch>();
    value.channels = channels;
    value.primitiveType = primitiveType;
    WriteCommand(kGfxCmdBeginStaticBatching);
    Write(Stream(), value);
}

void GfxDeviceClient::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                      uint32_t firstIndexByte, uint32_t indexCount)
{
    m_StaticBatchForecast.AddMesh(indices, firstIndexByte, indexCount);
    if (!m_Serializing)
    {
        m_RealDevice->StaticBatchMesh(firstVertex, vertexCount, indices, firstIndexByte, indexCount);
        return;
    }
    // The offset is in bytes and the indices are 16 bits wide. With firstIndexByte 12 and
    // indexCount 6, the copy starts at index 6 and takes 12 bytes, and the record's firstIndexByte
    // becomes 0 because the copy has its own start. An uncopied range keeps the caller's offset.
    const bool copied = indexCount > 0 && BatchIndicesInRange(indices, firstIndexByte, indexCount);
    GfxCmdStaticBatchMesh value = Zeroed<GfxCmdStaticBatchMesh>();
    value.firstVertex = int32_t(firstVertex);
    value.vertexCount = int32_t(vertexCount);
    value.indices = BatchIndicesRecord(indices, copied, indexCount);
    value.firstIndexByte = copied ? 0 : int32_t(firstIndexByte);
    value.indexCount = int32_t(indexCount);
    WriteCommand(kGfxCmdStaticBatchMesh);
    WriteInSlices(Stream(), value);
    if (copied)
        WriteBulkData(indices.indices + firstIndexByte / 2, indexCount * 2u);
}

void GfxDeviceClient::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType)
{
    // Built-in values must be in the stream ahead of the command that draws, so the forecast is
    // asked first. A batch that draws nothing leaves both those values and the mirror alone.
    const bool draws = m_StaticBatchForecast.Draws();
    if (draws)
        BeforeDraw();
    ThreadedVBO& proxy = static_cast<ThreadedVBO&>(vbo);
    if (!m_Serializing)
        EndStaticBatchOn(*m_RealDevice, proxy.GetRealVBO(), matrix, transformType, draws);
    else
    {
        GfxCmdEndStaticBatch value = Zeroed<GfxCmdEndStaticBatch>();
        // The proxy's cell goes into the stream instead of the real VBO, which is looked up on
        // this thread only in the direct path.
        value.cell = uint64_t(reinterpret_cast<uintptr_t>(proxy.GetCell()));
        memcpy(value.matrix, matrix.GetPtr(), sizeof(value.matrix));
        value.transformType = transformType;
        WriteCommand(kGfxCmdEndStaticBatching);
        WriteInSlices(Stream(), value);
        Submit();
    }
    if (draws)
        MirrorBatchTransform(matrix, transformType);
}

void GfxDeviceClient::BeginDynamicBatching(const VertexChannelBinding& channels, uint32_t channelMask,
                                           uint32_t maxVertices, uint32_t maxIndices, int primitiveType)
{
    // DynamicBatchSprite measures its input against these two limits, so they must be set before
    // the first sprite of the batch.
    m_DynamicBatchMaxVertices = maxVertices;
    m_DynamicBatchIndexBudget = DynamicBatchIndexBudget(maxIndices, primitiveType);
    if (!m_Serializing)
    {
        m_RealDevice->BeginDynamicBatching(channels, channelMask, maxVertices, maxIndices, primitiveType);
        return;
    }
    GfxCmdBeginDynamicBatch value = Zeroed<GfxCmdBeginDynamicBatch>();
    value.channels = channels;
    value.channelMask = channelMask;
    value.maxVertices = maxVertices;
    value.maxIndices = maxIndices;
    value.primitiveType = primitiveType;
    WriteCommand(kGfxCmdBeginDynamicBatching);
    WriteInSlices(Stream(), value);
}

void GfxDeviceClient::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                                       uint32_t vertexCount, const IndexBufferData& indices,
                                       uint32_t firstIndexByte, uint32_t indexCount)
{
    if (!m_Serializing)
    {
        m_RealDevice->DynamicBatchMesh(matrix, vertices, firstVertex, vertexCount, indices, firstIndexByte,
                                       indexCount);
        return;
    }
    GfxCmdDynamicBatchMesh value = Zeroed<GfxCmdDynamicBatchMesh>();
    memcpy(value.matrix, matrix.GetPtr(), sizeof(value.matrix));
    value.vertexCount = int32_t(vertexCount);
    value.indexCount = int32_t(indexCount);
    // The sum is made in 64 bits: firstVertex 0xFFFFFFFF plus 2 vertices would wrap to 1 in 32
    // bits and pass the test. An empty range passes even without vertex data.
    const bool verticesInRange = vertexCount == 0 || (vertices.GetDataPtr() != nullptr &&
                                                      uint64_t(firstVertex) + vertexCount <= vertices.GetVertexCount());
    // Indices are of no use to a mesh whose vertex range is refused, so they are copied only when
    // the vertices are in range too.
    const bool copyIndices = verticesInRange && indexCount > 0 &&
                             BatchIndicesInRange(indices, firstIndexByte, indexCount);
    // firstVertex stays 0 in the record on this path, as the copied range begins with the mesh's
    // first used vertex.
    if (verticesInRange)
        value.vertices = DescribeBatchVertexRange(vertices, vertexCount);
    else
    {
        // Nothing is read from the caller: the drawing device refuses the range as given.
        memcpy(value.vertices.channels, vertices.GetChannels(), sizeof(value.vertices.channels));
        memcpy(value.vertices.streams, vertices.GetStreams(), sizeof(value.vertices.streams));
        value.vertices.vertexCount = vertices.GetVertexCount();
        value.firstVertex = int32_t(firstVertex);
    }
    value.indices = BatchIndicesRecord(indices, copyIndices, indexCount);
    value.firstIndexByte = copyIndices ? 0 : int32_t(firstIndexByte);
    WriteCommand(kGfxCmdDynamicBatchMesh);
    WriteInSlices(Stream(), value);
    // Vertex bytes come before index bytes, and the record's hasData and hasIndices say which of
    // them are present. The reader has to take them in this order.
    if (value.vertices.hasData != 0)
        WriteBulkData(BatchVertexRangeBytes(vertices, firstVertex, vertexCount, m_BatchVertexScratch),
                      value.vertices.dataSize);
    if (copyIndices)
    {
        // Indices count from the mesh's first vertex; the copy's vertex 0 is firstVertex (the
        // batch's 16-bit arithmetic gives the same indices either way).
        const uint16_t* source = indices.indices + firstIndexByte / 2;
        // With firstVertex 100, index 103 becomes 3. The shifted indices go to a scratch array, so
        // the caller's buffer is not changed.
        if (firstVertex != 0)
        {
            m_BatchIndexScratch.resize(indexCount);
            for (uint32_t i = 0; i < indexCount; ++i)
                m_BatchIndexScratch[i] = uint16_t(source[i] - firstVertex);
            source = m_BatchIndexScratch.data();
        }
        WriteBulkData(source, indexCount * 2u);
    }
    Submit();
}

void GfxDeviceClient::DynamicBatchSprite(const Matrix4x4f* matrix, const void* spriteVertices, uint32_t vertexCount,
                                         const uint16_t* indices, uint32_t indexCount, uint32_t color)
{
    if (!m_Serializing)
    {
        m_RealDevice->DynamicBatchSprite(matrix, spriteVertices, vertexCount, indices, indexCount, color);
        return;
    }
    // Beyond the open batch's room the drawing device refuses the sprite before reading it.
    const uint64_t vertexBytes = uint64_t(vertexCount) * 20u;
    // A sprite vertex takes 20 bytes, so the copy limit alone stops at 107374182 vertices. The
    // byte count is 64-bit so that a huge vertexCount cannot wrap to a small size.
    const bool fits = vertexCount <= m_DynamicBatchMaxVertices && indexCount <= m_DynamicBatchIndexBudget &&
                      vertexBytes <= kLargestBatchCopy;
    GfxCmdDynamicBatchSprite value = Zeroed<GfxCmdDynamicBatchSprite>();
    const Matrix4x4f identity;
    memcpy(value.matrix, (matrix != nullptr ? *matrix : identity).GetPtr(), sizeof(value.matrix));
    // The counts go out as given even when no data follows. The reader must go by hasVertices and
    // hasIndices, not by the counts, to know whether bytes come next.
    value.hasVertices = fits && vertexCount > 0 && spriteVertices != nullptr ? 1 : 0;
    value.vertexCount = int32_t(vertexCount);
    value.hasIndices = fits && indexCount > 0 && indices != nullptr ? 1 : 0;
    value.indexCount = int32_t(indexCount);
    value.color = color;
    WriteCommand(kGfxCmdDynamicBatchSprite);
    WriteInSlices(Stream(), value);
    if (value.hasVertices != 0)
        WriteBulkData(spriteVertices, uint32_t(vertexBytes));
    if (value.hasIndices != 0)
        WriteBulkData(indices, indexCount * 2u);
    Submit();
}

// Unlike the static case there is no forecast: the values are prepared and the mirror is set for
// every dynamic batch, with a default-constructed matrix as the world matrix.
void GfxDeviceClient::EndDynamicBatching(int transformType)
{
    BeforeDraw();
    if (!m_Serializing)
        EndDynamicBatchOn(*m_RealDevice, transformType);
    else
    {
        WriteCommand(kGfxCmdEndDynamicBatching);
        Write(Stream(), int32_t(transformType));
        Submit();
    }
    MirrorBatchTransform(Matrix4x4f(), transformType);
}

void GfxDeviceClient::AddBatchingStats(int batchedTriangles, int batchedVertices, int batchedDrawCalls)
{
    if (!m_Serializing)
    {
        m_RealDevice->AddBatchingStats(batchedTriangles, batchedVertices, batchedDrawCalls);
        return;
    }
    // Nothing is submitted here; the three counts wait in the stream, in this order, until a later
    // call publishes them.
    WriteCommand(kGfxCmdAddBatchingStats);
    const int32_t counts[3] = {batchedTriangles, batchedVertices, batchedDrawCalls};
    WriteBytesAligned(Stream(), counts, sizeof(counts));
}
