#pragma once
// The achievements side of the shell's Game Center platform: the descriptions with their images,
// the player's achievements, progress reports through a cache of the achievements (by identifier),
// resets, the completion-banner choice and the achievements screen. Answers come as in
// GameCenterBridge.h. Main thread.

#include <optional>
#include <string>

namespace playerservices
{
struct Achievement;
}

void GameCenterLoadAchievementDescriptions();
void GameCenterLoadAchievements();
// With no cache yet, the achievements are loaded first to build it.
void GameCenterReportProgress(const std::string& identifier, double percent);
// Leaves the cache as it is.
void GameCenterResetAllAchievements();
void GameCenterShowDefaultAchievementBanner(bool show);
void GameCenterShowAchievementsUI();

// The cached achievement of that identifier (tests).
std::optional<playerservices::Achievement> GetCachedGameCenterAchievement(const std::string& identifier);
// Forgets the cache, the banner choice and the screen (tests).
void ResetGameCenterAchievements();
