/*
 * Streams short-lived geometry to OpenGL ES 3.0, one chunk at a time. GetChunk hands out memory
 * for vertices and 16-bit indices, the caller fills it, ReleaseChunk publishes what was written,
 * and DrawChunk draws it. In all these steps a non-null m_VertexBuffer or m_IndexBuffer means the
 * data is in a GL buffer, while null means it is in the client vectors. A chunk's storage is kept
 * until the next GetChunk or a context loss, so it can be drawn more than once.
 */
#include "Runtime/GfxDevice/GLES/DynamicGLES3VBO.h"

#include <algorithm>

#include "Runtime/Core/Clock.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES3.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/VertexBufferUtility.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/VertexData/VertexData.h"

namespace dynamicgles3vbo_detail
{
const uint64_t kClientMemoryBelowBytes = 1024;
const uint32_t kMaxQuads = 16384; // every vertex of a quad index buffer fits 16 bits

// Rounds up to a multiple of 64: 1 becomes 64, 65 becomes 128, while 0 and 64 stay as they are.
uint64_t RoundUp64(uint64_t bytes)
{
    return (bytes + 63) & ~uint64_t(63);
}

// Modes whose chunk carries no indices of its own. Quads are still drawn indexed, through the
// shared quad index buffer.
bool IsUnindexed(uint32_t mode)
{
    return mode == kDrawTriangleStrip || mode == kDrawQuads;
}

}

using namespace dynamicgles3vbo_detail;

DynamicGLES3VBO::DynamicGLES3VBO(GfxDeviceGLES20& device) : m_Device(device)
{
}

DynamicGLES3VBO::~DynamicGLES3VBO()
{
    ReleaseBuffers();
    ReleaseDataBuffer(m_QuadIndexBuffer);
}

void DynamicGLES3VBO::ReleaseBuffers()
{
    ReleaseDataBuffer(m_VertexBuffer);
    ReleaseDataBuffer(m_IndexBuffer);
    m_VertexBuffer = m_IndexBuffer = nullptr;
}

// Picks the storage for a new chunk. The pointers handed out must not be used after ReleaseChunk,
// which unmaps pool buffers.
bool DynamicGLES3VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                               void** outVertices, void** outIndices)
{
    ReleaseBuffers();
    m_CPUVertices.clear();
    m_CPUIndices.clear();
    m_ReleasedVertexCount = m_ReleasedIndexCount = 0;
    m_ChunkInProgress = false;

    m_RenderMode = uint32_t(renderMode);
    m_ChunkChannelMask = channelMask;
    m_ChunkStride = DefaultVertexStride(channelMask);
    // A request for 0 vertices gets room for 8, and ReleaseChunk then accepts up to 8.
    m_MaxVertices = maxVertices != 0 ? maxVertices : 8;
    m_MaxIndices = IsUnindexed(m_RenderMode) ? 0 : maxIndices;
    // Sizes are worked out in 64 bits because the buffer calls take int, and a 32-bit product
    // could wrap before the limit is checked.
    const uint64_t vertexBytes = RoundUp64(uint64_t(m_ChunkStride) * m_MaxVertices);
    const uint64_t indexBytes = RoundUp64(uint64_t(m_MaxIndices) * 2);
    if (vertexBytes > 0x7FFFFFFFu || indexBytes > 0x7FFFFFFFu)
        return false;

    const DeviceCaps& caps = GetDeviceCaps();
    const bool pooled = caps.bufferUploadFlag && !caps.dynamicBufferFlag;
    void* vertices = nullptr;
    // The rounded size is compared: 42 vertices of 24 bytes are 1008 bytes, round up to 1024 and
    // so qualify for a pool buffer.
    if (pooled && (vertexBytes >= kClientMemoryBelowBytes || caps.orphanOnUpload))
    {
        m_VertexBuffer = AcquireDataBuffer(int(vertexBytes), kDataBufferDynamicVertices);
        // This mapping mode needs explicit flushes, so the written bytes are published by
        // FlushMappedRange in ReleaseChunk.
        vertices = m_VertexBuffer->Map(0, int(vertexBytes), kMapWriteInvalidateUnsynchronizedFlush);
    }
    else
    {
        m_CPUVertices.resize(size_t(vertexBytes));
        vertices = m_CPUVertices.data();
    }
    void* indices = nullptr;
    if (pooled && indexBytes != 0 && (indexBytes >= kClientMemoryBelowBytes || caps.orphanOnUpload))
    {
        m_IndexBuffer = AcquireDataBuffer(int(indexBytes), kDataBufferDynamicIndices);
        indices = m_IndexBuffer->Map(0, int(indexBytes), kMapWriteInvalidateUnsynchronizedFlush);
    }
    else if (indexBytes != 0)
    {
        m_CPUIndices.resize(size_t(indexBytes / 2));
        indices = m_CPUIndices.data();
    }
    // A refused mapping hands out nothing: the caller writes and draws nothing.
    if (vertices == nullptr || (indexBytes != 0 && indices == nullptr))
    {
        // One of the two mappings may have succeeded; it has to be unmapped before its buffer is
        // given up.
        if (m_VertexBuffer != nullptr && vertices != nullptr)
            m_VertexBuffer->Unmap();
        if (m_IndexBuffer != nullptr && indices != nullptr)
            m_IndexBuffer->Unmap();
        ReleaseBuffers();
        // With both limits at 0, a ReleaseChunk after this failure cuts its counts to 0 and
        // DrawChunk returns early.
        m_MaxVertices = m_MaxIndices = 0;
        return false;
    }
    *outVertices = vertices;
    if (outIndices != nullptr)
        *outIndices = indices;
    m_ChunkInProgress = true;
    return true;
}

