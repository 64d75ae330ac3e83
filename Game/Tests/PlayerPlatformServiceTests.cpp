// The platform service over the social facade, with a scripted social service: reports are merged
// into the achievement store and sent one at a time, 3 s apart; a confirmed 100-percent report of an
// unannounced achievement shows the pop-up once; completion never goes back; sign-in starts with the
// first menu scene only; descriptions and boards the service cannot match are skipped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Menus/AchievementPopup.h"
#include "Game/Services/PlayerPlatformService.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "Game/Tests/EditorMode.h"
#include "Game/Tests/GamePlayer.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Platform/AchievementInfo.h"
#include "ScriptApi/Platform/AchievementProgress.h"
#include "ScriptApi/Platform/LocalPlayer.h"
#include "ScriptApi/Platform/ScoreBoard.h"
#include "ScriptApi/Platform/ScoreEntry.h"
#include "ScriptApi/Platform/SocialFacade.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/Sprite.h"
#include "ScriptApi/Rendering/SpriteRenderer.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace playerplatformservicetests
{
namespace social = ZelvoEngine::SocialPlatforms;
using managed::Ref;
using managed::String;

// Lets the tests write plain literals where the managed API wants a string reference; the bytes
// are read as UTF-8.
Ref<String> S(const std::string& text) { return String::FromUtf8(text); }

// Records what reaches the platform and keeps the callbacks for the test to answer.
class ScriptedSocial final : public managed::Object, public social::ISocialService
{
    MANAGED_CLASS(ScriptedSocial, managed::Object)
public:
    // One report as the service delivered it. The time is game time taken from the clock at the
    // moment of delivery, so two entries can be subtracted to measure the gap between reports.
    struct Sent
    {
        std::string id;
        double percent;
        double time;
    };
    Ref<social::LocalPlayer> player;
    std::vector<Sent> sent;
    // Grows in step with sent: answers[i] is the callback for sent[i]. Until a test invokes it,
    // that report counts as in flight.
    std::vector<Ref<social::CompletionCallback>> answers;
    // Counts the calls instead of answering them, so a test can tell a second login from the
    // first.
    int authentications = 0;
    // A plain function pointer, so a lambda assigned here cannot capture. That is why the fixture
    // is reached through a static pointer.
    double (*clock)() = nullptr;

    Ref<social::ILocalPlayer> get_localPlayer() override { return player; }
    // Records and returns without answering, which leaves the order and the outcome of the
    // confirmations to the test.
    void ReportProgress(Ref<String> identifier, double percent, Ref<social::CompletionCallback> callback) override
    {
        // Without a clock the time is 0, so a gap between two reports means something only after
        // the fixture has set one.
        sent.push_back({identifier->ToUtf8(), percent, clock ? clock() : 0});
        answers.push_back(callback);
    }
    void LoadAchievementDescriptions(Ref<social::AchievementInfoCallback>) override {}
    void LoadAchievements(Ref<social::AchievementProgressCallback>) override {}
    // Unlike progress reports, a score is confirmed at once, inside the call, so score traffic
    // needs no scripted answer.
    void ReportScore(int64_t, Ref<String>, Ref<social::CompletionCallback> callback) override { callback->Invoke(true); }
    Ref<social::IScoreBoard> CreateScoreBoard() override { return managed::New<social::ScoreBoard>(); }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI() override {}
    // The callback is dropped, so signing in never changes the player. Whether the player counts
    // as authenticated is decided by the fixture or the test through SetAuthenticated.
    void Authenticate(Ref<social::ILocalPlayer>, Ref<social::CompletionCallback>) override { ++authentications; }
    void LoadFriends(Ref<social::ILocalPlayer>, Ref<social::CompletionCallback>) override {}
    void LoadScores(Ref<social::IScoreBoard>, Ref<social::CompletionCallback>) override {}
    bool IsBoardLoading(Ref<social::IScoreBoard>) override { return false; }
};

// Runs the reporter, the store and the service as three scene objects in a compiled game, with the
// scripted service behind the facade. Tests call the service directly, advance time with RunFrames
// and answer through m_Social.
class PlayerPlatformServiceTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        // Both instances are statics and outlive a single test. They are cleared before the game
        // is compiled so that this test cannot pick up an object belonging to an earlier one.
        Game::AchievementReporter::instance = nullptr;
        Game::SecondaryXmlStore::instance = nullptr;
        // A fatal failure inside a helper ends only that helper, so the wrapper is needed to stop
        // SetUp as well.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"AchievementReporter", "SecondaryXmlStore", "PlayerPlatformService"},
            gametest::ScriptObject("Reporter", "AchievementReporter") + "," + gametest::ScriptObject("Store", "SecondaryXmlStore") +
                "," + gametest::ScriptObject("Service", "PlayerPlatformService"))));
        m_Social = managed::New<ScriptedSocial>();
        m_Social->player = managed::New<social::LocalPlayer>();
        // Signed in by default. A test for the signed-out case has to switch this off before it
        // sends the menu scene event.
        m_Social->player->SetAuthenticated(true);
        // Set before the clock, whose lambda follows this pointer without a null check.
        s_Test = this;
        m_Social->clock = [] { return s_Test->Now(); };
        // Installed before Start, so the scripts already meet the scripted service when they wake.
        social::SocialFacade::s_Service = m_Social;
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        m_Service = Find<Game::PlayerPlatformService>("Service");
        ASSERT_TRUE(m_Service);
        ASSERT_TRUE(Game::SecondaryXmlStore::instance);
        // Compares object identity: the reporter must hold this very service, not merely one of
        // the same type.
        ASSERT_EQ(Game::AchievementReporter::get_Instance()->Service.Get(), static_cast<managed::Object*>(m_Service.Get()))
            << "the service registers itself when it wakes";
        // Assigned by hand because the scene description above contains no pop-up.
        m_Service->Popup = MakePopup();
    }
    void TearDown() override
    {
        // The facade lets go of the scripted service before s_Test is cleared further down,
        // because a report arriving in between would call the clock through that pointer.
        social::SocialFacade::ResetService();
        Game::AchievementReporter::instance = nullptr;
        Game::SecondaryXmlStore::instance = nullptr;
        // Also static, so a handler left here would carry over into the next test.
        Game::PlayerPlatformService::LoginFinished = nullptr;
        s_Test = nullptr;
    }

    // A pop-up with a title mesh: its text tells what it last showed.
    Ref<Game::AchievementPopup> MakePopup()
    {
        Ref<ZelvoEngine::GameObject> root = ZelvoEngine::GameObject::Create(S("Popup"));
        Ref<ZelvoEngine::GameObject> panel = ZelvoEngine::GameObject::Create(S(Game::AchievementPopup::kPanelName));
        panel->get_transform()->SetParent(root->get_transform());
        Ref<ZelvoEngine::GameObject> title = ZelvoEngine::GameObject::Create(S(Game::AchievementPopup::kTitleName));
        title->get_transform()->SetParent(panel->get_transform());
        m_Title = title->AddComponent<ZelvoEngine::TextMesh>();
        // The component goes on last. It finds its panel while it is being added, as the banner
        // test checks right afterwards, so the children must already exist under their expected
        // names.
        return root->AddComponent<Game::AchievementPopup>();
    }
    // A mesh without text reads as empty, so "never shown" and "cleared by the test" look the same
    // to the caller.
    std::string Shown() const { return m_Title->get_text() ? m_Title->get_text()->ToUtf8() : std::string(); }

    // The login starts with the first menu scene; the report routine with it.
    void SignIn()
    {
        // Goes through the event hub, not through a method of the service, so the subscription is
        // tested too. The two frames give the started routines time to run.
        Game::TypedEventHub<Game::SceneKindEvent>::Send(Game::SceneKindEvent(Game::PlayerPlatformService::kLoginSceneKind));
        RunFrames(2);
    }

    // The running test, for the clock lambda. It is valid from SetUp to TearDown and null
    // otherwise.
    static PlayerPlatformServiceTest* s_Test;
    Ref<ScriptedSocial> m_Social;
    Ref<Game::PlayerPlatformService> m_Service;
    Ref<ZelvoEngine::TextMesh> m_Title;
};

