/*
 * Turns a level's name or index into the two paths a load reads, and keeps the record of the
 * loaded level. QueueLevelLoad passes its request to ResolveLevelFiles, which for a name tries a
 * bundle level in memory before the build settings, then hands the result to LoadLevelAsync.
 * Resolving, the name and index queries and the reset share the loadedLevel record in the player
 * state.
 */
#include "Runtime/Player/LevelLoading.h"

#include "Runtime/Core/Log.h"
#include "Runtime/Core/StringUtility.h"
#include "Runtime/Files/FileUtilities.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/PlayerState.h"
#include "Runtime/Player/PreloadLevelOperation.h"
#include "Runtime/Settings/BuildSettings.h"

namespace levelloading_detail
{
std::string StreamedLevelPath(const std::string& name) { return FormatString("BuildPlayer-%s", name.c_str()); }

std::string LevelFileName(int index)
{
    BuildSettings* build = GetBuildSettings();
    return build != nullptr ? build->GetLevelFileName(index) : std::string();
}
}  // namespace levelloading_detail

using namespace levelloading_detail;

void DontDestroyOnLoad(Object* object)
{
    // IDs are appended without a search, so an object passed twice is listed twice.
    GetPlayerState().loadedLevel.keepObjects.push_back(object != nullptr ? object->GetInstanceID() : 0);
}

int GetLoadedLevelIndex() { return GetPlayerState().loadedLevel.levelIndex; }

std::string GetLoadedLevelName()
{
    const LoadedLevelInfo& info = GetPlayerState().loadedLevel;
    // Index 0 is a build level too, hence >=; a negative index falls back to the name recorded for
    // a bundle level.
    if (info.levelIndex >= 0)
    {
        BuildSettings* build = GetBuildSettings();
        return build != nullptr ? build->GetLevelSceneName(info.levelIndex) : std::string();
    }
    return info.loadedFromBundle ? info.loadedLevelName : std::string();
}

void ResetLoadedLevelInfo(int index)
{
    LoadedLevelInfo& info = GetPlayerState().loadedLevel;
    info.levelIndex = index;
    info.loadedFromBundle = false;
    // Swapping with an empty temporary also frees the list's storage, which clear() would keep.
    std::vector<int32_t>().swap(info.keepObjects);
    info.loadedLevelName.clear();
    info.pendingLevelName.clear();
}

bool IsStreamedLevel(const std::string& name)
{
    PersistentManager* persistent = GetPersistentManager();
    return persistent != nullptr && persistent->IsMemoryFile(StreamedLevelPath(name));
}

bool ResolveLevelFiles(const std::string& name, int index, std::string& levelPath, std::string& sharedAssetsPath,
                       int& resolvedIndex)
{
    // Cleared first so that a failed call leaves two empty paths and index -1.
    levelPath.clear();
    sharedAssetsPath.clear();
    resolvedIndex = -1;

    std::string candidate;
    if (index == -1)
    {
        // A bundle level in memory wins over a build level of the same name. Its resolvedIndex
        // stays -1, so the level is known only by the name left in pendingLevelName.
        if (IsStreamedLevel(name))
        {
            levelPath = StreamedLevelPath(name);
            sharedAssetsPath = levelPath + ".sharedAssets";
            GetPlayerState().loadedLevel.pendingLevelName = name;
            return true;
        }
        BuildSettings* build = GetBuildSettings();
        index = build != nullptr ? build->FindLevelIndexByName(name) : -1;
    }
    // An index other than -1 comes straight here, and the name then serves only the error text.
    candidate = LevelFileName(index);

    if (!candidate.empty() && IsFileCreated(candidate))
    {
        levelPath = candidate;
        resolvedIndex = index;
        // Index 3 gives "sharedassets3.assets".
        sharedAssetsPath = FormatString("sharedassets%d.assets", index);
        return true;
    }
    ErrorString(FormatString("Level '%s' (%d) couldn't be loaded because it has not been added to the build "
                             "settings.\nTo add a level to the build settings use the menu File->Build Settings...",
                             name.c_str(), index));
    return false;
}

PreloadLevelOperation* QueueLevelLoad(const std::string& name, int index, bool additive, bool completeImmediately)
{
    std::string levelPath;
    std::string sharedAssetsPath;
    int resolvedIndex = -1;
    if (!ResolveLevelFiles(name, index, levelPath, sharedAssetsPath, resolvedIndex))
        return nullptr;
    return LoadLevelAsync(levelPath, sharedAssetsPath, resolvedIndex, additive ? kLoadLevelAdditive : kLoadLevelSingle,
                          completeImmediately);
}