// Publishes the written part of the chunk and records the counts DrawChunk reads. Mapped buffers
// are flushed and unmapped, client data of 1 KB or more is uploaded now, and smaller client data
// stays where it is.
void DynamicGLES3VBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    vertexCount = std::min(vertexCount, m_MaxVertices);
    indexCount = std::min(indexCount, m_MaxIndices);
    m_ChunkInProgress = false;
    const uint64_t vertexBytes = uint64_t(m_ChunkStride) * vertexCount;
    if (m_VertexBuffer != nullptr)
    {
        // Rounding cannot pass the end of the mapping: the count is at most m_MaxVertices, and the
        // mapped size was rounded the same way.
        m_VertexBuffer->FlushMappedRange(0, int(RoundUp64(vertexBytes)));
        m_VertexBuffer->Unmap();
    }
    else if (vertexBytes >= kClientMemoryBelowBytes)
    {
        m_VertexBuffer = AcquireDataBuffer(int(RoundUp64(vertexBytes)), kDataBufferDynamicVertices);
        m_VertexBuffer->Upload(0, int(vertexBytes), m_CPUVertices.data());
    }
    const uint64_t indexBytes = uint64_t(indexCount) * 2;
    if (m_IndexBuffer != nullptr)
    {
        m_IndexBuffer->FlushMappedRange(0, int(RoundUp64(indexBytes)));
        m_IndexBuffer->Unmap();
    }
    else if (indexBytes >= kClientMemoryBelowBytes)
    {
        m_IndexBuffer = AcquireDataBuffer(int(RoundUp64(indexBytes)), kDataBufferDynamicIndices);
        m_IndexBuffer->Upload(0, int(indexBytes), m_CPUIndices.data());
    }
    m_ReleasedVertexCount = vertexCount;
    m_ReleasedIndexCount = indexCount;
}

// Makes the shared buffer cover vertexCount / 4 quads, up to kMaxQuads. A buffer that is large
// enough is kept, which relies on the first quads having the same indices whatever the total.
void DynamicGLES3VBO::PrepareQuadIndexBuffer(uint32_t vertexCount)
{
    const uint32_t quads = std::min(vertexCount / 4, kMaxQuads);
    // A quad is two triangles, so 6 indices of 2 bytes: 10 quads take 120 bytes.
    const int bytes = int(quads * 12);
    if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->HasStorage() && m_QuadIndexBuffer->GetSize() >= bytes)
        return;
    std::vector<uint16_t, LabelledStlAllocator<uint16_t, kMemTempAlloc>> indices(size_t(quads) * 6);
    WriteQuadIndexArray(indices.data(), quads);
    // Earlier draws may still read the old indices, so a busy buffer is given up and another one
    // acquired instead of being rewritten.
    if (m_QuadIndexBuffer != nullptr && m_QuadIndexBuffer->IsInFlight())
    {
        ReleaseDataBuffer(m_QuadIndexBuffer);
        m_QuadIndexBuffer = nullptr;
    }
    if (m_QuadIndexBuffer == nullptr)
        m_QuadIndexBuffer = AcquireDataBuffer(bytes, kDataBufferStaticIndices);
    m_QuadIndexBuffer->Recreate(bytes, indices.data());
}

