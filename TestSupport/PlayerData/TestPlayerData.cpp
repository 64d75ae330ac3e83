/*
 * Fills test scene files with the settings and preload objects that a player data folder needs,
 * and names the files of each level. Engine objects are built on the stack, set up and handed to
 * the scene file, which takes their bytes at once. Preload data has no engine object here, so its
 * stored form is written field by field.
 */
#include "TestSupport/PlayerData/TestPlayerData.h"

#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/LightmapSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/TimeManager.h"

namespace testsupport
{
void AddGlobalManagers(TestSceneFile& mainData, const TestGlobalSettings& settings)
{
    PlayerSettings player(kMemBaseObject);
    mainData.AddObject(player);

    BuildSettings build(kMemBaseObject);
    build.levels = settings.levels;
    build.m_Version = settings.version;
    build.usesOnMouseEvents = settings.usesOnMouseEvents;
    mainData.AddObject(build);

    TimeManager time(kMemBaseObject);
    time.SetFixedDeltaTime(settings.fixedDeltaTime);
    time.SetMaximumDeltaTime(settings.maximumDeltaTime);
    mainData.AddObject(time);

    QualitySettings quality(kMemBaseObject);
    // The stored quality settings are whatever Reset leaves; the caller's settings do not reach
    // them.
    quality.Reset();
    mainData.AddObject(quality);
}

int64_t AddLightmapSettings(TestSceneFile& file, int lightmapCount, int mode)
{
    LightmapSettings lightmaps(kMemBaseObject);
    // The count must not be negative: the cast would turn -1 into an enormous size.
    lightmaps.SetLightmaps(std::vector<LightmapData>(static_cast<size_t>(lightmapCount)));
    lightmaps.SetLightmapsMode(mode);
    return file.AddObject(lightmaps);
}

int64_t AddPreloadData(TestSceneFile& file, const std::vector<std::pair<int32_t, int64_t>>& assets)
{
    // The list is captured by copy because the writer runs only when the file is described, when
    // the caller's vector may be gone.
    return file.AddObject(kPreloadDataClassID, [assets](BinaryWriteTransfer& transfer) {
        transfer.TransferString(std::string());
        transfer.Align();
        transfer.WriteArraySize(static_cast<int32_t>(assets.size()));
        for (const auto& asset : assets)
            WriteStoredReference(transfer, asset.first, asset.second);
    });
}

std::string LevelFileName(int levelIndex)
{
    // The two names count differently: level 3 is stored in "level2", but its shared assets are in
    // "sharedassets3.assets".
    return levelIndex == 0 ? std::string("mainData") : "level" + std::to_string(levelIndex - 1);
}

std::string SharedAssetsFileName(int levelIndex) { return "sharedassets" + std::to_string(levelIndex) + ".assets"; }
}  // namespace testsupport
