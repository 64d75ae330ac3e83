// The social facade, its records and the Game Center platform at script level: requests become the
// engine's calls (a recording stand-in for the shell answers them), each answer reaches the callback
// of the oldest request of its kind, and the shell's records convert as the platform gives them.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/ScriptingCalls/GameCenterOperations.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/Textures/TextureSystem.h"
#include "ScriptApi/Math/MathLibrary.h"
#include "ScriptApi/Platform/AchievementProgress.h"
#include "ScriptApi/Platform/GameCenterPlatform.h"
#include "ScriptApi/Platform/GcLeaderboard.h"
#include "ScriptApi/Platform/LocalPlayer.h"
#include "ScriptApi/Platform/ScoreBoard.h"
#include "ScriptApi/Platform/ScoreEntry.h"
#include "ScriptApi/Platform/ScriptApiPlatform.h"
#include "ScriptApi/Platform/SocialFacade.h"
#include "ScriptApi/Rendering/ScriptApiRendering.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace gamecenterplatformtests_detail
{
using namespace ZelvoEngine::SocialPlatforms;
using namespace ZelvoEngine::SocialPlatforms::GameCenter;
using managed::Ref;

Ref<managed::String> Text(const char* text) { return managed::String::FromUtf8(text); }
// Null becomes a readable word, so a comparison with an unexpected null fails with a message
// instead of dereferencing it.
std::string Utf8(const Ref<managed::String>& text) { return text.IsNull() ? "(null)" : text->ToUtf8(); }

// The shell's side as the calls reach it: every call is recorded; requests load until answered.
class RecordingOperations : public GameCenterOperations
{
public:
    // Stands for one leaderboard query. The flag stays true until a test clears it by hand, which
    // plays the part of the shell finishing its work.
    struct Request
    {
        bool loading = true;
    };

    // Nothing is answered here. A test delivers the answer itself by calling the matching callback
    // wrapper of GameCenterPlatform, which lets it choose the moment and the order.
    void Authenticate() override { calls.push_back("authenticate"); }
    bool Authenticated() override { return authenticated; }
    std::string UserName() override { return "Ada"; }
    std::string UserID() override { return "G:1"; }
    // True rather than false, so that a player whose isUnderage turns true must have been filled
    // from the shell.
    bool Underage() override { return true; }
    managed::Object* UserImage() override { return nullptr; }
    void LoadFriends() override { calls.push_back("friends"); }
    void LoadUsers(managed::ArrayBase* identifiers) override
    {
        calls.push_back("users " + std::to_string(ScriptingArrayLength(identifiers)));
    }
    void LoadAchievementDescriptions() override { calls.push_back("descriptions"); }
    void LoadAchievements() override { calls.push_back("achievements"); }
    // The cast drops the fraction to keep the recorded text simple: 150.0 is logged as 150, and
    // 99.9 would be logged as 99.
    void ReportProgress(const std::string& identifier, double percent) override
    {
        calls.push_back("progress " + identifier + " " + std::to_string(static_cast<int>(percent)));
    }
    void ReportScore(int64_t score, const std::string& category) override
    {
        calls.push_back("score " + std::to_string(score) + " " + category);
    }
    void LoadScores(const std::string& category) override { calls.push_back("top score " + category); }
    void ResetAllAchievements() override { calls.push_back("reset"); }
    void ShowDefaultAchievementBanner(bool show) override { calls.push_back(show ? "banner on" : "banner off"); }
    void ShowAchievementsUI() override { calls.push_back("achievements screen"); }
    // The category comes as a pointer because it is optional; null means that no particular board
    // was asked for and is recorded as (none).
    void ShowLeaderboardUI(const std::string* category, int32_t timeScope) override
    {
        calls.push_back("leaderboard screen " + (category != nullptr ? *category : "(none)") + " " +
                        std::to_string(timeScope));
    }
    // The platform keeps the returned raw pointer as its handle. Each Request sits in its own heap
    // allocation, so when the vector grows the unique_ptrs move but the Requests do not, and
    // earlier handles stay valid.
    void* CreateLeaderboardRequest(managed::Object*, managed::ArrayBase* identifiers, bool forPlayers) override
    {
        requests.push_back(std::make_unique<Request>());
        calls.push_back(forPlayers ? "request for " + std::to_string(ScriptingArrayLength(identifiers)) + " players"
                                   : "request");
        return requests.back().get();
    }
    void LoadLeaderboardScores(void*, const std::string& category, int32_t rangeStart, int32_t rangeLength,
                               int32_t playerScope, int32_t timeScope) override
    {
        calls.push_back("board " + category + " " + std::to_string(rangeStart) + " " + std::to_string(rangeLength) + " " +
                        std::to_string(playerScope) + " " + std::to_string(timeScope));
    }
    // The handle must be a pointer that CreateLeaderboardRequest returned, since the cast back
    // from void* is unchecked. This query is not recorded, so polling leaves the call list
    // unchanged.
    bool IsLeaderboardLoading(void* request) override { return static_cast<Request*>(request)->loading; }
    // Records the release without freeing the Request, which the vector owns until the test ends.
    // Tests can thus still look at a released request.
    void ReleaseLeaderboardRequest(void*) override { calls.push_back("release"); }

    // Tests flip this to sign the player in or out. Changing it notifies nobody; the platform sees
    // it when it next asks.
    bool authenticated = false;
    std::vector<std::string> calls;
    std::vector<std::unique_ptr<Request>> requests;
};

// Runs the real facade and platform against the recording shell. The engine is started once, while
// the shell, the platform's static state and the facade's service are renewed for each test.
class GameCenterPlatformTest : public ::testing::Test
{
protected:
    GameCenterPlatformTest()
    {
        static bool s_Ready = [] {
            if (::Object::GetTypeRecord(kTexture2DClassID) == nullptr)
                RegisterTextureClasses();
            StartScriptingEngineOnce();
            RegisterScriptApiPlatformClasses();
            RegisterScriptApiRenderingClasses();
            ZelvoEngine::RegisterMathLibrary();
            // The script manager belongs to the process and not to this fixture, so one that is
            // already loaded is kept.
            if (!HasLoadedMonoManager())
                CreateScriptManager({"ZelvoEngine.dll"});
            RegisterScriptingCalls();
            return true;
        }();
        (void)s_Ready;
        // The shell is a member of the fixture, so each test has to install its own. The two
        // resets follow because the platform and the service live in statics that would otherwise
        // carry players, friends and waiting callbacks over from the test before.
        SetGameCenterOperations(&m_Shell);
        GameCenterPlatform::ResetStaticState();
        SocialFacade::ResetService();
    }
    // Callbacks from Recorder hold a pointer to this fixture, so none may stay behind in static
    // state once it is gone. The resets run while the shell is still installed, and the pointer to
    // it is cleared before m_Shell is destroyed.
    ~GameCenterPlatformTest() override
    {
        GameCenterPlatform::ResetStaticState();
        SocialFacade::ResetService();
        SetGameCenterOperations(nullptr);
    }

    // Goes through the facade, so it returns the very platform that the facade's calls use. The
    // reference is widened to Object first and then cast down to the concrete class.
    Ref<GameCenterPlatform> Platform()
    {
        return managed::Cast<GameCenterPlatform>(Ref<managed::Object>(SocialFacade::get_service()));
    }

    // A completion that records "<name> true/false".
    Ref<CompletionCallback> Recorder(const std::string& name)
    {
        // The name is captured by copy because the callback may run long after the argument has
        // gone. The answers of a test go to one list, so their order across different kinds of
        // request can be checked too.
        return CompletionCallback::FromCallable(this, [this, name](bool success) {
            m_Answers.push_back(name + (success ? " true" : " false"));
        });
    }

    RecordingOperations m_Shell;
    std::vector<std::string> m_Answers;
    LogMessageCapture m_Log;
};

TEST_F(GameCenterPlatformTest, TheFirstLocalPlayerReadMakesThePlatformWithAPlayerNotSignedIn)
{
    Ref<ILocalPlayer> player = SocialFacade::get_localPlayer();
    ASSERT_FALSE(player.IsNull());
    EXPECT_FALSE(Platform().IsNull());
    EXPECT_EQ(SocialFacade::get_service(), SocialFacade::get_service());
    EXPECT_EQ(Utf8(player->get_alias()), PlayerProfile::kDefaultAlias);
    EXPECT_EQ(Utf8(player->get_playerId()), PlayerProfile::kDefaultPlayerId);
    EXPECT_FALSE(player->get_isAuthenticated());
    // Refers to the same object as player, not to a copy. The last check of this test reads
    // through it and so proves that signing in fills the existing player.
    Ref<LocalPlayer> local = managed::Cast<LocalPlayer>(Ref<managed::Object>(player));
    EXPECT_EQ(local->get_presence(), 3);
    // Before sign-in the friends are an empty array and the photo is a texture 32 pixels wide;
    // neither is null.
    ASSERT_FALSE(local->get_friends().IsNull());
    EXPECT_EQ(local->get_friends()->GetLength(), 0);
    ASSERT_FALSE(local->get_photo().IsNull());
    EXPECT_EQ(local->get_photo()->get_width(), 32);

    // Once the platform reports a signed-in player, reading fills the player once.
    m_Shell.authenticated = true;
    // No authenticate request was made. The read itself notices that the shell now reports a
    // signed-in player and copies name, id and age flag.
    player = SocialFacade::get_localPlayer();
    EXPECT_TRUE(player->get_isAuthenticated());
    EXPECT_EQ(Utf8(player->get_alias()), "Ada");
    EXPECT_EQ(Utf8(player->get_playerId()), "G:1");
    EXPECT_TRUE(local->get_isUnderage());
}

// Checks what Construct and the short New leave behind, reading through the getters that scripts
// use.
TEST_F(GameCenterPlatformTest, FreshRecordsHoldTheirDefaults)
{
    Ref<ScoreBoard> board = managed::Cast<ScoreBoard>(Ref<managed::Object>(SocialFacade::CreateScoreBoard()));
    EXPECT_EQ(board->get_range().start, 1);
    EXPECT_EQ(board->get_range().length, 10);
    EXPECT_EQ(board->get_playerScope(), PlayerScope::Global);
    EXPECT_EQ(board->get_timeScope(), BoardTimeScope::AllTime);
    ASSERT_FALSE(board->get_scores().IsNull());
    EXPECT_EQ(board->get_scores()->GetLength(), 0);
    ASSERT_FALSE(board->get_playerIds().IsNull());
    EXPECT_EQ(board->get_playerIds()->GetLength(), 0);
    EXPECT_FALSE(board->get_isLoading());
    EXPECT_EQ(board->get_localPlayerScore()->get_value(), 0);

    Ref<ScoreEntry> entry = ScoreEntry::New(Text("board"), 12);
    EXPECT_EQ(entry->get_rank(), -1);
    ASSERT_FALSE(entry->get_formattedValue().IsNull());
    EXPECT_EQ(Utf8(entry->get_formattedValue()), "");
    EXPECT_EQ(Utf8(entry->get_playerId()), PlayerProfile::kDefaultPlayerId);

    // Made without arguments, so the values come from AchievementProgress::Construct; its date has
    // zero ticks and is not the Unix epoch that converted records start from.
    Ref<AchievementProgress> progress = managed::New<AchievementProgress>();
    EXPECT_EQ(Utf8(progress->get_identifier()), AchievementProgress::kDefaultIdentifier);
    EXPECT_EQ(progress->get_lastReportedDate().get_Ticks(), 0);
    EXPECT_NE(Utf8(entry->ToString()).find("Rank: '-1'"), std::string::npos);
}

TEST_F(GameCenterPlatformTest, GuardedRequestsAnswerAtOnceWithoutASignedInPlayer)
{
    // The recorder has its answer as soon as the call returns: without a signed-in player the
    // request is refused on the spot, with one log message.
    SocialFacade::ReportScore(5, Text("board"), Recorder("score"));
    EXPECT_EQ(m_Answers, std::vector<std::string>{"score false"});
    EXPECT_EQ(m_Log.CountContaining("must sign in"), 1u);
    // Starts at -1 so that 0 can only come from the callback. The lambda takes the length without
    // a null check, so the refusal must deliver an empty list and not null.
    int loaded = -1;
    SocialFacade::LoadAchievements(AchievementProgressCallback::FromCallable(
        this, [&](Ref<RecordArray<IAchievementProgress>> list) { loaded = list->GetLength(); }));
    EXPECT_EQ(loaded, 0);
    EXPECT_FALSE(Platform()->IsBoardLoading(SocialFacade::CreateScoreBoard()));
    // The refused requests were stopped before the shell, otherwise the score or the achievements
    // would be listed here.
    EXPECT_TRUE(m_Shell.calls.empty());
    // The unguarded ones reach the engine.
    SocialFacade::ShowLeaderboardUI();
    // Week reaches the shell as 1. The general call before it names no board, so its category
    // arrives as a null pointer, with time scope 2.
    GameCenterPlatform::ShowSpecificLeaderboardUI(Text("board"), BoardTimeScope::Week);
    EXPECT_EQ(m_Shell.calls, (std::vector<std::string>{"leaderboard screen (none) 2", "leaderboard screen board 1"}));
}

// Each kind of request has its own queue, answered oldest first. The progress answer between the
// two score answers therefore does not use up the second score request: first hears true, second
// hears false.
TEST_F(GameCenterPlatformTest, EachRequestHearsItsOwnAnswerOnce)
{
    m_Shell.authenticated = true;
    SocialFacade::ReportScore(5, Text("board"), Recorder("first"));
    SocialFacade::ReportScore(6, Text("board"), Recorder("second"));
    // The percentage is passed on unclamped, which the recorded 150 confirms.
    SocialFacade::ReportProgress(Text("ach"), 150.0, Recorder("progress"));
    GameCenterPlatform::ScoreCallbackWrapper(true);
    GameCenterPlatform::ProgressCallbackWrapper(false);
    GameCenterPlatform::ScoreCallbackWrapper(false);
    // An answer that no request waits for goes nowhere.
    GameCenterPlatform::ScoreCallbackWrapper(true);
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"first true", "progress false", "second false"}));
    EXPECT_EQ(m_Shell.calls, (std::vector<std::string>{"score 5 board", "score 6 board", "progress ach 150"}));
}

