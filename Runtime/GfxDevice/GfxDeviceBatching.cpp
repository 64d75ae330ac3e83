/*
 * Gathers many small draws into few large ones, and runs skinning over a set of meshes, in passes
 * of begin, add and end calls. Begin resets the pass record and makes ready its buffer, chunk or
 * job list; each add call checks its input and appends to that record; end draws the batch or
 * waits for the jobs. Static batches copy only indices and draw from a vertex buffer given at the
 * end, while dynamic batches also transform vertices into a chunk of the shared dynamic buffer.
 * Both batching ends add their totals to the device's statistics.
 */
#include "Runtime/GfxDevice/GfxDevice.h"

#include <vector>

#include "Runtime/Core/Clock.h"
#include "Runtime/Core/LabelledStlAllocator.h"
#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/GfxDevice/BatchBufferRoutines.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDeviceBatching.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/SkinMeshInfo.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/GfxDevice/VertexBufferUtility.h"
#include "Runtime/GfxDevice/VertexChannelBinding.h"
#include "Runtime/Jobs/JobScheduler.h"
#include "Runtime/Math/Matrix4x4f.h"

// CPU skinning passes and static and dynamic batching of the device base. Each
// kind keeps one process-wide record: one pass of each kind is open at a time,
// on the main thread. Only the skinning jobs run on the workers.