PlayerPlatformServiceTest* PlayerPlatformServiceTest::s_Test = nullptr;
}  // namespace playerplatformservicetests

using namespace playerplatformservicetests;

MANAGED_REGISTER(playerplatformservicetests::ScriptedSocial, Game::kGameImage, "", "ScriptedSocial")
{
    // Declares the interface to the managed type system, next to the C++ inheritance above. The
    // player is registered as a managed field; the vectors, the counter and the function pointer
    // are registered as native ones.
    builder.Implements<ZelvoEngine::SocialPlatforms::ISocialService>();
    MANAGED_FIELD(player);
    MANAGED_NATIVE_FIELD(sent);
    MANAGED_NATIVE_FIELD(answers);
    MANAGED_NATIVE_FIELD(authentications);
    MANAGED_NATIVE_FIELD(clock);
}

TEST_F(PlayerPlatformServiceTest, QuickReportsGoInOrderThreeSecondsApartAndThePopUpShowsOnceAfterTheConfirmation)
{
    SignIn();
    // The player is already authenticated, yet the service still asks the platform once.
    EXPECT_EQ(m_Social->authentications, 1);
    m_Service->ReportProgress(S("first_level"), 50);
    m_Service->ReportProgress(S("first_level"), 100);
    // No frame has run since the two calls, so the merge happens inside ReportProgress itself;
    // only the sending waits for the routine.
    Game::AchievementProgress stored = Game::SecondaryXmlStore::instance->DictionaryLookupOrDefault(S("first_level"));
    EXPECT_EQ(stored.Percent, 100);
    EXPECT_TRUE(stored.Completed);
    EXPECT_FALSE(stored.Announced);

    RunFrames(200);
    // The 50 is out and unanswered, so the 100 stays queued however many frames pass.
    ASSERT_EQ(m_Social->sent.size(), 1u) << "one report in flight at a time";
    EXPECT_EQ(m_Social->sent[0].percent, 50);
    m_Social->answers[0]->Invoke(true);
    EXPECT_EQ(Shown(), "") << "no pop-up for 50 percent";
    RunFrames(200);
    ASSERT_EQ(m_Social->sent.size(), 2u);
    EXPECT_EQ(m_Social->sent[1].percent, 100);
    // The small tolerance absorbs rounding in the summed frame times.
    EXPECT_GE(m_Social->sent[1].time - m_Social->sent[0].time, 3.0 - 1e-6);
    EXPECT_EQ(Shown(), "") << "not before the confirmation";
    // The pop-up appears within Invoke: the text is checked next without running a frame. The same
    // call marks the stored entry as announced, so the store has to be read again.
    m_Social->answers[1]->Invoke(true);
    EXPECT_EQ(Shown(), "first_level");
    EXPECT_TRUE(Game::SecondaryXmlStore::instance->DictionaryLookupOrDefault(S("first_level")).Announced);

    // Announced: a later 100 is sent but shows nothing.
    m_Title->set_text(S(""));
    // The title was emptied just before, so a repeated pop-up would give itself away by writing
    // the identifier back.
    m_Service->ReportProgress(S("first_level"), 100);
    RunFrames(200);
    ASSERT_EQ(m_Social->sent.size(), 3u);
    m_Social->answers[2]->Invoke(true);
    EXPECT_EQ(Shown(), "");
}

