/*
 * Answers sign-in, player, achievement and score requests from scripted data in memory and from a
 * store on disk. A request logs a line, takes at most one scripted failure and hands a closure to
 * Answer, which parks it until ReleaseHeld or posts it to the worker. Loads and reports read the
 * service's data when the closure runs, so changes made while an answer is held show in it.
 * m_Mutex guards the scripted data, the log, the queues and the sign-in flag, and is released
 * before a handler is called. Data and error pointers given to handlers end with the call.
 */
#include "Platform/PlayerServices/PlayerServices.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "Platform/PlayerServices/ServiceLog.h"
#include "Platform/UIKit/ApplicationFolders.h"

namespace playerservices
{
namespace playerservices_detail
{
const char* const kNotSignedIn = "The local player has not signed in";
const char* const kStoreNotWritten = "What was reported could not be kept";

// Writes 17 significant digits, enough for a double to survive the trip through text: 50 gives
// "50", but 99.9 gives "99.900000000000006", which is the form the request log then holds.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof(text), "%.17g", value);
    return text;
}

std::string Joined(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : ",") + text;
    return joined;
}

bool IsSoundName(const std::string& text) { return !text.empty() && IsUtf8(text); }

// Rank stays 0 here, because a place exists once RankScores has sorted the whole board. The
// formatted text is the plain decimal value.
Score StoredToScore(const std::string& playerID, const std::string& category, const StoredScore& stored)
{
    Score score;
    score.category = category;
    score.value = stored.value;
    score.date = stored.date;
    score.formattedValue = std::to_string(stored.value);
    score.playerID = playerID;
    return score;
}

// The process's service and whether it was installed (rather than made by default).
std::unique_ptr<PlayerServices> g_Services;
bool g_Installed = false;
}  // namespace playerservices_detail

using namespace playerservices_detail;

// The path is read from m_Settings, as the parameter has already been moved from, so m_Settings
// must stay declared ahead of m_Store. An empty path selects DefaultStorePath.
PlayerServices::PlayerServices(Settings settings)
    : m_Settings(std::move(settings)), m_Store(m_Settings.storePath.empty() ? DefaultStorePath() : m_Settings.storePath)
{
    // A damaged store is found and set aside at start, not on the first report.
    m_Store.Read();
}

PlayerServices::~PlayerServices() = default;

// A clock in the settings replaces the system clock. It has to return seconds since 1970, because
// stored dates come from it and the time windows of LoadScores are measured against it.
double PlayerServices::Now() const
{
    if (m_Settings.clock)
        return m_Settings.clock();
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

void PlayerServices::Record(const std::string& request)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Requests.push_back(request);
}

// Each operation has its own queue, emptied in the order scripted. Requests call this when they
// are made, not when they are answered, so a held request keeps the failure it drew and a later
// one gets the next.
std::optional<Error> PlayerServices::TakeFailure(Operation operation)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    std::deque<Error>& failures = m_Failures[operation];
    if (failures.empty())
        return std::nullopt;
    Error failure = failures.front();
    failures.pop_front();
    return failure;
}

// The held check and the push share one lock, so HoldAnswers cannot slip in between them. The key
// is what ReleaseHeld matches; requests about no single item pass an empty one.
void PlayerServices::Answer(Operation operation, const std::string& key, std::function<void()> answer)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Held[operation])
        {
            m_HeldAnswers.push_back(HeldAnswer{operation, key, std::move(answer)});
            return;
        }
    }
    // Posted after the lock has ended, since the closures take m_Mutex themselves and one thread
    // cannot lock a std::mutex twice.
    m_Worker.Post(std::move(answer));
}

bool PlayerServices::IsAuthenticated() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Authenticated;
}

std::string PlayerServices::GetAlias() const { return m_Settings.alias; }
std::string PlayerServices::GetPlayerID() const { return m_Settings.playerID; }
bool PlayerServices::IsUnderage() const { return m_Settings.underage; }

// Setting a handler also starts a sign-in, so a call logs a request and may use up a scripted
// failure. The lock must end before StartSignIn, which takes it again.
void PlayerServices::SetAuthenticateHandler(AuthenticateHandler handler)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_AuthenticateHandler = std::move(handler);
    }
    StartSignIn();
}

