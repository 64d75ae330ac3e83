/*
 * Files loaded objects into buckets by class, then calls AwakeFromLoad on them bucket by bucket.
 * RegisterInObjectTable works through the stored pointers, while the awakening passes find each
 * object again by its instance ID, so objects must be registered before they are awakened.
 * AwakeFromLoad goes by ascending instance ID within a bucket; AwakeFromLoadInScriptOrder keeps
 * insertion order and reorders just the script bucket. No pass empties the queue: records stay
 * until ClearBucket or Clear, and a second pass would awaken them again.
 */
#include "Runtime/Persistent/AwakeFromLoadQueue.h"

#include <algorithm>

#include "Runtime/Core/Mutex.h"
#include "Runtime/Objects/AwakeFromLoadInScriptOrder.h"
#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectTable.h"

namespace awakefromloadqueue_detail
{
// How many records ahead the walks start fetching objects and table buckets.
constexpr size_t kPrefetchDistance = 8;

ScriptExecutionOrderFunction gScriptExecutionOrder = nullptr;

int ScriptExecutionOrder(Object* object)
{
    if (object == nullptr || gScriptExecutionOrder == nullptr)
        return 0;
    return gScriptExecutionOrder(*object);
}

void AwakeObjectsInScriptOrder(const std::vector<Object*>& objects, AwakeFromLoadMode mode)
{
    // The local queue serves just for its ordering and is dropped afterwards. Nothing is
    // registered here, so an object whose ID does not resolve is passed over.
    AwakeFromLoadQueue queue;
    queue.Reserve(objects.size());
    for (Object* object : objects)
        if (object != nullptr)
            queue.Add(*object);
    queue.AwakeFromLoadInScriptOrder(mode);
}
}

using namespace awakefromloadqueue_detail;

void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function)
{
    gScriptExecutionOrder = function;
}

// The order of the tests matters. Canvases, animators and rigid bodies are components too, so
// their exact IDs must be tested before the derived-from-component check, which would put them in
// bucket 4. What matches nothing falls into bucket 1 with the other assets.
int AwakeFromLoadQueue::BucketForClassID(int classID)
{
    if (classID == kAnimatorClassID)
        return 5;
    if (classID == kMonoBehaviourClassID)
        return 7;
    if (classID == kTerrainDataClassID)
        return 6;
    if (classID == kRigidbody2DClassID || classID == kRigidbodyClassID)
        return 2;
    if (classID == kGameObjectClassID)
        return 4;
    if (classID == kCanvasClassID)
        return 3;
    if (IsDerivedFromClassID(classID, kComponentClassID))
        return 4;
    if (IsDerivedFromClassID(classID, kGameManagerClassID))
        return 0;
    return 1;
}

void AwakeFromLoadQueue::Reserve(size_t count)
{
    // Most loads are dominated by one kind; reserving the assets' bucket covers them.
    m_Buckets[1].reserve(count);
}

void AwakeFromLoadQueue::Add(Object& object)
{
    Add(object, object.GetInstanceID(), object.GetClassID());
}

void AwakeFromLoadQueue::Add(Object& object, int32_t instanceID, int32_t classID)
{
    AwakeFromLoadRecord record;
    record.object = &object;
    record.instanceID = instanceID;
    record.classID = classID;
    m_Buckets[BucketForClassID(classID)].push_back(record);
}

void AwakeFromLoadQueue::RegisterInObjectTable()
{
    // The lock is held over the whole walk, so other threads that take it see either none or all
    // of these objects in the table.
    Mutex::AutoLock lock(GetObjectTableLock());
    ReserveObjectTable(static_cast<int64_t>(GetSize()));
    IDToObjectMap& table = GetObjectTable();
    for (std::vector<AwakeFromLoadRecord>& bucket : m_Buckets)
        for (size_t i = 0; i < bucket.size(); ++i)
        {
            // Objects and their buckets lie scattered in memory: fetching a few
            // ahead lets their cache misses overlap.
            if (i + kPrefetchDistance < bucket.size())
            {
                const AwakeFromLoadRecord& ahead = bucket[i + kPrefetchDistance];
                __builtin_prefetch(ahead.object, 1);
                table.Prefetch(ahead.instanceID);
            }
            AwakeFromLoadRecord& record = bucket[i];
            record.object->SetInstanceIDAndClass(record.instanceID);
            Object::RegisterInObjectTable(record.object);
        }
}

