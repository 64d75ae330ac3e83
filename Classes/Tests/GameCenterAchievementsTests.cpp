// The shell's Game Center achievements through the script-level classes: descriptions and their
// images, progress reports through the cache, resets, the achievements screen, and pictures that
// are no PNG photos.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/GameCenterAchievements.h"
#include "Classes/GameCenterCallbackQueue.h"
#include "Classes/GameCenterImages.h"
#include "Classes/Tests/GameCenterShellTest.h"
#include "Platform/Managed/Managed.h"
#include "Runtime/Textures/Texture2D.h"
#include "ScriptApi/Platform/AchievementInfo.h"
#include "ScriptApi/Platform/GameCenterPlatform.h"
#include "ScriptApi/Platform/LocalPlayer.h"
#include "ScriptApi/Platform/SocialFacade.h"

namespace gamecenterachievementstests
{
using namespace gamecentershelltest;
using namespace ZelvoEngine::SocialPlatforms;
using namespace ZelvoEngine::SocialPlatforms::GameCenter;
using managed::Ref;
using playerservices::Operation;

Ref<managed::String> Text(const std::string& text) { return managed::String::FromUtf8(text); }

class GameCenterAchievementsTest : public GameCenterShellTest
{
protected:
    // Runs anew before each test. The service is told that the player is signed in before the
    // local player is first asked for, so no test here has to go through a sign-in.
    GameCenterAchievementsTest()
    {
        m_Services->ScriptAuthenticated(true);
        SocialFacade::get_localPlayer();
    }

    // Reports and lets the answer arrive; "" when nothing was answered.
    std::string Report(const char* identifier, double percent)
    {
        // Old answers go first, so that a report without an answer gives "" and not the result of
        // an earlier one.
        m_Answers.clear();
        SocialFacade::ReportProgress(Text(identifier), percent, Recorder("progress"));
        // Settle lets the service's answer arrive and be queued; Frame then hands out one queued
        // callback, which Recorder writes down as "progress true" or "progress false".
        Settle();
        Frame();
        return m_Answers.empty() ? "" : m_Answers.back();
    }

    size_t ReportRequests() const
    {
        size_t count = 0;
        // rfind with position 0 can match only at the start, so this counts the requests that
        // begin with the prefix.
        for (const std::string& request : m_Services->GetRequests())
            count += request.rfind("report achievement", 0) == 0 ? 1 : 0;
        return count;
    }
};

TEST_F(GameCenterAchievementsTest, ADescriptionWhoseImageFailsGetsNoneAndTheTriggerWaitsForEveryImage)
{
    m_Services->ScriptDescriptions({playerservices::AchievementDescription{"first", "First", "Done", "To do", true, 10},
                                    playerservices::AchievementDescription{"second", "Second", "", "", false, 20}});
    m_Services->ScriptDescriptionImage("first", PhotoPNG(4, 4));
    // Held image answers let the test choose their order: the second is let go before the first,
    // yet the list must keep the order of the descriptions.
    m_Services->HoldAnswers(Operation::kDescriptionImage, true);
    std::vector<Ref<RecordArray<IAchievementInfo>>> heard;
    SocialFacade::LoadAchievementDescriptions(AchievementInfoCallback::FromCallable(
        this, [&heard](Ref<RecordArray<IAchievementInfo>> infos) { heard.push_back(infos); }));
    Settle();
    // No image was scripted for "second", so this answer is a failure. It counts as arrived, but
    // the queue stays empty while "first" is outstanding.
    EXPECT_TRUE(m_Services->ReleaseHeld(Operation::kDescriptionImage, "second"));
    Settle();
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0);
    EXPECT_TRUE(m_Services->ReleaseHeld(Operation::kDescriptionImage, "first"));
    Settle();
    // One trigger for the whole load, not one for each image.
    ASSERT_EQ(GetQueuedGameCenterCallbackCount(), 1);
    Frame();
    ASSERT_EQ(heard.size(), 1u);
    ASSERT_EQ(heard[0]->GetLength(), 2);
    Ref<AchievementInfo> first = managed::Cast<AchievementInfo>(Ref<managed::Object>((*heard[0])[0]));
    Ref<AchievementInfo> second = managed::Cast<AchievementInfo>(Ref<managed::Object>((*heard[0])[1]));
    EXPECT_EQ(first->get_title()->ToUtf8(), "First");
    EXPECT_TRUE(first->get_isHidden());
    EXPECT_EQ(first->get_maximumPoints(), 10);
    ASSERT_FALSE(first->get_image().IsNull());
    EXPECT_EQ(first->get_image()->get_width(), 4);
    EXPECT_TRUE(second->get_image().IsNull());
}

