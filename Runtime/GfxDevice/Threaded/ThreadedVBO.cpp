/*
 * Stands in for a real vertex buffer and either calls it directly or writes commands for the
 * render thread, depending on whether the client is serializing. A small heap cell names the
 * buffer in both cases: commands carry its address, and its real member points to the actual
 * buffer. Stream layout, vertex count and modes are also kept on this side, so mapping can be
 * answered without waiting for the render thread. Commands must be written in the order in which
 * they are to take effect, creation first and deletion last.
 */
#include "Runtime/GfxDevice/Threaded/ThreadedVBO.h"

#include <cstring>

#include "Runtime/GfxDevice/Threaded/ClientDeviceRecords.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandPayloads.h"
#include "Runtime/GfxDevice/Threaded/GfxCommandStream.h"
#include "Runtime/GfxDevice/Threaded/GfxDeviceClient.h"

using namespace gfxstream;

ThreadedVBO::ThreadedVBO(GfxDeviceClient& client) : m_Client(client), m_Cell(new ThreadedVBOCell())
{
    if (!m_Client.IsSerializing())
    {
        // Without serialization the real buffer exists as soon as the constructor returns.
        m_Cell->real = m_Client.GetRealDevice()->CreateVBO();
        return;
    }
    WriteCommand(m_Client.GetCurrentStream(), kGfxCmdCreateVBO);
    // The cell's address is what later commands use to name this buffer, so the cell must stay at
    // one place until the delete command is handled.
    WritePointer(m_Client.GetCurrentStream(), m_Cell);
}

ThreadedVBO::~ThreadedVBO()
{
    if (!m_Client.IsSerializing())
    {
        // real is tested here and in every direct call below, so a device that returned no buffer
        // turns them into no-ops.
        if (m_Cell->real != nullptr)
            m_Client.GetRealDevice()->DeleteVBO(m_Cell->real);
        delete m_Cell;
        return;
    }
    // The cell dies on the render thread, after every command that names it.
    WriteCommand(m_Client.GetCurrentStream(), kGfxCmdDeleteVBO);
    WritePointer(m_Client.GetCurrentStream(), m_Cell);
}

VBO* ThreadedVBO::GetRealVBO() const { return m_Cell->real; }

void ThreadedVBO::UpdateVertexData(const VertexData& vertexData)
{
    // Kept in both modes; MapVertexStream reads the layout and the vertex count from here when
    // serializing.
    memcpy(m_Streams, vertexData.GetStreams(), sizeof(m_Streams));
    m_VertexCount = vertexData.GetVertexCount();
    m_MemorySize = int(vertexData.GetDataSize());
    if (!m_Client.IsSerializing())
    {
        if (m_Cell->real != nullptr)
            m_Cell->real->UpdateVertexData(vertexData);
        return;
    }
    CommandRingBuffer& stream = m_Client.GetCurrentStream();
    GfxCmdVertexData description = Zeroed<GfxCmdVertexData>();
    memcpy(description.channels, vertexData.GetChannels(), sizeof(description.channels));
    memcpy(description.streams, vertexData.GetStreams(), sizeof(description.streams));
    description.vertexCount = vertexData.GetVertexCount();
    description.dataSize = vertexData.GetDataSize();
    // Null data still sends the layout and size. The flag tells the reader whether bytes follow,
    // so it must agree with the condition below.
    description.hasData = vertexData.GetDataPtr() != nullptr ? 1 : 0;
    WriteCommand(stream, kGfxCmdVBOUpdateVertexData);
    WritePointer(stream, m_Cell);
    Write(stream, description);
    if (description.hasData != 0)
        m_Client.WriteBulkData(vertexData.GetDataPtr(), description.dataSize);
    // Uploads are submitted at once, unlike draws.
    m_Client.Submit();
}