namespace gfxdevicebatching_detail
{
const int kStaticBatchIndexCapacity = 0xC000; // 0x18000 bytes of 16-bit indices

struct StaticBatchState
{
    uint64_t startTicks = 0;
    VertexChannelBinding channels;
    uint64_t indexCount = 0;
    // Sum of the vertex counts of the appended meshes, not the width of the range they span; gaps
    // between meshes do not count and shared vertices count twice.
    uint64_t vertexTotal = 0;
    uint64_t drawCount = 0;
    int primitiveType = kPrimitiveTriangles;
    // Starts at the largest value so that the first mesh always replaces it. Meshes at 100 with 50
    // vertices and at 20 with 30 give a range of 20 to 150 and a vertexTotal of 80.
    uint64_t smallestFirstVertex = ~uint64_t(0);
    uint64_t largestEndVertex = 0;
    uint16_t* indices = nullptr;
};

struct DynamicBatchState
{
    uint64_t startTicks = 0;
    VertexChannelBinding channels;
    uint32_t channelMask = 0;
    uint64_t maxVertices = 0;
    // Counted in indices as they are written to the chunk, so for quads this is the size after
    // conversion to triangles.
    uint64_t indexBudget = 0;
    uint64_t vertexCount = 0;
    uint64_t indexCount = 0;
    uint64_t drawCount = 0;
    int primitiveType = kPrimitiveTriangles;
    // Step of the vertex cursor. It has to match the layout that channelMask gives the transformed
    // vertices, or later meshes land at the wrong place.
    uint64_t bytesPerVertex = 0;
    // Both write pointers are cursors at the next free element, not the start of the chunk; they
    // advance together with vertexCount and indexCount.
    uint8_t* vertexWrite = nullptr;
    uint16_t* indexWrite = nullptr;
    // False when the chunk could not be had: the pass writes and draws nothing.
    bool chunkValid = false;
};

struct SkinningJob
{
    SkinMeshInfo info; // first: the job's user data points here
    // Null when the record brings its own destination. Otherwise stream 0 of this buffer stays
    // mapped from SkinMesh until EndSkinning.
    VBO* vbo = nullptr;
};

struct SkinningJobList
{
    // Reserved at the begin for the announced count and never grown inside a
    // pass: running jobs read their records in place.
    std::vector<SkinningJob, LabelledStlAllocator<SkinningJob, kMemDynamicArray>> jobs;
    // Upper limit on the records of the pass, and the size reserved for jobs. Zero outside a pass,
    // which makes SkinMesh refuse.
    int32_t announcedCount = 0;
    // Job group of the open pass; negative means that the jobs run directly on the calling thread.
    int32_t group = -1;
};

StaticBatchState g_StaticBatch;
DynamicBatchState g_DynamicBatch;
SkinningJobList g_Skinning;
SkinMeshJobFunction g_SkinMeshJob = nullptr;

int DynamicRenderMode(int primitiveType)
{
    switch (primitiveType)
    {
    case kPrimitiveTriangleStrip: return kDrawIndexedTriangleStrip;
    case kPrimitiveQuads: return kDrawIndexedQuadsAsTriangles;
    case kPrimitiveLines: return kDrawIndexedLines;
    case kPrimitivePoints: return kDrawIndexedPoints;
    default: return kDrawIndexedTriangles; // line strips too: the chunk has no such mode
    }
}

// The index count a strip append writes: the source, two joining indices when
// the buffer already holds some, and one more to keep an odd strip's winding.
uint64_t StripAppendCount(uint64_t sourceCount, bool strip, bool joins)
{
    if (!strip || sourceCount == 0)
        return sourceCount;
    // A strip of 5 that joins takes 5 + 2 + 1 = 8 indices, and a first strip of 4 takes just 4.
    // The sum is even in each case, so in a strip batch the next strip starts at an even position
    // and keeps its winding.
    return sourceCount + (joins ? 2 : 0) + (sourceCount & 1);
}

// The mesh's indices from firstIndexByte on, or null (with an error) when they
// do not lie inside its index array.
const uint16_t* SourceIndices(const IndexBufferData& indices, uint32_t firstIndexByte, uint32_t indexCount,
                              const char* what)
{
    // With nothing to read, the result may be null without an error, so callers treat null as a
    // failure only when indexCount is above zero.
    if (indexCount == 0)
        return indices.indices;
    if (!BatchIndicesInRange(indices, firstIndexByte, indexCount))
    {
        ErrorString(FormatString("%s: indices %u..%u lie outside the mesh's %d indices", what, firstIndexByte / 2,
                           firstIndexByte / 2 + indexCount, indices.count));
        return nullptr;
    }
    return indices.indices + firstIndexByte / 2;
}

// Whether the mapped stream holds the record's output.
bool MappingFits(const VertexStreamMapping& mapping, const SkinMeshInfo& info)
{
    // The stride must match exactly, since the job steps through the output by its own stride,
    // while spare vertices are allowed. A negative vertex count turns into a huge unsigned number
    // and is refused by the same comparison.
    return mapping.data != nullptr && uint32_t(info.destinationStride) == mapping.stride &&
           uint32_t(info.vertexCount) <= mapping.vertexCount;
}

void ReleaseBoneMatrices(const SkinMeshInfo& info)
{
    // The record arrives const, so Release is called on a local copy. SkinMesh uses this on its
    // refusals, because it takes over the bone matrices whether or not it accepts the mesh.
    SkinMeshInfo owned = info;
    owned.Release();
}

void RunSkinJobNow(SkinMeshInfo& info)
{
    // Runs on the calling thread and needs an installed job; SkinMesh has checked for null before
    // it gets here.
    g_SkinMeshJob(&info);
}
} // namespace gfxdevicebatching_detail

using namespace gfxdevicebatching_detail;

void SetSkinMeshJob(SkinMeshJobFunction job)
{
    // Has to be set before the first SkinMesh call, which refuses meshes while it is null. The
    // pointer is read anew for each mesh.
    g_SkinMeshJob = job;
}

SkinMeshJobFunction GetSkinMeshJob()
{
    return g_SkinMeshJob;
}

bool BatchIndicesInRange(const IndexBufferData& indices, uint32_t firstIndexByte, uint32_t indexCount)
{
    if (indexCount == 0)
        return true;
    // The offset is in bytes and must be even, as indices are 16-bit. A negative count is ruled
    // out before the cast would make it huge, and the sum is done in 64 bits so it cannot wrap.
    // With 6 indices, byte offset 6 starts at index 3: three more fit, four do not.
    return indices.indices != nullptr && (firstIndexByte & 1) == 0 && indices.count >= 0 &&
           uint64_t(firstIndexByte / 2) + indexCount <= uint64_t(indices.count);
}

