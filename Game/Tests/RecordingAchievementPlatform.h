#pragma once
// A platform service for tests: it records every progress report and score and counts the screens shown; and the achievement
// store of a test, made on first use in the scene with the definitions the test adds.
#include <string>
#include <utility>
#include <vector>

#include "Game/Services/IPlatformService.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Core/GameObject.h"

namespace gametest
{
class RecordingPlatform final : public managed::Object, public Game::IPlatformService
{
    MANAGED_CLASS(RecordingPlatform, managed::Object)
public:
    // Out of line: generated once, not in every unit that makes or releases one.
    RecordingPlatform();
    ~RecordingPlatform() override;

    std::vector<std::pair<std::string, double>> reports;
    std::vector<std::pair<std::string, int64_t>> scores;
    int achievementScreens = 0;
    int leaderboardScreens = 0;
    bool IsLoggedIn() override { return true; }
    void Login() override {}
    void ShowAchievements() override { ++achievementScreens; }
    void ShowLeaderboards() override { ++leaderboardScreens; }
    void LoadAchievements() override {}
    void LoadLeaderboards() override {}
    void ShowLeaderboard(managed::Ref<managed::String>) override {}
    void ReportProgress(managed::Ref<managed::String> id, double progress) override
    {
        reports.emplace_back(id->ToUtf8(), progress);
    }
    void ReportScore(managed::Ref<managed::String> board, int64_t score, managed::Ref<ScoreReported> callback) override
    {
        scores.emplace_back(board->ToUtf8(), score);
        if (callback)
            callback->Invoke(true);
    }
    void ResendProgress() override {}
    void ResetAchievements() override {}
    void CloseOverlay() override {}
    bool IsOverlayOpen() override { return false; }
};

// The scene's achievement store, made (in its own object, on the persistent data folder) when none is.
inline managed::Ref<Game::SecondaryXmlStore> AchievementStore()
{
    if (!Game::SecondaryXmlStore::instance)
        ZelvoEngine::GameObject::Create(managed::String::FromUtf8("AchievementStore"))->AddComponent<Game::SecondaryXmlStore>();
    return Game::SecondaryXmlStore::instance;
}

inline void AddAchievementDefinition(const managed::Ref<managed::String>& id, double debugThreshold, double threshold)
{
    managed::Ref<Game::AchievementDefinition> definition = managed::New<Game::AchievementDefinition>();
    definition->Id = id;
    definition->DebugThreshold = debugThreshold;
    definition->Threshold = threshold;
    managed::Ref<Game::SecondaryXmlStore> store = AchievementStore();
    store->Definitions->Add(definition);
    store->DefinitionsIndexed = false;
}

inline void StoreAchievement(const managed::Ref<managed::String>& id, double percent, bool completed)
{
    AchievementStore()->SetEntry(id, Game::AchievementProgress(percent, completed, false));
}
}  // namespace gametest
