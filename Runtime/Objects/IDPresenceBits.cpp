/*
 * Keeps a two-level bitmap over the whole 32-bit ID range: a table of page pointers, with each
 * page allocated when the first ID in its range is set. A null page means that none of its IDs is
 * set, so reading and clearing never allocate.
 */
#include "Runtime/Objects/IDPresenceBits.h"

#include <cstring>

#include "Runtime/Core/MemoryManager.h"

IDPresenceBits::~IDPresenceBits()
{
    if (m_Pages == nullptr)
        return;
    for (uint32_t i = 0; i < kPageCount; ++i)
        FreeWithLabel(m_Pages[i], kMemSTL);
    FreeWithLabel(m_Pages, kMemSTL);
}

bool IDPresenceBits::Set(int id)
{
    const uint32_t bit = static_cast<uint32_t>(id);
    if (m_Pages == nullptr)
    {
        void* pages = AllocateWithLabel(sizeof(uint64_t*) * kPageCount, alignof(uint64_t*), kMemSTL,
                                        kAllocateOptionReturnNullIfOutOfMemory);
        if (pages == nullptr)
            return false;
        std::memset(pages, 0, sizeof(uint64_t*) * kPageCount);
        m_Pages = static_cast<uint64_t**>(pages);
    }
    // The top 13 bits choose the page, the rest the word and bit: ID 524,358 is page 1, word 1,
    // bit 6. Negative IDs become large unsigned values and land in the upper pages.
    uint64_t*& page = m_Pages[bit >> kPageBits];
    if (page == nullptr)
    {
        void* words = AllocateWithLabel(sizeof(uint64_t) * kWordsPerPage, alignof(uint64_t), kMemSTL,
                                        kAllocateOptionReturnNullIfOutOfMemory);
        if (words == nullptr)
            return false;
        std::memset(words, 0, sizeof(uint64_t) * kWordsPerPage);
        page = static_cast<uint64_t*>(words);
    }
    page[(bit & kPageMask) >> 6] |= uint64_t(1) << (bit & 63);
    return true;
}

void IDPresenceBits::Clear(int id)
{
    const uint32_t bit = static_cast<uint32_t>(id);
    if (m_Pages == nullptr)
        return;
    if (uint64_t* page = m_Pages[bit >> kPageBits])
        page[(bit & kPageMask) >> 6] &= ~(uint64_t(1) << (bit & 63));
}