TEST_F(PlayerPlatformServiceTest, ALowerReportKeepsTheHighestPercentAndTheCompletion)
{
    SignIn();
    m_Service->ReportProgress(S("breaker"), 100);
    // The store keeps the maximum, here max(100, 30) = 100.
    m_Service->ReportProgress(S("breaker"), 30);
    Game::AchievementProgress stored = Game::SecondaryXmlStore::instance->DictionaryLookupOrDefault(S("breaker"));
    EXPECT_EQ(stored.Percent, 100);
    EXPECT_TRUE(stored.Completed) << "once complete it stays complete";
}

TEST_F(PlayerPlatformServiceTest, AFailedReportIsDroppedAndTheQueueGoesOn)
{
    SignIn();
    // Both reports are at 100, so a missing pop-up for the first can come only from the failed
    // answer, not from the percentage.
    m_Service->ReportProgress(S("a"), 100);
    m_Service->ReportProgress(S("b"), 100);
    RunFrames(200);
    ASSERT_EQ(m_Social->sent.size(), 1u);
    m_Social->answers[0]->Invoke(false);
    EXPECT_EQ(Shown(), "");
    EXPECT_FALSE(Game::SecondaryXmlStore::instance->DictionaryLookupOrDefault(S("a")).Announced);
    RunFrames(200);
    ASSERT_EQ(m_Social->sent.size(), 2u);
    // The next report is "b", not "a" again: a failure frees the queue without a retry.
    EXPECT_EQ(m_Social->sent[1].id, "b");
}

