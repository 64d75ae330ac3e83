/*
 * Wraps GL buffer objects and recycles them by comparing frame numbers. Acquire hands out a free
 * buffer, or a new one without storage; the holder fills it through Upload or Map and stamps it
 * with RecordRender, and Release files it as waiting or free by that stamp. AdvanceFrame moves the
 * counter the stamps are taken from, so without it no drawn buffer would become free. The storage
 * and mapping calls leave the buffer's target unbound, so a caller must bind again before drawing.
 */
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/MemoryManager.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/DynamicBufferRing.h"
#include "Runtime/GfxDevice/GLES/GlesEntryPoints.h"

namespace databuffer_detail
{
struct UsageGL
{
    GLenum target;
    GLenum usage;
};

// Indexed by DataBufferUsageGLES30, so the rows must keep the enum's order: usage 4, dynamic
// indices, gives GL_ELEMENT_ARRAY_BUFFER with GL_DYNAMIC_DRAW.
const UsageGL kUsages[kDataBufferUsageCount] = {
    { GL_ARRAY_BUFFER, GL_STATIC_DRAW },         { GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW },
    { GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY }, { GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW },
    { GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW }, { GL_UNIFORM_BUFFER, GL_STATIC_DRAW },
    { GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW },
};

// Frames an idle free buffer is kept; large ones (by size / 6000, at most 50) less.
const uint32_t kIdleFramesBeforeDelete = 59;
const int kBytesPerFrameOfAge = 6000;
const uint32_t kMaxSizeAge = 50;
const uint32_t kCollectEveryFrames = 10;
}

using namespace databuffer_detail;

DataBufferGLES30::DataBufferGLES30(DataBufferPoolGLES30& pool, int size, uint32_t usage)
    : m_Pool(pool), m_Size(size), m_Usage(usage)
{
    if (usage < kDataBufferUsageCount)
    {
        m_Target = kUsages[usage].target;
        m_GLUsage = kUsages[usage].usage;
    }
    else
    {
        ConsolePrintf("ERROR: Invalid DataBufferGLES30 binding: %d\n", int(usage));
        ConsolePrintf("ERROR: Invalid DataBufferGLES30 usage: %d\n", int(usage));
        // An unknown usage still gets a valid target, but it has no free list, so Release deletes
        // such a buffer once it is out of flight.
        m_Target = GL_COPY_WRITE_BUFFER;
        m_GLUsage = GL_DYNAMIC_DRAW;
    }
    // Never drawn: not in flight from the start.
    m_RenderFrame = pool.GetFrame() - 2;
    m_AllocationFrame = m_UpdateFrame = pool.GetFrame();
    GL().GenBuffers(1, &m_Name);
}

DataBufferGLES30::~DataBufferGLES30()
{
    if (m_Name == 0)
        return;
    MemoryManager::UnregisterAllocation(GLBufferMemoryKey(m_Name));
    GL().DeleteBuffers(1, &m_Name);
}

void DataBufferGLES30::Forget()
{
    if (m_Name != 0)
        MemoryManager::UnregisterAllocation(GLBufferMemoryKey(m_Name));
    m_Name = 0;
}

void DataBufferGLES30::Bind() const
{
    GL().BindBuffer(m_Target, m_Name);
}

void DataBufferGLES30::Unbind() const
{
    GL().BindBuffer(m_Target, 0);
}

// Replaces the whole storage, so the earlier contents are lost even when the size stays the same;
// null data leaves the new contents undefined.
void DataBufferGLES30::Recreate(int size, const void* data)
{
    Bind();
    GL().BufferData(m_Target, size, data, m_GLUsage);
    Unbind();
    m_Size = size;
    m_AllocationFrame = m_Pool.GetFrame();
    m_HasStorage = true;
    // The entry of the previous storage goes first, so that the name is tracked once, with its
    // present size.
    MemoryManager::UnregisterAllocation(GLBufferMemoryKey(m_Name));
    MemoryManager::RegisterAllocation(GLBufferMemoryKey(m_Name), size_t(std::max(size, 0)), nullptr, "", __LINE__);
}

// Growing discards the contents. Without storage the request is taken literally: a buffer made for
// 1000 bytes and asked for 600 gets 600, and GetSize then returns 600.
void DataBufferGLES30::EnsureSize(int size)
{
    if (!m_HasStorage || m_Size < size)
        Recreate(size);
}

void DataBufferGLES30::Upload(int offset, int size, const void* data)
{
    if (!m_HasStorage)
    {
        // A first upload that covers the whole buffer goes straight into glBufferData. A partial
        // one needs storage of the full size first, since the calls below only write into storage
        // that exists.
        if (offset == 0 && size == m_Size)
        {
            Recreate(size, data);
            return;
        }
        Recreate(m_Size);
    }
    Bind();
    if (GetDeviceCaps().orphanOnUpload)
    {
        void* mapped = GL().MapBufferRange(m_Target, offset, size, kMapWriteInvalidateUnsynchronized);
        if (mapped != nullptr)
            std::memcpy(mapped, data, size_t(size));
        GL().UnmapBuffer(m_Target);
    }
    else
        GL().BufferSubData(m_Target, offset, size, data);
    Unbind();
    m_UpdateFrame = m_Pool.GetFrame();
}

void* DataBufferGLES30::Map(int offset, int size, uint32_t access)
{
    if (!m_HasStorage)
        Recreate(m_Size);
    Bind();
    void* pointer = GL().MapBufferRange(m_Target, offset, size, access);
    // The mapping belongs to the buffer object and not to the binding, so the pointer stays usable
    // after this until Unmap.
    Unbind();
    return pointer;
}

