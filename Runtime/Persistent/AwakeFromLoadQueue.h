#pragma once
// Loaded objects waiting for their AwakeFromLoad, in eight buckets awakened in
// a fixed order: game managers, other assets, rigid bodies, canvases, game
// objects and components, animators, terrain data, script components.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Runtime/Objects/AwakeFromLoadMode.h"

class Object;

// The mode of an object read on the loading thread when the main thread integrates it.
inline constexpr AwakeFromLoadMode kThreadedLoadAwakeFromLoadMode = static_cast<AwakeFromLoadMode>(3);

struct AwakeFromLoadRecord
{
    Object* object = nullptr;
    int32_t instanceID = 0;
    int32_t classID = 0;
};

// The execution order of a script component's script; 0 for anything else.
// The scripting side installs it; until then every order is 0.
typedef int (*ScriptExecutionOrderFunction)(Object& object);
void SetScriptExecutionOrderFunction(ScriptExecutionOrderFunction function);

class AwakeFromLoadQueue
{
public:
    static constexpr int kBucketCount = 8;
    static constexpr int kScriptBucket = 7;

    static int BucketForClassID(int classID);

    void Reserve(size_t count);
    void Add(Object& object);
    // For a caller that knows the object's instance and class IDs: the object
    // itself is not read.
    void Add(Object& object, int32_t instanceID, int32_t classID);
    // Under the object-table lock: stamps each object's class and enters it into the table.
    void RegisterInObjectTable();
    // Buckets 0 to 7, each sorted by ascending instance ID.
    void AwakeFromLoad(AwakeFromLoadMode mode);
    void AwakeBucket(int bucket, AwakeFromLoadMode mode);
    // Buckets in insertion order, except that script components go by execution
    // order and, for equal orders, by descending instance ID.
    void AwakeFromLoadInScriptOrder(AwakeFromLoadMode mode);
    void ClearBucket(int bucket);
    void Clear();

    const std::vector<AwakeFromLoadRecord>& GetBucket(int bucket) const { return m_Buckets[bucket]; }
    size_t GetSize() const;

private:
    // Skips a record whose object an earlier awake destroyed.
    static void AwakeRecord(const AwakeFromLoadRecord& record, AwakeFromLoadMode mode);

    std::vector<AwakeFromLoadRecord> m_Buckets[kBucketCount];
};

// Installs the queue's ordering for activation and instantiation in the object model.
void InstallAwakeFromLoadInScriptOrder();
