/*
 * Uploads a mesh's vertex streams and 16-bit indices into pooled GL buffers and issues the indexed
 * draws that read them. The two update methods fill both the GL buffers and the CPU copies;
 * MapVertexStream and UnmapVertexStream then rewrite one stream in place. Both draw entry points
 * end in DrawBuffer, which turns the channel layout into attribute pointers, draws, and records
 * the use on each buffer. That record is what the in-flight checks in the update, map and
 * transform-feedback paths depend on. UpdateVertexData has to run before a stream can be mapped.
 */
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Clock.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES3.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/VertexBufferUtility.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"

namespace gles3vbo_detail
{
// Takes the pointer by reference so that the slot itself becomes null, which the rest of the class
// reads as "no buffer here". Callers loop over whole rings, so empty slots are passed in as well.
void GiveBack(DataBufferGLES30*& buffer)
{
    ReleaseDataBuffer(buffer);
    buffer = nullptr;
}
}

using namespace gles3vbo_detail;

GLES3VBO::GLES3VBO(GfxDeviceGLES20& device) : m_Device(device)
{
}

GLES3VBO::~GLES3VBO()
{
    DeleteBuffers();
}

// Every mode other than dynamic counts as static here.
uint32_t GLES3VBO::StreamUsage(int stream) const
{
    return GetVertexStreamMode(stream) == kStreamModeDynamic ? kDataBufferDynamicVertices : kDataBufferStaticVertices;
}

// Depends on both the stride and m_VertexCount, so both must be set first. A stride of 24 with 100
// vertices gives 2400 bytes; a stream without channels has stride 0 and gives 0.
int GLES3VBO::StreamBytes(int stream) const
{
    return int(m_StreamBuffers[stream].stride) * m_VertexCount;
}

// Returns the slot the ring currently points at, which is null for a stream without data. The
// index is not checked, so callers must pass 0 to kMaxVertexStreams - 1.
DataBufferGLES30* GLES3VBO::GetStreamBuffer(int stream) const
{
    const StreamBuffers& s = m_StreamBuffers[stream];
    return s.buffers[s.ringIndex];
}

void GLES3VBO::DeleteBuffers()
{
    GiveBack(m_IndexBuffer);
    for (StreamBuffers& stream : m_StreamBuffers)
    {
        for (DataBufferGLES30*& buffer : stream.buffers)
            GiveBack(buffer);
        FreeWithLabel(stream.copy, kMemVertexData);
        // Nulling the copy keeps the destructor from freeing it again after an explicit
        // DeleteBuffers, and makes MapVertexStream refuse the stream from then on.
        stream.copy = nullptr;
    }
}

void GLES3VBO::UpdateVertexData(const VertexData& vertexData)
{
    for (StreamBuffers& stream : m_StreamBuffers)
    {
        for (DataBufferGLES30*& buffer : stream.buffers)
            GiveBack(buffer);
        FreeWithLabel(stream.copy, kMemVertexData);
        // Resets mask, stride and ring index too, so a stream that the new data lacks ends up with
        // zero bytes and no buffer.
        stream = StreamBuffers();
    }
    // The count is stored before the loop because StreamBytes multiplies by it.
    m_VertexCount = int(std::min<uint32_t>(vertexData.GetVertexCount(), INT32_MAX));
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        const StreamInfo& info = vertexData.GetStream(s);
        m_Streams[s] = info;
        if (info.channelMask == 0)
            continue;
        StreamBuffers& stream = m_StreamBuffers[s];
        stream.channelMask = info.channelMask;
        stream.stride = info.stride;
        const int bytes = StreamBytes(s);
        const uint8_t* source = vertexData.GetDataPtr() != nullptr ? vertexData.GetDataPtr() + info.offset : nullptr;
        DataBufferGLES30*& buffer = stream.buffers[stream.ringIndex];
        buffer = AcquireDataBuffer(bytes, StreamUsage(s));
        buffer->Recreate(bytes, source);
        // At least one byte is requested, so a stream with channels but no vertices still asks for
        // a real block. Without source data the copy is zeroed, which gives RecreateBuffers
        // defined contents to upload.
        stream.copy = static_cast<uint8_t*>(AllocateWithLabel(size_t(std::max(bytes, 1)), 16, kMemVertexData));
        if (source != nullptr)
            std::memcpy(stream.copy, source, size_t(bytes));
        else
            std::memset(stream.copy, 0, size_t(bytes));
    }
    std::copy(vertexData.GetChannels(), vertexData.GetChannels() + kVertexChannelCount, m_Channels);
}

