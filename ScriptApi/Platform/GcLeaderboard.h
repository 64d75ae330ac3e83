#pragma once
// ZelvoEngine.SocialPlatforms.GameCenter.GcLeaderboard: one score board query in flight. Its first
// field holds the engine's request (zero until a load starts); the shell answers through the four
// setters, which fill the board (each does nothing without one). Dispose, or the finalizer,
// releases the request, and the platform forgets the query.
#include <cstdint>

#include "Platform/Managed/Managed.h"
#include "ScriptApi/Platform/GameCenterRecords.h"

namespace ZelvoEngine::SocialPlatforms
{
class ScoreBoard;
}

namespace ZelvoEngine::SocialPlatforms::GameCenter
{
class GcLeaderboard final : public managed::Object
{
    MANAGED_CLASS(GcLeaderboard, managed::Object)
public:
    void* m_InternalLeaderboard = nullptr;
    managed::Ref<ScoreBoard> m_GenericLeaderboard;

    static managed::Ref<GcLeaderboard> New(managed::Ref<ScoreBoard> board);
    bool Serves(managed::Ref<ScoreBoard> board);

    void SetScores(managed::Ref<managed::Array<GcScoreData>> scoreDatas);
    void SetLocalScore(GcScoreData scoreData);
    void SetMaxRange(uint32_t maxRange);
    void SetTitle(managed::Ref<managed::String> title);

    void Internal_LoadScores(managed::Ref<managed::String> category, int32_t from, int32_t count, int32_t playerScope,
                             int32_t timeScope);
    void Internal_LoadScoresWithUsers(managed::Ref<managed::String> category, int32_t timeScope,
                                      managed::Ref<managed::Array<managed::Ref<managed::String>>> userIds);
    bool Loading();
    void Dispose();
    void Finalize() override;
};
}  // namespace ZelvoEngine::SocialPlatforms::GameCenter
