#pragma once
// Several GL buffers of one target used in turn, so that the GPU can still read
// one while the next is filled. Data is written into a CPU shadow block and
// handed to the next buffer on commit; in mapping mode one buffer is orphaned
// and mapped (or filled from the shadow) instead.

#include <cstdint>
#include <vector>

class GfxDeviceStats;

class DynamicBufferRing
{
public:
    // size is rounded up to a multiple of 8.
    DynamicBufferRing(uint32_t target, int64_t size, int count, bool mappingMode);
    ~DynamicBufferRing();
    DynamicBufferRing(const DynamicBufferRing&) = delete;
    DynamicBufferRing& operator=(const DynamicBufferRing&) = delete;

    // Writable memory for bytes; null when a mapping fails.
    void* Begin(int64_t bytes);
    // Hands the written bytes (0: all that was asked for) to the next buffer.
    void Commit(int64_t usedBytes, GfxDeviceStats* stats);
    // Fresh GL names after a context loss; outside mapping mode specified again.
    void RecreateBuffers();

    uint32_t GetTarget() const { return m_Target; }
    uint32_t GetCurrentBuffer() const;
    // The size of the buffer the next commit writes.
    int64_t GetNextBufferSize() const;
    int GetBufferCount() const { return int(m_Names.size()); }

private:
    void CreateBuffers();
    void DeleteBuffers();
    void TrackBuffer(int index, int64_t size);

    uint32_t m_Target;
    std::vector<uint32_t> m_Names;
    std::vector<int64_t> m_Sizes;
    bool m_MappingMode;
    int64_t m_Next = 0;
    int64_t m_Current = -1;
    uint8_t* m_Shadow = nullptr;
    int64_t m_ShadowCapacity = 0;
    int64_t m_Requested = 0;
};

// The allocation-tracking key of a GL buffer.
inline uint64_t GLBufferMemoryKey(uint32_t name)
{
    return 0xC0000000ull | name;
}
