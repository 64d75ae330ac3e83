/*
 * Stores, reads and searches the map from resource paths to object references, together with the
 * records of which objects another object needs. Writing, reading and the type tree describe one
 * layout, so a change to it has to be made in all three. Reading ends by sorting the records,
 * since they are found by binary search, and the dependency walk makes such a search for each
 * object it reaches.
 */
#include "Runtime/Assets/ResourceManager.h"

#include <algorithm>
#include <set>

#include "Runtime/Core/StringUtility.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace resourcemanager_detail
{
// Smallest stored entry: the key's count and a reference (two ints).
constexpr size_t kStoredEntrySize = 12;
// The two 4-byte ints of a reference alone. With a 4-byte count they make the 12 bytes of the
// entry above and of the record below.
constexpr size_t kStoredReferenceSize = 8;
// Smallest stored record: a reference and the count of its dependencies.
constexpr size_t kStoredDependencySize = 12;

const char* const kObjectReferenceType = "PPtr<Object>";

void RegisterResourceManagerClassRecord()
{
    // The base class goes first, because the registration that follows names it as its base.
    RegisterBaseClassIfMissing(kGlobalGameManagerClassID);
    Object::RegisterClass(kResourceManagerClassID, kGlobalGameManagerClassID, "ResourceManager",
                          sizeof(ResourceManager), ProduceObject<ResourceManager>, false);
}

// Looks at the object's ID only. The sort and the search both use it, and the search is right only
// while the two agree on the order.
bool ByObject(const ResourceManager::Dependency& a, const ResourceManager::Dependency& b)
{
    return a.object < b.object;
}

// A record being walked: its dependencies are followed one at a time.
struct DependencyWalkStep
{
    // Points into m_DependentAssets, so that vector must not be changed or sorted while a walk is
    // under way.
    const ResourceManager::Dependency* record;
    // Index of the dependency to follow next; equal to the number of dependencies once the record
    // is done.
    size_t next;
};
}  // namespace resourcemanager_detail

using namespace resourcemanager_detail;

void ResourceManager::TransferWrite(BinaryWriteTransfer& transfer)
{
    transfer.WriteArraySize(static_cast<int32_t>(m_Container.size()));
    for (auto& entry : m_Container)
    {
        // A key can have any length, so padding follows it before the reference. TransferRead
        // aligns at the same point.
        transfer.TransferString(entry.first);
        transfer.Align();
        transfer.TransferPPtr(entry.second);
    }
    transfer.WriteArraySize(static_cast<int32_t>(m_DependentAssets.size()));
    for (Dependency& record : m_DependentAssets)
    {
        transfer.TransferPPtr(record.object);
        transfer.WriteArraySize(static_cast<int32_t>(record.dependencies.size()));
        for (int32_t& dependency : record.dependencies)
            transfer.TransferPPtr(dependency);
    }
}

void ResourceManager::TransferRead(BinaryReadTransfer& transfer)
{
    // A repeated read replaces the table instead of adding to it.
    m_Container.clear();
    int32_t count = 0;
    transfer.ReadArraySize(count, kStoredEntrySize);
    for (int32_t i = 0; i < count; ++i)
    {
        std::string key;
        int32_t reference = 0;
        transfer.TransferString(key);
        transfer.Align();
        transfer.TransferPPtr(reference);
        // After the entries with an equal key: equal keys keep their stored order.
        m_Container.emplace(std::move(key), reference);
    }

    transfer.ReadArraySize(count, kStoredDependencySize);
    // Fresh records, so no dependencies of an earlier read remain.
    m_DependentAssets.assign(static_cast<size_t>(count), Dependency());
    for (Dependency& record : m_DependentAssets)
    {
        transfer.TransferPPtr(record.object);
        int32_t dependencyCount = 0;
        transfer.ReadArraySize(dependencyCount, kStoredReferenceSize);
        record.dependencies.resize(static_cast<size_t>(dependencyCount));
        for (int32_t& dependency : record.dependencies)
            transfer.TransferPPtr(dependency);
    }
    // Nothing above puts the records in ascending order, which FindDependency needs.
    SortDependencies();
}

void ResourceManager::TransferRemapPPtrs(RemapPPtrTransfer& transfer)
{
    for (auto& entry : m_Container)
        transfer.RemapPPtr(entry.second);
    for (Dependency& record : m_DependentAssets)
    {
        transfer.RemapPPtr(record.object);
        for (int32_t& dependency : record.dependencies)
            transfer.RemapPPtr(dependency);
    }
}

