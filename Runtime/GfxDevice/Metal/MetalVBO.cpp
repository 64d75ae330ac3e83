/*
 * Fills Metal buffers from a mesh's vertex and 16-bit index data and encodes indexed draws from
 * them. An update stores the stream layout, packed strides and vertex count that later maps and
 * draws read, so it has to come first. Both draw calls bind the current copy's streams, look up a
 * vertex descriptor and stop if the device refuses the draw. Indices come straight from the index
 * buffer, except for quads and caller-supplied indices, which go through the shared scratch space.
 * Drawing sets a flag that the next map of a dynamic mesh uses up to step to another copy.
 */
#include "Runtime/GfxDevice/Metal/MetalVBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalScratch.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/VertexBufferUtility.h"

namespace
{

constexpr uint32_t kMaxIndicesPerDraw = 64000;
}  // namespace

uint32_t MetalPrimitiveType(int primitiveType)
{
    switch (primitiveType)
    {
    case kPrimitiveTriangleStrip: return mtl::kPrimitiveTypeTriangleStrip;
    case kPrimitiveLines: return mtl::kPrimitiveTypeLine;
    case kPrimitiveLineStrip: return mtl::kPrimitiveTypeLineStrip;
    case kPrimitivePoints: return mtl::kPrimitiveTypePoint;
    // Takes kPrimitiveTriangles and any value without a case above.
    default: return mtl::kPrimitiveTypeTriangle;
    }
}

void UpdateMetalBuffer(mtl::Buffer& buffer, const void* bytes, uint64_t length)
{
    // With an unchanged length, a null source leaves the old contents in place.
    if (buffer && buffer.Length() == length)
    {
        if (bytes != nullptr)
            std::memcpy(buffer.Contents(), bytes, length);
        return;
    }
    buffer = bytes != nullptr ? GetMetalFrameState().device.NewBuffer(bytes, length, 0)
                              : GetMetalFrameState().device.NewBuffer(length, 0);
}

MetalVBO::~MetalVBO() = default;

bool MetalVBO::HasDynamicStream() const
{
    // A dynamic stream without channels does not count, so it does not bring in the three copies
    // by itself.
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        if (m_StreamModes[stream] == kStreamModeDynamic && m_Streams[stream].channelMask != 0)
            return true;
    return false;
}

void MetalVBO::UpdateVertexData(const VertexData& vertexData)
{
    m_Strides = 0;
    // Stored before the copies are counted, because HasDynamicStream reads m_Streams.
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        m_Streams[stream] = vertexData.GetStream(stream);
    const int copies = HasDynamicStream() ? 3 : 1;
    const uint8_t* data = vertexData.GetDataPtr();
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
    {
        const StreamInfo& info = m_Streams[stream];
        const uint64_t bytes = uint64_t(vertexData.GetVertexCount()) * info.stride;
        for (int copy = 0; copy < copies; ++copy)
        {
            if (bytes != 0 && data != nullptr)
                UpdateMetalBuffer(m_VertexBuffers[copy][stream], data + info.offset, bytes);
            else
                m_VertexBuffers[copy][stream] = mtl::Buffer();
        }
        // One byte per stream, stream 0 lowest: strides of 12 and 4 in streams 0 and 1 give
        // 0x040C. The descriptor cache and GetRuntimeMemorySize unpack it the same way.
        if (bytes != 0)
            m_Strides |= uint32_t(info.stride) << (8 * stream);
        for (int copy = copies; copy < 3; ++copy)
            m_VertexBuffers[copy][stream] = mtl::Buffer();
    }
    std::copy(vertexData.GetChannels(), vertexData.GetChannels() + kVertexChannelCount, m_ChannelLayout);
    m_VertexCount = vertexData.GetVertexCount();
    // Copies 1 and 2 are now empty, so a position left from a dynamic mesh would make draws find
    // no stream 0.
    if (copies == 1)
        m_CurrentCopy = 0;
}

