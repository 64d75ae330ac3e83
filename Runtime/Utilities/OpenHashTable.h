#pragma once
// An open-addressing hash table of 64-bit keys with 16 bytes of payload and
// two integers per entry. Buckets are a power of two (at least 32) and stay
// below half full; the table never shrinks and has no removal.

#include <cstdint>

struct OpenHashEntry
{
    uint64_t key;
    uint8_t payload[16];
    int32_t first;
    int32_t second;
};

class OpenHashTable
{
public:
    static constexpr uint32_t kMinimumBuckets = 32;

    // Free buckets hold emptyKey; it can never be stored.
    explicit OpenHashTable(uint64_t emptyKey);
    ~OpenHashTable();
    OpenHashTable(const OpenHashTable&) = delete;
    OpenHashTable& operator=(const OpenHashTable&) = delete;

    // Null when absent.
    OpenHashEntry* Find(uint64_t key);
    // The entry of the key, inserted with only its key set when absent; null
    // for the empty key or when there is no room.
    OpenHashEntry* FindOrInsert(uint64_t key, bool* inserted);
    // Grows so that count more entries keep the table below half full.
    bool Reserve(uint32_t count);
    void Clear();

    uint32_t GetBucketCount() const { return m_BucketCount; }
    uint32_t GetCount() const { return m_Count; }

private:
    uint32_t Probe(const OpenHashEntry* buckets, uint32_t mask, uint64_t key) const;
    bool AllocateBuckets(uint32_t bucketCount);

    uint32_t m_BucketCount;
    OpenHashEntry* m_Buckets;
    uint32_t m_Count;
    uint32_t m_GrowThreshold;
    OpenHashEntry m_Empty;
};
