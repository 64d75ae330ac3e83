/*
 * Sorts indices with a byte-wise radix sort, lowest byte first, taking a counting pass only for
 * bytes that differ between values. One walk fills all four histograms and tests whether the
 * current ranks already order the input. The first pass gathers keys through m_Ranks into
 * key-index pairs, middle passes move pairs between two buffers, and the last one writes m_Ranks.
 * The ranks persist between calls as the next starting order. ComputeOffsets has to run before
 * each scatter, because scattering advances the offsets.
 */
#include "Runtime/Utilities/RadixSort.h"

#include <cstring>
#include <utility>

#include "Runtime/Core/MemoryManager.h"

namespace radixsortdetail
{
const MemoryLabel kLabel = kMemUtility;

uint32_t* AllocateCounters(uint32_t count)
{
    return static_cast<uint32_t*>(AllocateWithLabel(sizeof(uint32_t) * (size_t)count, 16, kLabel));
}

uint64_t* AllocatePairs(uint32_t count)
{
    return static_cast<uint64_t*>(AllocateWithLabel(sizeof(uint64_t) * (size_t)count, 16, kLabel));
}

// Adds each of the value's four bytes to the histogram of its byte position.
inline void CountBytes(uint32_t* histograms, uint32_t value)
{
    histograms[value & 0xFF]++;
    histograms[256 + ((value >> 8) & 0xFF)]++;
    histograms[512 + ((value >> 16) & 0xFF)]++;
    histograms[768 + (value >> 24)]++;
}

// Counts the bytes of values from `i` on while the values taken in rank order still ascend;
// `i` ends past the first descent, or at count. Key is int32_t for signed values.
template <class Key>
bool CountBytesWhileOrdered(const uint32_t* values, const uint32_t* ranks, uint32_t count, uint32_t* histograms,
                            uint32_t& i)
{
    const Key* keys = reinterpret_cast<const Key*>(values);
    // Needs at least one value. The first comparison is of this key with itself, so it cannot
    // report a descent.
    Key previous = keys[ranks[0]];
    bool ordered = true;
    for (; i < count && ordered; ++i)
    {
        // Counting follows index order while the comparison follows the ranks. The value is
        // counted before the comparison, so after a descent the caller can go on from i without
        // counting anything twice.
        CountBytes(histograms, values[i]);
        Key current = keys[ranks[i]];
        ordered = current >= previous;
        previous = current;
    }
    return ordered;
}
}

RadixSort::RadixSort()
    : m_Histograms(radixsortdetail::AllocateCounters(4 * 256)), m_Offsets(radixsortdetail::AllocateCounters(256)),
      m_Capacity(0), m_LastCount(0), m_Ranks(nullptr), m_Pairs(nullptr), m_SparePairs(nullptr)
{
}

RadixSort::~RadixSort()
{
    FreeWithLabel(m_Histograms, radixsortdetail::kLabel);
    FreeWithLabel(m_Offsets, radixsortdetail::kLabel);
    FreeWithLabel(m_Ranks, radixsortdetail::kLabel);
    FreeWithLabel(m_Pairs, radixsortdetail::kLabel);
    FreeWithLabel(m_SparePairs, radixsortdetail::kLabel);
}

// Growing discards the old ranks, so the caller must reset them afterwards. The three buffers are
// replaced together: if one allocation fails, all are released and the capacity drops to 0, which
// makes the next non-empty sort allocate and reset again.
bool RadixSort::ReserveRanks(uint32_t count)
{
    if (m_Capacity >= count)
        return true;
    uint32_t** rankBuffers[] = {&m_Ranks};
    for (uint32_t** buffer : rankBuffers)
    {
        FreeWithLabel(*buffer, radixsortdetail::kLabel);
        *buffer = radixsortdetail::AllocateCounters(count);
    }
    uint64_t** pairBuffers[] = {&m_Pairs, &m_SparePairs};
    for (uint64_t** buffer : pairBuffers)
    {
        FreeWithLabel(*buffer, radixsortdetail::kLabel);
        *buffer = radixsortdetail::AllocatePairs(count);
    }
    if (m_Ranks == nullptr || m_Pairs == nullptr || m_SparePairs == nullptr)
    {
        for (uint32_t** buffer : rankBuffers)
        {
            FreeWithLabel(*buffer, radixsortdetail::kLabel);
            *buffer = nullptr;
        }
        for (uint64_t** buffer : pairBuffers)
        {
            FreeWithLabel(*buffer, radixsortdetail::kLabel);
            *buffer = nullptr;
        }
        m_Capacity = 0;
        return false;
    }
    m_Capacity = count;
    return true;
}

void RadixSort::ResetRanks(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        m_Ranks[i] = i;
    m_LastCount = count;
}

// Returns true when m_Ranks already orders the values, equal neighbours included; the ranks can
// then stay as they are. After false, the histograms cover all count values.
bool RadixSort::BuildHistogramsAndCheckOrder(const uint32_t* values, uint32_t count, bool isSigned)
{
    memset(m_Histograms, 0, sizeof(uint32_t) * 4 * 256);

    // The order check walks the current ranks and stops at the first descent.
    uint32_t i = 0;
    bool ordered = isSigned
                       ? radixsortdetail::CountBytesWhileOrdered<int32_t>(values, m_Ranks, count, m_Histograms, i)
                       : radixsortdetail::CountBytesWhileOrdered<uint32_t>(values, m_Ranks, count, m_Histograms, i);
    if (ordered)
        return true;

    for (; i < count; ++i)
        radixsortdetail::CountBytes(m_Histograms, values[i]);
    return false;
}

