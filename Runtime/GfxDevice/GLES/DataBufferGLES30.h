#pragma once
// Every GL buffer object of the OpenGL ES 3.0 device, and the process-wide
// pool that recycles them by usage and size. A buffer drawn in frame f stays
// out of reuse until frame f + 2, so that it is never rewritten while the GPU
// may still read it; idle buffers are deleted every ten frames, large ones sooner.

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class DataBufferPoolGLES30;

enum DataBufferUsageGLES30
{
    kDataBufferStaticVertices = 0,
    kDataBufferDynamicVertices = 1,
    kDataBufferTransformFeedback = 2,
    kDataBufferStaticIndices = 3,
    kDataBufferDynamicIndices = 4,
    kDataBufferStaticUniforms = 5,
    kDataBufferDynamicUniforms = 6,
    kDataBufferUsageCount = 7,
};

// glMapBufferRange access bits of the device's mappings.
enum : uint32_t
{
    kMapWriteInvalidate = 0x0A,                       // write, invalidate buffer
    kMapWriteInvalidateUnsynchronized = 0x2A,         // write, invalidate buffer, unsynchronized
    kMapWriteInvalidateUnsynchronizedFlush = 0x3A,    // ... with explicit flushes
};

class DataBufferGLES30
{
public:
    // Generates the GL name; storage comes with the first Recreate or Upload.
    DataBufferGLES30(DataBufferPoolGLES30& pool, int size, uint32_t usage);
    // Deletes the GL buffer (unless forgotten) and untracks it.
    ~DataBufferGLES30();
    DataBufferGLES30(const DataBufferGLES30&) = delete;
    DataBufferGLES30& operator=(const DataBufferGLES30&) = delete;

    // glBufferData of size bytes (data may be null).
    void Recreate(int size, const void* data = nullptr);
    // Recreate when there is no storage or it is smaller.
    void EnsureSize(int size);
    void Upload(int offset, int size, const void* data);
    // Null when the GL refuses the mapping.
    void* Map(int offset, int size, uint32_t access);
    void FlushMappedRange(int offset, int size);
    void Unmap();
    void RecordUpdate();
    void RecordRender();
    // Drawn in this frame or the one before.
    bool IsInFlight() const;
    // Forgets the GL name without deleting it: its context is gone.
    void Forget();

    uint32_t GetName() const { return m_Name; }
    int GetSize() const { return m_Size; }
    uint32_t GetUsage() const { return m_Usage; }
    uint32_t GetTarget() const { return m_Target; }
    bool HasStorage() const { return m_HasStorage; }
    uint32_t GetRenderFrame() const { return m_RenderFrame; }

private:
    void Bind() const;
    void Unbind() const;

    DataBufferPoolGLES30& m_Pool;
    uint32_t m_Name = 0;
    int32_t m_Size = 0;
    uint32_t m_Usage = 0;
    uint32_t m_Target = 0;
    uint32_t m_GLUsage = 0;
    bool m_HasStorage = false;
    uint32_t m_AllocationFrame = 0;
    uint32_t m_UpdateFrame = 0;
    uint32_t m_RenderFrame = 0;
};

class DataBufferPoolGLES30
{
public:
    DataBufferPoolGLES30() = default;
    DataBufferPoolGLES30(const DataBufferPoolGLES30&) = delete;
    DataBufferPoolGLES30& operator=(const DataBufferPoolGLES30&) = delete;

    // The free buffer of the usage with the smallest size not below size, when
    // it is smaller than twice size; else a new buffer.
    DataBufferGLES30* Acquire(int size, uint32_t usage);
    // Back to the pool: in flight it waits, else it is free at once. Null is ignored.
    void Release(DataBufferGLES30* buffer);
    // Once a frame, at the end of the device's frame.
    void AdvanceFrame();
    // After a context loss: every pooled buffer forgets its name and is freed.
    void ForgetAll();
    // Deletes every pooled buffer (the context is still current).
    void ReleaseAll();

    uint32_t GetFrame() const { return m_Frame; }
    size_t GetInFlightCount() const { return m_InFlight.size(); }
    size_t GetFreeCount(uint32_t usage) const { return m_Free[usage].size(); }

private:
    void Delete(DataBufferGLES30* buffer);

    uint32_t m_Frame = 0;
    std::vector<DataBufferGLES30*> m_InFlight;
    std::multimap<int, DataBufferGLES30*> m_Free[kDataBufferUsageCount];
};

// Made on first use and never destroyed.
DataBufferPoolGLES30& GetDataBufferPool();
inline DataBufferGLES30* AcquireDataBuffer(int size, uint32_t usage)
{
    return GetDataBufferPool().Acquire(size, usage);
}
inline void ReleaseDataBuffer(DataBufferGLES30* buffer)
{
    GetDataBufferPool().Release(buffer);
}
// Frees a buffer held outside the pool whose GL name died with its context; clears the pointer.
void ForgetAndFreeDataBuffer(DataBufferGLES30*& buffer);