TEST_F(GameCenterAchievementsTest, AFailedDescriptionsLoadQueuesAnEmptyListThenTheTrigger)
{
    m_Services->ScriptFailure(Operation::kDescriptions, "offline");
    // -1 tells a callback that never ran from one that got an empty list, which gives 0.
    int heard = -1;
    SocialFacade::LoadAchievementDescriptions(AchievementInfoCallback::FromCallable(
        this, [&heard](Ref<RecordArray<IAchievementInfo>> infos) { heard = infos->GetLength(); }));
    Settle();
    // The failure puts two entries in the queue, and a frame hands out one, so the callback is
    // sure to have run only after two calls of Frame.
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 2);
    Frame();
    Frame();
    EXPECT_EQ(heard, 0);
}

TEST_F(GameCenterAchievementsTest, ProgressGoesOutOnlyWhenItRisesThroughTheCache)
{
    // Loading first builds the cache while the service has no achievements, so the reports below
    // are compared with the cache and need no load of their own.
    SocialFacade::LoadAchievements(AchievementProgressCallback::FromCallable(this, [](auto) {}));
    Settle();
    // Nothing is cached for "first" yet, so 50 is a rise. Then 40 is lower and a second 50 is
    // equal, and both are answered false without a request.
    EXPECT_EQ(Report("first", 50.0), "progress true");
    EXPECT_EQ(Report("first", 40.0), "progress false");
    EXPECT_EQ(Report("first", 50.0), "progress false");
    EXPECT_EQ(ReportRequests(), 1u) << "nothing to report reaches no service";
    EXPECT_EQ(Report("first", 150.0), "progress true");
    EXPECT_EQ(m_Services->GetRequests().back(), "report achievement first 150") << "not clamped";
    // 160 is above the cached 150, but an achievement at 100 or more counts as complete, so a
    // further rise isn't sent.
    EXPECT_EQ(Report("first", 160.0), "progress false") << "already complete";
    m_Services->ScriptFailure(Operation::kReportAchievement, "offline");
    EXPECT_EQ(Report("second", 10.0), "progress false");

    bool reset = false;
    GameCenterPlatform::ResetAllAchievements(CompletionCallback::FromCallable(this, [&reset](bool done) { reset = done; }));
    Settle();
    Frame();
    EXPECT_TRUE(reset);
    // The reset clears the service's records and not the cache, so 150 stays. A later report of
    // "first" would still be measured against it.
    ASSERT_TRUE(GetCachedGameCenterAchievement("first").has_value());
    EXPECT_EQ(GetCachedGameCenterAchievement("first")->percentComplete, 150.0) << "the cache keeps the old percentages";

    std::vector<std::string> loaded;
    SocialFacade::LoadAchievements(AchievementProgressCallback::FromCallable(
        this, [&loaded](Ref<RecordArray<IAchievementProgress>> list) {
            for (int32_t i = 0; i < list->GetLength(); ++i)
                loaded.push_back((*list)[i]->get_identifier()->ToUtf8());
        }));
    Settle();
    EXPECT_TRUE(loaded.empty()) << "the service forgot them";
}