// Settles the outcome at request time: first a scripted failure, then an existing sign-in, then
// the scripted mode. In the screen mode the handler receives the screen and no error, and is
// called a second time once the screen is finished. A plain success passes two nulls.
void PlayerServices::StartSignIn()
{
    Record("sign in");
    std::optional<Error> failure = TakeFailure(Operation::kSignIn);
    SignInScreen* screen = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (!failure && !m_Authenticated && m_SignInMode == SignInMode::kThroughScreen)
        {
            // Made here: screens belong to the main thread.
            m_SignInScreen = std::make_unique<SignInScreen>();
            m_SignInScreen->SetDoneHandler([this](ServiceScreen&) { FinishSignInScreen(true); });
            m_SignInScreen->SetCancelHandler([this] { FinishSignInScreen(false); });
            screen = m_SignInScreen.get();
        }
        else if (!failure && !m_Authenticated && m_SignInMode == SignInMode::kFails)
            failure = Error{"The sign-in failed"};
    }
    Answer(Operation::kSignIn, std::string(), [this, failure, screen] {
        AuthenticateHandler handler;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            // Copied under the lock and called outside it, so the handler may call back into the
            // service. A handler set while the answer was held is the one used.
            handler = m_AuthenticateHandler;
            // The flag changes when the answer runs, so a held sign-in has no effect yet. With a
            // screen it waits for FinishSignInScreen.
            if (!failure && screen == nullptr)
                m_Authenticated = true;
        }
        if (handler)
            handler(screen, failure ? &*failure : nullptr);
    });
}

// Second half of the screen path. The flag changes at once, and to false on a cancel, while the
// handler hears of it through Answer and so can be held. No log line is written and no scripted
// failure is drawn.
void PlayerServices::FinishSignInScreen(bool signedIn)
{
    if (m_SignInScreen)
        m_SignInScreen->DismissViewController(true);
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Authenticated = signedIn;
    }
    Answer(Operation::kSignIn, std::string(), [this, signedIn] {
        AuthenticateHandler handler;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            handler = m_AuthenticateHandler;
        }
        const Error cancelled{"The player cancelled the sign-in"};
        if (handler)
            handler(nullptr, signedIn ? nullptr : &cancelled);
    });
}

// Works without a sign-in, as LoadAchievementImage does. A scripted failure wins over a missing
// photo.
void PlayerServices::LoadPhoto(const std::string& playerID, BytesHandler handler)
{
    Record("photo " + playerID);
    std::optional<Error> failure = TakeFailure(Operation::kPhoto);
    Answer(Operation::kPhoto, playerID, [this, playerID, failure, handler = std::move(handler)] {
        Bytes photo;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            auto it = m_Photos.find(playerID);
            if (it != m_Photos.end())
            {
                photo = it->second;
                found = true;
            }
        }
        const Error missing{"The player has no photo"};
        if (failure)
            handler(nullptr, &*failure);
        else if (!found)
            handler(nullptr, &missing);
        else
            handler(&photo, nullptr);
    });
}

// The sign-in is checked when the answer runs, so an early request succeeds if the player has
// signed in by then. A scripted failure takes precedence over a missing sign-in.
void PlayerServices::LoadFriends(IdentifiersHandler handler)
{
    Record("friends");
    std::optional<Error> failure = TakeFailure(Operation::kFriends);
    Answer(Operation::kFriends, std::string(), [this, failure, handler = std::move(handler)] {
        const Error notSignedIn{kNotSignedIn};
        if (failure || !IsAuthenticated())
        {
            handler(nullptr, failure ? &*failure : &notSignedIn);
            return;
        }
        std::vector<std::string> friends;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            friends = m_Friends;
        }
        handler(&friends, nullptr);
    });
}