TEST_F(GameCenterPlatformTest, AnAuthenticateAnswerWithoutARequestLeavesThePlayerAlone)
{
    Ref<ILocalPlayer> player = SocialFacade::get_localPlayer();
    m_Shell.authenticated = true;
    // The shell already reports a signed-in player, but no Authenticate call is waiting, so this
    // answer must not fill the player.
    GameCenterPlatform::AuthenticateCallbackWrapper(1);
    // Reads the field directly. Going through SocialFacade::get_localPlayer would itself fill a
    // signed-in player and hide what is being tested.
    EXPECT_FALSE(managed::Cast<LocalPlayer>(Ref<managed::Object>(player))->isAuthenticated);
    player->Authenticate(Recorder("sign in"));
    EXPECT_EQ(m_Shell.calls, std::vector<std::string>{"authenticate"});
    // The same answer now meets a waiting request: its callback hears true, and the player has the
    // shell's name.
    GameCenterPlatform::AuthenticateCallbackWrapper(1);
    EXPECT_EQ(m_Answers, std::vector<std::string>{"sign in true"});
    EXPECT_EQ(Utf8(player->get_alias()), "Ada");
}

// Covers the edges of the conversions: how the two halves of a score join, which integers count as
// true, and what becomes of fields the shell left unset.
TEST_F(GameCenterPlatformTest, RecordsConvertAsThePlatformGivesThem)
{
    struct ScoreCase
    {
        int32_t low, high;
        int64_t value;
    };
    // The value is high times 2^32 plus low read as unsigned: high 1 and low 5 give 4294967296 + 5
    // = 4294967301. The third case has the top bit of low set and must give 2147483648; extending
    // its sign would make the score negative. The last case puts the sign bit in high and gives
    // the smallest 64-bit value.
    for (const ScoreCase& c : {ScoreCase{5, 1, 4294967301LL}, ScoreCase{-1, -1, -1}, ScoreCase{int32_t(0x80000000), 0, 2147483648LL},
                               ScoreCase{0, int32_t(0x80000000), INT64_MIN}})
    {
        GcScoreData data;
        data.valueLow = c.low;
        data.valueHigh = c.high;
        EXPECT_EQ(data.ToScoreEntry()->get_value(), c.value) << c.low << " " << c.high;
    }
    GcAchievementData achievement;
    achievement.identifier = Text("ach");
    achievement.percentComplete = 150.0;
    // A value other than 0 or 1 on purpose: 7 still counts as completed. The friend flag further
    // down is stricter, as 2 is not taken as true there.
    achievement.completed = 7;
    Ref<AchievementProgress> progress = achievement.ToAchievementProgress();
    // No report date was set, and the conversion lands on the start of 1970, not on the zero ticks
    // of a fresh AchievementProgress.
    EXPECT_EQ(progress->get_lastReportedDate().get_Year(), 1970);
    EXPECT_EQ(progress->get_lastReportedDate().get_Ticks(), managed::DateTime::UnixEpochTicks);
    EXPECT_TRUE(progress->get_isCompleted());
    EXPECT_FALSE(progress->get_isHidden());
    EXPECT_EQ(progress->get_percentComplete(), 150.0);
    // A tick is 100 nanoseconds, so one second is 10000000 ticks. Negative seconds count back from
    // the epoch instead of being clamped to it.
    EXPECT_EQ(DateOfSeconds(-1).get_Ticks(), managed::DateTime::UnixEpochTicks - 10000000);

    GcUserProfileData profile;
    profile.alias = Text("Bea");
    profile.isFriend = 2;
    Ref<PlayerProfile> converted = profile.ToPlayerProfile();
    EXPECT_FALSE(converted->get_isFriend()) << "only 1 is a friend";
    EXPECT_EQ(converted->get_presence(), 3);
    // An id that the shell did not give stays null; the default player id is not filled in.
    EXPECT_TRUE(converted->get_playerId().IsNull());
}

