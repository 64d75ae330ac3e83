#pragma once
// The index of an asset bundle, stored as an object in the bundle's first
// file: asset names to assets (several entries may share a name), each
// asset's slice of the preload table (what must load with it), the main
// asset, and what the player must match to load the bundle at all.
//
// Assets load lazily by name. The bundle keeps the stream download its files
// are read from; the unused-asset scan keeps the bundle but not what it lists.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Objects/NamedObject.h"

namespace managed
{
class Class;
}
class StreamDownload;

// An asset of the container: its slice of the preload table and the asset itself.
struct AssetInfo
{
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    int32_t asset = 0;   // instance ID
};

// A script whose serialized layout the bundle relies on.
struct AssetBundleScriptInfo
{
    std::string className;
    std::string nameSpace;
    std::string assemblyName;
    uint32_t hash = 0;
};

class AssetBundle : public NamedObject
{
public:
    static constexpr int kClassID = kAssetBundleClassID;

    // Byte-wise name order; equal names keep their stored order.
    typedef std::multimap<std::string, AssetInfo> Container;
    typedef std::pair<Container::const_iterator, Container::const_iterator> Range;

    explicit AssetBundle(MemoryLabel label);
    // Releases the stream download.
    ~AssetBundle() override;

    int GetClassIDVirtual() const override { return kClassID; }
    void TransferWrite(BinaryWriteTransfer& transfer) override;
    void TransferRead(BinaryReadTransfer& transfer) override;
    void TransferRemapPPtrs(RemapPPtrTransfer& transfer) override;
    void TransferTypeTree(TypeTreeTransfer& transfer) override;

    // A corrupt object, scripts, engine classes, then the runtime flag; the
    // first that fails ends the check with the error text (each mismatch is
    // also logged as a warning).
    bool CheckCompatibility(const std::string& bundleName, std::string& error) const;
    // The stored object was not read to exactly its stored size.
    bool IsCorrupt() const { return m_Corrupt; }
    // The entries of the name with ASCII letters lowered.
    Range FindAssetRange(const std::string& name) const;
    // The first entry of the name whose asset is of the class (or a game object
    // with a component of it), after loading its preload slice; null when none.
    Object* LoadNamedAsset(const std::string& name, managed::Class* klass);
    // Loads the slice's objects in order; indices outside the table are skipped.
    void LoadPreloadRange(const AssetInfo& info);
    // The main asset, its preload slice loaded first when it is not in memory yet.
    Object* LoadMainAsset();

    // One reference is taken; the download remembers this bundle.
    void SetStreamDownload(StreamDownload* download);
    StreamDownload* GetStreamDownload() const { return m_StreamDownload; }

    // The stored tables, also how tests and tools build a bundle.
    std::vector<int32_t> m_PreloadTable;
    Container m_Container;
    AssetInfo m_MainAsset;
    std::vector<AssetBundleScriptInfo> m_ScriptCompatibility;
    std::vector<std::pair<int32_t, uint32_t>> m_ClassCompatibility;
    // 0: this runtime may not load the bundle.
    uint32_t m_RuntimeCompatibility = 1;

private:
    bool CheckScripts(const std::string& bundleName, std::string& error) const;
    bool CheckClasses(const std::string& bundleName, std::string& error) const;

    StreamDownload* m_StreamDownload = nullptr;
    bool m_Corrupt = false;
};

void RegisterAssetBundleClass();
