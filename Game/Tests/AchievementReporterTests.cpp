// The achievement reporter in the player: reports reach the platform object once it is set, checked
// reports consult the threshold table, and nothing is reported (or crashes) before a platform exists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Services/NullPlatformService.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Tests/RecordingAchievementPlatform.h"
#include "Game/Tests/GamePlayer.h"
#include "ScriptApi/Core/Debug.h"

namespace achievementreportertests
{
using gametest::RecordingPlatform;

// Runs the player with one reporter and one level context in the scene. The singletons are statics
// that outlive a test, so the reporter and XML store instances are cleared before the scene starts
// and again afterwards.
class AchievementReporterTest : public gametest::GamePlayerTest
{
protected:
    void SetUp() override
    {
        Game::AchievementReporter::instance = nullptr;
        Game::SecondaryXmlStore::instance = nullptr;
        // A failed ASSERT inside Compile leaves only Compile. The wrapper makes SetUp stop as
        // well, so Start never runs on a scene that did not build.
        ASSERT_NO_FATAL_FAILURE(Compile(gametest::GameDescription(
            {"AchievementReporter", "LevelContext"},
            gametest::ScriptObject("Reporter", "AchievementReporter") + "," + gametest::ScriptObject("Context", "LevelContext"))));
        ASSERT_NO_FATAL_FAILURE(Start());
        RunFrames(1);
        reporter = Game::AchievementReporter::get_Instance();
        ASSERT_TRUE(reporter);
        // The two numbers are the thresholds for a debug build (2) and for other builds (50). The
        // test of checked reports relies on both.
        gametest::AddAchievementDefinition(managed::String::FromUtf8("breaker"), 2, 50);
    }
    void TearDown() override
    {
        Game::ProgressStore::Store = nullptr;
        Game::LevelContext::instance = nullptr;
        Game::AchievementReporter::instance = nullptr;
        Game::SecondaryXmlStore::instance = nullptr;
    }

    // Builds a check that accepts thresholds up to `count`: AtLeast(49) turns down 50, AtLeast(50)
    // accepts it. The count is captured by value, so the check may be called after this function
    // has returned.
    static managed::Ref<Game::AchievementReporter::ThresholdCheck> AtLeast(int32_t count)
    {
        // Static, so the address given as the key stays valid after the return. Each check built
        // here carries the same key.
        static const int kKey = 0;
        return Game::AchievementReporter::ThresholdCheck::FromCallable(
            &kKey, [count](int32_t threshold) { return count >= threshold; });
    }

    managed::Ref<Game::AchievementReporter> reporter;
};
}  // namespace achievementreportertests

using namespace achievementreportertests;

// Tells the managed runtime that the recording platform implements the service interface, which
// lets the tests hand it to SetService, and lists its recording members as native fields.
MANAGED_REGISTER(gametest::RecordingPlatform, Game::kGameImage, "", "RecordingPlatform")
{
    builder.Implements<Game::IPlatformService>();
    MANAGED_NATIVE_FIELD(reports);
    MANAGED_NATIVE_FIELD(scores);
    MANAGED_NATIVE_FIELD(achievementScreens);
    MANAGED_NATIVE_FIELD(leaderboardScreens);
}

// Both are defined out of line, so exactly one source file linked into the test program may hold
// these definitions.
gametest::RecordingPlatform::RecordingPlatform() = default;
gametest::RecordingPlatform::~RecordingPlatform() = default;

// Nothing here calls SetService. The calls without a result have nothing to compare: they pass by
// returning without a crash or an exception.
TEST_F(AchievementReporterTest, WithoutAServiceEveryCallDoesNothingAndAnswersFalse)
{
    reporter->ReportProgress(managed::String::FromUtf8("breaker"), 100);
    EXPECT_FALSE(reporter->ReportProgressChecked(managed::String::FromUtf8("breaker"), AtLeast(0), 100));
    EXPECT_FALSE(reporter->IsLoggedIn());
    EXPECT_FALSE(reporter->IsOverlayOpen());
    reporter->Login();
    reporter->ShowAchievements();
    reporter->ShowLeaderboards();
    reporter->LoadAchievements();
    reporter->LoadLeaderboards();
    reporter->ShowLeaderboard(managed::String::FromUtf8("board"));
    reporter->ResendProgress();
    reporter->ResetAchievements();
    reporter->CloseOverlay();
    std::vector<bool> heard;
    static const int kKey = 0;
    // The callback has to run before ReportScore returns, because the list is compared straight
    // afterwards. It must hold exactly one false: silence would fail the test just as a second
    // answer would.
    reporter->ReportScore(managed::String::FromUtf8("board"), 5,
                          Game::AchievementReporter::ScoreReported::FromCallable(&kKey, [&heard](bool taken) { heard.push_back(taken); }));
    EXPECT_EQ(heard, std::vector<bool>{false}) << "the score's callback hears it was not taken";
}

