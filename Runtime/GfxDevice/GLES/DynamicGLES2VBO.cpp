/*
 * Streams short-lived geometry in three steps that must keep their order: GetChunk hands out
 * memory, ReleaseChunk commits what was written and works out the channel addresses, and DrawChunk
 * draws it. Scratch blocks, when present, take precedence over the rings for chunks, and a channel
 * address is then a client pointer instead of an offset into a GL buffer. BorrowBuffer and
 * FinishBuffer lend out the same scratch blocks and rings, so a borrow must not fall between a
 * chunk's GetChunk and its draw.
 */
#include "Runtime/GfxDevice/GLES/DynamicGLES2VBO.h"

#include <algorithm>

#include "Runtime/Core/Clock.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/DynamicBufferRing.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GLES/VertexAttributesGLES2.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/VertexBufferUtility.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"

namespace dynamicvbo_detail
{
const uint32_t kVertexScratchBytes = 8096;
const uint32_t kIndexScratchBytes = 4096;
// At four vertices a quad this reaches 65520 vertices, which 16-bit indices can still address. Six
// indices of two bytes make the 12 bytes a quad used below, 196560 in all.
const uint32_t kQuadCount = 16380;
// This table and the next are indexed by vertex channel and must keep the channel order; channel 2
// is four unsigned bytes, the others are floats.
const int kChannelComponents[kVertexChannelCount] = { 3, 3, 4, 2, 2, 4 };
const GLenum kChannelTypes[kVertexChannelCount] = { GL_FLOAT, GL_FLOAT, GL_UNSIGNED_BYTE, GL_FLOAT, GL_FLOAT, GL_FLOAT };

// Turns 1 into 1024 and 1025 into 2048, and leaves 1024 alone.
uint64_t RoundUp1024(uint64_t bytes)
{
    return (bytes + 1023) & ~uint64_t(1023);
}

DynamicBufferRing* NewRing(uint32_t target, int64_t size, int count, bool mapping)
{
    return NewObject<DynamicBufferRing>(kMemGfxDevice, target, size, count, mapping);
}

void DeleteRing(DynamicBufferRing*& ring)
{
    DeleteObject(ring, kMemGfxDevice);
    ring = nullptr;
}

// The primitive kind of a render mode, for the fixed-function state and the statistics.
int PrimitiveOfMode(uint32_t mode)
{
    switch (mode)
    {
    case kDrawTriangleStrip:
    case kDrawIndexedTriangleStrip: return kPrimitiveTriangleStrip;
    case kDrawIndexedLines: return kPrimitiveLines;
    case kDrawIndexedPoints: return kPrimitivePoints;
    // Quads land here too, because they are drawn as indexed triangles; DrawChunk names them quads
    // for the statistics itself.
    default: return kPrimitiveTriangles;
    }
}
}

using namespace dynamicvbo_detail;

DynamicGLES2VBO::DynamicGLES2VBO(GfxDeviceGLES20& device) : m_Device(device)
{
    const DeviceCaps& caps = GetDeviceCaps();
    // The scratch blocks act as the switch: where they exist GetChunk uses them, even if there are
    // rings as well. Rings are left out only when both caps are set, and BorrowBuffer then makes
    // them on the first forced request.
    if (caps.clientIndicesForQuads)
    {
        GrowScratch(m_VertexScratch, m_VertexScratchCapacity, kVertexScratchBytes);
        GrowScratch(m_IndexScratch, m_IndexScratchCapacity, kIndexScratchBytes);
    }
    if (!(caps.clientIndicesForQuads && caps.clientIndices))
        CreateRings();
}

DynamicGLES2VBO::~DynamicGLES2VBO()
{
    FreeWithLabel(m_VertexScratch, kMemGfxDevice);
    FreeWithLabel(m_IndexScratch, kMemGfxDevice);
    DestroyRings();
    if (m_QuadIndexBuffer != 0)
    {
        MemoryManager::UnregisterAllocation(GLBufferMemoryKey(m_QuadIndexBuffer));
        GL().DeleteBuffers(1, &m_QuadIndexBuffer);
    }
    FreeWithLabel(m_QuadIndices, kMemGfxDevice);
}

