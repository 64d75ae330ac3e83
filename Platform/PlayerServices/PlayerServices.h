#pragma once
// The player services of this system: the local player's account, friends and other players with
// their photos, achievements and scores, and the service's screens. Linux has no such service, so
// this one is local: the local player signs in at once, under the alias and identifier of the
// settings; what the player reports (achievement progress, scores) is kept in a store file in the
// application's Library folder, so that a later start sees it. Everything else (a sign-in screen,
// friends, other players and their scores, photos, descriptions, failures, delays) is scripted by
// tests.
//
// Requests are made on the main thread; every handler runs later on the service's own worker
// thread, as a platform service's do, in the order the requests were made (a held answer waits
// until it is released; stepped, every answer waits until WaitUntilIdle). Requests that need a
// signed-in player fail without one.
//
// The process has one service, found through GetPlayerServices; it can also be absent.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Platform/PlayerServices/Leaderboard.h"
#include "Platform/PlayerServices/PlayerRecords.h"
#include "Platform/PlayerServices/PlayerStore.h"
#include "Platform/PlayerServices/ServiceScreens.h"
#include "Platform/PlayerServices/ServiceWorker.h"

namespace playerservices
{
struct Settings
{
    std::string alias = "Player";
    std::string playerID = "local:player";
    bool underage = false;
    // The store file; empty: "PlayerServices/store.json" in the application's Library folder.
    std::string storePath;
    // Seconds since 1970; empty: the system clock.
    std::function<double()> clock;
};

class PlayerServices
{
public:
    using AuthenticateHandler = std::function<void(uikit::ViewController* signInScreen, const Error* error)>;
    using BytesHandler = std::function<void(const Bytes* bytes, const Error* error)>;
    using IdentifiersHandler = std::function<void(const std::vector<std::string>* identifiers, const Error* error)>;
    using PlayersHandler = std::function<void(const std::vector<Player>* players, const Error* error)>;
    using DescriptionsHandler =
        std::function<void(const std::vector<AchievementDescription>* descriptions, const Error* error)>;
    using AchievementsHandler = std::function<void(const std::vector<Achievement>* achievements, const Error* error)>;
    using CompletionHandler = std::function<void(const Error* error)>;
    using ScoresHandler = std::function<void(const ScoreLoadResult& result, const Error* error)>;

    explicit PlayerServices(Settings settings = Settings());
    // Answers still queued are given first; held ones are dropped.
    ~PlayerServices();
    PlayerServices(const PlayerServices&) = delete;
    PlayerServices& operator=(const PlayerServices&) = delete;

    // ---- The local player ----
    bool IsAuthenticated() const;
    std::string GetAlias() const;
    std::string GetPlayerID() const;
    bool IsUnderage() const;
    // Installs the handler (replacing the last one) and starts a sign-in. The handler is called with
    // the sign-in screen when the player must sign in there, and without one when the sign-in has
    // ended (with an error when it failed); once more each time the screen ends.
    void SetAuthenticateHandler(AuthenticateHandler handler);
    // The photo of a player (the local one too) as PNG bytes.
    void LoadPhoto(const std::string& playerID, BytesHandler handler);
    void LoadFriends(IdentifiersHandler handler);
    // The players of those identifiers that the service knows, in the order asked.
    void LoadPlayers(std::vector<std::string> playerIDs, PlayersHandler handler);

    // ---- Achievements ----
    void LoadAchievementDescriptions(DescriptionsHandler handler);
    // The image of a description as PNG bytes.
    void LoadAchievementImage(const std::string& identifier, BytesHandler handler);
    // The local player's achievements.
    void LoadAchievements(AchievementsHandler handler);
    // Keeps the higher of the kept and the reported progress.
    void ReportAchievement(const Achievement& achievement, CompletionHandler handler);
    void ResetAchievements(CompletionHandler handler);

    // ---- Scores ----
    // Keeps the better of the kept and the reported score of the board.
    void ReportScore(const std::string& category, int64_t value, CompletionHandler handler);
    // The board keeps its loading flag set until the handler has run.
    void LoadScores(std::shared_ptr<Leaderboard> leaderboard, ScoresHandler handler);

    // ---- Screens, presented by the caller ----
    std::unique_ptr<AchievementsScreen> CreateAchievementsScreen();
    std::unique_ptr<LeaderboardScreen> CreateLeaderboardScreen();

