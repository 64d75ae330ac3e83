#pragma once
// For the tests that play the demo in the player program from a save of their own: the progress
// file of a player who has done the episode's first two levels (the story told), written by the
// game's own store into the save folder under that home. With `calendarWaiting` the daily reward
// calendar waits for a day years ahead, so a run with a cloud server does not open it over the menu.
// And the entry of an achievement that the runs' achievement file holds.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "Game/Framework/GameConfig.h"
#include "Game/Services/AchievementProgressFile.h"
#include "Game/Services/DailyRewardManager.h"
#include "Game/Services/InstallationKey.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Game/Utility/SaveFileStore.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/UIKit/ApplicationFolders.h"

namespace demosaves
{
bool WriteFirstTwoLevelsDone(const std::string& home, bool calendarWaiting = false);

// A progress file of those values (ints, and flags set) in the save folder under that home.
bool WriteProgress(const std::string& home, const std::vector<std::pair<std::string, int32_t>>& values,
                   const std::vector<std::string>& flags = {});

// Whether the progress file in the save folder under that home holds each level done.
bool StoredLevelsDone(const std::string& home, const std::vector<std::string>& levels);

// Read with the key the runs kept in their keychain under that home; false with the reason when the
// file does not read whole, false alone when it lacks the entry.
bool StoredAchievement(const std::string& home, const char* id, Game::AchievementProgress& progress, std::string& error);
}  // namespace demosaves
