/*
 * Keeps vertex and index data in ordinary memory and counts uploads and draws, so tests can
 * inspect them. The device owns the buffers it creates: they stay in liveBuffers until DeleteVBO()
 * or the destructor frees them.
 */
#include "TestSupport/Terrain/TerrainRecordingDevice.h"

#include <algorithm>
#include <cstring>

void KeptVBO::UpdateVertexData(const VertexData& vertexData)
{
    const StreamInfo& stream = vertexData.GetStream(0);
    vertexCount = vertexData.GetVertexCount();
    stride = stream.stride;
    channelMask = stream.channelMask;
    const uint8_t* data = vertexData.GetDataPtr();
    // Copies stream 0's stride times the vertex count, replacing the previous upload.
    vertices.assign(data, data + size_t(stride) * vertexCount);
    ++vertexUploads;
}

void KeptVBO::UpdateIndexData(const IndexBufferData& indexData)
{
    indices.assign(indexData.indices, indexData.indices + indexData.count);
    ++indexUploads;
}

void KeptVBO::DrawVBO(const VertexChannelBinding&, uint32_t, uint32_t indexCount, int primitiveType, uint32_t,
                      uint32_t)
{
    // DrawCustomIndexed() raises this count too, but leaves the last index count and primitive
    // unchanged.
    ++draws;
    lastIndexCount = indexCount;
    lastPrimitive = primitiveType;
}

float KeptVBO::VertexFloat(uint32_t vertex, uint32_t byteOffset) const
{
    float value = 0.0f;
    // Copied bytewise because the offset need not be aligned for a float. Vertex 2 with stride 32
    // and offset 12 reads bytes 76 to 79, which must lie within the upload.
    std::memcpy(&value, vertices.data() + size_t(vertex) * stride + byteOffset, sizeof(value));
    return value;
}

TerrainRecordingDevice::~TerrainRecordingDevice()
{
    // Deletes directly, because DeleteVBO() would erase from the list being walked.
    for (KeptVBO* buffer : liveBuffers)
        delete buffer;
}

VBO* TerrainRecordingDevice::CreateVBO()
{
    KeptVBO* buffer = new KeptVBO();
    liveBuffers.push_back(buffer);
    ++created;
    return buffer;
}

void TerrainRecordingDevice::DeleteVBO(VBO* vbo)
{
    auto found = std::find(liveBuffers.begin(), liveBuffers.end(), vbo);
    // A pointer not in the list, such as null or an already deleted buffer, is ignored and not
    // counted.
    if (found == liveBuffers.end())
        return;
    liveBuffers.erase(found);
    delete vbo;
    ++deleted;
}