// Follows a friends answer step by step: the list is sized, its slots are filled by index, photos
// are added, and the trigger hands the list to the player and answers the callback.
TEST_F(GameCenterPlatformTest, FriendsFillTheirListAndBadIndicesChangeNothing)
{
    m_Shell.authenticated = true;
    Ref<ILocalPlayer> player = SocialFacade::get_localPlayer();
    Platform()->LoadFriends(player, Recorder("friends"));
    // Makes two slots, so indices 0 and 1 are valid. Until SetFriends fills a slot it holds null.
    GameCenterPlatform::ClearFriends(2);
    GcUserProfileData data;
    data.alias = Text("Bea");
    data.isFriend = 1;
    GameCenterPlatform::SetFriends(data, 0);
    GameCenterPlatform::SetFriends(data, 2);
    GameCenterPlatform::SetFriends(data, -1);
    Ref<ZelvoEngine::Texture2D> photo = ZelvoEngine::Texture2D::Create(4, 4);
    GameCenterPlatform::SetFriendImage(photo, 2);
    GameCenterPlatform::SetFriendImage(photo, 1);
    // Two messages come from SetFriends with 2 and -1, and two from SetFriendImage: index 2 is out
    // of range, and index 1 is in range but its slot has no friend yet.
    EXPECT_EQ(m_Log.CountContaining("does not have"), 4u);
    GameCenterPlatform::SetFriendImage(photo, 0);
    GameCenterPlatform::TriggerFriendsCallbackWrapper(1);
    EXPECT_EQ(m_Answers, std::vector<std::string>{"friends true"});
    Ref<RecordArray<PlayerProfile>> friends = managed::Cast<LocalPlayer>(Ref<managed::Object>(player))->get_friends();
    ASSERT_EQ(friends->GetLength(), 2);
    EXPECT_EQ(Utf8((*friends)[0]->get_alias()), "Bea");
    // The same texture object is attached to the friend, not a copy of it.
    EXPECT_EQ((*friends)[0]->get_photo(), photo);
    EXPECT_TRUE((*friends)[1].IsNull());
    // A list of the same length is kept; another length starts anew.
    GameCenterPlatform::ClearFriends(2);
    // The comparison is by identity, so the player holds the very array that the platform keeps in
    // s_Friends.
    EXPECT_EQ(GameCenterPlatform::s_Friends, friends);
    // A negative length is ignored and the current list stays in place.
    GameCenterPlatform::ClearFriends(-4);
    EXPECT_EQ(GameCenterPlatform::s_Friends, friends);
    GameCenterPlatform::ClearFriends(1);
    EXPECT_NE(GameCenterPlatform::s_Friends, friends);
}

