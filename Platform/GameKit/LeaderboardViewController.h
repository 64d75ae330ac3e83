#pragma once
// The platform's leaderboard and achievement screens: controllers presented
// modally that show a leaderboard category and time scope (which the player
// may change while the screen is open) or the achievements, and tell their
// delegate when the player is done. Nothing is drawn: a test plays the
// player with SetCategory, SetTimeScope and Done. Creating either fails while
// the service is unavailable (SetScreensAvailable). Main thread.

#include <memory>
#include <string>

#include "Platform/UIKit/View.h"
#include "Platform/UIKit/ViewController.h"

namespace gamekit
{
enum LeaderboardTimeScope
{
    kLeaderboardTimeScopeToday = 0,
    kLeaderboardTimeScopeWeek = 1,
    kLeaderboardTimeScopeAllTime = 2,
};

// Whether the screens can be made; true unless a test says otherwise.
void SetScreensAvailable(bool available);
bool AreScreensAvailable();

class LeaderboardViewController;
class AchievementViewController;

class LeaderboardViewControllerDelegate
{
public:
    virtual void LeaderboardViewControllerDidFinish(LeaderboardViewController& controller) = 0;

protected:
    ~LeaderboardViewControllerDelegate() = default;
};

class AchievementViewControllerDelegate
{
public:
    virtual void AchievementViewControllerDidFinish(AchievementViewController& controller) = 0;

protected:
    ~AchievementViewControllerDelegate() = default;
};

class LeaderboardViewController : public uikit::ViewController
{
public:
    // Null while the screens are unavailable.
    static std::unique_ptr<LeaderboardViewController> Create();
    ~LeaderboardViewController() override;

    // Empty: the default category.
    void SetCategory(const std::string& category) { m_Category = category; }
    const std::string& GetCategory() const { return m_Category; }
    void SetTimeScope(int scope) { m_TimeScope = scope; }
    int GetTimeScope() const { return m_TimeScope; }
    // Not owned.
    void SetLeaderboardDelegate(LeaderboardViewControllerDelegate* delegate) { m_Delegate = delegate; }

    // The player closes the screen.
    void Done();

private:
    LeaderboardViewController();

    uikit::View m_ScreenView;
    std::string m_Category;
    int m_TimeScope = kLeaderboardTimeScopeAllTime;
    LeaderboardViewControllerDelegate* m_Delegate = nullptr;
};

class AchievementViewController : public uikit::ViewController
{
public:
    // Null while the screens are unavailable.
    static std::unique_ptr<AchievementViewController> Create();
    ~AchievementViewController() override;

    // Not owned.
    void SetAchievementDelegate(AchievementViewControllerDelegate* delegate) { m_Delegate = delegate; }
    void Done();

private:
    AchievementViewController();

    uikit::View m_ScreenView;
    AchievementViewControllerDelegate* m_Delegate = nullptr;
};
}  // namespace gamekit
