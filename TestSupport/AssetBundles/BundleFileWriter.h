#pragma once
// Writes asset bundles for tests and fuzz seeds: the stored bundle object (preload table, container,
// main asset, scripts and classes), a named asset of any class, and the web-file stream carrying the
// bundle's serialized files, all through the engine's own transfer and the fixture file writers.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "tools/Writers/SerializedFiles/SerializedFileWriter.h"
#include "tools/Writers/WebStreams/WebStreamWriter.h"

// A stored bundle: references are local IDs of the bundle's first file.
struct StoredContainerEntry
{
    std::string name;
    int32_t preloadIndex = 0;
    int32_t preloadSize = 0;
    int32_t asset = 0;
};
struct StoredBundle
{
    std::vector<int32_t> preloadTable;
    std::vector<StoredContainerEntry> container;
    StoredContainerEntry mainAsset;
    std::vector<AssetBundleScriptInfo> scripts;
    std::vector<std::pair<int32_t, uint32_t>> classes;
    uint32_t runtimeCompatibility = 1;
};
SerializedObjectEntry StoredAssetBundleEntry(int64_t localID, const StoredBundle& bundle);
// A named asset of a class whose stored data is its name alone.
SerializedObjectEntry StoredNamedAssetEntry(int64_t localID, int classID, const std::string& name);

struct BundleFile
{
    std::string name;
    SerializedFileDescription description;
};
// The web-file stream of the files, compressed unless told otherwise.
std::vector<uint8_t> BundleStream(const std::vector<BundleFile>& files, const WebStreamWriterOptions& options = {});
