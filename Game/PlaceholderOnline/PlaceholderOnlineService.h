#pragma once
// PlaceholderOnlineService: the calls of an online player service (sign-in, achievements,
// leaderboards, scores, privileges), each answered before it returns by calling its callback with
// fixed data. It starts signed out; SignIn signs it in for good. A call made signed out first
// calls back with nothing (or an error result), then with the data, as the service it stands in
// for does. Nothing is kept outside the object.
#include <functional>
#include <memory>
#include <string>

#include "Game/PlaceholderOnline/PlaceholderResults.h"

namespace placeholderonline
{
class PlaceholderOnlineService
{
public:
    template <class Result>
    using Callback = std::function<void(const std::shared_ptr<Result>& result)>;
    using PrivilegeCallback = std::function<void(PlaceholderPrivilege privilege)>;

    static constexpr const char* kGamertag = "Placeholder Player";
    static constexpr const char* kAchievementName = "Placeholder Achievement";
    static constexpr const char* kAchievementDescription = "An achievement of the placeholder service.";
    static constexpr const char* kBoardName = "placeholder_board";
    static constexpr const char* kBoardDisplayName = "Placeholder Board";
    static constexpr const char* kFirstPlayerName = "First Player";
    static constexpr const char* kOtherPlayerName = "Other Player";
    static constexpr const char* kNotSignedInFormat = "Sign in to read the board %s.";

    int32_t get_State() const { return m_State; }
    void set_State(int32_t value) { m_State = value; }
    const std::string& get_Gamertag() const { return m_Gamertag; }
    void set_Gamertag(std::string value) { m_Gamertag = std::move(value); }
    int32_t get_Reserved() const { return m_Reserved; }
    void set_Reserved(int32_t value) { m_Reserved = value; }

    void SignIn(const Callback<PlaceholderSignInResult>& callback);
    void GetAchievements(const Callback<PlaceholderAchievementsResult>& callback, int32_t skip, int32_t maxItems);
    // Once: true when signed in and the achievement was not yet unlocked, else false.
    void UnlockAchievement(const std::shared_ptr<PlaceholderAchievement>& achievement,
                           const Callback<PlaceholderUnlockResult>& callback);
    void GetLeaderboards(const Callback<PlaceholderLeaderboardsResult>& callback);
    void GetLeaderboard(const std::shared_ptr<PlaceholderLeaderboardInfo>& info,
                        const Callback<PlaceholderLeaderboardResult>& callback, int32_t skip, int32_t maxItems);
    void SubmitScore(const std::shared_ptr<PlaceholderLeaderboardInfo>& board, double score,
                     const Callback<PlaceholderSubmitScoreResult>& callback);
    void QueryPrivilege(const PrivilegeCallback& callback);
    void Refresh() {}
    void SetPresence(const std::string&) {}

private:
    bool SignedIn() const { return m_State == static_cast<int32_t>(PlaceholderSignInState::SignedIn); }

    int32_t m_State = 0;
    std::string m_Gamertag;
    int32_t m_Reserved = 0;
};
}  // namespace placeholderonline