void MetalVBO::UpdateIndexData(const IndexBufferData& indexData)
{
    if (indexData.indices != nullptr && indexData.count > 0)
    {
        UpdateMetalBuffer(m_IndexBuffer, indexData.indices, 2ull * uint64_t(indexData.count));
        m_IndexBytes = m_IndexBuffer.Length();
    }
    else
        m_IndexBuffer = mtl::Buffer();
}

bool MetalVBO::MapVertexStream(VertexStreamMapping& out, int stream)
{
    if (stream < 0 || stream >= kMaxVertexStreams)
        return false;
    // The first map after a draw moves every stream to the next copy together: the
    // GPU may still read the copy drawn, and the streams of one update share a copy.
    if (HasDynamicStream() && m_DrawnSinceAdvance)
    {
        // Goes 0, 1, 2 and back to 0. With the flag cleared, mapping a second stream before the
        // next draw stays on this copy.
        m_CurrentCopy = (m_CurrentCopy + 1) % 3;
        m_DrawnSinceAdvance = false;
    }
    else if (!HasDynamicStream())
        m_CurrentCopy = 0;
    const mtl::Buffer& buffer = m_VertexBuffers[m_CurrentCopy][stream];
    if (!buffer)
    {
        ConsolePrintf("metal: attempt to map null vertex buffer\n");
        return false;
    }
    // Points at the start of the stream, since UpdateVertexData already applied the stream's
    // offset when it copied the data.
    out.data = buffer.Contents();
    out.channelMask = m_Streams[stream].channelMask;
    out.stride = m_Streams[stream].stride;
    out.vertexCount = m_VertexCount;
    m_StreamMapped[stream] = true;
    return true;
}

bool MetalVBO::BindStreams(GfxDeviceMetal& device, const VertexChannelBinding& channels)
{
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        if (const mtl::Buffer& buffer = m_VertexBuffers[m_CurrentCopy][stream])
            device.SetVertexBuffer(buffer, 0, stream);
    const MetalVertexDescriptorEntry* entry =
        device.GetVertexDescriptors().ForVBO(device, device.GetTexGenMasks(), channels, m_ChannelLayout, m_Strides);
    // Attributes the mesh has no channel for read the constant stream, so it must be bound before
    // the draw.
    if (entry != nullptr && entry->needsDefaultStream)
        device.BindDummyColorBuffer();
    // Set before the device decides, so a refused draw also makes the next map advance.
    m_DrawnSinceAdvance = true;
    return device.PrepareDraw(entry, channels);
}

void MetalVBO::DrawScratch(GfxDeviceMetal& device, int primitiveType, uint32_t indexCount, uint64_t offset)
{
    device.Encoder().DrawIndexedPrimitives(MetalPrimitiveType(primitiveType), indexCount, mtl::kIndexTypeUInt16,
                                           CurrentScratchRecord().buffer, offset);
}