void DynamicGLES2VBO::CreateRings()
{
    // One buffer per target is enough in mapping mode, since it gets new storage each time. The
    // large rings stay null, which ChooseRing accepts.
    if (GetDeviceCaps().dynamicVertexFlag)
    {
        m_SmallVertexRing = NewRing(GL_ARRAY_BUFFER, 32768, 1, true);
        m_SmallIndexRing = NewRing(GL_ELEMENT_ARRAY_BUFFER, 8096, 1, true);
        return;
    }
    m_SmallVertexRing = NewRing(GL_ARRAY_BUFFER, 8096, 32, false);
    m_SmallIndexRing = NewRing(GL_ELEMENT_ARRAY_BUFFER, 4096, 16, false);
    m_LargeVertexRing = NewRing(GL_ARRAY_BUFFER, 32768, 32, false);
    m_LargeIndexRing = NewRing(GL_ELEMENT_ARRAY_BUFFER, 16384, 32, false);
}

void DynamicGLES2VBO::DestroyRings()
{
    DeleteRing(m_SmallVertexRing);
    DeleteRing(m_LargeVertexRing);
    DeleteRing(m_SmallIndexRing);
    DeleteRing(m_LargeIndexRing);
    // These may point at the rings just deleted.
    m_CurrentVertexRing = m_CurrentIndexRing = m_BorrowedRing = nullptr;
}

// The capacity never shrinks. Growing frees the old block without copying, so its bytes are lost
// and earlier pointers into it die.
uint8_t* DynamicGLES2VBO::GrowScratch(uint8_t*& block, uint32_t& capacity, uint32_t bytes)
{
    if (capacity < bytes)
    {
        FreeWithLabel(block, kMemGfxDevice);
        block = static_cast<uint8_t*>(AllocateWithLabel(bytes, 32, kMemGfxDevice));
        capacity = bytes;
    }
    return block;
}

// Compares with the buffers whose turn is next, so the border moves as commits change their sizes.
// With fresh vertex rings of 8096 and 32768 bytes, 15360 goes to the small ring, whose buffer
// grows on commit, and 16384 to the large one.
DynamicBufferRing* DynamicGLES2VBO::ChooseRing(DynamicBufferRing* small, DynamicBufferRing* large, int64_t bytes) const
{
    if (large != nullptr && (2 * small->GetNextBufferSize() < bytes || bytes >= large->GetNextBufferSize() / 2))
        return large;
    return small;
}

bool DynamicGLES2VBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                               void** outVertices, void** outIndices)
{
    m_ChunkInProgress = true;
    m_ChunkChannelMask = channelMask;
    m_RenderMode = uint32_t(renderMode);
    m_ChunkStride = DefaultVertexStride(channelMask);

    // The product is 64-bit so that the check below sees an oversized request before it is
    // narrowed. 100 vertices of stride 24 need 2400 bytes and get 3072; a count of 0 is treated as
    // 8.
    const uint64_t vertexBytes = RoundUp1024(uint64_t(m_ChunkStride) * (maxVertices != 0 ? maxVertices : 8));
    if (vertexBytes > 0x7FFFFFFFu)
        return false;
    if (m_VertexScratch != nullptr)
    {
        m_ChunkVertices = GrowScratch(m_VertexScratch, m_VertexScratchCapacity, uint32_t(vertexBytes));
        m_CurrentVertexRing = nullptr;
    }
    else
    {
        m_CurrentVertexRing = ChooseRing(m_SmallVertexRing, m_LargeVertexRing, int64_t(vertexBytes));
        m_ChunkVertices = static_cast<uint8_t*>(m_CurrentVertexRing->Begin(int64_t(vertexBytes)));
        if (m_ChunkVertices == nullptr)
            return false;
    }
    *outVertices = m_ChunkVertices;

    // ReleaseChunk and DrawChunk take a non-null ring as a sign that this chunk has ring indices,
    // so one left from an earlier chunk would be committed and drawn again.
    m_CurrentIndexRing = nullptr;
    // Strips and quads take no indices from the caller. For them, and for a maxIndices of 0,
    // *outIndices is not written.
    if (maxIndices != 0 && renderMode != kDrawTriangleStrip && renderMode != kDrawQuads)
    {
        const uint64_t indexBytes = RoundUp1024(uint64_t(maxIndices) * 2);
        if (indexBytes > 0x7FFFFFFFu)
            return false;
        if (m_IndexScratch == nullptr)
        {
            m_CurrentIndexRing = ChooseRing(m_SmallIndexRing, m_LargeIndexRing, int64_t(indexBytes));
            *outIndices = m_CurrentIndexRing->Begin(int64_t(indexBytes));
            return *outIndices != nullptr;
        }
        *outIndices = GrowScratch(m_IndexScratch, m_IndexScratchCapacity, uint32_t(indexBytes));
    }
    return true;
}

