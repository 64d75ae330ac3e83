/*
 * Streams short-lived geometry into the current frame's scratch buffers and encodes the draws that
 * read it. A chunk passes through GetChunk, which reserves room and hands out write pointers,
 * ReleaseChunk, which claims the part actually used, and DrawChunk, which draws from the saved
 * offsets and counts. These steps share one set of chunk fields, so a chunk must be drawn before
 * the next GetChunk or BeginFrame replaces those fields or the selected records. DrawImmediate
 * copies and draws in a single call from the same vertex record. Quads of both paths share one
 * index buffer.
 */
#include "Runtime/GfxDevice/Metal/DynamicMetalVBO.h"

#include <cstring>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalVBO.h"
#include "Runtime/GfxDevice/VertexBufferUtility.h"

namespace
{

void Allocate(MetalScratchRecord& record, uint64_t capacity)
{
    record.buffer = GetMetalFrameState().device.NewBuffer(capacity, 0);
    // A failed allocation is recorded as capacity 0, so the record does not claim room it lacks.
    record.capacity = record.buffer ? capacity : 0;
    record.used = 0;
}

// Tests the base pointer before adding the offset. Otherwise a buffer without contents would give
// a small non-null address that passes the callers' null checks.
uint8_t* ContentsAt(const MetalScratchRecord& record, uint64_t offset)
{
    auto* contents = static_cast<uint8_t*>(record.buffer.Contents());
    return contents != nullptr ? contents + offset : nullptr;
}
}  // namespace

DynamicMetalVBO::DynamicMetalVBO(int32_t frame, int32_t completedFrame)
{
    for (MetalScratchRecord& record : m_VertexRecords)
        Allocate(record, kVertexCapacity);
    for (MetalScratchRecord& record : m_IndexRecords)
        Allocate(record, kIndexCapacity);
    // Runs after the allocations, so the records it selects already hold their buffers.
    BeginFrame(frame, completedFrame);
}

void DynamicMetalVBO::BeginFrame(int32_t frame, int32_t completedFrame)
{
    m_IndexRecord = &SelectScratchRecord(m_IndexRecords, frame, completedFrame);
    m_VertexRecord = &SelectScratchRecord(m_VertexRecords, frame, completedFrame);
}

bool DynamicMetalVBO::GetChunk(uint32_t channelMask, uint32_t maxVertices, uint32_t maxIndices, int renderMode,
                               void** outVertices, void** outIndices)
{
    m_ChunkInProgress = true;
    m_ChunkChannelMask = channelMask;
    m_RenderMode = renderMode;
    m_ChunkStride = DefaultVertexStride(channelMask);
    // A maxVertices of 0 still reserves room for 8 vertices: with a stride of 24 that is 192
    // bytes. The multiplication is done in 64 bits so that large counts do not wrap.
    ReserveScratchSpace(*m_VertexRecord, uint64_t(m_ChunkStride) * (maxVertices != 0 ? maxVertices : 8));
    *outVertices = ContentsAt(*m_VertexRecord, m_VertexRecord->used);
    // Saved because ReleaseChunk moves used past this chunk, while DrawChunk still needs the place
    // where it starts.
    m_ChunkVertexOffset = uint32_t(m_VertexRecord->used);
    // Plain strips and quads need no caller-written indices. For them, or when maxIndices is 0,
    // *outIndices is left as the caller set it.
    if (maxIndices != 0 && renderMode != kDrawTriangleStrip && renderMode != kDrawQuads)
    {
        // Indices are 16-bit, hence two bytes each: 300 indices reserve 600 bytes.
        ReserveScratchSpace(*m_IndexRecord, 2ull * maxIndices);
        *outIndices = ContentsAt(*m_IndexRecord, m_IndexRecord->used);
        m_ChunkIndexOffset = uint32_t(m_IndexRecord->used);
    }
    return *outVertices != nullptr;
}

void DynamicMetalVBO::ReleaseChunk(uint32_t vertexCount, uint32_t indexCount)
{
    m_ChunkInProgress = false;
    m_ReleasedVertexCount = vertexCount;
    m_ReleasedIndexCount = indexCount;
    const bool notIndexed = m_RenderMode == kDrawTriangleStrip || m_RenderMode == kDrawQuads;
    // Only here is the reserved space claimed, by the counts really written: 10 vertices of stride
    // 24 advance used by 240 bytes plus padding. An empty chunk leaves used alone, so the next
    // chunk starts at the same place, and the cleared channel mask makes DrawChunk return early.
    if (vertexCount != 0 && (notIndexed || indexCount != 0))
    {
        m_VertexRecord->used += PadScratchSize(uint64_t(vertexCount) * m_ChunkStride);
        m_IndexRecord->used += PadScratchSize(2ull * indexCount);
    }
    else
        m_ChunkChannelMask = 0;
}

// Built on first use and then kept. 98280 indices cover 16380 quads, whose last vertex is 16379 *
// 4 + 3 = 65519, still within a 16-bit index.
const mtl::Buffer& DynamicMetalVBO::QuadIndices()
{
    if (!m_QuadIndices)
    {
        std::vector<uint16_t> indices(kQuadIndexCount);
        for (uint32_t quad = 0; quad < kQuadIndexCount / 6; ++quad)
            WriteQuadIndices(indices.data() + quad * 6, uint16_t(quad * 4));
        m_QuadIndices = GetMetalFrameState().device.NewBuffer(indices.data(), indices.size() * 2, 0);
    }
    return m_QuadIndices;
}

