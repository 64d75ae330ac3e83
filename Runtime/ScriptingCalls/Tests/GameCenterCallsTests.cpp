// GameCenterPlatform's and GcLeaderboard's calls: each resolves by its full signature with its C++
// type, hands its request to the shell's operations, answers neutrally without them, and owns the
// native request in the leaderboard object's first field.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Managed/Managed.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/ScriptingCalls/GameCenterOperations.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"
#include "Runtime/ScriptingCalls/Tests/CallResolution.h"

namespace gamecentercallstests_detail
{
// A stand-in for the script-level GcLeaderboard: the request field first.
class Board : public managed::Object
{
    MANAGED_CLASS(Board, managed::Object)
public:
    // Null means no request. The calls store here what CreateLeaderboardRequest returns and set it
    // back to null on Dispose. A field declared ahead of it would move it away from the place
    // where they look.
    void* m_Request = nullptr;
};

// Records instead of acting: each request adds a line of text with its arguments to `calls`, and
// the queries answer with fixed values without being recorded. True, "Ada" and "G:1" differ from
// the answers given without a shell, so a test can tell where an answer came from.
class Operations : public GameCenterOperations
{
public:
    void Authenticate() override { calls.push_back("authenticate"); }
    bool Authenticated() override { return true; }
    std::string UserName() override { return "Ada"; }
    std::string UserID() override { return "G:1"; }
    bool Underage() override { return false; }
    managed::Object* UserImage() override { return nullptr; }
    void LoadFriends() override { calls.push_back("friends"); }
    // Records the length and reads no element, so a test may pass an array whose strings were
    // never filled in.
    void LoadUsers(managed::ArrayBase* ids) override { calls.push_back("users " + std::to_string(ScriptingArrayLength(ids))); }
    void LoadAchievementDescriptions() override { calls.push_back("descriptions"); }
    void LoadAchievements() override { calls.push_back("achievements"); }
    void ReportProgress(const std::string& id, double percent) override
    {
        // std::to_string writes a double with six decimals, so 150.0 is recorded as "150.000000".
        calls.push_back("progress " + id + " " + std::to_string(percent));
    }
    void ReportScore(int64_t score, const std::string& category) override
    {
        calls.push_back("score " + std::to_string(score) + " " + category);
    }
    void LoadScores(const std::string& category) override { calls.push_back("top " + category); }
    void ResetAllAchievements() override { calls.push_back("reset"); }
    void ShowDefaultAchievementBanner(bool show) override { calls.push_back(show ? "banner 1" : "banner 0"); }
    void ShowAchievementsUI() override { calls.push_back("achievements screen"); }
    void ShowLeaderboardUI(const std::string* category, int32_t timeScope) override
    {
        // A null category means that no particular leaderboard was named; it is recorded as "-" to
        // tell it from any name the tests use.
        calls.push_back("leaderboard screen " + (category ? *category : "-") + " " + std::to_string(timeScope));
    }
    void* CreateLeaderboardRequest(managed::Object*, managed::ArrayBase* ids, bool forPlayers) override
    {
        // Numbers the requests 1, 2, 3 and keeps the number in the allocated int, so that later
        // lines can say which request they were given.
        ++created;
        // The ids are read only when the request is for players. The number in "request 2" is how
        // many ids came, not which request it is.
        calls.push_back(forPlayers ? "request " + std::to_string(ScriptingArrayLength(ids)) : "request");
        return new int(created);
    }
    void LoadLeaderboardScores(void* request, const std::string& category, int32_t start, int32_t length,
                               int32_t playerScope, int32_t timeScope) override
    {
        calls.push_back("load " + std::to_string(*static_cast<int*>(request)) + " " + category + " " +
                        std::to_string(start) + " " + std::to_string(length) + " " + std::to_string(playerScope) + " " +
                        std::to_string(timeScope));
    }
    // Says yes for whatever it is given, so a false from Loading must come from the call itself,
    // before it gets here.
    bool IsLeaderboardLoading(void*) override { return true; }
    void ReleaseLeaderboardRequest(void* request) override
    {
        // The number has to be read before the int is deleted. The pointer is useless afterwards,
        // so a request may be released just once.
        calls.push_back("release " + std::to_string(*static_cast<int*>(request)));
        delete static_cast<int*>(request);
    }