    // ---- Answers in step with the caller ----
    // Stepped, the worker answers only while the main thread waits in WaitUntilIdle: a caller that
    // waits once a frame gets each frame's answers at the same point of it, whatever the worker's
    // speed (runs in fixed steps repeat exactly).
    void SetAnswersStepped(bool stepped);
    // Until every answer that is not held has been given (not on the worker).
    void WaitUntilIdle();

    // ---- Scripted by tests ----
    enum class SignInMode
    {
        kAtOnce,
        // The handler gets the sign-in screen; Done on it signs in, Cancel fails.
        kThroughScreen,
        kFails,
    };
    void ScriptSignIn(SignInMode mode);
    // Signed in or out at once, without calling the handler.
    void ScriptAuthenticated(bool authenticated);
    // A player the service knows (its score, friends and photo are scripted apart).
    void ScriptPlayer(const Player& player);
    void ScriptPhoto(const std::string& playerID, Bytes png);
    void ScriptFriends(std::vector<std::string> playerIDs);
    void ScriptDescriptions(std::vector<AchievementDescription> descriptions);
    void ScriptDescriptionImage(const std::string& identifier, Bytes png);
    // Another player's score on a board (kept in memory, not in the store).
    void ScriptScore(const Score& score);
    void ScriptBoardTitle(const std::string& category, const std::string& title);
    // The next `count` requests of that kind fail with the description.
    void ScriptFailure(Operation operation, const std::string& description, int count = 1);
    // While held, answers of that kind wait (in order) until released.
    void HoldAnswers(Operation operation, bool hold);
    // Releases the oldest held answer of that kind whose key (a player identifier for photos, an
    // identifier for description images, the category for scores; empty: any) matches; false when
    // none does.
    bool ReleaseHeld(Operation operation, const std::string& key = std::string());
    int GetHeldCount(Operation operation) const;
    // The requests made, in order ("sign in", "photo <id>", "report achievement <id> <percent>", ...).
    std::vector<std::string> GetRequests() const;
    void ClearRequests();
    // The sign-in screen the handler was last given (null when none is up).
    SignInScreen* GetSignInScreen() const { return m_SignInScreen.get(); }
    const std::string& GetStorePath() const { return m_Store.GetPath(); }

private:
    struct HeldAnswer
    {
        Operation operation;
        std::string key;
        std::function<void()> answer;
    };

    double Now() const;
    void Record(const std::string& request);
    // The scripted failure due for a request of that kind, consumed.
    std::optional<Error> TakeFailure(Operation operation);
    // The answer runs on the worker, or waits while answers of its kind are held.
    void Answer(Operation operation, const std::string& key, std::function<void()> answer);
    void StartSignIn();
    void FinishSignInScreen(bool signedIn);
    std::vector<Score> ScoresOfBoard(const std::string& category);

    Settings m_Settings;
    PlayerStore m_Store;
    mutable std::mutex m_Mutex;
    bool m_Authenticated = false;
    SignInMode m_SignInMode = SignInMode::kAtOnce;
    AuthenticateHandler m_AuthenticateHandler;
    std::unique_ptr<SignInScreen> m_SignInScreen;
    std::map<std::string, Player> m_Players;
    std::map<std::string, Bytes> m_Photos;
    std::vector<std::string> m_Friends;
    std::vector<AchievementDescription> m_Descriptions;
    std::map<std::string, Bytes> m_DescriptionImages;
    std::vector<Score> m_OtherScores;
    std::map<std::string, std::string> m_BoardTitles;
    std::map<Operation, std::deque<Error>> m_Failures;
    std::map<Operation, bool> m_Held;
    std::deque<HeldAnswer> m_HeldAnswers;
    std::vector<std::string> m_Requests;
    // Last: it answers what is queued before the rest goes.
    ServiceWorker m_Worker;
};

// The process's service: the local one with the default settings, made on first use, unless one
// was installed or the layer was made absent (null). Main thread.
PlayerServices* GetPlayerServices();
// Replaces the process's service; null makes the layer absent. The replaced one gives its queued
// answers before it goes.
void InstallPlayerServices(std::unique_ptr<PlayerServices> services);
// Back to the default service, made on next use.
void ResetPlayerServices();

// The default store file: "PlayerServices/store.json" in the application's Library folder.
std::string DefaultStorePath();
}  // namespace playerservices
