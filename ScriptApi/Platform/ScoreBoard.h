#pragma once
// ZelvoEngine.SocialPlatforms.ScoreBoard: a leaderboard query and what it loaded. A fresh board asks
// for ranks 1 to 10 of all players over all time; its scores and player filter are empty arrays,
// never null. Whether it is loading is asked of the service (IsBoardLoading).
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Platform/SocialInterfaces.h"

namespace ZelvoEngine::SocialPlatforms
{
class ScoreBoard final : public managed::Object, public IScoreBoard
{
    MANAGED_CLASS(ScoreBoard, managed::Object)
public:
    static constexpr const char* kDefaultBoardId = "unknown";

    bool isLoading = false;
    managed::Ref<IScoreEntry> localPlayerScore;
    uint32_t maxRange = 0;
    managed::Ref<RecordArray<IScoreEntry>> scores;
    managed::Ref<managed::String> title;
    managed::Ref<managed::Array<managed::Ref<managed::String>>> playerIds;
    managed::Ref<managed::String> category;
    PlayerScope playerScope = PlayerScope::Global;
    ScoreRange range;
    BoardTimeScope timeScope = BoardTimeScope::AllTime;

    void Construct();

    // Through the facade's service.
    void LoadScores(managed::Ref<CompletionCallback> callback) override;
    managed::Ref<managed::String> get_category() override { return category; }
    void set_category(managed::Ref<managed::String> value) override { category = std::move(value); }
    PlayerScope get_playerScope() override { return playerScope; }
    ScoreRange get_range() override { return range; }
    BoardTimeScope get_timeScope() override { return timeScope; }
    bool get_isLoading() { return isLoading; }
    managed::Ref<IScoreEntry> get_localPlayerScore() { return localPlayerScore; }
    uint32_t get_maxRange() { return maxRange; }
    managed::Ref<RecordArray<IScoreEntry>> get_scores() { return scores; }
    managed::Ref<managed::String> get_title() { return title; }
    managed::Ref<managed::Array<managed::Ref<managed::String>>> get_playerIds() { return playerIds; }

    // What the platform's leaderboard object stores when the load answers.
    void SetLocalPlayerScore(managed::Ref<IScoreEntry> value) { localPlayerScore = std::move(value); }
    void SetMaxRange(uint32_t value) { maxRange = value; }
    void SetScores(managed::Ref<RecordArray<IScoreEntry>> value) { scores = std::move(value); }
    void SetTitle(managed::Ref<managed::String> value) { title = std::move(value); }

    managed::Ref<managed::String> ToString() override;
};
}  // namespace ZelvoEngine::SocialPlatforms