void DataBufferGLES30::FlushMappedRange(int offset, int size)
{
    Bind();
    GL().FlushMappedBufferRange(m_Target, offset, size);
    Unbind();
}

void DataBufferGLES30::Unmap()
{
    Bind();
    GL().UnmapBuffer(m_Target);
    Unbind();
    m_UpdateFrame = m_Pool.GetFrame();
}

void DataBufferGLES30::RecordUpdate()
{
    m_UpdateFrame = m_Pool.GetFrame();
}

void DataBufferGLES30::RecordRender()
{
    m_RenderFrame = m_Pool.GetFrame();
}

bool DataBufferGLES30::IsInFlight() const
{
    // Drawn in frame 10, a buffer is in flight in 10 and 11 and free from 12. The unsigned
    // subtraction also holds across a wrap: a buffer made in frame 0 is stamped 0xFFFFFFFE, and 0
    // minus that is 2.
    return m_Pool.GetFrame() - m_RenderFrame < 2;
}

DataBufferGLES30* DataBufferPoolGLES30::Acquire(int size, uint32_t usage)
{
    if (usage < kDataBufferUsageCount)
    {
        std::multimap<int, DataBufferGLES30*>& free = m_Free[usage];
        auto found = free.lower_bound(size);
        // A request for 1000 bytes takes a free buffer of 1000 to 1999 and leaves one of 2000. The
        // product is 64-bit because twice a large int would overflow. Size 0 never matches and
        // gets a new buffer. A recycled buffer keeps its old storage, contents and size.
        if (found != free.end() && int64_t(found->first) < 2 * int64_t(size))
        {
            DataBufferGLES30* buffer = found->second;
            free.erase(found);
            return buffer;
        }
    }
    return NewObject<DataBufferGLES30>(kMemGfxDevice, *this, size, usage);
}

// The caller gives the buffer up and must not use the pointer afterwards. The size it has when it
// becomes free is the key Acquire searches by.
void DataBufferPoolGLES30::Release(DataBufferGLES30* buffer)
{
    if (buffer == nullptr)
        return;
    if (buffer->IsInFlight())
        m_InFlight.push_back(buffer);
    else if (buffer->GetUsage() < kDataBufferUsageCount)
        m_Free[buffer->GetUsage()].emplace(buffer->GetSize(), buffer);
    else
        Delete(buffer);
}

void DataBufferPoolGLES30::Delete(DataBufferGLES30* buffer)
{
    DeleteObject(buffer, kMemGfxDevice);
}

void DataBufferPoolGLES30::AdvanceFrame()
{
    ++m_Frame;
    for (size_t i = 0; i < m_InFlight.size();)
    {
        DataBufferGLES30* buffer = m_InFlight[i];
        // Exactly the opposite of IsInFlight, so Release cannot push the buffer back into the
        // vector being walked.
        if (m_Frame - buffer->GetRenderFrame() > 1)
        {
            // The last element fills the gap, so i stays where it is and that element is checked
            // next.
            m_InFlight[i] = m_InFlight.back();
            m_InFlight.pop_back();
            Release(buffer);
        }
        else
            ++i;
    }
    if (m_Frame % kCollectEveryFrames != 0)
        return;
    for (std::multimap<int, DataBufferGLES30*>& free : m_Free)
        for (auto it = free.begin(); it != free.end();)
        {
            DataBufferGLES30* buffer = it->second;
            const uint32_t sizeAge = std::min(uint32_t(std::max(buffer->GetSize(), 0) / kBytesPerFrameOfAge), kMaxSizeAge);
            // Idle time counts from the last draw, not from the release. A buffer of 120000 bytes
            // has a size age of 20 and goes after 39 frames, one of 300000 or more after 9, one
            // below 6000 after 59, each at the next collection.
            if ((m_Frame - buffer->GetRenderFrame()) + sizeAge >= kIdleFramesBeforeDelete)
            {
                Delete(buffer);
                it = free.erase(it);
            }
            else
                ++it;
        }
}

void DataBufferPoolGLES30::ForgetAll()
{
    // With the names zeroed first, the destructors that ReleaseAll runs make no GL calls. Buffers
    // held outside the pool are not reached here.
    for (DataBufferGLES30* buffer : m_InFlight)
        buffer->Forget();
    for (std::multimap<int, DataBufferGLES30*>& free : m_Free)
        for (auto& entry : free)
            entry.second->Forget();
    ReleaseAll();
}

void DataBufferPoolGLES30::ReleaseAll()
{
    for (DataBufferGLES30* buffer : m_InFlight)
        Delete(buffer);
    m_InFlight.clear();
    for (std::multimap<int, DataBufferGLES30*>& free : m_Free)
    {
        for (auto& entry : free)
            Delete(entry.second);
        free.clear();
    }
}

DataBufferPoolGLES30& GetDataBufferPool()
{
    static DataBufferPoolGLES30* pool = new DataBufferPoolGLES30();
    return *pool;
}

void ForgetAndFreeDataBuffer(DataBufferGLES30*& buffer)
{
    if (buffer == nullptr)
        return;
    // Must precede the delete, or the destructor would pass the dead name to GL. The buffer must
    // not be in the pool, whose lists would keep a dangling pointer.
    buffer->Forget();
    DeleteObject(buffer, kMemGfxDevice);
    buffer = nullptr;
}
