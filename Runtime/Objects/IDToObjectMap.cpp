/*
 * Stores the object table in a power-of-two array of buckets, probed with growing steps, beside a
 * bitmap of the IDs present. Insert is where the table normally changes size: it first handles a
 * shrink check left by Erase, then grows or purges, and only then picks a bucket. Erase leaves a
 * deleted marker so that probe chains stay whole, and Rebuild drops those markers. At least one
 * bucket must stay empty, since an empty bucket is what ends a search for an absent ID.
 */
#include "Runtime/Objects/IDToObjectMap.h"

#include "Runtime/Core/MemoryManager.h"

namespace idtoobjectmap_detail
{
// The bucket mask works only for powers of two. A request for 100 gives 128, and anything up to 32
// gives 32.
int RoundUpToPowerOfTwo(int value)
{
    int result = IDToObjectMap::kMinBucketCount;
    while (result < value)
        result *= 2;
    return result;
}
}

IDToObjectMap::IDToObjectMap(int bucketCount)
{
    Rebuild(idtoobjectmap_detail::RoundUpToPowerOfTwo(bucketCount));
}

IDToObjectMap::~IDToObjectMap()
{
    FreeWithLabel(m_Buckets, kMemSTL);
}

// Callers mask the result down to its low bits. Unmixed, the even instance IDs would all start at
// even buckets.
uint32_t IDToObjectMap::HashKey(int key)
{
    uint32_t a = static_cast<uint32_t>(key);
    a = (a + 0x7ed55d16) + (a << 12);
    a = (a ^ 0xc761c23c) ^ (a >> 19);
    a = (a + 0x165667b1) + (a << 5);
    a = (a + 0xd3a2646c) ^ (a << 9);
    a = (a + 0xfd7046c5) + (a << 3);
    a = (a ^ 0xb55a4f09) ^ (a >> 16);
    return a;
}

// Index of the bucket holding the ID, or -1.
int IDToObjectMap::FindBucket(int instanceID) const
{
    uint32_t index = HashKey(instanceID) & m_BucketMask;
    // Steps of 1, 2, 3 and so on give offsets 0, 1, 3, 6, which visit every bucket of a
    // power-of-two table before repeating. Deleted buckets do not stop the walk, as the ID may lie
    // beyond them.
    for (uint32_t probe = 1;; ++probe)
    {
        int key = m_Buckets[index].key;
        if (key == instanceID)
            return static_cast<int>(index);
        if (key == kEmptyKey)
            return -1;
        index = (index + probe) & m_BucketMask;
    }
}

Object* IDToObjectMap::Find(int instanceID) const
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return nullptr;
    // A clear bit proves absence only while the bitmap is complete.
    if (m_PresenceComplete && !m_Present.IsSet(instanceID))
    {
        // An absent ID is mostly one about to be loaded and inserted: its
        // bucket arrives while the object is read.
        __builtin_prefetch(&m_Buckets[HashKey(instanceID) & static_cast<uint32_t>(m_BucketMask)], 1);
        return nullptr;
    }
    int bucket = FindBucket(instanceID);
    return bucket < 0 ? nullptr : m_Buckets[bucket].object;
}

bool IDToObjectMap::Insert(int instanceID, Object* object)
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return false;
    // Both calls may replace the array and the mask, so they must come before the home bucket is
    // computed.
    ShrinkIfSparse();
    GrowIfNeeded();

    uint32_t index = HashKey(instanceID) & m_BucketMask;
    int firstDeleted = -1;
    for (uint32_t probe = 1;; ++probe)
    {
        int key = m_Buckets[index].key;
        if (key == instanceID)
            return false;
        // The first deleted bucket is remembered but not taken yet, because the same ID may still
        // turn up further along the chain.
        if (key == kDeletedKey && firstDeleted < 0)
            firstDeleted = static_cast<int>(index);
        if (key == kEmptyKey)
            break;
        index = (index + probe) & m_BucketMask;
    }

    // A reused deleted bucket is already part of the used count; only a formerly empty one raises
    // it.
    if (firstDeleted >= 0)
        index = static_cast<uint32_t>(firstDeleted);
    else
        ++m_UsedCount;
    m_Buckets[index].key = instanceID;
    m_Buckets[index].object = object;
    ++m_LiveCount;
    // An entry without its bit would be reported as absent, so one failed Set turns the shortcut
    // off.
    if (m_PresenceComplete && !m_Present.Set(instanceID))
        m_PresenceComplete = false;
    return true;
}

