#pragma once
// Unloading an asset bundle: its files close in the persistent manager and
// the bundle object goes. With unloadAllLoadedObjects every object loaded from
// the files is deleted; without, those objects stay in memory, unbound from
// their files (they can no longer be reloaded or found through them). Holds the
// preload manager's loading lock throughout, so no background load reads the
// files meanwhile. Main thread only.

#include <string>

class AssetBundle;

void UnloadAssetBundleFiles(AssetBundle& bundle, bool unloadAllLoadedObjects);

// Deletes at once (no messages) every object loaded from the file, then
// forgets the file's instance IDs.
void DestroyObjectsOfFile(const std::string& path);

extern const char kBundleAlreadyUnloadedError[];   // "Resource file has already been unloaded."
