/*
 * Writes a player's save data under a given home folder and reads it back, going through the
 * game's own store and achievement format. The two writers and the level check open the same
 * progress.dat with the password of the current game config, so that config must be in place
 * before a call. A writer fills a store and returns the result of its save; a reader answers from
 * what lies on disk.
 */
#include "Game/Tests/DemoSaves.h"

#include <algorithm>

namespace demosaves
{
bool WriteFirstTwoLevelsDone(const std::string& home, bool calendarWaiting)
{
    const std::string documents = home + "/zelvo/Documents";
    // Makes the missing parent folders too and accepts a folder that is already there. On failure
    // it throws, so that case does not come back as false.
    std::filesystem::create_directories(documents);
    managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
        managed::String::FromUtf8(documents + "/progress.dat"), true, Game::GameConfig::Current()->SaveFilePassword);
    // StoredLevelsDone looks for the same "_completed" key with exactly 1 in it, so the suffix and
    // the value must stay in step between the two.
    for (const char* level : {"Demo1", "Demo2"})
    {
        store->SetInt(managed::String::FromUtf8(std::string(level) + "_completed"), 1);
        store->SetInt(managed::String::FromUtf8(std::string(level) + "_rating"), 1);
    }
    store->SetBool(managed::String::FromUtf8("demo_story_offered"), true);
    if (calendarWaiting)
    {
        using Game::DailyRewardManager;
        // In Unix seconds. The value and the window's end a day later, 2000086400, both still fit
        // an int32_t, whose largest value is 2147483647.
        constexpr int32_t kYear2033 = 2000000000;
        for (const auto& [key, value] : {std::pair{DailyRewardManager::kDayKey, 1}, std::pair{DailyRewardManager::kPendingDayKey, -1},
                                         std::pair{DailyRewardManager::kWindowStartKey, kYear2033},
                                         std::pair{DailyRewardManager::kWindowEndKey, kYear2033 + 86400}})
            store->SetInt(managed::String::FromUtf8(key), value);
    }
    return store->Save();
}

bool WriteProgress(const std::string& home, const std::vector<std::pair<std::string, int32_t>>& values, const std::vector<std::string>& flags)
{
    const std::string documents = home + "/zelvo/Documents";
    std::filesystem::create_directories(documents);
    managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
        managed::String::FromUtf8(documents + "/progress.dat"), true, Game::GameConfig::Current()->SaveFilePassword);
    for (const auto& [key, value] : values)
        store->SetInt(managed::String::FromUtf8(key), value);
    for (const std::string& flag : flags)
        store->SetBool(managed::String::FromUtf8(flag), true);
    return store->Save();
}

bool StoredLevelsDone(const std::string& home, const std::vector<std::string>& levels)
{
    managed::Ref<Game::SaveFileStore> store = managed::New<Game::SaveFileStore>(
        managed::String::FromUtf8(home + "/zelvo/Documents/progress.dat"), true, Game::GameConfig::Current()->SaveFilePassword);
    store->Load();
    // A level without a stored value falls back to 0 and so counts as not done. An empty list of
    // levels gives true.
    return std::all_of(levels.begin(), levels.end(), [&store](const std::string& level) {
        return store->GetInt(managed::String::FromUtf8(level + "_completed"), 0) == 1;
    });
}

bool StoredAchievement(const std::string& home, const char* id, Game::AchievementProgress& progress, std::string& error)
{
    // The application home is state shared by the whole process. It points at the runs' folder
    // only while their key is fetched, then the test's own home is put back; the file's path below
    // is built from `home` and does not depend on it.
    const std::string testHome = uikit::GetApplicationHome();
    uikit::SetApplicationHome(home + "/zelvo");
    managed::Ref<Game::AchievementProgressFile> format = managed::New<Game::AchievementProgressFile>();
    format->Cipher = managed::New<Game::SaveFileCipher>(Game::GameConfig::Current()->AchievementsPassword);
    format->DigestKey = Game::InstallationKey::Get(Game::SecondaryXmlStore::kKeyAccount);
    uikit::SetApplicationHome(testHome);
    const std::string path = home + "/zelvo/Documents" + Game::SecondaryXmlStore::kFileName;
    bool olderForm = false;
    managed::Ref<Game::AchievementProgressFile::ProgressTable> entries =
        format->ReadFileBytes(managed::File::ReadAllBytes(managed::String::FromUtf8(path)), error, olderForm);
    // The table is tested first, so a file that did not read is never searched.
    return entries && entries->TryGetValue(managed::String::FromUtf8(id), progress);
}
}  // namespace demosaves
