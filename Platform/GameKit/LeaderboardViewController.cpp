/*
 * Makes the leaderboard and achievement screens, view controllers that each carry a view of their
 * own. Both Create functions read one shared flag and answer null while it is off; screens already
 * made are not affected. Done only tells the delegate, if one is set, and does not dismiss the
 * screen itself.
 */
#include "Platform/GameKit/LeaderboardViewController.h"

namespace gamekit
{
namespace
{
bool g_ScreensAvailable = true;
}  // namespace

void SetScreensAvailable(bool available) { g_ScreensAvailable = available; }
bool AreScreensAvailable() { return g_ScreensAvailable; }

std::unique_ptr<LeaderboardViewController> LeaderboardViewController::Create()
{
    if (!g_ScreensAvailable)
        return nullptr;
    return std::unique_ptr<LeaderboardViewController>(new LeaderboardViewController());
}

LeaderboardViewController::LeaderboardViewController() { SetView(&m_ScreenView); }

LeaderboardViewController::~LeaderboardViewController()
{
    DismissViewController(false);
    // The view is a member and is destroyed before the base class, so the base must let go of it
    // here.
    SetView(nullptr);
}

void LeaderboardViewController::Done()
{
    if (m_Delegate != nullptr)
        m_Delegate->LeaderboardViewControllerDidFinish(*this);
}

std::unique_ptr<AchievementViewController> AchievementViewController::Create()
{
    if (!g_ScreensAvailable)
        return nullptr;
    return std::unique_ptr<AchievementViewController>(new AchievementViewController());
}

AchievementViewController::AchievementViewController() { SetView(&m_ScreenView); }

AchievementViewController::~AchievementViewController()
{
    DismissViewController(false);
    SetView(nullptr);
}

void AchievementViewController::Done()
{
    if (m_Delegate != nullptr)
        m_Delegate->AchievementViewControllerDidFinish(*this);
}
}  // namespace gamekit