bool IDToObjectMap::Erase(int instanceID)
{
    // The marker values would match empty or deleted buckets and upset the live count.
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return false;
    if (m_PresenceComplete && !m_Present.IsSet(instanceID))
        return false;
    int bucket = FindBucket(instanceID);
    if (bucket < 0)
        return false;
    m_Buckets[bucket].key = kDeletedKey;
    m_Buckets[bucket].object = nullptr;
    m_Present.Clear(instanceID);
    --m_LiveCount;
    m_ShrinkCheckPending = true;
    return true;
}

int IDToObjectMap::BucketCountFor(int64_t liveCount)
{
    int newCount = kMinBucketCount;
    while (liveCount + 1 >= newCount / 2)
        newCount *= 2;
    return newCount;
}

// Deleted buckets count as load here, but the new size follows the live count. With 32 buckets and
// 16 used, 16 live entries lead to 64 buckets, while 5 live ones only get a purge at 32.
void IDToObjectMap::GrowIfNeeded()
{
    int bucketCount = GetBucketCount();
    if (m_UsedCount + 1 <= bucketCount / 2)
        return;
    Rebuild(BucketCountFor(m_LiveCount));
}

void IDToObjectMap::ShrinkIfSparse(int floorCount)
{
    if (!m_ShrinkCheckPending)
        return;
    m_ShrinkCheckPending = false;
    int bucketCount = GetBucketCount();
    if (bucketCount <= kMinBucketCount || m_LiveCount * 5 >= bucketCount)
        return;
    int newCount = bucketCount;
    // Halves while under a fifth of the smaller table would be live: 20 entries in 1,024 buckets
    // end at 128, since 100 is not below 64.
    while (newCount / 2 > kMinBucketCount && m_LiveCount * 5 < newCount / 2 && newCount / 2 >= floorCount)
        newCount /= 2;
    if (newCount != bucketCount)
        Rebuild(newCount);
}

void IDToObjectMap::Reserve(int64_t liveCount)
{
    // Beyond this the table is left to grow entry by entry.
    constexpr int64_t kLargestReservation = int64_t(1) << 28;
    if (liveCount <= m_LiveCount || liveCount > kLargestReservation)
        return;
    int needed = BucketCountFor(liveCount);
    ShrinkIfSparse(needed);
    int bucketCount = GetBucketCount();
    // Deleted buckets count towards growth: drop them when the new entries would not fit beside them.
    int64_t usedAfter = static_cast<int64_t>(m_UsedCount) + (liveCount - m_LiveCount);
    // With 64 buckets, 10 live and 20 deleted, reserving 20 would bring the used count to 40, over
    // half, so the table is rebuilt at the same size.
    if (needed > bucketCount || usedAfter + 1 > bucketCount / 2)
        Rebuild(needed > bucketCount ? needed : bucketCount);
}

// Re-inserts the live entries into a fresh array; deleted buckets are dropped.
void IDToObjectMap::Rebuild(int bucketCount)
{
    Bucket* oldBuckets = m_Buckets;
    int oldCount = oldBuckets ? GetBucketCount() : 0;

    m_Buckets = static_cast<Bucket*>(
        AllocateWithLabel(sizeof(Bucket) * static_cast<size_t>(bucketCount), alignof(Bucket), kMemSTL));
    m_BucketMask = bucketCount - 1;
    for (int i = 0; i < bucketCount; ++i)
        m_Buckets[i] = Bucket{kEmptyKey, nullptr};
    m_LiveCount = 0;
    m_UsedCount = 0;

    for (int i = 0; i < oldCount; ++i)
    {
        const Bucket& old = oldBuckets[i];
        if (old.key == kEmptyKey || old.key == kDeletedKey)
            continue;
        uint32_t index = HashKey(old.key) & m_BucketMask;
        // Keys are unique and the new array has no deleted buckets, so the first empty bucket will
        // do without comparing keys.
        for (uint32_t probe = 1; m_Buckets[index].key != kEmptyKey; ++probe)
            index = (index + probe) & m_BucketMask;
        m_Buckets[index] = old;
        ++m_LiveCount;
        ++m_UsedCount;
    }
    FreeWithLabel(oldBuckets, kMemSTL);
}