// Tells in advance what StaticBatchMesh would make of the index count, using the same sum and
// limits but changing nothing. An unchanged result for a non-empty mesh means it would be refused.
// With 6 indices held, a strip of 3 gives 6 + 3 + 2 + 1 = 12.
uint64_t StaticBatchIndexCountAfter(uint64_t batchIndexCount, int primitiveType, const IndexBufferData& indices,
                                    uint32_t firstIndexByte, uint32_t indexCount)
{
    const uint64_t needed = StripAppendCount(indexCount, primitiveType == kPrimitiveTriangleStrip, batchIndexCount > 0);
    if (batchIndexCount + needed > uint64_t(kStaticBatchIndexCapacity) ||
        !BatchIndicesInRange(indices, firstIndexByte, indexCount))
        return batchIndexCount;
    return batchIndexCount + needed;
}

uint64_t DynamicBatchIndexBudget(uint32_t maxIndices, int primitiveType)
{
    // Each whole quad of 4 indices becomes two triangles with 6, and a partial quad is dropped: 10
    // indices give 2 quads and a budget of 12.
    return primitiveType == kPrimitiveQuads ? uint64_t(maxIndices / 4) * 6 : maxIndices;
}

void FreeBatchingBuffers()
{
    FreeWithLabel(g_StaticBatch.indices, kMemGfxDevice);
    // The null makes the next BeginStaticBatching allocate afresh, and StaticBatchMesh and
    // EndStaticBatching turn back until then.
    g_StaticBatch.indices = nullptr;
    g_Skinning.jobs.clear();
    g_Skinning.jobs.shrink_to_fit();
    g_Skinning.announcedCount = 0;
}

void GfxDevice::BeginSkinning(int count)
{
    g_Skinning.jobs.clear();
    g_Skinning.announcedCount = count > 0 ? count : 0;
    // Together with the count check in SkinMesh, this keeps push_back from moving records whose
    // addresses the jobs already hold.
    g_Skinning.jobs.reserve(size_t(g_Skinning.announcedCount));
    // Without a group (none free, or no scheduler) the jobs run as they come.
    g_Skinning.group = IsJobSchedulerCreated() && count > 0 ? GetJobScheduler().BeginGroup(count) : -1;
}

// Takes ownership of the record's bone matrices: a refused mesh has them released here, an
// accepted one in EndSkinning. The caller must therefore not release them after either result.
// True means that the mesh was skinned or queued; output in a queued job is complete only after
// EndSkinning.
bool GfxDevice::SkinMesh(const SkinMeshInfo& skin, VBO* vbo)
{
    if (g_SkinMeshJob == nullptr)
    {
        ErrorString("CPU skinning has no skinning job installed");
        ReleaseBoneMatrices(skin);
        return false;
    }
    // With 2 meshes announced, the third is refused. Accepting it could reallocate the list under
    // running jobs.
    if (int32_t(g_Skinning.jobs.size()) >= g_Skinning.announcedCount)
    {
        ErrorString(FormatString("More skinned meshes than the %d announced to BeginSkinning", g_Skinning.announcedCount));
        ReleaseBoneMatrices(skin);
        return false;
    }
    // The check is told whether a buffer was passed, because the destination is then filled in
    // only after the stream is mapped.
    if (!skin.IsComplete(vbo != nullptr))
    {
        ErrorString("Skinning record without source, destination or bone data");
        ReleaseBoneMatrices(skin);
        return false;
    }
    VertexStreamMapping mapping;
    if (vbo != nullptr)
    {
        if (!vbo->MapVertexStream(mapping, 0))
        {
            ReleaseBoneMatrices(skin);
            return false;
        }
        if (!MappingFits(mapping, skin))
        {
            ErrorString(FormatString("Skinning record of %d vertices of %d bytes does not fit its vertex stream",
                               skin.vertexCount, skin.destinationStride));
            // This mesh never enters the list, so EndSkinning would not unmap its stream; it has
            // to be done here.
            vbo->UnmapVertexStream(0);
            ReleaseBoneMatrices(skin);
            return false;
        }
    }

    g_Skinning.jobs.push_back(SkinningJob{skin, vbo});
    // The reference and the pointer given to the job address the stored copy, which lives until
    // EndSkinning, and not the caller's record.
    SkinningJob& job = g_Skinning.jobs.back();
    if (vbo != nullptr)
        job.info.destination = mapping.data;
    // When there is no group, or the scheduler does not take the job, the mesh is skinned at once.
    // Its record stays in the list either way, so EndSkinning cleans up the same for both.
    if (g_Skinning.group < 0 || !GetJobScheduler().SubmitJob(g_Skinning.group, g_SkinMeshJob, &job.info, nullptr))
        RunSkinJobNow(job.info);
    return true;
}