// Turns one histogram into the first output slot of each byte value. For the signed top byte of
// {3, -1, 2, -7}, two values are negative, so byte 255 starts at slot 0 and byte 0 at slot 2.
void RadixSort::ComputeOffsets(int bytePosition, bool signedTopByte, uint32_t negativeCount)
{
    const uint32_t* counters = m_Histograms + bytePosition * 256;
    if (!signedTopByte)
    {
        m_Offsets[0] = 0;
        for (int b = 1; b < 256; ++b)
            m_Offsets[b] = m_Offsets[b - 1] + counters[b - 1];
        return;
    }
    // Negative values (top byte 128..255) come first.
    m_Offsets[0] = negativeCount;
    for (int b = 1; b < 128; ++b)
        m_Offsets[b] = m_Offsets[b - 1] + counters[b - 1];
    m_Offsets[128] = 0;
    for (int b = 129; b < 256; ++b)
        m_Offsets[b] = m_Offsets[b - 1] + counters[b - 1];
}

// Visits values in their current rank order, so equal bytes keep that order; this carries the
// previous sort's order into ties. The swap leaves the newest result in m_Pairs, where the next
// pass reads it.
void RadixSort::ScatterFromRanks(const uint32_t* values, uint32_t count, int bytePosition)
{
    const int shift = 8 * bytePosition;
    uint64_t* spare = m_SparePairs;
    uint32_t* offsets = m_Offsets;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint32_t index = m_Ranks[i];
        uint32_t value = values[index];
        spare[offsets[(value >> shift) & 0xFF]++] = ((uint64_t)value << 32) | index;
    }
    std::swap(m_Pairs, m_SparePairs);
}

void RadixSort::ScatterPairs(uint32_t count, int bytePosition)
{
    const int shift = 32 + 8 * bytePosition;
    const uint64_t* pairs = m_Pairs;
    uint64_t* spare = m_SparePairs;
    uint32_t* offsets = m_Offsets;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint64_t pair = pairs[i];
        spare[offsets[(pair >> shift) & 0xFF]++] = pair;
    }
    std::swap(m_Pairs, m_SparePairs);
}

// The final pass can overwrite m_Ranks directly, since the pairs carry the indices and the old
// ranks are no longer read. The cast keeps the low half, the index.
void RadixSort::ScatterPairsToRanks(uint32_t count, int bytePosition)
{
    const int shift = 32 + 8 * bytePosition;
    const uint64_t* pairs = m_Pairs;
    uint32_t* offsets = m_Offsets;
    for (uint32_t i = 0; i < count; ++i)
    {
        uint64_t pair = pairs[i];
        m_Ranks[offsets[(pair >> shift) & 0xFF]++] = (uint32_t)pair;
    }
}

void RadixSort::StorePairRanks(uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
        m_Ranks[i] = (uint32_t)m_Pairs[i];
}

RadixSort& RadixSort::Sort(const uint32_t* values, uint32_t count, bool isSigned)
{
    // An empty sort leaves the ranks and the remembered count untouched.
    if (count == 0)
        return *this;
    if (m_Capacity < count)
    {
        // On failure no ranks exist, and GetRanks returns null.
        if (!ReserveRanks(count))
            return *this;
        ResetRanks(count);
    }
    else if (count != m_LastCount)
    {
        // The previous order is not a permutation of 0 .. count - 1.
        ResetRanks(count);
    }

    if (BuildHistogramsAndCheckOrder(values, count, isSigned))
        return *this;

    // A negative value has its top bit set, so its top byte is counted in the upper half of the
    // last histogram.
    uint32_t negativeCount = 0;
    if (isSigned)
        for (int b = 128; b < 256; ++b)
            negativeCount += m_Histograms[3 * 256 + b];

    // Bytes that are the same in every value need no pass.
    int passes[4];
    int passCount = 0;
    for (int k = 0; k < 4; ++k)
    {
        const uint32_t* counters = m_Histograms + k * 256;
        uint32_t firstNonZero = 0;
        // Finds the count of the lowest byte value that occurs. If it equals count, all values
        // share that byte and a pass would change nothing.
        for (int b = 0; b < 256 && firstNonZero == 0; ++b)
            firstNonZero = counters[b];
        if (firstNonZero != count)
            passes[passCount++] = k;
    }

    // At least one pass exists here, because a descent means that two values differ. For {300, 1}
    // bytes 0 and 1 vary: the first pass puts index 1 before index 0, and the second writes ranks
    // {1, 0}.
    for (int p = 0; p < passCount; ++p)
    {
        int k = passes[p];
        ComputeOffsets(k, isSigned && k == 3, negativeCount);
        if (p == 0)
            ScatterFromRanks(values, count, k);
        else if (p == passCount - 1)
            ScatterPairsToRanks(count, k);
        else
            ScatterPairs(count, k);
    }
    // A lone pass is handled as the first one, so its result is still in m_Pairs and has to be
    // copied to the ranks.
    if (passCount == 1)
        StorePairRanks(count);
    return *this;
}
