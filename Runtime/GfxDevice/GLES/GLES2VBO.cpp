/*
 * Holds a mesh's vertices and indices in GL buffers, or leaves small dynamic data in client
 * memory, and draws from either. Updates choose the storage and fill it; dynamic vertices get
 * three buffers, and mapping a stream steps to the next one, which unmapping and drawing then use
 * through the shared ring index. Both draw entry points prepare indices, turning quads into
 * triangles where needed, and end in DrawBuffer, which sets up attributes and issues the call.
 * After a context loss the buffer names are forgotten, then rebuilt from CPU data if it is still
 * there.
 */
#include "Runtime/GfxDevice/GLES/GLES2VBO.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Clock.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/DynamicBufferRing.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES2.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/VertexBufferUtility.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"

namespace gles2vbo_detail
{
const int kSmallVertexDataBytes = 1024;
const int kSmallIndexCount = 512;
// Both values contain the write bit 0x02. The first adds 0x08 to discard the whole buffer, the
// second 0x04 to discard just the mapped range, which keeps the other streams in the buffer.
const GLbitfield kMapWriteInvalidateBuffer = 0x0A;
const GLbitfield kMapWriteInvalidateRange = 0x06;


void CountUpload(GfxDevice& device, bool vertices, int bytes)
{
    GfxDeviceStats::Counters& counters = device.GetFrameStats().counters;
    (vertices ? counters.vertexBufferUploads : counters.indexBufferUploads) += 1;
    (vertices ? counters.vertexBytesUploaded : counters.indexBytesUploaded) += bytes;
}

// A buffer that is specified again keeps its name, so its earlier entry is removed before the new
// size is registered.
void Track(uint32_t name, size_t bytes)
{
    MemoryManager::UnregisterAllocation(GLBufferMemoryKey(name));
    MemoryManager::RegisterAllocation(GLBufferMemoryKey(name), bytes, nullptr, "", __LINE__);
}

// Takes the name by reference and sets it to 0, which the rest of the class reads as "no buffer".
// A second call therefore does nothing.
void DeleteBuffer(uint32_t& name)
{
    if (name == 0)
        return;
    MemoryManager::UnregisterAllocation(GLBufferMemoryKey(name));
    GL().DeleteBuffers(1, &name);
    name = 0;
}
}

using namespace gles2vbo_detail;

GLenum GLESDrawMode(int primitiveType)
{
    switch (primitiveType)
    {
    case kPrimitiveTriangleStrip: return GL_TRIANGLE_STRIP;
    case kPrimitiveLines: return GL_LINES;
    case kPrimitiveLineStrip: return GL_LINE_STRIP;
    case kPrimitivePoints: return GL_POINTS;
    // Quads land here too, since their indices have already been turned into triangles before the
    // draw.
    default: return GL_TRIANGLES;
    }
}

GLES2VBO::GLES2VBO(GfxDeviceGLES20& device)
    : m_Device(device), m_VertexUsage(GL_STATIC_DRAW), m_IndexUsage(GL_STATIC_DRAW)
{
}

GLES2VBO::~GLES2VBO()
{
    DeleteBuffers();
}

int GLES2VBO::GetVertexBufferCount() const
{
    return int(m_VertexBuffers[0] != 0) + int(m_VertexBuffers[1] != 0) + int(m_VertexBuffers[2] != 0);
}

bool GLES2VBO::ShouldUseVertexBuffer() const
{
    // Client memory is used only when all four conditions allow it. With dynamic streams and
    // willing caps, 40 vertices of 24 bytes, 960 in all, stay on the CPU; 43 vertices make 1032
    // bytes and get a buffer.
    const DeviceCaps& caps = GetDeviceCaps();
    return !HasStreamWithMode(*this, kStreamModeDynamic) || !caps.clientIndicesForQuads || caps.smallMeshFlag
        || m_DataSize > kSmallVertexDataBytes;
}

bool GLES2VBO::ShouldUseIndexBuffer() const
{
    return !AreIndicesDynamic() || !GetDeviceCaps().clientIndicesForQuads || m_IndexCount > kSmallIndexCount;
}