void GfxDevice::EndSkinning()
{
    // The wait has to come first: the jobs write into the mapped streams and read the bone
    // matrices that the loop below gives back.
    if (g_Skinning.group >= 0)
        GetJobScheduler().WaitForGroup(g_Skinning.group);
    g_Skinning.group = -1;
    for (SkinningJob& job : g_Skinning.jobs)
    {
        if (job.vbo != nullptr)
            job.vbo->UnmapVertexStream(0);
        job.info.Release();
    }
    g_Skinning.jobs.clear();
    // Closes the pass: SkinMesh refuses meshes until BeginSkinning announces a new count.
    g_Skinning.announcedCount = 0;
}

void GfxDevice::BeginStaticBatching(const VertexChannelBinding& channels, int primitiveType)
{
    StaticBatchState& batch = g_StaticBatch;
    // The index buffer is allocated on first use and kept for later batches; only
    // FreeBatchingBuffers gives it back.
    if (batch.indices == nullptr)
        batch.indices = static_cast<uint16_t*>(
            AllocateWithLabel(size_t(kStaticBatchIndexCapacity) * sizeof(uint16_t), 32, kMemGfxDevice));
    batch.startTicks = GetClockTicks();
    batch.channels = channels;
    batch.indexCount = 0;
    batch.vertexTotal = 0;
    batch.drawCount = 0;
    batch.primitiveType = primitiveType;
    batch.smallestFirstVertex = ~uint64_t(0);
    batch.largestEndVertex = 0;
}

// Appends one mesh's indices without rebasing them, so all meshes of a batch must index the one
// vertex buffer later given to EndStaticBatching. The checks precede the first change to the
// record, so a refused mesh leaves the batch as it was and others can still follow.
void GfxDevice::StaticBatchMesh(uint32_t firstVertex, uint32_t vertexCount, const IndexBufferData& indices,
                                uint32_t firstIndexByte, uint32_t indexCount)
{
    StaticBatchState& batch = g_StaticBatch;
    if (batch.indices == nullptr)
    {
        ErrorString("StaticBatchMesh outside a static batch");
        return;
    }
    const bool strip = batch.primitiveType == kPrimitiveTriangleStrip;
    const uint64_t needed = StripAppendCount(indexCount, strip, batch.indexCount > 0);
    // An exact fit is allowed. After 49150 list indices, 2 more reach the capacity of 49152 and 3
    // are refused.
    if (batch.indexCount + needed > uint64_t(kStaticBatchIndexCapacity))
    {
        ErrorString(FormatString("Static batch is full: a mesh of %u indices does not fit after %llu of %d", indexCount,
                           (unsigned long long)batch.indexCount, kStaticBatchIndexCapacity));
        return;
    }
    const uint16_t* source = SourceIndices(indices, firstIndexByte, indexCount, "StaticBatchMesh");
    if (source == nullptr && indexCount > 0)
        return;

    batch.vertexTotal += vertexCount;
    if (firstVertex < batch.smallestFirstVertex)
        batch.smallestFirstVertex = firstVertex;
    const uint32_t endVertex = firstVertex + vertexCount;
    if (endVertex > batch.largestEndVertex)
        batch.largestEndVertex = endVertex;
    int count = int(batch.indexCount);
    // The append moves count past what it wrote, including joining and padding indices, and the
    // result is stored back. It must grow by the same amount as needed, on which the capacity
    // check rests.
    AppendBatchIndices(batch.indices, count, source, int(indexCount), strip);
    batch.indexCount = uint64_t(count);
    batch.drawCount += 1;
}