void GLES3VBO::UpdateIndexData(const IndexBufferData& indexData)
{
    // Null indices or a negative count are treated as an empty index list, so the size and the
    // copy below stay consistent.
    const int count = indexData.indices != nullptr ? std::max(indexData.count, 0) : 0;
    const uint32_t usage = AreIndicesDynamic() ? kDataBufferDynamicIndices : kDataBufferStaticIndices;
    // A buffer the GPU may still be reading is exchanged rather than overwritten, and one with the
    // wrong usage cannot be kept after the dynamic setting changes.
    if (m_IndexBuffer != nullptr && (m_IndexBuffer->IsInFlight() || m_IndexBuffer->GetUsage() != usage))
        GiveBack(m_IndexBuffer);
    if (m_IndexBuffer == nullptr)
        m_IndexBuffer = AcquireDataBuffer(count * 2, usage);
    m_IndexBuffer->Recreate(count * 2, indexData.indices);
    m_IndexCopy.assign(indexData.indices, indexData.indices + count);
}

bool GLES3VBO::MapVertexStream(VertexStreamMapping& out, int streamIndex)
{
    if (streamIndex < 0 || streamIndex >= kMaxVertexStreams)
        return false;
    StreamBuffers& stream = m_StreamBuffers[streamIndex];
    // The checks also protect the GetStreamBuffer call below: a stream with channels and a copy
    // was given a buffer by UpdateVertexData.
    if (stream.channelMask == 0 || stream.copy == nullptr || GetVertexStreamMode(streamIndex) == kStreamModeStatic)
        return false;
    const int bytes = StreamBytes(streamIndex);
    if (GetStreamBuffer(streamIndex)->IsInFlight())
    {
        // Steps 0, 1, 2 and back to 0. Slots are filled on first need, so a stream that is never
        // rewritten while in flight keeps a single buffer.
        stream.ringIndex = (stream.ringIndex + 1) % 3;
        if (stream.buffers[stream.ringIndex] == nullptr)
            stream.buffers[stream.ringIndex] = AcquireDataBuffer(bytes, StreamUsage(streamIndex));
    }
    void* pointer = stream.copy;
    // With the flag set the caller writes straight into GL memory; otherwise it writes into the
    // CPU copy, and UnmapVertexStream uploads that. The old contents are invalidated in the mapped
    // case, so the caller must write the whole stream.
    if (GetDeviceCaps().bufferUploadFlag)
    {
        pointer = GetStreamBuffer(streamIndex)->Map(0, bytes, kMapWriteInvalidateUnsynchronized);
        if (pointer == nullptr)
            return false;
    }
    out.data = pointer;
    out.channelMask = stream.channelMask;
    out.stride = stream.stride;
    out.vertexCount = uint32_t(m_VertexCount);
    m_StreamMapped[streamIndex] = true;
    return true;
}

void GLES3VBO::UnmapVertexStream(int streamIndex)
{
    if (streamIndex < 0 || streamIndex >= kMaxVertexStreams || !m_StreamMapped[streamIndex])
        return;
    m_StreamMapped[streamIndex] = false;
    DataBufferGLES30* buffer = GetStreamBuffer(streamIndex);
    // Must take the same branch as MapVertexStream did, so the flag may not change between the two
    // calls.
    if (GetDeviceCaps().bufferUploadFlag)
        buffer->Unmap();
    else
        buffer->Recreate(StreamBytes(streamIndex), m_StreamBuffers[streamIndex].copy);
}