void DynamicGLES3VBO::DrawChunk(const VertexChannelBinding& binding)
{
    const uint32_t vertices = m_ReleasedVertexCount, indices = m_ReleasedIndexCount;
    if (vertices == 0 || (!IsUnindexed(m_RenderMode) && indices == 0))
        return;

    VertexChannelSourceGLES3 sources[kVertexChannelCount];
    // In GL an attribute address is a byte offset when a vertex buffer is bound and a client
    // pointer when none is, so one running value serves both cases.
    uint64_t offset = m_VertexBuffer != nullptr ? 0 : uint64_t(reinterpret_cast<uintptr_t>(m_CPUVertices.data()));
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        if ((m_ChunkChannelMask & (1u << c)) == 0)
            continue;
        VertexChannelSourceGLES3& source = sources[c];
        source.present = true;
        source.buffer = m_VertexBuffer != nullptr ? m_VertexBuffer->GetName() : 0;
        source.address = offset;
        source.format = uint8_t(DefaultChannelFormat(c));
        source.components = uint8_t(DefaultChannelDimension(c));
        source.stride = uint16_t(m_ChunkStride);
        // Channels are packed in ascending order and absent ones take no room: if channel 0 takes
        // 12 bytes and channel 1 is absent, channel 2 starts at byte 12.
        offset += uint64_t(DefaultChannelSize(c));
    }
    int primitive = kPrimitiveTriangles;
    switch (m_RenderMode)
    {
    case kDrawTriangleStrip:
    case kDrawIndexedTriangleStrip: primitive = kPrimitiveTriangleStrip; break;
    case kDrawIndexedLines: primitive = kPrimitiveLines; break;
    case kDrawIndexedPoints: primitive = kPrimitivePoints; break;
    default: break;
    }
    m_Device.SetPrimitiveType(primitive);
    m_Device.SetVertexColorFlag(binding.GetChannelOfInput(2) == kVertexChannelColor);
    m_Device.SetupDrawState(false);
    VertexAttributeStateGLES3 state;
    BuildVertexAttributeStateGLES3(binding, sources, state);
    ApplyVertexAttributesGLES3(state);

    const void* indexSource = nullptr;
    if (m_IndexBuffer != nullptr)
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_IndexBuffer->GetName());
    else
        indexSource = m_CPUIndices.empty() ? nullptr : m_CPUIndices.data();

    int primitives = 0;
    switch (m_RenderMode)
    {
    case kDrawTriangleStrip:
        GL().DrawArrays(GL_TRIANGLE_STRIP, 0, GLsizei(vertices));
        primitives = int(vertices) - 2;
        break;
    case kDrawQuads:
    {
        PrepareQuadIndexBuffer(vertices);
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer->GetName());
        // Left-over vertices are not drawn: 10 vertices give 2 quads, which is 12 indices.
        GL().DrawElements(GL_TRIANGLES, GLsizei(std::min(vertices / 4, kMaxQuads) * 6), GL_UNSIGNED_SHORT, nullptr);
        // Unbound again, because a later draw from client indices would otherwise have its pointer
        // read as an offset into this buffer.
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_QuadIndexBuffer->RecordRender();
        primitives = int(vertices / 2);
        break;
    }
    case kDrawIndexedTriangleStrip:
        GL().DrawElements(GL_TRIANGLE_STRIP, GLsizei(indices), GL_UNSIGNED_SHORT, indexSource);
        primitives = std::max(int(indices) - 2, 0);
        break;
    case kDrawIndexedLines:
        GL().DrawElements(GL_LINES, GLsizei(indices), GL_UNSIGNED_SHORT, indexSource);
        primitives = int(indices / 2);
        break;
    case kDrawIndexedPoints:
        GL().DrawElements(GL_POINTS, GLsizei(indices), GL_UNSIGNED_SHORT, indexSource);
        primitives = int(indices);
        break;
    default:
        GL().DrawElements(GL_TRIANGLES, GLsizei(indices), GL_UNSIGNED_SHORT, indexSource);
        primitives = int(indices / 3);
        break;
    }
    if (m_VertexBuffer != nullptr)
        m_VertexBuffer->RecordRender();
    if (m_IndexBuffer != nullptr)
    {
        GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m_IndexBuffer->RecordRender();
    }
    // One draw of that many primitives; the chunk draw is not timed.
    GfxDeviceStats::Counters& counters = m_Device.GetFrameStats().counters;
    counters.drawCalls += 1;
    counters.triangles += primitives;
    counters.primitives += primitives;
    counters.vertices += int32_t(vertices);
}

// The buffers are forgotten, not released, as their GL names no longer exist. The zero counts keep
// DrawChunk idle until another chunk is released.
void DynamicGLES3VBO::RecreateBuffers()
{
    ForgetAndFreeDataBuffer(m_VertexBuffer);
    ForgetAndFreeDataBuffer(m_IndexBuffer);
    ForgetAndFreeDataBuffer(m_QuadIndexBuffer);
    m_CPUVertices.clear();
    m_CPUIndices.clear();
    m_ReleasedVertexCount = m_ReleasedIndexCount = 0;
}
