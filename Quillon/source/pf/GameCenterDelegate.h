#pragma once
// Presents the platform's leaderboard and achievement screens over the
// application and tells a listener when one opens and when the player closed
// it. The leaderboard opens where the player left the previous one: its
// category and time scope are kept from one screen to the next (the all-time
// scope and no category at first). When the platform cannot make a screen,
// nothing is presented and the listener hears nothing. Main thread.

#include <memory>
#include <string>

#include "Platform/GameKit/LeaderboardViewController.h"

namespace uikit
{
class ViewController;
}

namespace pf {

class GameCenterListener
{
public:
    virtual ~GameCenterListener() = default;
    virtual void onGameCenterViewShown() = 0;
    virtual void onGameCenterViewClosed() = 0;
};

// Whether the platform's leaderboard service can be offered: always on this platform.
bool isGameCenterAvailable();

class GameCenterDelegate : private gamekit::LeaderboardViewControllerDelegate,
                           private gamekit::AchievementViewControllerDelegate
{
public:
    // Not owned; null for none.
    explicit GameCenterDelegate(GameCenterListener* listener);
    ~GameCenterDelegate();
    GameCenterDelegate(const GameCenterDelegate&) = delete;
    GameCenterDelegate& operator=(const GameCenterDelegate&) = delete;

    const std::string& category() const { return m_category; }
    void setCategory(const std::string& category) { m_category = category; }
    int timeScope() const { return m_timeScope; }
    void setTimeScope(int scope) { m_timeScope = scope; }

    static uikit::ViewController* appViewController();
    void showLeaderboard();
    void showAchievements();

private:
    void presentGameCenterViewController(uikit::ViewController* controller);
    void dismissGameCenterViewController(uikit::ViewController* controller);
    void LeaderboardViewControllerDidFinish(gamekit::LeaderboardViewController& controller) override;
    void AchievementViewControllerDidFinish(gamekit::AchievementViewController& controller) override;

    GameCenterListener* m_listener;
    std::string m_category;
    int m_timeScope = gamekit::kLeaderboardTimeScopeAllTime;
    // The screen last presented, kept until the next one is made.
    std::unique_ptr<uikit::ViewController> m_screen;
};

}
