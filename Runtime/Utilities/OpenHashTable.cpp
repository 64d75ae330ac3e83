/*
 * Stores entries in one flat power-of-two array, where a bucket holding the empty key is free.
 * Find and FindOrInsert share one probe; FindOrInsert never enlarges the table, so callers run
 * Reserve first, which may move the entries and so invalidate pointers returned earlier. At least
 * half of the buckets stay free, which is what lets a probe for an absent key stop.
 */
#include "Runtime/Utilities/OpenHashTable.h"

#include "Runtime/Core/MemoryManager.h"

namespace openhashdetail
{
inline uint32_t HomeBucket(uint64_t key, uint32_t mask)
{
    // Uses the high half of the key; keys that differ only in the low 32 bits start at the same
    // bucket.
    return (uint32_t)(key >> 32) & mask;
}

OpenHashEntry* NewBucketArray(uint32_t bucketCount, const OpenHashEntry& empty)
{
    OpenHashEntry* buckets =
        static_cast<OpenHashEntry*>(AllocateWithLabel(sizeof(OpenHashEntry) * (size_t)bucketCount, 16, kMemSTL));
    if (buckets == nullptr)
        return nullptr;
    for (uint32_t i = 0; i < bucketCount; ++i)
        buckets[i] = empty;
    return buckets;
}
}

OpenHashTable::OpenHashTable(uint64_t emptyKey) : m_BucketCount(0), m_Buckets(nullptr), m_Count(0), m_GrowThreshold(0)
{
    m_Empty = OpenHashEntry{};
    m_Empty.key = emptyKey;
    AllocateBuckets(kMinimumBuckets);
}

OpenHashTable::~OpenHashTable()
{
    FreeWithLabel(m_Buckets, kMemSTL);
}

bool OpenHashTable::AllocateBuckets(uint32_t bucketCount)
{
    OpenHashEntry* buckets = openhashdetail::NewBucketArray(bucketCount, m_Empty);
    if (buckets == nullptr)
        return false;
    m_Buckets = buckets;
    m_BucketCount = bucketCount;
    m_GrowThreshold = (uint32_t)((float)bucketCount * 0.5f);
    return true;
}

void OpenHashTable::Clear()
{
    FreeWithLabel(m_Buckets, kMemSTL);
    // The members describe an empty table before allocating, so if that fails Find returns null
    // and Reserve can try again.
    m_Buckets = nullptr;
    m_BucketCount = 0;
    m_Count = 0;
    m_GrowThreshold = 0;
    AllocateBuckets(kMinimumBuckets);
}

// The step grows by one each time: with mask 7 and home bucket 2 the order is 2, 3, 5, 0.
uint32_t OpenHashTable::Probe(const OpenHashEntry* buckets, uint32_t mask, uint64_t key) const
{
    // Triangular probing visits every bucket of a power-of-two table.
    uint32_t bucket = openhashdetail::HomeBucket(key, mask);
    for (uint32_t step = 1; buckets[bucket].key != key && buckets[bucket].key != m_Empty.key; ++step)
        bucket = (bucket + step) & mask;
    return bucket;
}

OpenHashEntry* OpenHashTable::Find(uint64_t key)
{
    if (m_Buckets == nullptr || key == m_Empty.key)
        return nullptr;
    OpenHashEntry& entry = m_Buckets[Probe(m_Buckets, m_BucketCount - 1, key)];
    return entry.key == key ? &entry : nullptr;
}

OpenHashEntry* OpenHashTable::FindOrInsert(uint64_t key, bool* inserted)
{
    *inserted = false;
    // The empty key marks free buckets, so it cannot be stored.
    if (m_Buckets == nullptr || key == m_Empty.key)
        return nullptr;
    OpenHashEntry& entry = m_Buckets[Probe(m_Buckets, m_BucketCount - 1, key)];
    if (entry.key == key)
        return &entry;
    // The table is kept below half full, so an empty bucket always ends the probe.
    if (m_Count + 1 > m_GrowThreshold)
        return nullptr;
    entry.key = key;
    ++m_Count;
    *inserted = true;
    return &entry;
}

bool OpenHashTable::Reserve(uint32_t count)
{
    uint64_t needed = (uint64_t)m_Count + count;
    if (m_Buckets != nullptr && needed <= m_GrowThreshold)
        return true;

    uint64_t bucketCount = kMinimumBuckets;
    // Stops at the first size whose half exceeds the need: 33 entries take 128 buckets, unless the
    // minimum is larger.
    while (needed >= bucketCount / 2)
        bucketCount *= 2;
    if (bucketCount > (1u << 31))
        return false;
    if (m_Buckets != nullptr && bucketCount <= m_BucketCount)
        return true;

    OpenHashEntry* old = m_Buckets;
    uint32_t oldCount = m_BucketCount;
    // On failure the members still describe the old array, so nothing is lost.
    if (!AllocateBuckets((uint32_t)bucketCount))
        return false;

    uint32_t mask = m_BucketCount - 1;
    for (uint32_t i = 0; i < oldCount; ++i)
    {
        if (old[i].key == m_Empty.key)
            continue;
        // Keys are unique: only an empty bucket can end the probe.
        m_Buckets[Probe(m_Buckets, mask, old[i].key)] = old[i];
    }
    FreeWithLabel(old, kMemSTL);
    return true;
}