void GfxDevice::EndStaticBatching(VBO& vbo, const Matrix4x4f& matrix, int transformType)
{
    StaticBatchState& batch = g_StaticBatch;
    // An empty batch draws nothing and adds nothing to the statistics.
    if (batch.indices == nullptr || batch.indexCount == 0)
        return;
    // One matrix serves the whole batch, as static vertices are not transformed on the CPU; it
    // must be set before the draw.
    SetWorldMatrixAndType(matrix, transformType);
    vbo.DrawCustomIndexed(batch.channels, batch.indices, uint32_t(batch.indexCount), batch.primitiveType,
                          uint32_t(batch.smallestFirstVertex), uint32_t(batch.largestEndVertex),
                          uint32_t(batch.vertexTotal));
    GfxDeviceStats::Counters& counters = m_Stats.counters;
    // The time runs from BeginStaticBatching, so it includes the caller's work between the calls
    // as well as the draw call.
    counters.batchingTicks += int64_t(GetClockTicks() - batch.startTicks);
    counters.batches += 1;
    counters.batchedDrawCalls += int32_t(batch.drawCount);
    counters.batchedPrimitives += GetPrimitiveCount(int(batch.indexCount), batch.primitiveType);
    counters.batchedVertices += int32_t(batch.vertexTotal);
}

// Opens a chunk sized for the whole pass; it does not grow, so the limits must cover all meshes
// and sprites to come. Failure is not reported to the caller: the add calls then return silently,
// and EndDynamicBatching must still be called to release the chunk.
void GfxDevice::BeginDynamicBatching(const VertexChannelBinding& channels, uint32_t channelMask,
                                     uint32_t maxVertices, uint32_t maxIndices, int primitiveType)
{
    DynamicBatchState& batch = g_DynamicBatch;
    batch.startTicks = GetClockTicks();
    batch.channels = channels;
    batch.channelMask = channelMask;
    batch.maxVertices = maxVertices;
    batch.indexBudget = DynamicBatchIndexBudget(maxIndices, primitiveType);
    batch.vertexCount = 0;
    batch.indexCount = 0;
    batch.drawCount = 0;
    batch.primitiveType = primitiveType;
    batch.bytesPerVertex = DefaultVertexStride(channelMask);
    void* vertices = nullptr;
    void* indices = nullptr;
    // A chunk counts as valid only with a vertex pointer and, if the budget is above zero, an
    // index pointer. The size asked for is the converted budget, not maxIndices, since quads need
    // more room as triangles.
    batch.chunkValid = GetDynamicVBO().GetChunk(channelMask, maxVertices, uint32_t(batch.indexBudget),
                                                DynamicRenderMode(primitiveType), &vertices, &indices) &&
                       vertices != nullptr && (indices != nullptr || batch.indexBudget == 0);
    batch.vertexWrite = batch.chunkValid ? static_cast<uint8_t*>(vertices) : nullptr;
    batch.indexWrite = batch.chunkValid ? static_cast<uint16_t*>(indices) : nullptr;
}