void GLES3VBO::DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       int primitiveType, uint32_t, uint32_t vertexCount)
{
    // Offsets are in bytes and indices take two, so an odd offset is refused. The sum is made in
    // 64 bits so that large values cannot wrap past the test. With 12 stored indices, offset 12
    // and count 6 pass (6 + 6 = 12), while offset 14 fails (7 + 6 = 13).
    if ((firstIndexByte & 1) != 0 || uint64_t(firstIndexByte / 2) + indexCount > m_IndexCopy.size())
    {
        ErrorString(FormatString("Draw of indices %u..%u past the mesh's %zu indices", firstIndexByte / 2,
                                 firstIndexByte / 2 + indexCount, m_IndexCopy.size()));
        return;
    }
    if (primitiveType != kPrimitiveQuads)
    {
        DrawBuffer(channels, m_IndexBuffer, primitiveType, indexCount, firstIndexByte, vertexCount);
        return;
    }
    // OpenGL ES has no quad primitive, so each four indices become two triangles: six indices, or
    // 12 bytes. Ten indices give 2 quads, 12 triangle indices and 24 bytes; the two left over are
    // dropped. The conversion reads m_IndexCopy, so the GL buffer need not be read back.
    const uint32_t quadCount = indexCount / 4;
    if (quadCount == 0)
        return;
    std::vector<uint16_t, LabelledStlAllocator<uint16_t, kMemTempAlloc>> triangles(size_t(quadCount) * 6, 0);
    QuadsToTriangles(triangles.data(), triangles.size() * 2, m_IndexCopy.data() + firstIndexByte / 2, quadCount);
    DataBufferGLES30* buffer = AcquireDataBuffer(int(quadCount * 12), kDataBufferDynamicIndices);
    buffer->Recreate(int(quadCount * 12), triangles.data());
    DrawBuffer(channels, buffer, kPrimitiveTriangles, quadCount * 6, 0, vertexCount);
    ReleaseDataBuffer(buffer);
}

void GLES3VBO::DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices, uint32_t indexCount,
                                 int primitiveType, uint32_t minVertex, uint32_t maxVertex, uint32_t)
{
    if (indices == nullptr || indexCount == 0)
        return;
    DataBufferGLES30* buffer = AcquireDataBuffer(int(indexCount * 2), kDataBufferDynamicIndices);
    buffer->Recreate(int(indexCount * 2), indices);
    // The vertex range only feeds the frame statistics; the vertices still come from the mesh's
    // own streams.
    DrawBuffer(channels, buffer, primitiveType, indexCount, 0, maxVertex - minVertex);
    ReleaseDataBuffer(buffer);
}

void GLES3VBO::DrawBuffer(const VertexChannelBinding& binding, DataBufferGLES30* indexBuffer, int primitiveType,
                          uint32_t indexCount, uint32_t byteOffset, uint32_t vertexCount)
{
    if (indexBuffer == nullptr)
        return;
    m_Device.SetVertexColorFlag(binding.GetChannelOfInput(2) == kVertexChannelColor);
    m_Device.SetPrimitiveType(primitiveType);
    // State is set up before the attributes and the index buffer are bound, so those bindings are
    // the last ones made before the draw.
    m_Device.SetupDrawState(false);

    VertexChannelSourceGLES3 sources[kVertexChannelCount];
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        if (channel.dimension == 0 || channel.stream >= kMaxVertexStreams)
            continue;
        const StreamBuffers& stream = m_StreamBuffers[channel.stream];
        DataBufferGLES30* buffer = GetStreamBuffer(channel.stream);
        // A channel is sourced only if its stream's mask really contains it and the stream has a
        // buffer; otherwise its entry keeps the default.
        if ((stream.channelMask & (1u << c)) == 0 || buffer == nullptr)
            continue;
        VertexChannelSourceGLES3& source = sources[c];
        source.present = true;
        source.buffer = buffer->GetName();
        // With a buffer named, the address is a byte offset into that buffer, not a client
        // pointer.
        source.address = channel.offset;
        source.format = channel.format;
        source.components = channel.dimension;
        source.stride = uint16_t(stream.stride);
    }
    VertexAttributeStateGLES3 state;
    BuildVertexAttributeStateGLES3(binding, sources, state);
    ApplyVertexAttributesGLES3(state);

    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer->GetName());
    // The ticks cover only the DrawElements call on the CPU, not the GPU's work.
    const uint64_t start = GetClockTicks();
    GL().DrawElements(GLenum(GLESDrawMode(primitiveType)), GLsizei(indexCount), GL_UNSIGNED_SHORT,
                      reinterpret_cast<const void*>(uintptr_t(byteOffset)));
    m_Device.GetFrameStats().AddDraw(primitiveType, int(indexCount), int(vertexCount),
                                     int64_t(GetClockTicks() - start));
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    // Marks the current buffer of each stream, including streams this draw did not source, so a
    // later rewrite can tell that the GPU may still need it.
    for (int s = 0; s < kMaxVertexStreams; ++s)
        if (DataBufferGLES30* buffer = GetStreamBuffer(s))
            buffer->RecordRender();
    indexBuffer->RecordRender();
}

