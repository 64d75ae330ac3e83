#pragma once
// A test source for readers of arrays kept in a resource image: the file's reader announces such
// an array only just before reading it, which this source imitates at a chosen stream position.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Serialize/CacheBlockReader.h"
#include "Runtime/Serialize/CacheReaderBase.h"

namespace animationtests
{
// A memory source in blocks of four bytes that announces the resource image to its reader just
// before the array whose count lies at `arrayAt` is read: after the read that ends there, or when
// smaller reads reach the word before it. Announce, after the reader's Init (which clears the
// flag), announces the first array at once.
class AnnouncingSource : public CacheReaderBase
{
public:
    AnnouncingSource(const std::vector<uint8_t>& bytes, CacheBlockReader& reader, uint64_t arrayAt)
        : m_Bytes(bytes), m_Reader(reader), m_ArrayAt(arrayAt)
    {
    }

    bool DirectRead(void* destination, uint64_t position, size_t size) override
    {
        std::memset(destination, 0, size);
        const bool inside = position <= m_Bytes.size() && size <= m_Bytes.size() - position;
        if (inside && size != 0)
            std::memcpy(destination, m_Bytes.data() + position, size);
        if (position + size == m_ArrayAt)
            Announce();
        return inside;
    }
    void LockCacheBlock(int32_t block, const uint8_t*& start, const uint8_t*& end) override
    {
        const uint64_t first = static_cast<uint64_t>(block) * kBlockSize;
        start = end = nullptr;
        if (first < m_Bytes.size())
        {
            start = m_Bytes.data() + first;
            end = m_Bytes.data() + std::min<uint64_t>(first + kBlockSize, m_Bytes.size());
        }
        if (first + kBlockSize == m_ArrayAt)
            Announce();
    }
    void UnlockCacheBlock(int32_t) override {}
    int32_t GetCacheSize() const override { return kBlockSize; }
    std::string GetPathName() const override { return "announcing"; }
    uint64_t GetFileLength() const override { return m_Bytes.size(); }
    const void* GetAddressOfMemory() override { return m_Bytes.data(); }

    void Announce()
    {
        if (m_Announced)
            return;
        m_Reader.SetActiveResourceImage(kResourceImage);
        m_Announced = true;
    }
    bool WasAnnounced() const { return m_Announced; }

private:
    static constexpr int32_t kBlockSize = 4;
    const std::vector<uint8_t>& m_Bytes;
    CacheBlockReader& m_Reader;
    uint64_t m_ArrayAt;
    bool m_Announced = false;
};

}  // namespace animationtests