namespace gfxdevicebatching_detail
{
// Whether vertexCount more vertices and indexCount more indices fit the open
// dynamic batch; logs the refusal.
bool DynamicBatchHasRoom(uint64_t vertexCount, uint64_t indexCount, const char* what)
{
    const DynamicBatchState& batch = g_DynamicBatch;
    // Both limits may be reached exactly: with 90 of 100 vertices held, 10 more fit and 11 do not.
    // A refusal leaves the batch open, so a smaller mesh may still fit later.
    if (batch.vertexCount + vertexCount <= batch.maxVertices && batch.indexCount + indexCount <= batch.indexBudget)
        return true;
    ErrorString(FormatString("Dynamic batch is full: %s of %llu vertices and %llu indices does not fit after %llu of %llu "
                       "vertices and %llu of %llu indices",
                       what, (unsigned long long)vertexCount, (unsigned long long)indexCount,
                       (unsigned long long)batch.vertexCount, (unsigned long long)batch.maxVertices,
                       (unsigned long long)batch.indexCount, (unsigned long long)batch.indexBudget));
    return false;
}

// Quads (a, b, c, d) become the triangles (a, b, c) and (a, c, d), rebased.
uint64_t WriteQuadIndices(uint16_t* out, const uint16_t* source, uint32_t indexCount, uint32_t firstVertex,
                          uint64_t verticesWritten)
{
    const uint32_t quadCount = indexCount / 4;
    const int count = int(quadCount * 6);
    // Fewer than 4 indices hold no whole quad, so there is nothing to allocate or write.
    if (count == 0)
        return 0;
    // The conversion goes through a temporary array because the triangles still carry the mesh's
    // own vertex numbers; the append then rebases them into the chunk. For 9 source indices that
    // is 2 quads and 12 indices, and the ninth is left out.
    uint16_t* triangles = static_cast<uint16_t*>(AllocateWithLabel(size_t(count) * 2, 16, kMemTempAlloc));
    QuadsToTriangles(triangles, size_t(count) * 2, source, quadCount);
    const int written = AppendBatchIndicesWithOffset(out, triangles, 0, count, int(firstVertex),
                                                     int(verticesWritten), false);
    FreeWithLabel(triangles, kMemTempAlloc);
    return uint64_t(written);
}

// Strip indices join the previous strip only when the chunk already holds
// indices: joining reads the last one written.
uint64_t WriteStripOrListIndices(uint16_t* out, const uint16_t* source, uint32_t indexCount, uint32_t firstVertex,
                                 uint64_t verticesWritten, uint64_t indicesWritten, bool strip)
{
    if (!strip || indicesWritten > 0 || verticesWritten == 0)
        return uint64_t(AppendBatchIndicesWithOffset(out, source, 0, int(indexCount), int(firstVertex),
                                                     int(verticesWritten), strip));
    // Reached when earlier meshes left vertices but no indices. The strip is appended like a list,
    // still rebased but without joining, and an odd count is padded by hand: 5 indices become 6,
    // as StripAppendCount foresaw.
    int written = AppendBatchIndicesWithOffset(out, source, 0, int(indexCount), int(firstVertex),
                                               int(verticesWritten), false);
    if ((indexCount & 1) != 0)
    {
        out[written] = out[written - 1];
        ++written;
    }
    return uint64_t(written);
}
} // namespace gfxdevicebatching_detail

// Copies a mesh into the chunk, its vertices transformed by matrix and its indices rebased. Since
// vertex firstVertex lands at position batch.vertexCount, an index must become index - firstVertex
// + batch.vertexCount: with firstVertex 100 and 40 vertices held, index 105 becomes 45. Room and
// ranges are checked before anything is written, so a refused mesh leaves the batch unchanged.
void GfxDevice::DynamicBatchMesh(const Matrix4x4f& matrix, const VertexData& vertices, uint32_t firstVertex,
                                 uint32_t vertexCount, const IndexBufferData& indices, uint32_t firstIndexByte,
                                 uint32_t indexCount)
{
    DynamicBatchState& batch = g_DynamicBatch;
    if (!batch.chunkValid)
        return;
    const bool quads = batch.primitiveType == kPrimitiveQuads;
    const bool strip = batch.primitiveType == kPrimitiveTriangleStrip;
    // Must equal what the write functions below return, as the room check is the only bound on
    // their output.
    const uint64_t needed = quads ? uint64_t(indexCount / 4) * 6
                                  : StripAppendCount(indexCount, strip, batch.vertexCount > 0 && batch.indexCount > 0);
    if (!DynamicBatchHasRoom(vertexCount, needed, "a mesh"))
        return;
    // The sum is done in 64 bits, so a large firstVertex cannot wrap around and pass.
    if (vertexCount > 0 && (vertices.GetDataPtr() == nullptr ||
                            uint64_t(firstVertex) + vertexCount > uint64_t(vertices.GetVertexCount())))
    {
        ErrorString(FormatString("DynamicBatchMesh: vertices %u..%u lie outside the mesh's %d vertices", firstVertex,
                           firstVertex + vertexCount, int(vertices.GetVertexCount())));
        return;
    }
    const uint16_t* source = SourceIndices(indices, firstIndexByte, indexCount, "DynamicBatchMesh");
    if (source == nullptr && indexCount > 0)
        return;

    uint64_t written = 0;
    // The indices are rebased on batch.vertexCount from before this mesh, so the counts and
    // cursors may advance only after both writes.
    if (indexCount > 0)
        written = quads ? WriteQuadIndices(batch.indexWrite, source, indexCount, firstVertex, batch.vertexCount)
                        : WriteStripOrListIndices(batch.indexWrite, source, indexCount, firstVertex, batch.vertexCount,
                                                  batch.indexCount, strip);
    if (vertexCount > 0)
        TransformBatchVertices(batch.vertexWrite, matrix, vertices, int(firstVertex), int(vertexCount),
                               batch.channelMask);
    batch.vertexWrite += vertexCount * batch.bytesPerVertex;
    batch.indexWrite += written;
    batch.vertexCount += vertexCount;
    batch.indexCount += written;
    batch.drawCount += 1;
}