void DynamicGLES2VBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    m_ChunkInProgress = false;
    m_ReleasedVertexCount = vertexCount;
    m_ReleasedIndexCount = indexCount;
    GfxDeviceStats* stats = &m_Device.GetFrameStats();
    // The commits come before the test for an empty chunk, because a mapped buffer has to be
    // unmapped even when nothing will be drawn. A byte count of 0 makes the ring commit the whole
    // request.
    if (m_VertexScratch == nullptr && m_CurrentVertexRing != nullptr)
        m_CurrentVertexRing->Commit(int64_t(vertexCount) * m_ChunkStride, stats);
    if (m_IndexScratch == nullptr && m_CurrentIndexRing != nullptr)
        m_CurrentIndexRing->Commit(int64_t(indexCount) * 2, stats);

    const bool unindexed = m_RenderMode == kDrawTriangleStrip || m_RenderMode == kDrawQuads;
    if (vertexCount == 0 || (!unindexed && indexCount == 0))
    {
        // An empty mask is what makes DrawChunk return at once.
        m_ChunkChannelMask = 0;
        return;
    }
    // The channels are interleaved in channel order, and each address is that of the first vertex.
    // If channels 0 and 2 are present and channel 0 takes 12 bytes, they start at 0 and 12 in a
    // ring buffer, or at those distances from the scratch block.
    uintptr_t offset = m_VertexScratch != nullptr ? reinterpret_cast<uintptr_t>(m_VertexScratch) : 0;
    for (int channel = 0; channel < kVertexChannelCount; ++channel)
    {
        if (m_ChunkChannelMask & (1u << channel))
        {
            m_ChannelAddresses[channel] = offset;
            offset += uintptr_t(DefaultChannelSize(channel));
        }
        else
            m_ChannelAddresses[channel] = 0;
    }
}

void DynamicGLES2VBO::MakeQuadIndexBuffer()
{
    // The client copy is kept after the upload, so that the GL buffer can be built again after a
    // context loss without writing the indices anew.
    if (m_QuadIndices == nullptr)
    {
        m_QuadIndices = static_cast<uint16_t*>(AllocateWithLabel(kQuadCount * 12, 16, kMemGfxDevice));
        WriteQuadIndexArray(m_QuadIndices, kQuadCount);
    }
    GL().GenBuffers(1, &m_QuadIndexBuffer);
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_QuadIndexBuffer);
    GL().BufferData(GL_ELEMENT_ARRAY_BUFFER, kQuadCount * 12, m_QuadIndices, GL_STATIC_DRAW);
    MemoryManager::RegisterAllocation(GLBufferMemoryKey(m_QuadIndexBuffer), kQuadCount * 12, nullptr, "", __LINE__);
}

uint32_t DynamicGLES2VBO::GetChunkVertexBuffer() const
{
    return m_VertexScratch != nullptr || m_CurrentVertexRing == nullptr ? 0 : m_CurrentVertexRing->GetCurrentBuffer();
}

const uint8_t* DynamicGLES2VBO::GetChunkVertices() const
{
    return m_ChunkVertices;
}