// Answers in the order asked and drops unknown identifiers: two known players with an unknown one
// between them give two entries. Callers must match by playerID, not by position.
void PlayerServices::LoadPlayers(std::vector<std::string> playerIDs, PlayersHandler handler)
{
    Record("players " + Joined(playerIDs));
    std::optional<Error> failure = TakeFailure(Operation::kPlayers);
    Answer(Operation::kPlayers, std::string(),
           [this, failure, playerIDs = std::move(playerIDs), handler = std::move(handler)] {
               const Error notSignedIn{kNotSignedIn};
               if (failure || !IsAuthenticated())
               {
                   handler(nullptr, failure ? &*failure : &notSignedIn);
                   return;
               }
               std::vector<Player> players;
               {
                   std::lock_guard<std::mutex> lock(m_Mutex);
                   for (const std::string& playerID : playerIDs)
                   {
                       Player player;
                       auto known = m_Players.find(playerID);
                       if (playerID == m_Settings.playerID)
                           player = Player{m_Settings.alias, m_Settings.playerID, false};
                       else if (known != m_Players.end())
                           player = known->second;
                       else
                           continue;
                       // Friendship follows m_Friends and overwrites the isFriend the scripted
                       // player carried.
                       player.isFriend = std::find(m_Friends.begin(), m_Friends.end(), playerID) != m_Friends.end();
                       players.push_back(player);
                   }
               }
               handler(&players, nullptr);
           });
}

void PlayerServices::LoadAchievementDescriptions(DescriptionsHandler handler)
{
    Record("descriptions");
    std::optional<Error> failure = TakeFailure(Operation::kDescriptions);
    Answer(Operation::kDescriptions, std::string(), [this, failure, handler = std::move(handler)] {
        const Error notSignedIn{kNotSignedIn};
        if (failure || !IsAuthenticated())
        {
            handler(nullptr, failure ? &*failure : &notSignedIn);
            return;
        }
        std::vector<AchievementDescription> descriptions;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            descriptions = m_Descriptions;
        }
        handler(&descriptions, nullptr);
    });
}

void PlayerServices::LoadAchievementImage(const std::string& identifier, BytesHandler handler)
{
    Record("description image " + identifier);
    std::optional<Error> failure = TakeFailure(Operation::kDescriptionImage);
    Answer(Operation::kDescriptionImage, identifier, [this, identifier, failure, handler = std::move(handler)] {
        Bytes image;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            auto it = m_DescriptionImages.find(identifier);
            if (it != m_DescriptionImages.end())
            {
                image = it->second;
                found = true;
            }
        }
        const Error missing{"The achievement has no image"};
        if (failure)
            handler(nullptr, &*failure);
        else if (!found)
            handler(nullptr, &missing);
        else
            handler(&image, nullptr);
    });
}

// Joins progress from the store with the hidden flag from the scripted descriptions. Achievements
// without a report are left out, and a player the store does not know gets an empty list, not an
// error.
void PlayerServices::LoadAchievements(AchievementsHandler handler)
{
    Record("achievements");
    std::optional<Error> failure = TakeFailure(Operation::kAchievements);
    Answer(Operation::kAchievements, std::string(), [this, failure, handler = std::move(handler)] {
        const Error notSignedIn{kNotSignedIn};
        if (failure || !IsAuthenticated())
        {
            handler(nullptr, failure ? &*failure : &notSignedIn);
            return;
        }
        const StoreContents contents = m_Store.Read();
        std::vector<Achievement> achievements;
        auto player = contents.players.find(m_Settings.playerID);
        if (player != contents.players.end())
        {
            std::lock_guard<std::mutex> lock(m_Mutex);
            for (const auto& [identifier, stored] : player->second.achievements)
            {
                Achievement achievement;
                achievement.identifier = identifier;
                achievement.percentComplete = stored.percentComplete;
                achievement.lastReportedDate = stored.lastReportedDate;
                // An achievement without a description stays not hidden; if several share the
                // identifier, the last one decides.
                for (const AchievementDescription& description : m_Descriptions)
                    if (description.identifier == identifier)
                        achievement.hidden = description.hidden;
                achievements.push_back(achievement);
            }
        }
        handler(&achievements, nullptr);
    });
}