void GLES2VBO::UpdateVertexData(const VertexData& vertexData)
{
    // The old size is read before the copy replaces the data. Growth forces new storage, because
    // glBufferSubData can't write past the end of the existing one; equal or smaller data can
    // reuse it.
    const int oldSize = m_DataSize;
    const bool everyMode[3] = { true, true, true };
    CopyVertexData(vertexData, everyMode);
    UploadVertexData(oldSize < m_DataSize);
}

void GLES2VBO::UploadCopy(uint32_t buffer)
{
    GL().BindBuffer(GL_ARRAY_BUFFER, buffer);
    // glBufferData lets the driver give the buffer fresh storage while earlier draws still read
    // the old one. The other branch writes into the present storage, so the data must fit.
    if (GetDeviceCaps().orphanOnUpload)
        GL().BufferData(GL_ARRAY_BUFFER, m_DataSize, m_VertexCopy, m_VertexUsage);
    else
        GL().BufferSubData(GL_ARRAY_BUFFER, 0, m_DataSize, m_VertexCopy);
}

void GLES2VBO::UploadVertexData(bool respecify)
{
    const bool dynamic = HasStreamWithMode(*this, kStreamModeDynamic);
    int createFrom = 0, createCount = 0;
    // The buffer set follows the stream mode: a new mesh needs one buffer or three, a static mesh
    // turned dynamic adds numbers 1 and 2, and a dynamic mesh turned static gives those two up.
    // New names have no storage yet, so creation also forces respecify.
    if (m_VertexBuffers[0] == 0)
    {
        respecify = true;
        createCount = dynamic ? 3 : 1;
    }
    else if (m_VertexBuffers[1] == 0 && dynamic)
    {
        respecify = true;
        createFrom = 1;
        createCount = 2;
    }
    else if (m_VertexBuffers[1] != 0 && !dynamic)
    {
        DeleteBuffer(m_VertexBuffers[1]);
        DeleteBuffer(m_VertexBuffers[2]);
    }
    m_VertexUsage = dynamic ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    m_UsesVertexBuffer = ShouldUseVertexBuffer();
    if (m_UsesVertexBuffer)
    {
        if (createCount > 0 && respecify)
            GL().GenBuffers(createCount, &m_VertexBuffers[createFrom]);
        // All three buffers of a dynamic mesh get the full data, so each one is complete when the
        // ring first reaches it.
        for (int i = 0; i < (dynamic ? 3 : 1); ++i)
        {
            if (respecify)
            {
                GL().BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[i]);
                GL().BufferData(GL_ARRAY_BUFFER, m_DataSize, m_VertexCopy, m_VertexUsage);
                Track(m_VertexBuffers[i], size_t(m_DataSize));
            }
            else
                UploadCopy(m_VertexBuffers[i]);
            CountUpload(m_Device, true, m_DataSize);
        }
        // Static streams that can't be mapped are not read from the CPU again, so their copy can
        // go. Dynamic and mappable streams keep it for later.
        if (!HasStreamWithMode(*this, kStreamModeDynamic) && !HasStreamWithMode(*this, kStreamModeMappable))
            UnloadSourceVertices();
    }
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    // Back to buffer 0, the only one a static mesh has.
    m_CurrentRing = 0;
}

void GLES2VBO::UpdateIndexData(const IndexBufferData& indexData)
{
    // Only the pointer is kept, so the index array must stay alive as long as the mesh is drawn:
    // DrawVBO reads it to convert quads and draws nothing when it is null.
    m_Indices = indexData.indices;
    m_IndexCount = indexData.count;
    m_IndexUsage = AreIndicesDynamic() ? GL_STREAM_DRAW : GL_STATIC_DRAW;
    UploadIndexData();
    m_QuadSource = m_Indices;
}

void GLES2VBO::UploadIndexData()
{
    m_UsesIndexBuffer = ShouldUseIndexBuffer();
    if (m_UsesIndexBuffer)
    {
        if (m_IndexBuffer == 0)
            GL().GenBuffers(1, &m_IndexBuffer);
        // Indices are 16 bits wide. Null indices give an empty buffer of 0 bytes.
        const int bytes = m_Indices != nullptr ? m_IndexCount * 2 : 0;
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer);
        GL().BufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, m_Indices, m_IndexUsage);
        Track(m_IndexBuffer, size_t(bytes));
        CountUpload(m_Device, false, bytes);
        m_IndexBufferSize = bytes;
        // While an element buffer is bound, the GL takes index addresses as offsets into it, so it
        // is unbound after the upload.
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    }
    else
        DeleteBuffer(m_IndexBuffer);
}