void ThreadedVBO::UpdateIndexData(const IndexBufferData& indexData)
{
    if (!m_Client.IsSerializing())
    {
        if (m_Cell->real != nullptr)
            m_Cell->real->UpdateIndexData(indexData);
        return;
    }
    CommandRingBuffer& stream = m_Client.GetCurrentStream();
    // Null indices are sent as a count of 0, whatever count the caller gave, so the byte size
    // below is 0 too.
    const int32_t count = indexData.indices != nullptr ? indexData.count : 0;
    WriteCommand(stream, kGfxCmdVBOUpdateIndexData);
    WritePointer(stream, m_Cell);
    Write(stream, count);
    Write(stream, int32_t(m_IndicesDynamic ? 1 : 0));
    // The bulk data comes last, after the count that gives its size: 6 indices are 12 bytes.
    m_Client.WriteBulkData(indexData.indices, uint32_t(count) * 2u);
    m_Client.Submit();
}

void ThreadedVBO::DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount,
                          int primitiveType, uint32_t firstVertex, uint32_t vertexCount)
{
    // Called in both modes and before the draw is issued, so whatever it sends takes effect first.
    m_Client.BeforeDraw();
    if (!m_Client.IsSerializing())
    {
        if (m_Cell->real != nullptr)
            m_Cell->real->DrawVBO(channels, firstIndexByte, indexCount, primitiveType, firstVertex, vertexCount);
        return;
    }
    GfxCmdVBODraw draw = Zeroed<GfxCmdVBODraw>();
    draw.cell = uint64_t(reinterpret_cast<uintptr_t>(m_Cell));
    draw.channels = channels;
    // Fields a to e follow this method's argument order. DrawCustomIndexed uses the same payload
    // type with other meanings, so the command must be read to interpret them.
    draw.a = int32_t(firstIndexByte);
    draw.b = int32_t(indexCount);
    draw.c = primitiveType;
    draw.d = int32_t(firstVertex);
    draw.e = int32_t(vertexCount);
    CommandRingBuffer& stream = m_Client.GetCurrentStream();
    // Draws are published with the next command that must be seen at once (the present at the latest).
    WriteCommand(stream, kGfxCmdVBODraw);
    Write(stream, draw);
}

void ThreadedVBO::DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices,
                                    uint32_t indexCount, int primitiveType, uint32_t minVertex, uint32_t maxVertex,
                                    uint32_t vertexCount)
{
    m_Client.BeforeDraw();
    if (!m_Client.IsSerializing())
    {
        if (m_Cell->real != nullptr)
            m_Cell->real->DrawCustomIndexed(channels, indices, indexCount, primitiveType, minVertex, maxVertex,
                                            vertexCount);
        return;
    }
    GfxCmdVBODraw draw = Zeroed<GfxCmdVBODraw>();
    draw.cell = uint64_t(reinterpret_cast<uintptr_t>(m_Cell));
    draw.channels = channels;
    // Here a is the index count, where DrawVBO stores the first index byte.
    draw.a = int32_t(indexCount);
    draw.b = primitiveType;
    draw.c = int32_t(minVertex);
    draw.d = int32_t(maxVertex);
    draw.e = int32_t(vertexCount);
    CommandRingBuffer& stream = m_Client.GetCurrentStream();
    WriteCommand(stream, kGfxCmdVBODrawCustomIndexed);
    Write(stream, draw);
    // The indices travel with the command because they are the caller's and not part of this
    // buffer; 36 of them take 72 bytes.
    WriteStreamed(stream, indices, indexCount * 2u);
}

void ThreadedVBO::RecreateBuffers()
{
    if (!m_Client.IsSerializing())
    {
        if (m_Cell->real != nullptr)
            m_Cell->real->RecreateBuffers();
        return;
    }
    WriteCommand(m_Client.GetCurrentStream(), kGfxCmdVBORecreate);
    WritePointer(m_Client.GetCurrentStream(), m_Cell);
}