void ResourceManager::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // Describes the layout of one element of each array rather than the stored data; the two
    // locals only give the calls a value of the right type. Every begin needs its matching end,
    // and the order of fields must follow TransferWrite, including the alignment after the key.
    transfer.BeginTransfer("Base", GetName(), this, kNoFieldFlags);

    transfer.BeginTransfer("m_Container", "map", &m_Container, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "pair", nullptr, kNoFieldFlags);
    const std::string key;
    const int32_t reference = 0;
    transfer.TransferString(key, "first");
    transfer.Align();
    transfer.TransferPPtr(reference, "second", kObjectReferenceType);
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();

    transfer.BeginTransfer("m_DependentAssets", "vector", &m_DependentAssets, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.BeginTransfer("data", "ResourceManager_Dependency", nullptr, kNoFieldFlags);
    transfer.TransferPPtr(reference, "m_Object", kObjectReferenceType);
    transfer.BeginTransfer("m_Dependencies", "vector", nullptr, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    transfer.TransferPPtr(reference, "data", kObjectReferenceType);
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();

    transfer.EndTransfer();
}

ResourceManager::Range ResourceManager::GetPathRange(const std::string& path) const
{
    return GetLowerCasePathRange(ToLowerCopy(path));
}

ResourceManager::Range ResourceManager::GetLowerCasePathRange(const std::string& lowerCasePath) const
{
    // An unknown path gives two equal iterators, so a caller's loop runs zero times.
    return m_Container.equal_range(lowerCasePath);
}

ResourceManager::Range ResourceManager::GetAll() const
{
    return Range(m_Container.begin(), m_Container.end());
}

void ResourceManager::SortDependencies()
{
    // Records with an equal object keep their stored order, and FindDependency then returns the
    // first of them.
    std::stable_sort(m_DependentAssets.begin(), m_DependentAssets.end(), ByObject);
}

const ResourceManager::Dependency* ResourceManager::FindDependency(int32_t instanceID) const
{
    Dependency key;
    key.object = instanceID;
    // Finds the first record whose object is not below the ID, which may be a different one. With
    // records for 4, 8 and 12, a search for 8 lands on 8, a search for 9 lands on 12 and is
    // rejected, and a search for 13 reaches the end.
    auto found = std::lower_bound(m_DependentAssets.begin(), m_DependentAssets.end(), key, ByObject);
    if (found == m_DependentAssets.end() || found->object != instanceID)
        return nullptr;
    return &*found;
}

void ResourceManager::PreloadDependencies(int32_t instanceID)
{
    // Depth first, in stored order; a stack of its own so that long chains in the
    // data cannot exhaust the thread's stack.
    std::set<int32_t> visited;
    std::vector<DependencyWalkStep> stack;
    // Pushes an object only if it has a record and was not entered before. It is marked on entry,
    // before its dependencies are followed, so a cycle ends. An object without a record is not
    // marked and may be resolved again, with nothing to follow.
    auto enter = [&](int32_t id) {
        if (visited.count(id) != 0)
            return;
        const Dependency* record = FindDependency(id);
        if (record == nullptr)
            return;
        visited.insert(id);
        stack.push_back(DependencyWalkStep{record, 0});
    };

    enter(instanceID);
    while (!stack.empty())
    {
        DependencyWalkStep& step = stack.back();
        if (step.next == step.record->dependencies.size())
        {
            stack.pop_back();
            continue;
        }
        // The ID is copied and the index advanced before enter runs, because a push can move the
        // stack's storage and leave step dangling.
        const int32_t dependency = step.record->dependencies[step.next++];
        // The result is not used: even when it is null, the object's own record is still followed.
        // If 1 needs 2 and 3, and 2 needs 1, the walk from 1 resolves 2, then 1 without entering
        // it again, then 3.
        ResolveInstanceID(dependency);
        enter(dependency);
    }
}

ResourceManager* GetResourceManager()
{
    return static_cast<ResourceManager*>(GetManagerFromContext(ManagerContext::kResourceManager));
}

void RegisterResourceManagerClass()
{
    RegisterClassCallbacks(kResourceManagerClassID, RegisterResourceManagerClassRecord, nullptr, nullptr, nullptr);
}