bool GLES2VBO::MapVertexStream(VertexStreamMapping& out, int stream)
{
    const DeviceCaps& caps = GetDeviceCaps();
    // The ring moves before mapping, so the caller writes to a buffer that the latest draws didn't
    // use. It goes 0, 1, 2, 0, and moves even when the base class handles the mapping below.
    m_CurrentRing = HasStreamWithMode(*this, kStreamModeDynamic) ? (m_CurrentRing + 1) % 3 : 0;
    const StreamInfo& packed = m_PackedStreams[stream];
    const int64_t offset = packed.offset;
    // Computed in 64 bits, so a large stride times vertex count doesn't overflow an int.
    const int64_t bytes = int64_t(packed.stride) * m_VertexCount;
    const bool whole = offset == 0 && bytes == m_DataSize;
    // Range mapping can take any stream. Plain buffer mapping takes only a stream that fills the
    // buffer, because it exposes all of it; in that path offset is therefore 0.
    if (!(m_UsesVertexBuffer && (caps.hasMapBufferRange || (whole && caps.hasMapBuffer))))
        return BufferedVBO::MapVertexStream(out, stream);

    GL().BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentRing]);
    uint8_t* pointer = nullptr;
    if (caps.hasMapBufferRange)
        pointer = static_cast<uint8_t*>(GL().MapBufferRange(GL_ARRAY_BUFFER, offset, bytes,
                                                            whole ? kMapWriteInvalidateBuffer : kMapWriteInvalidateRange));
    else if (void* buffer = GL().MapBufferOES(GL_ARRAY_BUFFER, GL_WRITE_ONLY_OES))
        pointer = static_cast<uint8_t*>(buffer) + offset;
    if (pointer == nullptr)
    {
        GL().BindBuffer(GL_ARRAY_BUFFER, 0);
        return false;
    }
    out.data = pointer;
    out.channelMask = packed.channelMask;
    out.stride = packed.stride;
    out.vertexCount = uint32_t(m_VertexCount);
    // The stream now lives only in the GL buffer.
    UnloadSourceVertices();
    m_StreamMapped[stream] = true;
    // Remembered for UnmapVertexStream, which has to tell a mapped GL buffer from a stream that
    // was written to the CPU copy.
    m_MappedWholeBuffer = whole && caps.hasMapBuffer;
    return true;
}

void GLES2VBO::UnmapVertexStream(int stream)
{
    m_StreamMapped[stream] = false;
    // Without a vertex buffer, draws read client memory directly, so there is nothing to send.
    if (!m_UsesVertexBuffer)
        return;
    const DeviceCaps& caps = GetDeviceCaps();
    GL().BindBuffer(GL_ARRAY_BUFFER, m_VertexBuffers[m_CurrentRing]);
    // The test mirrors the one in MapVertexStream: if the GL buffer was mapped it is unmapped,
    // otherwise the CPU copy that took the writes is uploaded. Changing one test means changing
    // the other.
    if (caps.hasMapBufferRange || (caps.hasMapBuffer && m_MappedWholeBuffer))
        GL().UnmapBuffer(GL_ARRAY_BUFFER);
    else if (m_VertexCopy != nullptr)
    {
        if (caps.orphanOnUpload)
            GL().BufferData(GL_ARRAY_BUFFER, m_DataSize, m_VertexCopy, m_VertexUsage);
        else
            GL().BufferSubData(GL_ARRAY_BUFFER, 0, m_DataSize, m_VertexCopy);
    }
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    m_MappedWholeBuffer = false;
}