bool ThreadedVBO::MapVertexStream(VertexStreamMapping& out, int stream)
{
    if (!m_Client.IsSerializing())
        return m_Cell->real != nullptr && m_Cell->real->MapVertexStream(out, stream);
    // As the buffered buffers: a static stream cannot be mapped.
    const StreamInfo& info = m_Streams[stream];
    // A stream without channels is refused as well, as it has nothing to write to.
    if (m_StreamModes[stream] == kStreamModeStatic || info.channelMask == 0)
        return false;
    std::vector<uint8_t>& bytes = m_MappedStreams[stream];
    // This is client memory and is not filled from UpdateVertexData: new bytes are zero and older
    // ones keep what the last mapping left. Callers should write the whole stream. A stride of 32
    // and 100 vertices give 3200 bytes.
    bytes.resize(size_t(info.stride) * m_VertexCount);
    out.data = bytes.data();
    out.channelMask = info.channelMask;
    out.stride = info.stride;
    out.vertexCount = m_VertexCount;
    // UnmapVertexStream sends data only while this is set.
    m_StreamMapped[stream] = true;
    return true;
}

void ThreadedVBO::UnmapVertexStream(int stream)
{
    if (!m_Client.IsSerializing())
    {
        if (m_Cell->real != nullptr)
            m_Cell->real->UnmapVertexStream(stream);
        return;
    }
    // An unmap without a successful map, or a second one in a row, sends nothing.
    if (!m_StreamMapped[stream])
        return;
    m_StreamMapped[stream] = false;
    std::vector<uint8_t>& bytes = m_MappedStreams[stream];
    GfxCmdVBOStream value = Zeroed<GfxCmdVBOStream>();
    value.cell = uint64_t(reinterpret_cast<uintptr_t>(m_Cell));
    value.stream = uint32_t(stream);
    // Carries the byte count of the data that follows. The vector itself stays allocated for the
    // next mapping.
    value.value = uint32_t(bytes.size());
    CommandRingBuffer& commands = m_Client.GetCurrentStream();
    WriteCommand(commands, kGfxCmdVBOUnmapVertexStream);
    Write(commands, value);
    WriteStreamed(commands, bytes.data(), value.value);
}

bool ThreadedVBO::IsVertexBufferLost() const
{
    // Serialization is tested first, so the client does not read the cell's real pointer then and
    // answers false. The two queries below work the same way.
    return !m_Client.IsSerializing() && m_Cell->real != nullptr && m_Cell->real->IsVertexBufferLost();
}

bool ThreadedVBO::UsesClientVertexData() const
{
    return !m_Client.IsSerializing() && m_Cell->real != nullptr && m_Cell->real->UsesClientVertexData();
}

bool ThreadedVBO::UsesClientIndexData() const
{
    return !m_Client.IsSerializing() && m_Cell->real != nullptr && m_Cell->real->UsesClientIndexData();
}

void ThreadedVBO::SetVertexStreamMode(int stream, int mode)
{
    // The base class is updated in both modes, so the mode check in MapVertexStream does not
    // depend on the command having been played.
    VBO::SetVertexStreamMode(stream, mode);
    if (!m_Client.IsSerializing())
    {
        if (m_Cell->real != nullptr)
            m_Cell->real->SetVertexStreamMode(stream, mode);
        return;
    }
    GfxCmdVBOStream value = Zeroed<GfxCmdVBOStream>();
    value.cell = uint64_t(reinterpret_cast<uintptr_t>(m_Cell));
    value.stream = uint32_t(stream);
    value.value = uint32_t(mode);
    WriteCommand(m_Client.GetCurrentStream(), kGfxCmdVBOSetVertexStreamMode);
    Write(m_Client.GetCurrentStream(), value);
}

void ThreadedVBO::SetIndicesDynamic(bool dynamic)
{
    // Done first in both modes, as UpdateIndexData sends the dynamic flag with each serialized
    // upload.
    VBO::SetIndicesDynamic(dynamic);
    if (!m_Client.IsSerializing())
    {
        if (m_Cell->real != nullptr)
            m_Cell->real->SetIndicesDynamic(dynamic);
        return;
    }
    GfxCmdVBOStream value = Zeroed<GfxCmdVBOStream>();
    value.cell = uint64_t(reinterpret_cast<uintptr_t>(m_Cell));
    // The flag goes in the stream field, since no stream is involved, and value stays 0.
    value.stream = dynamic ? 1u : 0u;
    WriteCommand(m_Client.GetCurrentStream(), kGfxCmdVBOSetIndicesDynamic);
    Write(m_Client.GetCurrentStream(), value);
}