TEST_F(PlayerPlatformServiceTest, OnlyTheFirstMenuSceneStartsTheLogin)
{
    Game::TypedEventHub<Game::SceneKindEvent>::Send(Game::SceneKindEvent(2));
    RunFrames(2);
    EXPECT_EQ(m_Social->authentications, 0) << "another scene kind starts nothing";
    SignIn();
    SignIn();
    EXPECT_EQ(m_Social->authentications, 1) << "a second menu scene starts nothing";
}

TEST_F(PlayerPlatformServiceTest, SignedOutNothingIsStoredOrQueued)
{
    // Must come before SignIn. The scripted login does not answer, so the player stays signed out
    // for the whole test.
    m_Social->player->SetAuthenticated(false);
    SignIn();
    m_Service->ReportProgress(S("first_level"), 100);
    RunFrames(200);
    EXPECT_TRUE(m_Social->sent.empty());
    // Asks for the key itself, because a lookup with a default would not tell a missing entry from
    // an empty one.
    EXPECT_FALSE(Game::SecondaryXmlStore::instance->Progress->ContainsKey(S("first_level")));
}

TEST_F(PlayerPlatformServiceTest, InTheEditorASignedInPlayersReportIsNeitherStoredNorQueued)
{
    SignIn();
    {
        // Editor mode lasts until the end of this block. The frames afterwards run outside it, so
        // a report that had been queued by mistake would still be sent and noticed.
        gametest::EditorModeScope editor;
        ASSERT_TRUE(ZelvoEngine::Application::get_isEditor());
        m_Service->ReportProgress(S("first_level"), 100);
    }
    RunFrames(200);
    EXPECT_TRUE(m_Social->sent.empty());
    EXPECT_FALSE(Game::SecondaryXmlStore::instance->Progress->ContainsKey(S("first_level")));
    // The counter-check: the same call with the same player is stored now, so the editor mode
    // alone made the difference.
    m_Service->ReportProgress(S("first_level"), 100);
    EXPECT_TRUE(Game::SecondaryXmlStore::instance->Progress->ContainsKey(S("first_level"))) << "out of the editor it is";
}

TEST_F(PlayerPlatformServiceTest, UnknownDescriptionsAndBoardsWithoutAScoreAreSkipped)
{
    Ref<social::AchievementProgress> progress = social::AchievementProgress::New(S("known"), 40);
    auto loaded = social::RecordArray<social::IAchievementProgress>::New(1);
    (*loaded)[0] = progress;
    // Progress has to arrive before the descriptions, which take their percentage from it. The
    // handlers are called directly because the scripted load calls never answer.
    m_Service->OnAchievementsLoaded(loaded);
    auto known = managed::New<social::AchievementInfo>();
    known->identifier = S("known");
    known->title = S("Known");
    auto unknown = managed::New<social::AchievementInfo>();
    unknown->identifier = S("unknown");
    // The unmatched description sits first, so the known one is reached only if the loop carries
    // on past a skipped entry.
    auto descriptions = social::RecordArray<social::IAchievementInfo>::New(2);
    (*descriptions)[0] = unknown;
    (*descriptions)[1] = known;
    EXPECT_NO_THROW(m_Service->OnDescriptionsLoaded(descriptions));
    Game::AchievementInfo info;
    ASSERT_TRUE(m_Service->Achievements->TryGetValue(S("known"), info));
    EXPECT_EQ(info.Percent, 40);
    EXPECT_EQ(info.Title->ToUtf8(), "Known");
    EXPECT_FALSE(m_Service->Achievements->ContainsKey(S("unknown")));

    auto board = managed::New<social::ScoreBoard>();
    board->set_category(S("unplayed"));
    board->SetTitle(S("Unplayed"));
    // With no score of the local player the board still gets an entry, with the value 0, instead
    // of failing.
    EXPECT_NO_THROW(m_Service->OnBoardLoaded(board));
    Game::BoardScore score;
    ASSERT_TRUE(m_Service->BoardScores->TryGetValue(S("unplayed"), score));
    EXPECT_EQ(score.Value, 0);
    auto own = managed::New<social::ScoreEntry>();
    // Only the text form is set, so the number 1234 expected below has to be derived from "1234".
    own->formattedValue = S("1234");
    own->rank = 3;
    board->SetLocalPlayerScore(own);
    // Loading the same board again replaces the earlier entry: 0 becomes 1234, with rank 3.
    m_Service->OnBoardLoaded(board);
    ASSERT_TRUE(m_Service->BoardScores->TryGetValue(S("unplayed"), score));
    EXPECT_EQ(score.Value, 1234);
    EXPECT_EQ(score.Rank, 3);
}