void PlayerServices::ReportAchievement(const Achievement& achievement, CompletionHandler handler)
{
    Record("report achievement " + achievement.identifier + " " + Number(achievement.percentComplete));
    std::optional<Error> failure = TakeFailure(Operation::kReportAchievement);
    Answer(Operation::kReportAchievement, achievement.identifier,
           [this, achievement, failure, handler = std::move(handler)] {
               const Error notSignedIn{kNotSignedIn};
               const Error invalid{"The achievement identifier or progress is not valid"};
               const Error notKept{kStoreNotWritten};
               if (failure || !IsAuthenticated())
                   return handler(failure ? &*failure : &notSignedIn);
               // Infinity must stop here, because std::max below would keep it as the best
               // progress from then on. Finite values above 100 pass unclamped.
               if (!IsSoundName(achievement.identifier) || !std::isfinite(achievement.percentComplete))
                   return handler(&invalid);
               const double now = Now();
               const bool kept = m_Store.Modify([&](StoreContents& contents) {
                   StoredAchievement& stored = contents.players[m_Settings.playerID].achievements[achievement.identifier];
                   // Progress does not go back: with 60 stored, a report of 40 leaves 60 and one
                   // of 75 gives 75, while the date moves to now in both cases. The first report
                   // creates the entries through operator[].
                   stored.percentComplete = std::max(stored.percentComplete, achievement.percentComplete);
                   stored.lastReportedDate = now;
               });
               handler(kept ? nullptr : &notKept);
           });
}

// Clears the local player's achievements and leaves that player's scores and all other players
// alone.
void PlayerServices::ResetAchievements(CompletionHandler handler)
{
    Record("reset achievements");
    std::optional<Error> failure = TakeFailure(Operation::kResetAchievements);
    Answer(Operation::kResetAchievements, std::string(), [this, failure, handler = std::move(handler)] {
        const Error notSignedIn{kNotSignedIn};
        const Error notKept{kStoreNotWritten};
        if (failure || !IsAuthenticated())
            return handler(failure ? &*failure : &notSignedIn);
        const bool kept = m_Store.Modify(
            [&](StoreContents& contents) { contents.players[m_Settings.playerID].achievements.clear(); });
        handler(kept ? nullptr : &notKept);
    });
}

void PlayerServices::ReportScore(const std::string& category, int64_t value, CompletionHandler handler)
{
    Record("report score " + category + " " + std::to_string(value));
    std::optional<Error> failure = TakeFailure(Operation::kReportScore);
    Answer(Operation::kReportScore, category, [this, category, value, failure, handler = std::move(handler)] {
        const Error notSignedIn{kNotSignedIn};
        const Error invalid{"The board category is not valid"};
        const Error notKept{kStoreNotWritten};
        if (failure || !IsAuthenticated())
            return handler(failure ? &*failure : &notSignedIn);
        if (!IsSoundName(category))
            return handler(&invalid);
        const double now = Now();
        const bool kept = m_Store.Modify([&](StoreContents& contents) {
            std::map<std::string, StoredScore>& scores = contents.players[m_Settings.playerID].scores;
            auto found = scores.find(category);
            // Strictly greater, so repeating a best of 500 keeps its first date, which ranks it
            // ahead of later ties; 501 replaces value and date. Testing for a missing entry lets a
            // first score of zero or below be kept.
            if (found == scores.end() || value > found->second.value)
                scores[category] = StoredScore{value, now};
        });
        handler(kept ? nullptr : &notKept);
    });
}

// Gathers the scores of every player in the store plus the scripted ones, unranked, so a player
// may appear more than once until RankScores runs. It takes m_Mutex itself; callers must not hold
// it.
std::vector<Score> PlayerServices::ScoresOfBoard(const std::string& category)
{
    std::vector<Score> scores;
    const StoreContents contents = m_Store.Read();
    for (const auto& [playerID, player] : contents.players)
    {
        auto found = player.scores.find(category);
        if (found != player.scores.end())
            scores.push_back(StoredToScore(playerID, category, found->second));
    }
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const Score& score : m_OtherScores)
        if (score.category == category)
            scores.push_back(score);
    return scores;
}

