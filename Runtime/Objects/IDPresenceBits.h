#pragma once
// One bit per possible instance ID, set while the ID is in the object table.
// It answers "not present" from a few hundred kilobytes of bits for the IDs
// in use, where the table itself would cost a random miss in megabytes of
// buckets: every object loaded on demand is first looked up and not found.
// Pages of bits are made on first use and kept until the bits go.

#include <cstdint>

class IDPresenceBits
{
public:
    IDPresenceBits() = default;
    ~IDPresenceBits();
    IDPresenceBits(const IDPresenceBits&) = delete;
    IDPresenceBits& operator=(const IDPresenceBits&) = delete;

    bool IsSet(int id) const
    {
        const uint32_t bit = static_cast<uint32_t>(id);
        if (m_Pages == nullptr)
            return false;
        const uint64_t* page = m_Pages[bit >> kPageBits];
        return page != nullptr && ((page[(bit & kPageMask) >> 6] >> (bit & 63)) & 1) != 0;
    }
    // False when a page could not be allocated: the bit then stays clear.
    bool Set(int id);
    void Clear(int id);

private:
    // 2^19 IDs (64 KiB of bits) a page, 8,192 pages over the 32-bit range.
    static constexpr int kPageBits = 19;
    static constexpr uint32_t kPageMask = (1u << kPageBits) - 1;
    static constexpr uint32_t kPageCount = 1u << (32 - kPageBits);
    static constexpr uint32_t kWordsPerPage = (1u << kPageBits) / 64;

    uint64_t** m_Pages = nullptr;
};
