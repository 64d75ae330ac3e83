#pragma once
// The parts of a player data folder that every test data folder needs: the
// global managers of "mainData", a level's lightmap settings and the
// PreloadData of a shared-assets file.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "TestSupport/PlayerData/TestSceneFile.h"

namespace testsupport
{
struct TestGlobalSettings
{
    // Scene paths in build order; level i is stored in "mainData" (0) or "level<i-1>".
    std::vector<std::string> levels = {"Assets/Main.scene"};
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;
    std::string version = "4.6.9f1";
    bool usesOnMouseEvents = false;
};

// Player, build, time and quality settings, stored by their own write functions.
void AddGlobalManagers(TestSceneFile& mainData, const TestGlobalSettings& settings);
// Lightmap settings with that many lightmaps (no textures) in the mode.
int64_t AddLightmapSettings(TestSceneFile& file, int lightmapCount, int mode);
// Must be the file's first object (local ID 1). Each asset is (file ID, local ID).
int64_t AddPreloadData(TestSceneFile& file, const std::vector<std::pair<int32_t, int64_t>>& assets);
// The level's file name in the data folder.
std::string LevelFileName(int levelIndex);
std::string SharedAssetsFileName(int levelIndex);
}  // namespace testsupport