// The banner of an achievement whose icon is neither a sprite nor a texture: the texture renderer
// shows (without a texture), the sprite renderer does not; the banner outlives scene loads.
TEST_F(PlayerPlatformServiceTest, ABannerWithoutAnIconShowsTheTextureRendererAndSurvivesSceneLoads)
{
    // Named differently from the fixture's own pop-up, so the count by name at the end sees this
    // object alone.
    Ref<ZelvoEngine::GameObject> root = ZelvoEngine::GameObject::Create(S("Banner"));
    Ref<ZelvoEngine::GameObject> panel = ZelvoEngine::GameObject::Create(S(Game::AchievementPopup::kPanelName));
    panel->get_transform()->SetParent(root->get_transform());
    Ref<ZelvoEngine::GameObject> icon = ZelvoEngine::GameObject::Create(S(Game::AchievementPopup::kIconName));
    icon->get_transform()->SetParent(panel->get_transform());
    Ref<ZelvoEngine::MeshRenderer> iconRenderer = icon->AddComponent<ZelvoEngine::MeshRenderer>();
    Ref<ZelvoEngine::GameObject> sprite = ZelvoEngine::GameObject::Create(S(Game::AchievementPopup::kIconSpriteName));
    sprite->get_transform()->SetParent(panel->get_transform());
    Ref<ZelvoEngine::SpriteRenderer> spriteRenderer = sprite->AddComponent<ZelvoEngine::SpriteRenderer>();
    Ref<ZelvoEngine::GameObject> title = ZelvoEngine::GameObject::Create(S(Game::AchievementPopup::kTitleName));
    title->get_transform()->SetParent(panel->get_transform());
    Ref<ZelvoEngine::TextMesh> titleMesh = title->AddComponent<ZelvoEngine::TextMesh>();
    Ref<Game::AchievementPopup> banner = root->AddComponent<Game::AchievementPopup>();
    ASSERT_TRUE(banner->panel);
    // Already true without a frame or a show call, so the position is set while the component is
    // being added.
    EXPECT_FLOAT_EQ(panel->get_transform()->get_position().y, 13.0f) << "parked above the view";

    // Switched off first, so that finding it enabled afterwards proves the pop-up turned it on.
    iconRenderer->set_enabled(false);
    banner->ShowAchievement(S("no_icon"));
    EXPECT_TRUE(iconRenderer->get_enabled());
    EXPECT_FALSE(spriteRenderer->get_enabled());
    EXPECT_FALSE(spriteRenderer->get_sprite());
    // No description has been loaded in this test, so the title falls back to the identifier.
    EXPECT_EQ(titleMesh->get_text()->ToUtf8(), "no_icon");
    RunFrames(40);

    LoadLevel(0);
    RunFrames(2);
    // Zero would mean the banner went down with the old scene, two that the load had made another.
    EXPECT_EQ(CountObjectsNamed("Banner"), 1) << "one banner for the whole run";
}