    // Grows with each request and is not lowered on release, so a number is never used twice
    // within a test.
    int created = 0;
    std::vector<std::string> calls;
};

constexpr const char* kPlatform = "ZelvoEngine.SocialPlatforms.GameCenter.GameCenterPlatform::";
constexpr const char* kBoard = "ZelvoEngine.SocialPlatforms.GameCenter.GcLeaderboard::";

// F is a plain function type, and `method` is the part of the signature after "::".
template <class F>
F* Platform(const char* method)
{
    return ResolveCall<F>((std::string(kPlatform) + method).c_str());
}

// As Platform, but these are instance calls: F starts with the board, which the signature text
// does not mention.
template <class F>
F* Leaderboard(const char* method)
{
    return ResolveCall<F>((std::string(kBoard) + method).c_str());
}

// Registers the calls before each test but sets no operations, so a test starts without a shell
// and installs m_Operations itself if it needs one.
class GameCenterCallsTest : public ::testing::Test
{
protected:
    GameCenterCallsTest() { RegisterGameCenterCalls(); }
    // m_Operations is a member and dies right after this body, so the global pointer to it has to
    // be cleared here. It also lets the next test start without a shell.
    ~GameCenterCallsTest() override { SetGameCenterOperations(nullptr); }
    Operations m_Operations;
};

// Makes each request once and compares the whole record at the end, so a missing, doubled or
// reordered request fails as well as a wrong argument.
TEST_F(GameCenterCallsTest, RequestsReachTheShellWithTheirArguments)
{
    SetGameCenterOperations(&m_Operations);
    Platform<void()>("Internal_Authenticate()")();
    EXPECT_TRUE(Platform<bool()>("Internal_Authenticated()")());
    EXPECT_EQ(Platform<managed::Ref<managed::String>()>("Internal_UserName()")()->ToUtf8(), "Ada");
    EXPECT_EQ(Platform<managed::Ref<managed::String>()>("Internal_UserID()")()->ToUtf8(), "G:1");
    EXPECT_FALSE(Platform<bool()>("Internal_Underage()")());
    // The operations return a null image, which reaches script code as an empty reference and not
    // as an error.
    EXPECT_TRUE(Platform<managed::Ref<managed::Object>()>("Internal_UserImage()")().IsNull());
    Platform<void()>("Internal_LoadFriends()")();
    Platform<void()>("Internal_LoadAchievementDescriptions()")();
    Platform<void()>("Internal_LoadAchievements()")();
    // 150 is above a full hundred percent and is handed on as it is, without being limited.
    Platform<void(managed::String*, double)>("Internal_ReportProgress(System.String,System.Double)")(
        managed::String::FromUtf8("first").Get(), 150.0);
    // 4294967301 is 2^32 + 5, so a score cut to 32 bits anywhere on the way would be recorded as
    // 5.
    Platform<void(int64_t, managed::String*)>("Internal_ReportScore(System.Int64,System.String)")(
        4294967301LL, managed::String::FromUtf8("runs").Get());
    Platform<void(managed::String*)>("Internal_LoadScores(System.String)")(managed::String::FromUtf8("runs").Get());
    Platform<void()>("Internal_ShowAchievementsUI()")();
    // Script code passes nothing here; the call itself supplies a null category and time scope 2,
    // recorded as "leaderboard screen - 2".
    Platform<void()>("Internal_ShowLeaderboardUI()")();
    auto ids = managed::Array<managed::Ref<managed::String>>::New(3);
    Platform<void(managed::ArrayBase*)>("Internal_LoadUsers(System.String[])")(ids.Get());
    Platform<void()>("Internal_ResetAllAchievements()")();
    Platform<void(bool)>("Internal_ShowDefaultAchievementBanner(System.Boolean)")(true);
    // The same operation as the call without arguments, now with the category and time scope that
    // script code gave: "leaderboard screen runs 1".
    Platform<void(managed::String*, int32_t)>("Internal_ShowSpecificLeaderboardUI(System.String,System.Int32)")(
        managed::String::FromUtf8("runs").Get(), 1);
    EXPECT_EQ(m_Operations.calls,
              (std::vector<std::string>{"authenticate", "friends", "descriptions", "achievements",
                                        "progress first 150.000000", "score 4294967301 runs", "top runs",
                                        "achievements screen", "leaderboard screen - 2", "users 3", "reset", "banner 1",
                                        "leaderboard screen runs 1"}));
}

// Needs the operations to be unset, which holds because the fixture clears them after each test.
TEST_F(GameCenterCallsTest, WithoutTheShellTheAnswersAreNeutral)
{
    EXPECT_FALSE(Platform<bool()>("Internal_Authenticated()")());
    // The answer is an empty string object and not a null reference; otherwise ToUtf8 could not be
    // called on it.
    EXPECT_EQ(Platform<managed::Ref<managed::String>()>("Internal_UserName()")()->ToUtf8(), "");
    EXPECT_EQ(Platform<managed::Ref<managed::String>()>("Internal_UserID()")()->ToUtf8(), "");
    managed::Ref<Board> board = managed::New<Board>();
    // The category is null too. With no shell no request is created, so the field keeps its null
    // and Loading answers false below.
    Leaderboard<void(managed::Object*, managed::String*, int32_t, int32_t, int32_t, int32_t)>(
        "Internal_LoadScores(System.String,System.Int32,System.Int32,System.Int32,System.Int32)")(board.Get(), nullptr, 1,
                                                                                                  10, 0, 2);
    EXPECT_EQ(board->m_Request, nullptr);
    EXPECT_FALSE(Leaderboard<bool(managed::Object*)>("Loading()")(board.Get()));
}

// Follows the request in the board's field through loading, replacement and disposal. The record
// shows that each of the three requests is released exactly once.
TEST_F(GameCenterCallsTest, ALeaderboardOwnsOneRequestAtATime)
{
    SetGameCenterOperations(&m_Operations);
    auto* load = Leaderboard<void(managed::Object*, managed::String*, int32_t, int32_t, int32_t, int32_t)>(
        "Internal_LoadScores(System.String,System.Int32,System.Int32,System.Int32,System.Int32)");
    auto* loadWithUsers = Leaderboard<void(managed::Object*, managed::String*, int32_t, managed::ArrayBase*)>(
        "Internal_LoadScoresWithUsers(System.String,System.Int32,System.String[])");
    auto* loading = Leaderboard<bool(managed::Object*)>("Loading()");
    auto* dispose = Leaderboard<void(managed::Object*)>("Dispose()");

    managed::Ref<Board> board = managed::New<Board>();
    // Without a request: nothing loads, and Dispose only clears the field.
    EXPECT_FALSE(loading(board.Get()));
    dispose(board.Get());
    EXPECT_EQ(board->m_Request, nullptr);
    // An empty record means that disposing without a request never reached the release operation,
    // which would have read through a null pointer.
    EXPECT_TRUE(m_Operations.calls.empty());

    // The numbers are start, length, player scope and time scope in that order, recorded as "load
    // 1 runs 3 5 1 0".
    load(board.Get(), managed::String::FromUtf8("runs").Get(), 3, 5, 1, 0);
    ASSERT_NE(board->m_Request, nullptr);
    EXPECT_TRUE(loading(board.Get()));
    // Any time scope: ranks 1 to 10 of everybody, for those players; the earlier request goes first.
    auto ids = managed::Array<managed::Ref<managed::String>>::New(2);
    for (int32_t timeScope : {0, 2})
        loadWithUsers(board.Get(), managed::String::FromUtf8("runs").Get(), timeScope, ids.Get());
    dispose(board.Get());
    EXPECT_EQ(board->m_Request, nullptr);
    // Each "release" stands before the next "request", so a board never holds two. After "load"
    // and "release" the first number is the request's; after "request" it is the count of ids,
    // which is why "request 2" appears twice.
    EXPECT_EQ(m_Operations.calls,
              (std::vector<std::string>{"request", "load 1 runs 3 5 1 0", "release 1", "request 2", "load 2 runs 1 10 0 0",
                                        "release 2", "request 2", "load 3 runs 1 10 0 2", "release 3"}));
}
}  // namespace gamecentercallstests_detail

// The class is registered as Board and not as GcLeaderboard, so the calls have to reach the
// request without relying on the class name.
MANAGED_REGISTER(gamecentercallstests_detail::Board, "GameCenterCallsTests.dll", "", "Board")
{
    MANAGED_FIELD(m_Request).Private();
}