void GLES2VBO::DrawVBO(const VertexChannelBinding& channels, uint32_t firstIndexByte, uint32_t indexCount,
                       int primitiveType, uint32_t, uint32_t vertexCount)
{
    const uint32_t firstIndex = firstIndexByte / 2;
    if (m_Indices == nullptr || firstIndex > uint32_t(m_IndexCount))
        return;
    // The range is cut at the end of the index data: with 100 indices, byte offset 180 is index
    // 90, so a request for 30 draws 10. A start equal to the count leaves 0.
    indexCount = std::min(indexCount, uint32_t(m_IndexCount) - firstIndex);
    uint32_t indexBuffer = m_IndexBuffer;
    // With an index buffer the address is a byte offset into it, without one it is a real pointer.
    const void* indexAddress = m_IndexBuffer != 0 ? reinterpret_cast<const void*>(uintptr_t(firstIndexByte))
                                                  : static_cast<const void*>(m_Indices + firstIndex);
    if (primitiveType != kPrimitiveQuads)
    {
        DrawBuffer(channels, indexBuffer, indexAddress, indexCount, primitiveType, vertexCount);
        return;
    }
    const uint32_t quads = indexCount / 4;
    // Four quad indices become six triangle indices of 2 bytes, so 12 bytes a quad. Ten indices
    // make 2 quads and 24 bytes, and the last two are ignored.
    const uint32_t bytes = quads * 12;
    if (GetDeviceCaps().clientIndicesForQuads)
    {
        uint16_t* triangles = static_cast<uint16_t*>(AllocateWithLabel(std::max<size_t>(bytes, 16), 16, kMemGfxDevice));
        // The conversion reads the CPU indices, because ES 2.0 has no call to read a buffer's
        // contents back.
        QuadsToTriangles(triangles, bytes, m_QuadSource + firstIndex, quads);
        DrawBuffer(channels, 0, triangles, quads * 6, kPrimitiveQuads, vertexCount);
        // The GL has finished with client indices when glDrawElements returns, so the block can be
        // freed right after the draw.
        FreeWithLabel(triangles, kMemGfxDevice);
        return;
    }
    DynamicGLES2VBO& dynamic = m_Device.GetDynamicGLES2VBO();
    uint16_t* triangles = static_cast<uint16_t*>(dynamic.BorrowBuffer(GL_ELEMENT_ARRAY_BUFFER, bytes, false));
    if (triangles == nullptr)
        return;
    QuadsToTriangles(triangles, bytes, m_QuadSource + firstIndex, quads);
    // The triangles start at the beginning of the borrowed buffer, hence the null address, which
    // means offset 0. FinishBuffer has to come before the draw, as it gives the buffer to bind.
    indexBuffer = dynamic.FinishBuffer(bytes, false);
    DrawBuffer(channels, indexBuffer, nullptr, quads * 6, kPrimitiveQuads, vertexCount);
}

void GLES2VBO::DrawCustomIndexed(const VertexChannelBinding& channels, const uint16_t* indices, uint32_t indexCount,
                                 int primitiveType, uint32_t, uint32_t, uint32_t vertexCount)
{
    // Indices may go to the GL straight from the caller's memory if the device allows it.
    // Otherwise they are copied into a borrowed buffer, with the same size and flag passed to
    // BorrowBuffer and FinishBuffer.
    if (GetDeviceCaps().clientIndices)
    {
        DrawBuffer(channels, 0, indices, indexCount, primitiveType, vertexCount);
        return;
    }
    DynamicGLES2VBO& dynamic = m_Device.GetDynamicGLES2VBO();
    void* copy = dynamic.BorrowBuffer(GL_ELEMENT_ARRAY_BUFFER, indexCount * 2, true);
    if (copy == nullptr)
        return;
    std::memcpy(copy, indices, size_t(indexCount) * 2);
    const uint32_t indexBuffer = dynamic.FinishBuffer(indexCount * 2, true);
    DrawBuffer(channels, indexBuffer, nullptr, indexCount, primitiveType, vertexCount);
}

