/*
 * Streams bytes to GL through Begin and Commit, which must come in pairs. Begin returns memory to
 * fill, either the shadow block or a mapping; Commit hands it to GL and makes the buffer just
 * written the current one, so a draw asks for GetCurrentBuffer after Commit. Outside mapping mode
 * m_Next walks round the names; in mapping mode the first name serves every time and gets new
 * storage.
 */
#include "Runtime/GfxDevice/GLES/DynamicBufferRing.h"

#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"
#include "Runtime/GfxDevice/GfxDeviceStats.h"

namespace bufferring_detail
{
// Adding 7 and clearing the low three bits turns 13 into 16 and leaves 16 alone.
int64_t RoundUp8(int64_t value)
{
    return (value + 7) & ~int64_t(7);
}
}

using namespace bufferring_detail;

DynamicBufferRing::DynamicBufferRing(uint32_t target, int64_t size, int count, bool mappingMode)
    : m_Target(target), m_Names(size_t(count), 0), m_Sizes(size_t(count), RoundUp8(size)), m_MappingMode(mappingMode)
{
    const int64_t rounded = RoundUp8(size);
    // The shadow is needed unless data is written straight into a mapping. It must be filled
    // before CreateBuffers, which uploads it as the buffers' first contents.
    if (!(mappingMode && GetDeviceCaps().hasMapBuffer))
    {
        m_Shadow = static_cast<uint8_t*>(AllocateWithLabel(size_t(rounded), 32, kMemGfxDevice));
        std::memset(m_Shadow, 0, size_t(rounded));
        m_ShadowCapacity = rounded;
    }
    CreateBuffers();
}

DynamicBufferRing::~DynamicBufferRing()
{
    DeleteBuffers();
    FreeWithLabel(m_Shadow, kMemGfxDevice);
}

void DynamicBufferRing::TrackBuffer(int index, int64_t size)
{
    MemoryManager::UnregisterAllocation(GLBufferMemoryKey(m_Names[size_t(index)]));
    MemoryManager::RegisterAllocation(GLBufferMemoryKey(m_Names[size_t(index)]), size_t(size), nullptr, "", __LINE__);
}

void DynamicBufferRing::CreateBuffers()
{
    GL().GenBuffers(GLsizei(m_Names.size()), m_Names.data());
    // In mapping mode Begin and Commit specify the storage each time, so the names are enough
    // here.
    if (m_MappingMode)
        return;
    for (size_t i = 0; i < m_Names.size(); ++i)
    {
        GL().BindBuffer(m_Target, m_Names[i]);
        // Reads m_Sizes[i] bytes from the shadow, so no recorded size may exceed m_ShadowCapacity.
        // That holds as long as a commit uses no more than its Begin asked for.
        GL().BufferData(m_Target, GLsizeiptr(m_Sizes[i]), m_Shadow, GL_STREAM_DRAW);
        TrackBuffer(int(i), m_Sizes[i]);
    }
    GL().BindBuffer(m_Target, 0);
}

void DynamicBufferRing::DeleteBuffers()
{
    for (uint32_t name : m_Names)
        MemoryManager::UnregisterAllocation(GLBufferMemoryKey(name));
    GL().DeleteBuffers(GLsizei(m_Names.size()), m_Names.data());
}

void DynamicBufferRing::RecreateBuffers()
{
    // The old names went with their context: forget them without GL calls.
    for (uint32_t name : m_Names)
        MemoryManager::UnregisterAllocation(GLBufferMemoryKey(name));
    // Outside mapping mode every buffer now receives the shadow's present bytes, not what it held
    // before.
    CreateBuffers();
}

uint32_t DynamicBufferRing::GetCurrentBuffer() const
{
    return m_Current >= 0 ? m_Names[size_t(m_Current)] : m_Names[0];
}

int64_t DynamicBufferRing::GetNextBufferSize() const
{
    return m_Sizes[size_t(m_Next)];
}

void* DynamicBufferRing::Begin(int64_t bytes)
{
    m_Requested = bytes;
    // The old block is freed without copying, so pointers from an earlier Begin die here, and the
    // new block is not cleared.
    if (m_Shadow != nullptr && bytes > m_ShadowCapacity)
    {
        FreeWithLabel(m_Shadow, kMemGfxDevice);
        m_ShadowCapacity = RoundUp8(bytes);
        m_Shadow = static_cast<uint8_t*>(AllocateWithLabel(size_t(m_ShadowCapacity), 32, kMemGfxDevice));
    }
    if (!m_MappingMode)
        return m_Shadow;
    GL().BindBuffer(m_Target, m_Names[0]);
    if (GetDeviceCaps().hasMapBuffer)
    {
        // Null data gives the buffer new storage, so the GPU can go on reading the old one while
        // the mapping is written. The buffer stays mapped until Commit.
        GL().BufferData(m_Target, GLsizeiptr(bytes), nullptr, GL_STREAM_DRAW);
        return GL().MapBufferOES(m_Target, GL_WRITE_ONLY_OES);
    }
    GL().BufferData(m_Target, 0, nullptr, GL_STREAM_DRAW);
    return m_Shadow;
}

void DynamicBufferRing::Commit(int64_t usedBytes, GfxDeviceStats* stats)
{
    // A count of 0 stands for the whole request, even if the caller wrote nothing.
    const int64_t used = usedBytes != 0 ? usedBytes : m_Requested;
    if (m_MappingMode)
    {
        GL().BindBuffer(m_Target, m_Names[0]);
        if (GetDeviceCaps().hasMapBuffer)
            GL().UnmapBuffer(m_Target);
        else
            GL().BufferData(m_Target, GLsizeiptr(used), m_Shadow, GL_STREAM_DRAW);
        GL().BindBuffer(m_Target, 0);
        m_Next = 0;
        m_Current = 0;
    }
    else
    {
        m_Current = m_Next;
        // With 32 buffers, index 31 is followed by 0, so a buffer is rewritten only after the 31
        // others.
        m_Next = (m_Next + 1) % int64_t(m_Names.size());
        const size_t current = size_t(m_Current);
        GL().BindBuffer(m_Target, m_Names[current]);
        // Data that does not fit needs new storage; orphanOnUpload takes it in either case. The
        // recorded size can then shrink: 1000 bytes committed to an 8096-byte buffer leave 1000,
        // which GetNextBufferSize reports when its turn comes again.
        if (m_Sizes[current] < used || GetDeviceCaps().orphanOnUpload)
        {
            GL().BufferData(m_Target, GLsizeiptr(used), m_Shadow, GL_STREAM_DRAW);
            m_Sizes[current] = used;
            TrackBuffer(int(current), used);
        }
        else
            GL().BufferSubData(m_Target, 0, GLsizeiptr(used), m_Shadow);
        GL().BindBuffer(m_Target, 0);
    }
    if (stats != nullptr)
    {
        const bool vertices = m_Target == GL_ARRAY_BUFFER;
        (vertices ? stats->counters.vertexBufferUploads : stats->counters.indexBufferUploads) += 1;
        (vertices ? stats->counters.vertexBytesUploaded : stats->counters.indexBytesUploaded) += int32_t(used);
    }
    m_Requested = 0;
}