// Loads one board twice with different settings, then answers both. Each load creates its own
// GcLeaderboard query, and the loading state follows the newest one.
TEST_F(GameCenterPlatformTest, BoardsLoadThroughTheirOwnQueryAndAnswerFromTheLatest)
{
    m_Shell.authenticated = true;
    Ref<ScoreBoard> board = managed::Cast<ScoreBoard>(Ref<managed::Object>(SocialFacade::CreateScoreBoard()));
    board->category = Text("runs");
    board->range = ScoreRange{3, 5};
    board->playerScope = PlayerScope::FriendsOnly;
    board->timeScope = BoardTimeScope::Today;
    board->LoadScores(Recorder("first load"));
    ASSERT_EQ(m_Shell.requests.size(), 1u);
    EXPECT_TRUE(Platform()->IsBoardLoading(board));
    // Clears the flag in the shell without delivering an answer. That the board stops loading at
    // once shows that the platform asks the shell each time and does not wait for the callback.
    m_Shell.requests[0]->loading = false;
    EXPECT_FALSE(Platform()->IsBoardLoading(board));

    // Two null strings are enough here, since the recording shell looks at the number of
    // identifiers only.
    board->playerIds = GameCenterPlatform::StringArray::New(2);
    board->LoadScores(Recorder("second load"));
    // The first request is already finished, so true can come only from the second one.
    EXPECT_TRUE(Platform()->IsBoardLoading(board)) << "the board's latest query runs";
    // A query for named players drops the board's own range and player scope: 3 5 and FriendsOnly
    // (1) become 1 10 and 0. The time scope is 0 in both lines, which is how Today is passed.
    EXPECT_EQ(m_Shell.calls, (std::vector<std::string>{"request", "board runs 3 5 1 0", "request for 2 players",
                                                       "board runs 1 10 0 0"}));

    // The answers fill the board through its query, then reach the loads in order.
    Ref<GcLeaderboard> query = GameCenterPlatform::m_GcBoards->get_Item(0);
    // Only the low half of the value is set, and with the high half at zero the score reads as 9.
    auto scores = managed::Array<GcScoreData>::New(1);
    (*scores)[0].valueLow = 9;
    (*scores)[0].rank = 1;
    query->SetScores(scores);
    query->SetMaxRange(40);
    query->SetTitle(Text("Runs"));
    GameCenterPlatform::LeaderboardCallbackWrapper(true);
    EXPECT_EQ(GameCenterPlatform::m_GcBoards->get_Count(), 1) << "an answered query leaves the list";
    // The second load fails, and the checks below still find 40, the title and the score of the
    // first: a failed answer does not wipe what the board holds.
    GameCenterPlatform::LeaderboardCallbackWrapper(false);
    EXPECT_EQ(GameCenterPlatform::m_GcBoards->get_Count(), 0);
    EXPECT_EQ(m_Answers, (std::vector<std::string>{"first load true", "second load false"}));
    EXPECT_EQ(board->get_maxRange(), 40u);
    EXPECT_EQ(Utf8(board->get_title()), "Runs");
    ASSERT_EQ(board->get_scores()->GetLength(), 1);
    EXPECT_EQ((*board->get_scores())[0]->get_value(), 9);
    // The second request's flag is still true in the shell, yet the board is not loading, because
    // its query has left the list and is no longer asked.
    EXPECT_FALSE(Platform()->IsBoardLoading(board));
}