uint32_t GLES3VBO::GetTransformFeedbackBuffer()
{
    StreamBuffers& stream = m_StreamBuffers[0];
    const int bytes = StreamBytes(0);
    DataBufferGLES30*& current = stream.buffers[stream.ringIndex];
    // A buffer acquired for ordinary vertex usage is exchanged, because the usage is fixed when
    // the buffer is acquired.
    if (current == nullptr || current->GetUsage() != kDataBufferTransformFeedback)
    {
        GiveBack(current);
        current = AcquireDataBuffer(bytes, kDataBufferTransformFeedback);
        current->EnsureSize(bytes);
    }
    if (current->IsInFlight())
    {
        stream.ringIndex = (stream.ringIndex + 1) % 3;
        DataBufferGLES30*& next = stream.buffers[stream.ringIndex];
        if (next != nullptr && next->GetUsage() != kDataBufferTransformFeedback)
            GiveBack(next);
        if (next == nullptr)
        {
            next = AcquireDataBuffer(bytes, kDataBufferTransformFeedback);
            next->EnsureSize(bytes);
        }
    }
    // Read again through the ring index, since the branch above may have moved it; the reference
    // named current still means the old slot.
    DataBufferGLES30* chosen = GetStreamBuffer(0);
    chosen->RecordUpdate();
    return chosen->GetName();
}

void GLES3VBO::RecreateBuffers()
{
    // The old buffers are forgotten instead of going back to the pool, because their GL names died
    // with the lost context and must not be reused.
    ForgetAndFreeDataBuffer(m_IndexBuffer);
    const int indexBytes = int(m_IndexCopy.size() * 2);
    m_IndexBuffer = AcquireDataBuffer(indexBytes, AreIndicesDynamic() ? kDataBufferDynamicIndices
                                                                      : kDataBufferStaticIndices);
    m_IndexBuffer->Recreate(indexBytes, m_IndexCopy.data());
    for (int s = 0; s < kMaxVertexStreams; ++s)
    {
        StreamBuffers& stream = m_StreamBuffers[s];
        for (DataBufferGLES30*& buffer : stream.buffers)
            ForgetAndFreeDataBuffer(buffer);
        stream.ringIndex = 0;
        const int bytes = StreamBytes(s);
        // Streams without bytes or without a copy get no buffer, and DrawBuffer skips them.
        if (bytes > 0 && stream.copy != nullptr)
        {
            stream.buffers[0] = AcquireDataBuffer(bytes, StreamUsage(s));
            stream.buffers[0]->Recreate(bytes, stream.copy);
        }
    }
}

// Adds up the index buffer and all ring slots, so a rotated stream counts up to three times. The
// CPU copies are not included.
int GLES3VBO::GetRuntimeMemorySize() const
{
    int total = m_IndexBuffer != nullptr ? m_IndexBuffer->GetSize() : 0;
    for (const StreamBuffers& stream : m_StreamBuffers)
        for (const DataBufferGLES30* buffer : stream.buffers)
            total += buffer != nullptr ? buffer->GetSize() : 0;
    return total;
}
