#pragma once
// The table of every asset that scripts may load by path, stored by the build
// in the main data file as the global manager at context index 12 and never
// changed afterwards. Keys are lower-case resource paths; several entries may
// share a key. Some objects list other objects that must be loaded with them.
//
// The unused-asset scan keeps the manager but does not follow its references:
// an object only the table names can be unloaded, and loads again on the next
// request.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Objects/GameManager.h"

class RemapPPtrTransfer;

class ResourceManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = kResourceManagerClassID;

    // Byte-wise key order (a prefix first); equal keys keep their stored order.
    typedef std::multimap<std::string, int32_t> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    struct Dependency
    {
        int32_t object = 0;
        std::vector<int32_t> dependencies;
    };

    explicit ResourceManager(MemoryLabel label) : GlobalGameManager(label) {}

    int GetClassIDVirtual() const override { return kClassID; }
    const char* GetName() const override { return "ResourceManager"; }
    bool SkipInUnusedAssetScan() const override { return true; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // Entries whose key equals the path with ASCII letters lowered.
    Range GetPathRange(const std::string& path) const;
    // The same range for a path whose ASCII letters are lower case already.
    Range GetLowerCasePathRange(const std::string& lowerCasePath) const;
    Range GetAll() const;

    // Loads every object in the dependency closure of the object, each record
    // followed once. Objects without a record load alone.
    void PreloadDependencies(int32_t instanceID);

    // Filled from the main data file; also how tests set the table up.
    Container& GetContainer() { return m_Container; }
    // After a change, SortDependencies restores the order lookups rely on.
    std::vector<Dependency>& GetDependentAssets() { return m_DependentAssets; }
    void SortDependencies();

private:
    const Dependency* FindDependency(int32_t instanceID) const;

    Container m_Container;
    // Ascending by the object's instance ID.
    std::vector<Dependency> m_DependentAssets;
};

// The manager at context index 12; null before the global managers are loaded.
ResourceManager* GetResourceManager();

void RegisterResourceManagerClass();