void AwakeFromLoadQueue::AwakeRecord(const AwakeFromLoadRecord& record, AwakeFromLoadMode mode)
{
    // The record's pointer may dangle once an earlier awake has destroyed the object, so the
    // lookup goes by ID and the pointer is left alone.
    if (Object* object = ResolveInstanceID(record.instanceID))
        object->AwakeFromLoad(mode);
}

void AwakeFromLoadQueue::AwakeFromLoad(AwakeFromLoadMode mode)
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        AwakeBucket(bucket, mode);
}

void AwakeFromLoadQueue::AwakeBucket(int bucket, AwakeFromLoadMode mode)
{
    std::vector<AwakeFromLoadRecord>& records = m_Buckets[bucket];
    auto byInstanceID = [](const AwakeFromLoadRecord& a, const AwakeFromLoadRecord& b) {
        return a.instanceID < b.instanceID;
    };
    // Loads mostly queue objects in ID order already.
    if (!std::is_sorted(records.begin(), records.end(), byInstanceID))
        std::stable_sort(records.begin(), records.end(), byInstanceID);
    // By index: an awake may load objects, but never adds to this queue.
    const IDToObjectMap& table = GetObjectTable();
    for (size_t i = 0; i < records.size(); ++i)
    {
        // The object may already be destroyed at this point; a prefetch of a stale address does
        // not fault.
        if (i + kPrefetchDistance < records.size())
        {
            table.Prefetch(records[i + kPrefetchDistance].instanceID);
            __builtin_prefetch(records[i + kPrefetchDistance].object);
        }
        AwakeRecord(records[i], mode);
    }
}

void AwakeFromLoadQueue::AwakeFromLoadInScriptOrder(AwakeFromLoadMode mode)
{
    std::vector<AwakeFromLoadRecord>& scripts = m_Buckets[kScriptBucket];
    std::vector<std::pair<int, AwakeFromLoadRecord>> ordered;
    ordered.reserve(scripts.size());
    // Orders are looked up once per record and before the first awake of this pass, since the
    // lookup dereferences record.object and an awake may destroy objects.
    for (const AwakeFromLoadRecord& record : scripts)
        ordered.emplace_back(ScriptExecutionOrder(record.object), record);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) {
        if (a.first != b.first)
            return a.first < b.first;
        // Records (order 0, ID 10), (order 0, ID 14) and (order -5, ID 12) come out as 12, 14, 10.
        return a.second.instanceID > b.second.instanceID;
    });
    for (size_t i = 0; i < ordered.size(); ++i)
        scripts[i] = ordered[i].second;

    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        for (size_t i = 0; i < m_Buckets[bucket].size(); ++i)
            AwakeRecord(m_Buckets[bucket][i], mode);
}

void AwakeFromLoadQueue::ClearBucket(int bucket)
{
    // Swapping with an empty vector gives the memory back; clear() would keep the capacity.
    std::vector<AwakeFromLoadRecord>().swap(m_Buckets[bucket]);
}

void AwakeFromLoadQueue::Clear()
{
    for (int bucket = 0; bucket < kBucketCount; ++bucket)
        ClearBucket(bucket);
}

size_t AwakeFromLoadQueue::GetSize() const
{
    size_t size = 0;
    for (const std::vector<AwakeFromLoadRecord>& bucket : m_Buckets)
        size += bucket.size();
    return size;
}

void InstallAwakeFromLoadInScriptOrder()
{
    SetAwakeFromLoadInScriptOrderFunction(AwakeObjectsInScriptOrder);
}
