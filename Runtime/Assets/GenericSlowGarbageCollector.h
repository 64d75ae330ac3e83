#pragma once
// The marking state of one unused-asset pass: every object in memory as an
// entry, the candidates (entries not marked as roots) by instance ID, and the
// stack of marked objects whose references are still to be followed. A
// reference reaches a candidate through a direct array for positive IDs below
// 64000 and through a hash map otherwise; roots and marked objects are not in
// either, so a reference to them costs one failed lookup.

#include <cstdint>
#include <vector>

#include <google/dense_hash_map>

#include "Runtime/Objects/IDToObjectMap.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"

class Object;
struct ScriptingLivenessState;
namespace managed
{
class Object;
}

class GenericSlowGarbageCollector : public GenerateIDFunctor
{
public:
    static constexpr int32_t kDirectIndexLimit = 64000;
    static constexpr uint32_t kClassIDMask = (1u << 29) - 1;
    static constexpr uint32_t kMarkedBit = 1u << 29;
    static constexpr uint32_t kPersistentBit = 1u << 30;

    struct Entry
    {
        Object* object;
        uint32_t flags;
        // Kept here so that mapping and collecting never touch the object again.
        int32_t instanceID;
    };

    explicit GenericSlowGarbageCollector(bool includeManagedHeap);
    ~GenericSlowGarbageCollector() override;

    // How the remap transfer reports each reference: marks it, changes nothing.
    int32_t GenerateInstanceID(int32_t instanceID, int32_t fieldFlags) override;

    // Lists the objects of the object table and marks the roots; game objects and
    // transforms made at run time are left out. The table's count is kept.
    void ListObjectsAndMarkRoots();
    // Maps the candidates by instance ID.
    void MapCandidates();
    void MarkInstanceID(int32_t instanceID);
    void MarkObject(const Object* object);
    // Managers, then (with the managed heap) the scan from static fields, then the
    // traversal until nothing is left to follow.
    void MarkReachable();

    int GetCountAtStart() const { return m_CountAtStart; }
    const std::vector<Entry>& GetEntries() const { return m_Entries; }
    bool UsesDirectIndex() const { return !m_DirectIndex.empty(); }
    // The unmarked entries' instance IDs, and those of the unmarked script components.
    void CollectUnmarked(std::vector<int32_t>& all, std::vector<int32_t>& scriptComponents) const;

private:
    struct JenkinsHash
    {
        size_t operator()(int32_t key) const { return IDToObjectMap::HashKey(key); }
    };

    static bool IsLeafClass(int classID);
    static bool IsRoot(const Entry& entry);
    static void MarkManagedBatch(managed::Object** wrappers, int32_t count, void* collector);
    int FindCandidate(int32_t instanceID) const;
    void MarkEntry(int index);
    void TraverseObject(int index);
    void TraverseGameObject(Object& object);
    void TraverseTransform(Object& object);
    void TraverseScriptComponent(Object& object);
    void MarkGameObjectOf(Object& component);
    void ScanManagedObject(managed::Object* root);

    bool m_IncludeManagedHeap;
    google::dense_hash_map<int32_t, int32_t, JenkinsHash> m_IDToIndex;
    std::vector<int32_t> m_DirectIndex;
    std::vector<Entry> m_Entries;
    std::vector<int32_t> m_MarkStack;
    int m_CountAtStart = 0;
    ScriptingLivenessState* m_Liveness = nullptr;
    RemapPPtrTransfer m_RemapTransfer;
};
