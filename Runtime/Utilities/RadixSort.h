#pragma once
// Orders 32-bit integers without moving them: the result is a rank array,
// the indices of the values in ascending order. The sort is stable, so
// sorting several key arrays of the same length in a row with one sorter
// orders by the last key, ties broken by the earlier ones.

#include <cstdint>

class RadixSort
{
public:
    RadixSort();
    ~RadixSort();
    RadixSort(const RadixSort&) = delete;
    RadixSort& operator=(const RadixSort&) = delete;

    // A sort of the same count as the previous one starts from its order;
    // any other count starts from the identity order.
    RadixSort& Sort(const uint32_t* values, uint32_t count, bool isSigned);
    RadixSort& Sort(const int32_t* values, uint32_t count) { return Sort((const uint32_t*)values, count, true); }

    // count entries, each an index into the sorted values.
    const uint32_t* GetRanks() const { return m_Ranks; }

private:
    bool ReserveRanks(uint32_t count);
    void ResetRanks(uint32_t count);
    bool BuildHistogramsAndCheckOrder(const uint32_t* values, uint32_t count, bool isSigned);
    void ComputeOffsets(int bytePosition, bool signedTopByte, uint32_t negativeCount);
    void ScatterFromRanks(const uint32_t* values, uint32_t count, int bytePosition);
    void ScatterPairs(uint32_t count, int bytePosition);
    void ScatterPairsToRanks(uint32_t count, int bytePosition);
    void StorePairRanks(uint32_t count);

    uint32_t* m_Histograms; // 4 x 256 counters
    uint32_t* m_Offsets;    // 256 entries
    uint32_t m_Capacity;
    uint32_t m_LastCount;
    uint32_t* m_Ranks;
    // While sorting, each key travels with its index (key in the high half),
    // so the passes read sequentially instead of gathering keys by index.
    uint64_t* m_Pairs;
    uint64_t* m_SparePairs;
};