TEST_F(AchievementReporterTest, CheckedReportsUseTheBuildsThresholdAndSkipUnknownAchievements)
{
    managed::Ref<RecordingPlatform> platform = managed::New<RecordingPlatform>();
    Game::AchievementReporter::SetService(platform);
    // Picks the threshold the running build uses from the "breaker" definition, so the test holds
    // in either build. The refused count below is then 1 or 49.
    const int32_t due = ZelvoEngine::Debug::get_isDebugBuild() ? 2 : 50;

    // This check would accept any threshold up to 1000, so the refusal can only come from the name
    // having no definition.
    EXPECT_FALSE(reporter->ReportProgressChecked(managed::String::FromUtf8("unknown"), AtLeast(1000), 100));
    EXPECT_FALSE(reporter->ReportProgressChecked(managed::String::FromUtf8("breaker"), AtLeast(due - 1), 100));
    EXPECT_TRUE(platform->reports.empty());
    EXPECT_TRUE(reporter->ReportProgressChecked(managed::String::FromUtf8("breaker"), AtLeast(due), 100));
    ASSERT_EQ(platform->reports.size(), 1u);
    EXPECT_EQ(platform->reports[0].first, "breaker");
    EXPECT_EQ(platform->reports[0].second, 100);

    // "anything" has no definition either, yet it is reported: the plain call does not consult the
    // table. 12.5 is exact in binary, so comparing for equality is sound.
    reporter->ReportProgress(managed::String::FromUtf8("anything"), 12.5);
    ASSERT_EQ(platform->reports.size(), 2u);
    EXPECT_EQ(platform->reports[1].second, 12.5) << "plain reports pass through unchanged";
}

TEST_F(AchievementReporterTest, BrokenPartsAreCountedInPlayedLevelsAndReportTheHighestAchievementReached)
{
    using Game::PartBase;
    managed::Ref<RecordingPlatform> platform = managed::New<RecordingPlatform>();
    Game::AchievementReporter::SetService(platform);
    // Each pair holds the same number twice, so the thresholds are 5, 3 and 2 in debug and other
    // builds alike.
    gametest::AddAchievementDefinition(managed::String::FromUtf8(PartBase::kBrokenPartAchievementA), 5, 5);
    gametest::AddAchievementDefinition(managed::String::FromUtf8(PartBase::kBrokenPartAchievementB), 3, 3);
    gametest::AddAchievementDefinition(managed::String::FromUtf8(PartBase::kBrokenPartAchievementC), 2, 2);
    Game::ProgressStore::Store = managed::New<Game::SaveFileStore>(managed::String::FromUtf8(PersistentFolder() + "/counts.dat"),
                                                                    false, managed::String::Empty());
    managed::Ref<Game::LevelContext> context = Game::LevelContext::get_Instance();
    ASSERT_TRUE(context);
    const managed::Ref<managed::String> key = managed::String::FromUtf8(PartBase::kBrokenPartCounterKey);
    // The default of -1 tells a counter that was never written from one stored as 0, so the checks
    // below prove that nothing was saved at all.
    auto stored = [&] { return Game::ProgressStore::GetInt(key, -1, Game::ProgressStore::LocalStore, nullptr); };

    for (int32_t kind : {int32_t(Game::SceneKind::MainMenu), int32_t(Game::SceneKind::FixedLevel)})
    {
        context->sceneKind = kind;
        PartBase::CountBrokenPart();
        EXPECT_EQ(stored(), -1) << "scene kind " << kind << " counts nothing";
    }
    EXPECT_TRUE(platform->reports.empty());

    context->sceneKind = int32_t(Game::SceneKind::Level);
    // Holds a reference while the static is null, so the very same store goes back afterwards and
    // `stored` keeps reading the same counter.
    managed::Ref<Game::SaveFileStore> openStore = Game::ProgressStore::Store;
    Game::ProgressStore::Store = nullptr;
    EXPECT_NO_THROW(PartBase::CountBrokenPart()) << "a part broken before the save store opens is not counted";
    Game::ProgressStore::Store = openStore;
    EXPECT_EQ(stored(), -1);
    // Breaking off through the part itself counts too.
    managed::Ref<ZelvoEngine::GameObject> object = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("Part"));
    managed::Ref<PartBase> part = object->AddComponent<PartBase>();
    ASSERT_TRUE(part);
    // Detaching counts the part without a direct call to CountBrokenPart. It is the first one
    // counted, so the stored value goes from absent to 1, one short of the lowest threshold.
    part->Detach(false);
    EXPECT_EQ(stored(), 1);
    EXPECT_TRUE(platform->reports.empty()) << "no threshold reached at 1";

    // Indexed by count - 2. Count 4 reaches no new threshold, so the highest one already reached,
    // 3, is reported again.
    const char* expected[] = {PartBase::kBrokenPartAchievementC, PartBase::kBrokenPartAchievementB,
                              PartBase::kBrokenPartAchievementB, PartBase::kBrokenPartAchievementA};
    // Reports begin at count 2 and come once per part, so there are count - 1 of them: one at 2,
    // four at 5.
    for (int32_t count = 2; count <= 5; ++count)
    {
        PartBase::CountBrokenPart();
        EXPECT_EQ(stored(), count);
        ASSERT_EQ(platform->reports.size(), size_t(count - 1)) << "one report per broken part at " << count;
        EXPECT_EQ(platform->reports.back().first, expected[count - 2]) << "count " << count;
        EXPECT_EQ(platform->reports.back().second, 100);
    }
}

TEST_F(AchievementReporterTest, ThePlaceholderServiceRemovesItselfAndNeverBecomesActive)
{
    managed::Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(managed::String::FromUtf8("NullService"));
    host->AddComponent<Game::NullPlatformService>();
    // The removal needs frames to take effect. The search by name shows that the whole host object
    // is gone, not just its component.
    RunFrames(2);
    EXPECT_EQ(CountObjectsNamed("NullService"), 0);
    EXPECT_FALSE(reporter->Service);
    EXPECT_FALSE(reporter->IsLoggedIn());
}
