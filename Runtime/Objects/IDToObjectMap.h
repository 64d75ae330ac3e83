#pragma once
// The object table: an open-addressing hash map from instance ID to the live
// object. Keys -1 and -2 mark empty and deleted buckets, so they are never IDs
// (every instance ID is even). Not thread-safe: ObjectTableLock guards it.
// A bit per ID answers most look-ups of absent IDs without touching the
// buckets.

#include <cstdint>

#include "Runtime/Objects/IDPresenceBits.h"

class Object;

class IDToObjectMap
{
public:
    static constexpr int kMinBucketCount = 32;
    static constexpr int kEmptyKey = -1;
    static constexpr int kDeletedKey = -2;

    explicit IDToObjectMap(int bucketCount = kMinBucketCount);
    ~IDToObjectMap();
    IDToObjectMap(const IDToObjectMap&) = delete;
    IDToObjectMap& operator=(const IDToObjectMap&) = delete;

    Object* Find(int instanceID) const;
    // False (and the existing entry kept) when the ID is already present.
    bool Insert(int instanceID, Object* object);
    bool Erase(int instanceID);
    // Starts fetching the ID's home bucket into the cache; a walk over many IDs
    // asks for a few ahead so that their misses overlap.
    void Prefetch(int instanceID) const
    {
        __builtin_prefetch(&m_Buckets[HashKey(instanceID) & static_cast<uint32_t>(m_BucketMask)]);
    }
    // Makes room for that many live entries: inserting up to them rebuilds
    // nothing, and a pending shrink check does not take the room away again.
    void Reserve(int64_t liveCount);

    int GetLiveCount() const { return m_LiveCount; }
    int GetBucketCount() const { return m_BucketMask + 1; }

    // Visits every live entry in bucket order.
    template <class Visitor>
    void ForEach(Visitor&& visit) const
    {
        for (int i = 0; i <= m_BucketMask; ++i)
            if (m_Buckets[i].key != kEmptyKey && m_Buckets[i].key != kDeletedKey)
                visit(m_Buckets[i].key, m_Buckets[i].object);
    }

    // Robert Jenkins' 32-bit integer hash.
    static uint32_t HashKey(int key);

private:
    struct Bucket
    {
        int key;
        Object* object;
    };

    // The smallest bucket count that keeps liveCount plus one under half of it.
    static int BucketCountFor(int64_t liveCount);
    void Rebuild(int bucketCount);
    // Never below floorCount buckets.
    void ShrinkIfSparse(int floorCount = kMinBucketCount);
    void GrowIfNeeded();
    int FindBucket(int instanceID) const;

    IDPresenceBits m_Present;
    // Cleared for good when a page of bits could not be had: every look-up then probes.
    bool m_PresenceComplete = true;
    Bucket* m_Buckets = nullptr;
    int m_BucketMask = 0;
    int m_LiveCount = 0;
    int m_UsedCount = 0; // live plus deleted buckets
    bool m_ShrinkCheckPending = false;
};