void DynamicGLES2VBO::DrawChunk(const VertexChannelBinding& binding)
{
    if (m_ChunkChannelMask == 0)
        return;
    const uint32_t vertexBuffer = GetChunkVertexBuffer();
    // While buffer 0 is bound, glDrawElements takes its last argument as a client address; with an
    // index buffer bound it is an offset, which is why the branches below set it to null.
    const void* indexAddress = m_IndexScratch;
    uint32_t indexBuffer = 0;
    if (m_RenderMode == kDrawQuads)
    {
        if (m_QuadIndexBuffer == 0)
            MakeQuadIndexBuffer();
        indexBuffer = m_QuadIndexBuffer;
        indexAddress = nullptr;
    }
    else if (m_CurrentIndexRing != nullptr)
    {
        indexBuffer = m_CurrentIndexRing->GetCurrentBuffer();
        indexAddress = nullptr;
    }
    GL().BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    // Must precede SetupVertexAttributes: GL ties an attribute pointer to the array buffer bound
    // when it is set, and reads it as a client address when that is 0.
    GL().BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    m_Device.SetPrimitiveType(PrimitiveOfMode(m_RenderMode));
    // The program reads vertex colours only where the pass binds them: a chunk's colours that the
    // binding leaves out have no attribute array, and reading one would draw black.
    m_Device.SetVertexColorFlag(binding.GetChannelOfInput(2) == kVertexChannelColor);
    m_Device.SetupDrawState(false);

    VertexChannelArrays arrays;
    for (int c = 0; c < kVertexChannelCount; ++c)
    {
        arrays.addresses[c] = reinterpret_cast<const void*>(m_ChannelAddresses[c]);
        arrays.strides[c] = int(m_ChunkStride);
        arrays.components[c] = kChannelComponents[c];
        arrays.types[c] = kChannelTypes[c];
    }
    // The last argument holds the channels the binding reads but the chunk lacks: a source mask of
    // 0b0111 and a chunk mask of 0b0011 give 0b0100.
    SetupVertexAttributes(binding, arrays, binding.GetSourceMask() & ~m_ChunkChannelMask);

    const GLsizei vertices = GLsizei(m_ReleasedVertexCount), indices = GLsizei(m_ReleasedIndexCount);
    // Measures the CPU time spent issuing the draw, not the GPU's work.
    const uint64_t start = GetClockTicks();
    int counted = indices;
    int primitive = PrimitiveOfMode(m_RenderMode);
    switch (m_RenderMode)
    {
    case kDrawTriangleStrip:
        GL().DrawArrays(GL_TRIANGLE_STRIP, 0, vertices);
        counted = vertices;
        break;
    case kDrawQuads:
        // Four vertices make six indices, so 8 vertices draw 12. The cap of 98280 is the length of
        // the shared index buffer; vertices past 65520 are not drawn.
        GL().DrawElements(GL_TRIANGLES, std::min<GLsizei>(vertices / 2 * 3, GLsizei(kQuadCount * 6)),
                          GL_UNSIGNED_SHORT, nullptr);
        counted = vertices;
        primitive = kPrimitiveQuads;
        break;
    case kDrawIndexedTriangleStrip: GL().DrawElements(GL_TRIANGLE_STRIP, indices, GL_UNSIGNED_SHORT, indexAddress); break;
    case kDrawIndexedLines: GL().DrawElements(GL_LINES, indices, GL_UNSIGNED_SHORT, indexAddress); break;
    case kDrawIndexedPoints: GL().DrawElements(GL_POINTS, indices, GL_UNSIGNED_SHORT, indexAddress); break;
    default: GL().DrawElements(GL_TRIANGLES, indices, GL_UNSIGNED_SHORT, indexAddress); break;
    }
    m_Device.GetFrameStats().AddDraw(primitive, counted, vertices, int64_t(GetClockTicks() - start));
}

void DynamicGLES2VBO::RecreateBuffers()
{
    if (m_QuadIndexBuffer != 0)
        MemoryManager::UnregisterAllocation(GLBufferMemoryKey(m_QuadIndexBuffer));
    // The name went with its context, so it is not deleted in GL. Zero makes the next quad draw
    // build the buffer again.
    m_QuadIndexBuffer = 0;
    for (DynamicBufferRing* ring : { m_SmallVertexRing, m_LargeVertexRing, m_SmallIndexRing, m_LargeIndexRing })
        if (ring != nullptr)
            ring->RecreateBuffers();
}

void* DynamicGLES2VBO::BorrowBuffer(uint32_t target, uint32_t bytes, bool forceGLBuffer)
{
    const bool vertices = target == GL_ARRAY_BUFFER;
    if (GetDeviceCaps().clientIndicesForQuads && !forceGLBuffer)
        return vertices ? GrowScratch(m_VertexScratch, m_VertexScratchCapacity, bytes)
                        : GrowScratch(m_IndexScratch, m_IndexScratchCapacity, bytes);
    // Reached without rings when the chunks live entirely in client memory and a GL buffer is
    // forced for the first time.
    if (m_SmallVertexRing == nullptr)
        CreateRings();
    // Only one borrow can be open, since a second would overwrite this pointer and leave the first
    // ring uncommitted.
    m_BorrowedRing = vertices ? ChooseRing(m_SmallVertexRing, m_LargeVertexRing, bytes)
                              : ChooseRing(m_SmallIndexRing, m_LargeIndexRing, bytes);
    return m_BorrowedRing->Begin(bytes);
}

uint32_t DynamicGLES2VBO::FinishBuffer(uint32_t usedBytes, bool forceGLBuffer)
{
    // forceGLBuffer must match the value given to BorrowBuffer: passing false after a forced
    // borrow can return here with the ring still uncommitted.
    if ((GetDeviceCaps().clientIndicesForQuads && !forceGLBuffer) || m_BorrowedRing == nullptr)
        return 0;
    m_BorrowedRing->Commit(usedBytes, &m_Device.GetFrameStats());
    // Read after Commit, which makes the buffer just written the current one. Its contents last
    // until the ring comes round to it again.
    const uint32_t buffer = m_BorrowedRing->GetCurrentBuffer();
    m_BorrowedRing = nullptr;
    return buffer;
}