void GLES2VBO::DrawBuffer(const VertexChannelBinding& binding, uint32_t indexBuffer, const void* indexAddress,
                          uint32_t indexCount, int primitiveType, uint32_t vertexCount)
{
    const uint32_t vertexBuffer = m_UsesVertexBuffer ? m_VertexBuffers[m_CurrentRing] : 0;
    // A lost buffer draws nothing until the mesh sends its data again.
    if (m_UsesVertexBuffer && vertexBuffer == 0)
        return;
    uint32_t present = 0;
    for (int s = 0; s < kMaxVertexStreams; ++s)
        present |= m_Streams[s].channelMask;
    // Channels the binding reads but no stream supplies. SetupVertexAttributes gets them as a
    // separate mask, since the arrays hold no data for them.
    const uint32_t missing = binding.GetSourceMask() & ~present;
    m_Device.SetVertexColorFlag(binding.GetChannelOfInput(2) == kVertexChannelColor);
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // This binding decides how the addresses below are read: with a buffer they are offsets into
    // it, with 0 they are client pointers. It must be in place before the attributes are set.
    GL().BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);

    VertexChannelArrays arrays;
    if (vertexBuffer != 0)
    {
        uint32_t offsets[kVertexChannelCount];
        GetChannelOffsets(offsets, arrays.strides);
        for (int c = 0; c < kVertexChannelCount; ++c)
            arrays.addresses[c] = reinterpret_cast<const void*>(uintptr_t(offsets[c]));
    }
    else
        GetChannelPointers(arrays.addresses, arrays.strides);
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        const ChannelInfo& channel = m_Channels[c];
        // A packed colour is always four bytes, whatever its dimension field says.
        arrays.components[c] = channel.format == kChannelFormatColor ? 4 : channel.dimension;
        switch (channel.format)
        {
        case kChannelFormatFloat: arrays.types[c] = GL_FLOAT; break;
        case kChannelFormatFloat16: arrays.types[c] = GLenum(GetDeviceCaps().halfFloatType); break;
        case kChannelFormatColor: arrays.types[c] = GL_UNSIGNED_BYTE; break;
        case kChannelFormatByte: arrays.types[c] = GL_BYTE; break;
        default:
            arrays.types[c] = 0;
            // Unused channels may carry any format, so the error is raised only for channels a
            // stream really has.
            if (present & (1u << c))
                ErrorString("Vertex channel has invalid type for GLES");
            break;
        }
    }
    SetupVertexAttributes(binding, arrays, missing);
    m_Device.SetPrimitiveType(primitiveType);
    m_Device.SetupDrawState(false);

    // The clock runs only around the draw call, so the recorded time leaves out index conversion
    // and state setup.
    const uint64_t start = GetClockTicks();
    GL().DrawElements(GLESDrawMode(primitiveType), GLsizei(indexCount), GL_UNSIGNED_SHORT, indexAddress);
    // Quads arrive converted to triangles.
    const int countedType = primitiveType == kPrimitiveQuads ? kPrimitiveTriangles : primitiveType;
    m_Device.GetFrameStats().AddDraw(countedType, int(indexCount), int(vertexCount), int64_t(GetClockTicks() - start));
}

void GLES2VBO::MarkBuffersLost()
{
    // The GL objects went with their context: forget them without GL calls.
    for (uint32_t& name : m_VertexBuffers)
    {
        if (name != 0)
            MemoryManager::UnregisterAllocation(GLBufferMemoryKey(name));
        name = 0;
    }
    if (m_IndexBuffer != 0)
        MemoryManager::UnregisterAllocation(GLBufferMemoryKey(m_IndexBuffer));
    m_IndexBuffer = 0;
    if (!m_UsesVertexBuffer)
        UnloadSourceVertices();
    // With the names at 0, setting both flags makes the two lost tests return true and makes
    // DrawBuffer skip the mesh. A later upload works the flags out again.
    m_UsesVertexBuffer = true;
    m_UsesIndexBuffer = true;
}

void GLES2VBO::RecreateBuffers()
{
    // Clearing the names first makes the uploads below generate new buffers instead of using names
    // from the old context.
    MarkBuffersLost();
    // Without a CPU copy the buffer stays lost, so the mesh sends its data again.
    if (m_DataSize > 0 && m_VertexCopy != nullptr)
        UploadVertexData(true);
    if (m_IndexCount > 0 && m_Indices != nullptr)
        UploadIndexData();
}

bool GLES2VBO::IsVertexBufferLost() const
{
    // A name of 0 alone is not a loss, since a mesh drawn from client memory has none; the flag
    // tells the two apart.
    return m_VertexBuffers[m_CurrentRing] == 0 && m_UsesVertexBuffer;
}

bool GLES2VBO::IsIndexBufferLost() const
{
    return m_IndexBuffer == 0 && m_UsesIndexBuffer;
}

// Makes GL calls, also when run from the destructor, so a context must be current. After
// MarkBuffersLost the names are 0 and only the two unbind calls remain.
void GLES2VBO::DeleteBuffers()
{
    for (uint32_t& name : m_VertexBuffers)
        DeleteBuffer(name);
    DeleteBuffer(m_IndexBuffer);
    GL().BindBuffer(GL_ARRAY_BUFFER, 0);
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
}