void DynamicMetalVBO::DrawChunk(const VertexChannelBinding& channels)
{
    GfxDeviceMetal* device = GetRealGfxDeviceMetal();
    if (m_ChunkChannelMask == 0 || device == nullptr)
        return;
    device->SetVertexBuffer(m_VertexRecord->buffer, m_ChunkVertexOffset, 0);
    const MetalVertexDescriptorEntry* entry = device->GetVertexDescriptors().ForDynamicVBO(
        *device, device->GetTexGenMasks(), channels, m_ChunkChannelMask);
    // The entry expects a colour stream that the chunk does not supply, so the constant one is
    // bound before the draw.
    if (entry != nullptr && entry->needsDefaultStream)
        device->BindDummyColorBuffer();
    // Has to succeed before anything is encoded, since it sets the pipeline and constants that the
    // draw below relies on.
    if (!device->PrepareDraw(entry, channels))
        return;
    mtl::RenderCommandEncoder& encoder = device->Encoder();
    const uint32_t vertices = m_ReleasedVertexCount;
    const uint32_t indices = m_ReleasedIndexCount;
    uint32_t primitives = 0;
    switch (m_RenderMode)
    {
    case kDrawTriangleStrip:
        encoder.DrawPrimitives(mtl::kPrimitiveTypeTriangleStrip, 0, vertices);
        // The first two vertices only start the strip, so 5 vertices make 3 triangles. The test
        // keeps the unsigned subtraction from wrapping for 0 or 1 vertices.
        primitives = vertices >= 2 ? vertices - 2 : 0;
        break;
    case kDrawQuads:
        // Dividing first drops an incomplete last quad. 8 vertices give 8 / 4 * 6 = 12 indices,
        // which is 4 triangles.
        encoder.DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, vertices / 4 * 6, mtl::kIndexTypeUInt16,
                                      QuadIndices(), 0);
        primitives = vertices / 2;
        break;
    case kDrawIndexedTriangleStrip:
        encoder.DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangleStrip, indices, mtl::kIndexTypeUInt16,
                                      m_IndexRecord->buffer, m_ChunkIndexOffset);
        primitives = indices >= 2 ? indices - 2 : 0;
        break;
    case kDrawIndexedLines:
        encoder.DrawIndexedPrimitives(mtl::kPrimitiveTypeLine, indices, mtl::kIndexTypeUInt16, m_IndexRecord->buffer,
                                      m_ChunkIndexOffset);
        primitives = indices / 2;
        break;
    case kDrawIndexedPoints:
        encoder.DrawIndexedPrimitives(mtl::kPrimitiveTypePoint, indices, mtl::kIndexTypeUInt16, m_IndexRecord->buffer,
                                      m_ChunkIndexOffset);
        primitives = indices;
        break;
    case kDrawIndexedTriangles:
    // Here the caller has already written the quads as triangle indices, so both modes draw alike:
    // 12 indices are 4 triangles.
    case kDrawIndexedQuadsAsTriangles:
        encoder.DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, indices, mtl::kIndexTypeUInt16,
                                      m_IndexRecord->buffer, m_ChunkIndexOffset);
        primitives = indices / 3;
        break;
    default:
        encoder.DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, indices, mtl::kIndexTypeUInt16,
                                      m_IndexRecord->buffer, m_ChunkIndexOffset);
        break;
    }
    device->AddDrawStats(primitives, vertices);
}

void DynamicMetalVBO::DrawImmediate(int primitive, int texCoordCount, const VertexChannelBinding& channels,
                                    uint32_t count, const void* vertices)
{
    GfxDeviceMetal* device = GetRealGfxDeviceMetal();
    if (device == nullptr || count == 0)
        return;
    const uint64_t bytes = uint64_t(count) * kImmediateStride;
    ReserveScratchSpace(*m_VertexRecord, bytes);
    uint8_t* destination = ContentsAt(*m_VertexRecord, m_VertexRecord->used);
    if (destination == nullptr)
        return;
    // The data lands at used, which an open chunk has not yet advanced. A call between GetChunk
    // and ReleaseChunk would therefore overwrite that chunk's vertices.
    std::memcpy(destination, vertices, size_t(bytes));
    const uint64_t offset = m_VertexRecord->used;
    // The space is claimed before PrepareDraw, so it stays used even if the draw is refused. Three
    // vertices take 3 * 76 = 228 bytes plus padding.
    m_VertexRecord->used += PadScratchSize(bytes);
    device->SetVertexBuffer(m_VertexRecord->buffer, offset, 0);
    const MetalVertexDescriptorEntry* entry = device->GetVertexDescriptors().ForImmediate(
        device->GetTexGenMasks(), texCoordCount, channels.GetSourceMask());
    if (entry != nullptr && entry->needsDefaultStream)
        device->BindDummyColorBuffer();
    if (!device->PrepareDraw(entry, channels))
        return;
    mtl::RenderCommandEncoder& encoder = device->Encoder();
    uint32_t primitives = 0;
    switch (primitive)
    {
    case 0:
        encoder.DrawPrimitives(mtl::kPrimitiveTypeTriangle, 0, count);
        primitives = count / 3;
        break;
    case 1:
        encoder.DrawPrimitives(mtl::kPrimitiveTypeTriangleStrip, 0, count);
        primitives = count >= 2 ? count - 2 : 0;
        break;
    case 2:
        // Uses the same index buffer as chunk quads, so the 16380-quad limit holds here too.
        encoder.DrawIndexedPrimitives(mtl::kPrimitiveTypeTriangle, count / 4 * 6, mtl::kIndexTypeUInt16, QuadIndices(),
                                      0);
        primitives = count / 2;
        break;
    case 3:
        encoder.DrawPrimitives(mtl::kPrimitiveTypeLine, 0, count);
        primitives = count / 2;
        break;
    default: break;
    }
    device->AddDrawStats(primitives, count);
}