void MetalVBO::DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       int primitiveType, uint32_t, uint32_t vertexCount)
{
    if (m_IndexBytes == 0)
        return;
    GfxDeviceMetal* device = GetRealGfxDeviceMetal();
    if (device == nullptr)
        return;
    if (!m_VertexBuffers[m_CurrentCopy][0] || !m_IndexBuffer)
    {
        ConsolePrintf("metal: VB or IB is null\n");
        return;
    }
    // Indices past the buffer are not drawn.
    if (uint64_t(firstIndexByte) + 2ull * indexCount > m_IndexBytes)
        return;
    // Comes after the other checks because it binds buffers and marks the copy as drawn.
    if (!BindStreams(*device, channels))
        return;
    // Four quad indices become six triangle indices in the scratch space: 8 indices are 2 quads
    // and 12 converted indices. The division drops left-over indices that do not fill a quad.
    if (primitiveType == kPrimitiveQuads)
    {
        const uint32_t quads = indexCount / 4;
        uint64_t bytes = 0;
        uint8_t* scratch = ReserveScratchIndices(quads * 6, bytes);
        if (scratch == nullptr)
            return;
        MetalScratchRecord& record = CurrentScratchRecord();
        // A converted quad takes six 16-bit indices, 12 bytes, so 240 bytes hold 20 quads. The
        // minimum keeps the conversion within both the space granted and the source.
        const uint32_t converted = std::min(uint32_t(bytes / 12), quads);
        const auto* source = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(m_IndexBuffer.Contents()) +
                                                               firstIndexByte);
        QuadsToTriangles(reinterpret_cast<uint16_t*>(scratch), size_t(bytes), source, converted);
        // Read before the record moves on, since the draw needs the offset where these indices
        // start.
        const uint64_t offset = record.used;
        record.used += bytes;
        DrawScratch(*device, kPrimitiveTriangles, converted * 6, offset);
    }
    else
        device->Encoder().DrawIndexedPrimitives(MetalPrimitiveType(primitiveType), indexCount, mtl::kIndexTypeUInt16,
                                                m_IndexBuffer, firstIndexByte);
    device->AddDrawStats(uint32_t(GetPrimitiveCount(int(indexCount), primitiveType)), vertexCount);
}

void MetalVBO::DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices, uint32_t indexCount,
                                 int primitiveType, uint32_t, uint32_t, uint32_t vertexCount)
{
    GfxDeviceMetal* device = GetRealGfxDeviceMetal();
    if (device == nullptr || indices == nullptr || indexCount == 0)
        return;
    if (!m_VertexBuffers[m_CurrentCopy][0])
    {
        ConsolePrintf("metal: VB is null\n");
        return;
    }
    if (!BindStreams(*device, channels))
        return;
    // More indices than the scratch space takes go in chunks of whole primitives.
    const uint32_t perPrimitive = primitiveType == kPrimitiveLines ? 2 : primitiveType == kPrimitiveTriangles ? 3 : 1;
    const uint32_t chunk = kMaxIndicesPerDraw / perPrimitive * perPrimitive;
    // A full triangle strip chunk advances by 64000 - 2 = 63998. That is even, so the alternating
    // winding stays in step across the cut.
    const bool strip = primitiveType == kPrimitiveTriangleStrip || primitiveType == kPrimitiveLineStrip;
    for (uint32_t first = 0; first < indexCount;)
    {
        const uint32_t count = std::min(indexCount - first, chunk);
        uint64_t bytes = 0;
        uint8_t* scratch = ReserveScratchIndices(count, bytes);
        if (scratch == nullptr)
            return;
        MetalScratchRecord& record = CurrentScratchRecord();
        std::memcpy(scratch, indices + first, size_t(count) * 2);
        const uint64_t offset = record.used;
        record.used += PadScratchSize(size_t(count) * 2);
        DrawScratch(*device, primitiveType, count, offset);
        // Strips depend on this exit: stepping back over the shared vertices would leave one or
        // two indices each time, and the loop would not end.
        if (first + count >= indexCount)
            break;
        // A strip goes on from the last primitive's vertices.
        first += strip ? count - (primitiveType == kPrimitiveTriangleStrip ? 2 : 1) : count;
    }
    device->AddDrawStats(uint32_t(GetPrimitiveCount(int(indexCount), primitiveType)), vertexCount);
}

int MetalVBO::GetRuntimeMemorySize() const
{
    uint32_t strides = 0;
    for (int stream = 0; stream < kMaxVertexStreams; ++stream)
        strides += (m_Strides >> (8 * stream)) & 0xFF;
    // Strides of 12 and 4, 4 vertices and 12 index bytes give 16 * 4 + 12 = 76. The three copies
    // of a dynamic mesh count once.
    return int(m_IndexBytes + uint64_t(strides) * m_VertexCount);
}
