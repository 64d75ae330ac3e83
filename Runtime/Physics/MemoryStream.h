#pragma once
// MemoryStream: the kit stream the cooking writes collision meshes into and
// the SDK reads them from. An owning stream grows as it is written; a stream
// over caller data only reads that data. Reads never go past the data in the
// stream (what was written, or the caller's length): a read that would reads
// nothing, the position stays, and a typed read gives 0.

#include <cstdint>

#include "Platform/Physics3D/Stream.h"

class MemoryStream : public physics3d::Stream
{
public:
    // Over caller data (not copied, not owned), or, with null data, an owned
    // empty stream of the given capacity.
    MemoryStream(const uint8_t* data, uint32_t length);
    ~MemoryStream() override;
    MemoryStream(const MemoryStream&) = delete;
    MemoryStream& operator=(const MemoryStream&) = delete;

    void readBuffer(void* destination, uint32_t size) override;
    // Grows by 4096 bytes for a store of at most 4096, else by twice the
    // store. A stream over caller data stores nothing.
    physics3d::Stream& storeBuffer(const void* source, uint32_t size) override;

    uint32_t GetReadPosition() const { return m_ReadPosition; }
    uint32_t GetWrittenLength() const { return m_WrittenLength; }
    uint32_t GetCapacity() const { return m_Capacity; }
    const uint8_t* GetData() const { return m_Data; }
    bool OwnsData() const { return m_OwnsData; }

private:
    uint32_t ReadableLength() const { return m_OwnsData ? m_WrittenLength : m_Capacity; }

    uint32_t m_ReadPosition = 0;
    uint32_t m_WrittenLength = 0;
    uint32_t m_Capacity = 0;
    uint8_t* m_Data = nullptr;
    bool m_OwnsData = false;
};
