#pragma once
// An achievement platform for tests: it records every progress report.
#include <string>
#include <utility>
#include <vector>

#include "Game/Services/AchievementPlatform.h"
#include "Platform/Managed/Managed.h"

namespace gametest
{
class RecordingPlatform final : public managed::Object, public Game::AchievementPlatform
{
    MANAGED_CLASS(RecordingPlatform, managed::Object)
public:
    std::vector<std::pair<std::string, double>> reports;
    std::vector<std::pair<std::string, int64_t>> scores;
    bool IsSignedIn() override { return true; }
    void SignIn() override {}
    void ShowAchievements() override {}
    void ShowLeaderboards() override {}
    void LoadAchievements() override {}
    void LoadLeaderboards() override {}
    void LoadScores(managed::Ref<managed::String>) override {}
    void ReportProgress(managed::Ref<managed::String> id, double progress) override
    {
        reports.emplace_back(id->ToUtf8(), progress);
    }
    void SubmitScore(managed::Ref<managed::String> board, int64_t score) override { scores.emplace_back(board->ToUtf8(), score); }
    void HidePanels() override {}
    bool AnyPanelOpen() override { return false; }
};
}  // namespace gametest