// Filters, ranks, then cuts out the range. The query is read from the leaderboard when the answer
// runs, so its fields must stay unchanged until loading ends; the captured shared pointer keeps
// the object alive that long. A null leaderboard returns with no log line and no handler call.
void PlayerServices::LoadScores(std::shared_ptr<Leaderboard> leaderboard, ScoresHandler handler)
{
    if (!leaderboard)
        return;
    const std::optional<std::vector<std::string>>& playerIDs = leaderboard->GetPlayerIDs();
    Record("load scores " + leaderboard->category +
           (playerIDs ? " players " + Joined(*playerIDs) : " scope " + std::to_string(leaderboard->playerScope)) +
           " time " + std::to_string(leaderboard->timeScope) + " range " + std::to_string(leaderboard->rangeStart) + "," +
           std::to_string(leaderboard->rangeLength));
    std::optional<Error> failure = TakeFailure(Operation::kLoadScores);
    leaderboard->SetLoading(true);
    Answer(Operation::kLoadScores, leaderboard->category, [this, leaderboard, failure, handler = std::move(handler)] {
        const Error notSignedIn{kNotSignedIn};
        const Error invalid{"The board category or range is not valid"};
        ScoreLoadResult result;
        const std::optional<std::vector<std::string>>& only = leaderboard->GetPlayerIDs();
        const Error* error = failure ? &*failure : nullptr;
        // A missing sign-in or an invalid query replaces the scripted failure and leaves the
        // result empty. With explicit players the range goes unchecked because it is not used.
        if (!IsAuthenticated())
            error = &notSignedIn;
        else if (!IsSoundName(leaderboard->category) ||
                 (!only && !IsValidRange(leaderboard->rangeStart, leaderboard->rangeLength)))
            error = &invalid;
        else
        {
            // A scripted failure still answers with the board's scores, as a platform may.
            std::vector<Score> scores = ScoresOfBoard(leaderboard->category);
            std::vector<std::string> friends;
            {
                std::lock_guard<std::mutex> lock(m_Mutex);
                friends = m_Friends;
                auto title = m_BoardTitles.find(leaderboard->category);
                result.title = title != m_BoardTitles.end() ? title->second : leaderboard->category;
            }
            const double now = Now();
            // Filtering before ranking makes ranks and maxRange count the matching entries, and
            // lets a player's recent score stand in when a better one is too old. The time scope
            // applies to explicit players too. Friends-only keeps the local player, who need not
            // be in the friends list.
            std::erase_if(scores, [&](const Score& score) {
                if (!IsInTimeScope(score.date, leaderboard->timeScope, now))
                    return true;
                if (only)
                    return std::find(only->begin(), only->end(), score.playerID) == only->end();
                return leaderboard->playerScope == kPlayerScopeFriendsOnly && score.playerID != m_Settings.playerID &&
                       std::find(friends.begin(), friends.end(), score.playerID) == friends.end();
            });
            RankScores(scores);
            result.maxRange = static_cast<uint32_t>(scores.size());
            // Searched in the full ranking, so the local player's entry is found even when its
            // rank lies outside the range.
            for (const Score& score : scores)
                if (score.playerID == m_Settings.playerID)
                    result.localPlayerScore = score;
            if (only)
                result.scores = scores;
            else
            {
                // Rank 1 sits at index 0. With start 11, length 10 and 15 scores, indexes 10 to 14
                // are copied; a start past the end copies none. IsValidRange has ensured a start
                // of at least 1, so the subtraction cannot wrap.
                const size_t first = static_cast<size_t>(leaderboard->rangeStart) - 1;
                for (size_t i = first; i < scores.size() && i < first + static_cast<size_t>(leaderboard->rangeLength); ++i)
                    result.scores.push_back(scores[i]);
            }
        }
        handler(result, error);
        // Cleared after the handler returns, so IsLoading is still true inside it.
        leaderboard->SetLoading(false);
    });
}

std::unique_ptr<AchievementsScreen> PlayerServices::CreateAchievementsScreen()
{
    Record("achievements screen");
    return std::make_unique<AchievementsScreen>();
}

std::unique_ptr<LeaderboardScreen> PlayerServices::CreateLeaderboardScreen()
{
    Record("leaderboard screen");
    return std::make_unique<LeaderboardScreen>();
}

// Takes effect at the next StartSignIn; an attempt already started keeps the outcome it settled
// on.
void PlayerServices::ScriptSignIn(SignInMode mode)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_SignInMode = mode;
}

