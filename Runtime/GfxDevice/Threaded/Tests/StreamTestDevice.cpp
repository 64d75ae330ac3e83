#include "Runtime/GfxDevice/Threaded/Tests/StreamTestDevice.h"

#include <cstring>

#include "Runtime/VertexData/VertexData.h"

void StreamTestVBO::UpdateVertexData(const VertexData& vertexData)
{
    const uint8_t* data = vertexData.GetDataPtr();
    vertices.assign(data, data + (data != nullptr ? vertexData.GetDataSize() : 0));
    memcpy(m_Streams, vertexData.GetStreams(), sizeof(m_Streams));
    RecordingGfxDevice::Call& call = m_Device.Log("VBO.UpdateVertexData");
    call.ints[0] = int(vertexData.GetVertexCount());
    call.ints[1] = int(vertexData.GetChannelMask());
    call.data = vertices;
}

void StreamTestVBO::UpdateIndexData(const IndexBufferData& indexData)
{
    indices.assign(indexData.indices, indexData.indices + (indexData.indices != nullptr ? indexData.count : 0));
    RecordingGfxDevice::Call& call = m_Device.Log("VBO.UpdateIndexData");
    call.ints[0] = indexData.count;
    call.data.assign(reinterpret_cast<const uint8_t*>(indices.data()),
                     reinterpret_cast<const uint8_t*>(indices.data() + indices.size()));
}

void StreamTestVBO::DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount,
                            int primitiveType, uint32_t firstVertex, uint32_t vertexCount)
{
    RecordingGfxDevice::Call& call = m_Device.Log("VBO.DrawVBO");
    call.ints[0] = int(firstIndexByte);
    call.ints[1] = int(indexCount);
    call.ints[2] = primitiveType;
    call.ints[3] = int(firstVertex);
    call.ints[4] = int(vertexCount);
    call.ints[5] = int(channels.GetInputMask());
    call.value = m_Device.GetBuiltinParamValues().GetInverseScale().w;
}

void StreamTestVBO::DrawCustomIndexed(const VertexChannelBinding&, const uint16_t* drawIndices, uint32_t indexCount,
                                      int, uint32_t, uint32_t, uint32_t)
{
    RecordingGfxDevice::Call& call = m_Device.Log("VBO.DrawCustomIndexed");
    call.data.assign(reinterpret_cast<const uint8_t*>(drawIndices),
                     reinterpret_cast<const uint8_t*>(drawIndices + indexCount));
}

bool StreamTestVBO::MapVertexStream(VertexStreamMapping& out, int stream)
{
    if (failMapping || m_StreamModes[stream] == kStreamModeStatic)
        return false;
    out.data = vertices.data() + m_Streams[stream].offset;
    out.stride = m_Streams[stream].stride;
    out.channelMask = m_Streams[stream].channelMask;
    out.vertexCount = vertices.empty() || out.stride == 0 ? 0 : uint32_t(vertices.size() / out.stride);
    return true;
}

void StreamTestVBO::UnmapVertexStream(int)
{
    m_Device.Log("VBO.UnmapVertexStream").data = vertices;
}

bool StreamTestDynamicVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int,
                                    void** outVertices, void** outIndices)
{
    m_Stride = 16;
    m_ChunkChannelMask = channelMask;
    m_Vertices.assign(size_t(m_Stride) * (maxVertices != 0 ? maxVertices : 8), 0);
    m_Indices.assign(maxIndices, 0);
    *outVertices = m_Vertices.data();
    if (outIndices != nullptr)
        *outIndices = m_Indices.data();
    return true;
}

void StreamTestDynamicVBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    RecordingGfxDevice::Call& call = m_Device.Log("Dynamic.ReleaseChunk");
    call.ints[0] = int(vertexCount);
    call.ints[1] = int(indexCount);
    call.data.assign(m_Vertices.begin(), m_Vertices.begin() + std::min<size_t>(m_Vertices.size(), vertexCount * 16u));
    const uint8_t* indexBytes = reinterpret_cast<const uint8_t*>(m_Indices.data());
    call.data.insert(call.data.end(), indexBytes, indexBytes + std::min<size_t>(m_Indices.size(), indexCount) * 2);
}

void StreamTestDynamicVBO::DrawChunk(const VertexChannelBinding& channels)
{
    m_Device.Log("Dynamic.DrawChunk").ints[0] = int(channels.GetInputMask());
}

StreamTestDevice::StreamTestDevice() : m_Dynamic(*this)
{
    m_Renderer = kGfxRendererOpenGLES20;
}

RecordingGfxDevice::Call& StreamTestDevice::Log(const char* name)
{
    calls.push_back(Call{name});
    return calls.back();
}

VBO* StreamTestDevice::CreateVBO()
{
    ++liveVBOs;
    Log("CreateVBO");
    lastVBO = new StreamTestVBO(*this);
    return lastVBO;
}

void StreamTestDevice::DeleteVBO(VBO* vbo)
{
    --liveVBOs;
    Log("DeleteVBO");
    if (vbo == lastVBO)
        lastVBO = nullptr;
    delete vbo;
}

void StreamTestDevice::ImmediateVertex(float x, float y, float z)
{
    Call& call = Log("ImmediateVertex");
    call.color = ColorRGBA(x, y, z, 0.0f);
}

void StreamTestDevice::SetLight(int index, const VertexLight& light)
{
    Call& call = Log("SetLight");
    call.ints[0] = index;
    call.ints[1] = light.type;
    call.color = light.color;
    call.value = light.range;
}

void StreamTestDevice::SetMaterial(const float ambient[4], const float diffuse[4], const float specular[4],
                                   const float emission[4], float shininess)
{
    Call& call = Log("SetMaterialValues");
    for (int i = 0; i < 4; ++i)
    {
        call.matrix[i] = ambient[i];
        call.matrix[4 + i] = diffuse[i];
        call.matrix[8 + i] = specular[i];
        call.matrix[12 + i] = emission[i];
    }
    call.value = shininess;
}

bool StreamTestDevice::ReadbackImage(int x, int y, int width, int height, uint8_t* rgba)
{
    Call& call = Log("ReadbackImage");
    call.ints[0] = x;
    call.ints[1] = y;
    call.ints[2] = width;
    call.ints[3] = height;
    for (int i = 0; i < width * height * 4; ++i)
        rgba[i] = uint8_t(i * 7 + x);
    return true;
}

void StreamTestDevice::ApplyNormalizationBackface(int normalizationMode, bool backface)
{
    Call& call = Log("SetNormalizationBackface");
    call.ints[0] = normalizationMode;
    call.ints[1] = backface ? 1 : 0;
}

std::string StreamTestDevice::Transcript() const
{
    std::string text;
    for (const Call& call : calls)
        text += DescribeCall(call) + "\n";
    return text;
}