void GfxDevice::DynamicBatchSprite(const Matrix4x4f* matrix, const void* spriteVertices, uint32_t vertexCount,
                                   const uint16_t* indices, uint32_t indexCount, uint32_t color)
{
    DynamicBatchState& batch = g_DynamicBatch;
    if (!batch.chunkValid)
        return;
    // The counts are checked as given, since this path adds no joining indices and converts no
    // quads.
    if (!DynamicBatchHasRoom(vertexCount, indexCount, "a sprite"))
        return;
    if ((vertexCount > 0 && spriteVertices == nullptr) || (indexCount > 0 && indices == nullptr))
    {
        ErrorString("DynamicBatchSprite without vertices or indices");
        return;
    }
    // A null matrix means that the sprite's vertices are used without a transform.
    const Matrix4x4f identity;
    // The current vertex count is passed as the base for the sprite's indices, which therefore
    // count from the sprite's own first vertex.
    TransformSpriteBatchVertices(batch.vertexWrite, batch.indexWrite, batch.channelMask, spriteVertices,
                                 matrix != nullptr ? *matrix : identity, int(vertexCount), indices, int(indexCount),
                                 ColorRGBA32::FromUInt32(color), int(batch.vertexCount));
    batch.vertexWrite += vertexCount * batch.bytesPerVertex;
    batch.indexWrite += indexCount;
    batch.vertexCount += vertexCount;
    batch.indexCount += indexCount;
    batch.drawCount += 1;
}

void GfxDevice::EndDynamicBatching(int transformType)
{
    DynamicBatchState& batch = g_DynamicBatch;
    DynamicVBO& dynamicVBO = GetDynamicVBO();
    if (!batch.chunkValid)
    {
        // The failed chunk is released empty and draws nothing.
        dynamicVBO.ReleaseChunk(0, 0);
        return;
    }
    // Closes the pass, so that later add calls return until the next begin and do not write
    // through the old cursors into a released chunk.
    batch.chunkValid = false;
    // The chunk was taken at its maximum size; the release tells the buffer how much was really
    // written, and it has to precede DrawChunk.
    dynamicVBO.ReleaseChunk(uint32_t(batch.vertexCount), uint32_t(batch.indexCount));
    // Each mesh's matrix has already been applied to its vertices, so the world matrix is the
    // identity; another transform here would be applied on top.
    SetWorldMatrixAndType(Matrix4x4f(), transformType);
    dynamicVBO.DrawChunk(batch.channels);
    // Quads are already triangles in the chunk, so their primitives are counted by threes: two
    // quads hold 12 indices and count as 4.
    const int primitives = batch.primitiveType == kPrimitiveQuads
                               ? int(batch.indexCount / 3)
                               : GetPrimitiveCount(int(batch.indexCount), batch.primitiveType);
    GfxDeviceStats::Counters& counters = m_Stats.counters;
    counters.batchingTicks += int64_t(GetClockTicks() - batch.startTicks);
    counters.batches += 1;
    counters.batchedDrawCalls += int32_t(batch.drawCount);
    counters.batchedPrimitives += primitives;
    counters.batchedVertices += int32_t(batch.vertexCount);
}