void PlayerServices::ScriptAuthenticated(bool authenticated)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Authenticated = authenticated;
}

void PlayerServices::ScriptPlayer(const Player& player)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Players[player.playerID] = player;
}

void PlayerServices::ScriptPhoto(const std::string& playerID, Bytes png)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Photos[playerID] = std::move(png);
}

void PlayerServices::ScriptFriends(std::vector<std::string> playerIDs)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Friends = std::move(playerIDs);
}

void PlayerServices::ScriptDescriptions(std::vector<AchievementDescription> descriptions)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Descriptions = std::move(descriptions);
}

void PlayerServices::ScriptDescriptionImage(const std::string& identifier, Bytes png)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_DescriptionImages[identifier] = std::move(png);
}

// Adds without replacing, so one player may have several scores on a board and the best within the
// query counts. These scores stay in memory and are not written to the store.
void PlayerServices::ScriptScore(const Score& score)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_OtherScores.push_back(score);
    if (m_OtherScores.back().formattedValue.empty())
        m_OtherScores.back().formattedValue = std::to_string(score.value);
}

void PlayerServices::ScriptBoardTitle(const std::string& category, const std::string& title)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_BoardTitles[category] = title;
}

// Queues one failure for each of the next count requests of the operation, behind those already
// waiting. A count of 0 or less adds none.
void PlayerServices::ScriptFailure(Operation operation, const std::string& description, int count)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (int i = 0; i < count; ++i)
        m_Failures[operation].push_back(Error{description});
}

// Affects answers handed over from now on. Turning it off does not post those already parked; they
// still need ReleaseHeld.
void PlayerServices::HoldAnswers(Operation operation, bool hold)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Held[operation] = hold;
}

// Posts the oldest parked answer that matches, one per call, and returns false when there is none.
// An empty key matches any; answers parked with an empty key can be found in no other way. Going
// through Answer instead would park it again while the operation is held.
bool PlayerServices::ReleaseHeld(Operation operation, const std::string& key)
{
    std::function<void()> answer;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto found = std::find_if(m_HeldAnswers.begin(), m_HeldAnswers.end(), [&](const HeldAnswer& held) {
            return held.operation == operation && (key.empty() || held.key == key);
        });
        if (found == m_HeldAnswers.end())
            return false;
        answer = std::move(found->answer);
        m_HeldAnswers.erase(found);
    }
    m_Worker.Post(std::move(answer));
    return true;
}

int PlayerServices::GetHeldCount(Operation operation) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return static_cast<int>(std::count_if(m_HeldAnswers.begin(), m_HeldAnswers.end(),
                                          [&](const HeldAnswer& held) { return held.operation == operation; }));
}

std::vector<std::string> PlayerServices::GetRequests() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Requests;
}

void PlayerServices::ClearRequests()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Requests.clear();
}

// Parked answers have not reached the worker, so this does not wait for them; release them first.
void PlayerServices::WaitUntilIdle() { m_Worker.WaitUntilIdle(); }

void PlayerServices::SetAnswersStepped(bool stepped) { m_Worker.SetStepped(stepped); }

// Makes the default service on first use, unless one was installed. After installing null, this
// returns null until ResetPlayerServices.
PlayerServices* GetPlayerServices()
{
    if (!g_Installed && !g_Services)
        g_Services = std::make_unique<PlayerServices>();
    return g_Services.get();
}

void InstallPlayerServices(std::unique_ptr<PlayerServices> services)
{
    // The old service finishes its answers before the new one takes over.
    std::unique_ptr<PlayerServices> old = std::move(g_Services);
    old.reset();
    g_Services = std::move(services);
    g_Installed = true;
}

// Clearing the flag lets the next GetPlayerServices build a default service, with none of the old
// scripts.
void ResetPlayerServices()
{
    std::unique_ptr<PlayerServices> old = std::move(g_Services);
    old.reset();
    g_Installed = false;
}

std::string DefaultStorePath()
{
    return uikit::GetUserDirectory(uikit::kLibraryDirectory) + "/PlayerServices/store.json";
}
}  // namespace playerservices