TEST_F(GameCenterAchievementsTest, TheFirstReportBuildsTheCacheAndIsAnsweredWhenThatLoadFails)
{
    m_Services->ScriptFailure(Operation::kAchievements, "offline");
    // With no cache yet, the report has to load the achievements first. That load fails, so no
    // report is sent and nothing is cached, but the caller still gets its answer.
    EXPECT_EQ(Report("first", 30.0), "progress false");
    EXPECT_EQ(ReportRequests(), 0u);
    EXPECT_FALSE(GetCachedGameCenterAchievement("first").has_value());
    // Set before the next report, because the record made by that report takes the banner setting
    // with it into the cache.
    GameCenterPlatform::ShowDefaultAchievementBanner(true);
    // The failed load left no cache behind, so this report loads again. It succeeds without new
    // scripting: the scripted failure was used up by the first load.
    EXPECT_EQ(Report("first", 30.0), "progress true");
    ASSERT_TRUE(GetCachedGameCenterAchievement("first").has_value());
    EXPECT_TRUE(GetCachedGameCenterAchievement("first")->showsCompletionBanner);
}

TEST_F(GameCenterAchievementsTest, LoadedAchievementsCarryTheirRecords)
{
    EXPECT_EQ(Report("first", 100.0), "progress true");
    std::vector<Ref<IAchievementProgress>> loaded;
    SocialFacade::LoadAchievements(AchievementProgressCallback::FromCallable(
        this, [&loaded](Ref<RecordArray<IAchievementProgress>> list) {
            for (int32_t i = 0; i < list->GetLength(); ++i)
                loaded.push_back((*list)[i]);
        }));
    // No Frame follows: the loaded list reaches its callback directly when the answer arrives, not
    // through the one-a-frame queue.
    Settle();
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]->get_percentComplete(), 100.0);
    EXPECT_TRUE(loaded[0]->get_isCompleted());
    // A tick is 100 nanoseconds, so 10000000 ticks make a second, and the expected date is 1000000
    // seconds after the Unix epoch.
    EXPECT_EQ(loaded[0]->get_lastReportedDate().get_Ticks(),
              managed::DateTime::UnixEpochTicks + 1000000LL * 10000000LL);
}

TEST_F(GameCenterAchievementsTest, TheAchievementsScreenIsPresentedAndItsDoneDismissesIt)
{
    SocialFacade::ShowAchievementsUI();
    // The cast gives null both when nothing is presented and when another kind of screen is, so
    // the check below covers both.
    auto* screen = dynamic_cast<playerservices::AchievementsScreen*>(m_Presenter.GetPresentedViewController());
    ASSERT_NE(screen, nullptr);
    screen->Done();
    EXPECT_EQ(m_Presenter.GetPresentedViewController(), nullptr);
    Settle();
    EXPECT_EQ(GetQueuedGameCenterCallbackCount(), 0) << "closing sends nothing";
}

TEST_F(GameCenterAchievementsTest, PicturesThatAreNoSoundPNGGiveThePlaceholder)
{
    playerservices::Bytes good = PhotoPNG(8, 6);
    playerservices::Bytes huge = good;
    // In a PNG the width is stored in bytes 16 to 19, highest byte first. The good picture has 00
    // 00 00 08 there; with 0x10 in byte 17 it reads 0x00100008, which is 1048584.
    huge[16] = 0x00;
    huge[17] = 0x10;  // a declared width of about a million
    const std::vector<std::pair<const char*, playerservices::Bytes>> cases = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o'}},
        {"truncated", playerservices::Bytes(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
        {"huge", huge},
    };
    for (const auto& [name, bytes] : cases)
    {
        managed::Ref<managed::Object> image = CreateTextureFromPNG(bytes);
        Texture2D* texture = NativeTexture(image.Get());
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_EQ(texture->GetDataWidth(), kPlaceholderImageSide) << name;
    }
    // The undamaged picture keeps its own 8x6 size, which shows that the placeholders above come
    // from the damage and not from a decoder that refuses everything.
    Texture2D* texture = NativeTexture(CreateTextureFromPNG(good).Get());
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->GetDataWidth(), 8);
    EXPECT_EQ(texture->GetDataHeight(), 6);
}
}  // namespace gamecenterachievementstests
