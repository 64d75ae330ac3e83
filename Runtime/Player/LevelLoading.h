#pragma once
// Levels by name or index: the files a level load reads, the record of the
// loaded level, and the objects that survive level loads. Main thread.
//
// Level 0 is "mainData", level i (from 1) "level<i-1>", each with its shared
// assets "sharedassets<i>.assets". A level held in memory for a streamed asset
// bundle is the memory file "BuildPlayer-<name>" with its shared assets
// "BuildPlayer-<name>.sharedAssets".

#include <string>

class Object;
class PreloadLevelOperation;

// Null keeps instance ID 0 (dropped at the next single load).
void DontDestroyOnLoad(Object* object);
int GetLoadedLevelIndex();
// The build's scene name of the loaded level, the bundle level's name, or empty.
std::string GetLoadedLevelName();
void ResetLoadedLevelInfo(int index);
bool IsStreamedLevel(const std::string& name);

// Index -1 loads by name. False (and an error naming the level) when the build
// has no file for it.
bool ResolveLevelFiles(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath,
                       int& resolvedIndex);

// The native side of the script's level loads: resolves the level and queues
// its load; null when the level cannot be resolved. completeImmediately makes
// the next frame finish the load. The caller holds the returned reference.
PreloadLevelOperation* QueueLevelLoad(const std::string& name, int index, bool additive, bool completeImmediately);
