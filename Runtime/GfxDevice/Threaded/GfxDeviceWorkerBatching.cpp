// The worker's side of the batches: the real device builds and draws them from the copies of
// the mesh data that follow the records. Each command first gives back what was read before it:
// its record and copies may need the whole of a small ring.

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/Threaded/BatchForecast.h"
#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/VertexData/VertexData.h"

using namespace gfxstream;

namespace
{
Matrix4x4f BatchMatrixOf(const float values[16])
{
    Matrix4x4f matrix;
    memcpy(matrix.GetPtr(), values, sizeof(float) * 16);
    return matrix;
}

// Reading what follows releases the ring's bytes, so the vertices are kept apart first; the
// spare zero bytes stand in for any channel the batch reads that the mesh lacks.
const uint8_t* KeepBatchBytes(std::vector<uint8_t>& kept, const uint8_t* data, uint32_t size)
{
    kept.assign(size_t(size) + 16, 0);
    if (data != nullptr)
        memcpy(kept.data(), data, size);
    return kept.data();
}
}

void GfxDeviceWorker::ExecuteBatchDrawCommand(int32_t command, bool& handled)
{
    CommandRingBuffer& stream = CurrentStream();
    GfxDevice& device = *m_RealDevice;
    handled = true;
    switch (command)
    {
    case kGfxCmdBeginStaticBatching:
    {
        stream.ReadReleaseData();
        const GfxCmdBeginStaticBatch value = ReadCopy<GfxCmdBeginStaticBatch>(stream);
        m_StaticBatchForecast.Begin(value.primitiveType);
        device.BeginStaticBatching(value.channels, value.primitiveType);
        break;
    }
    case kGfxCmdStaticBatchMesh:
    {
        const GfxCmdStaticBatchMesh value = ReadInSlices<GfxCmdStaticBatchMesh>(stream);
        IndexBufferData indices;
        indices.count = value.indices.count;
        if (value.indices.hasIndices != 0)
            indices.indices = reinterpret_cast<const uint16_t*>(ReadBulkData(uint32_t(value.indexCount) * 2u));
        m_StaticBatchForecast.AddMesh(indices, uint32_t(value.firstIndexByte), uint32_t(value.indexCount));
        device.StaticBatchMesh(uint32_t(value.firstVertex), uint32_t(value.vertexCount), indices,
                               uint32_t(value.firstIndexByte), uint32_t(value.indexCount));
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdEndStaticBatching:
    {
        const GfxCmdEndStaticBatch value = ReadInSlices<GfxCmdEndStaticBatch>(stream);
        stream.ReadReleaseData();
        const ThreadedVBOCell* cell = reinterpret_cast<const ThreadedVBOCell*>(uintptr_t(value.cell));
        EndStaticBatchOn(device, cell != nullptr ? cell->real : nullptr, BatchMatrixOf(value.matrix),
                         value.transformType, m_StaticBatchForecast.Draws());
        break;
    }
    case kGfxCmdBeginDynamicBatching:
    {
        const GfxCmdBeginDynamicBatch value = ReadInSlices<GfxCmdBeginDynamicBatch>(stream);
        device.BeginDynamicBatching(value.channels, value.channelMask, uint32_t(value.maxVertices),
                                    uint32_t(value.maxIndices), value.primitiveType);
        break;
    }
    case kGfxCmdDynamicBatchMesh:
    {
        const GfxCmdDynamicBatchMesh value = ReadInSlices<GfxCmdDynamicBatchMesh>(stream);
        const uint8_t* vertexBytes = nullptr;
        if (value.vertices.hasData != 0)
            vertexBytes = KeepBatchBytes(m_BatchVertexBytes, ReadBulkData(value.vertices.dataSize),
                                         value.vertices.dataSize);
        VertexData vertices;
        vertices.SetView(value.vertices.channels, value.vertices.streams, value.vertices.vertexCount, vertexBytes);
        IndexBufferData indices;
        indices.count = value.indices.count;
        if (value.indices.hasIndices != 0)
            indices.indices = reinterpret_cast<const uint16_t*>(ReadBulkData(uint32_t(value.indexCount) * 2u));
        device.DynamicBatchMesh(BatchMatrixOf(value.matrix), vertices, uint32_t(value.firstVertex),
                                uint32_t(value.vertexCount), indices, uint32_t(value.firstIndexByte),
                                uint32_t(value.indexCount));
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdDynamicBatchSprite:
    {
        const GfxCmdDynamicBatchSprite value = ReadInSlices<GfxCmdDynamicBatchSprite>(stream);
        const uint32_t vertexBytes = uint32_t(value.vertexCount) * 20u;
        const uint8_t* vertices = nullptr;
        if (value.hasVertices != 0)
            vertices = KeepBatchBytes(m_BatchVertexBytes, ReadBulkData(vertexBytes), vertexBytes);
        const uint16_t* indices = nullptr;
        if (value.hasIndices != 0)
            indices = reinterpret_cast<const uint16_t*>(ReadBulkData(uint32_t(value.indexCount) * 2u));
        const Matrix4x4f matrix = BatchMatrixOf(value.matrix);
        device.DynamicBatchSprite(&matrix, vertices, uint32_t(value.vertexCount), indices,
                                  uint32_t(value.indexCount), value.color);
        stream.ReadReleaseData();
        break;
    }
    case kGfxCmdEndDynamicBatching:
    {
        stream.ReadReleaseData();
        const int32_t transformType = Read<int32_t>(stream);
        stream.ReadReleaseData();
        EndDynamicBatchOn(device, transformType);
        break;
    }
    default: handled = false; break;
    }
}
