#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/GameKit/LeaderboardViewController.h"
#include "Quillon/source/pf/GameCenterDelegate.h"
#include "TestSupport/UIDriver/UIDriver.h"

struct ScreenLog : pf::GameCenterListener
{
    void onGameCenterViewShown() override { events.push_back("shown"); }
    void onGameCenterViewClosed() override { events.push_back("closed"); }
    std::vector<std::string> events;
};

TEST(PfGameCenterDelegate, TheLeaderboardOpensWhereThePlayerLeftIt)
{
    testsupport::UIDriver driver;
    ScreenLog log;
    pf::GameCenterDelegate delegate(&log);
    EXPECT_TRUE(pf::isGameCenterAvailable());
    delegate.showLeaderboard();
    auto* screen = dynamic_cast<gamekit::LeaderboardViewController*>(driver.GetRootController().GetPresentedViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetTimeScope(), gamekit::kLeaderboardTimeScopeAllTime);
    EXPECT_EQ(screen->GetCategory(), "");
    screen->SetCategory("distance");
    screen->SetTimeScope(gamekit::kLeaderboardTimeScopeWeek);
    screen->Done();
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);

    delegate.showLeaderboard();
    screen = dynamic_cast<gamekit::LeaderboardViewController*>(driver.GetRootController().GetPresentedViewController());
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetCategory(), "distance");
    EXPECT_EQ(screen->GetTimeScope(), gamekit::kLeaderboardTimeScopeWeek);
    screen->Done();

    delegate.showAchievements();
    auto* achievements =
        dynamic_cast<gamekit::AchievementViewController*>(driver.GetRootController().GetPresentedViewController());
    ASSERT_NE(achievements, nullptr);
    achievements->Done();
    EXPECT_EQ(log.events, (std::vector<std::string>{"shown", "closed", "shown", "closed", "shown", "closed"}));
}

TEST(PfGameCenterDelegate, NothingIsPresentedWhenNoScreenCanBeMade)
{
    testsupport::UIDriver driver;
    ScreenLog log;
    pf::GameCenterDelegate delegate(&log);
    gamekit::SetScreensAvailable(false);
    delegate.showLeaderboard();
    delegate.showAchievements();
    gamekit::SetScreensAvailable(true);
    EXPECT_EQ(driver.GetRootController().GetPresentedViewController(), nullptr);
    EXPECT_TRUE(log.events.empty());
}