// Queries and load callbacks are matched by position, so disposing a query has to remove its
// callback with it. Otherwise the next answer would go to the wrong load.
TEST_F(GameCenterPlatformTest, ADisposedQueryLeavesWithItsCallback)
{
    m_Shell.authenticated = true;
    Ref<IScoreBoard> first = SocialFacade::CreateScoreBoard();
    Ref<IScoreBoard> second = SocialFacade::CreateScoreBoard();
    first->LoadScores(Recorder("first"));
    second->LoadScores(Recorder("second"));
    GameCenterPlatform::m_GcBoards->get_Item(0)->Dispose();
    EXPECT_EQ(m_Shell.calls.back(), "release");
    // The first load was disposed unanswered, so this answer belongs to the second. The first
    // recorder never hears anything.
    GameCenterPlatform::LeaderboardCallbackWrapper(true);
    EXPECT_EQ(m_Answers, std::vector<std::string>{"second true"});

    // Without a board the setters do nothing.
    Ref<GcLeaderboard> orphan = GcLeaderboard::New(nullptr);
    // The query was made with a null board, so there is nothing to fill and no request to poll;
    // the setters must return quietly and Loading must be false.
    orphan->SetScores(managed::Array<GcScoreData>::New(2));
    orphan->SetTitle(Text("x"));
    EXPECT_FALSE(orphan->Loading());
}
}  // namespace gamecenterplatformtests_detail
