/*
 * Puts up one platform screen at a time over the root view controller and takes it down when that
 * screen reports that the player finished. Showing runs in a fixed order: make the screen, tell
 * the listener, configure it and set this object as its delegate, store it in m_screen, then
 * present it. The platform calls back through the two DidFinish methods, which dismiss the screen
 * and tell the listener. For the leaderboard, the category and time scope are also copied back, so
 * the next showLeaderboard starts from them.
 */
#include "Quillon/source/pf/GameCenterDelegate.h"

#include "Quillon/source/pf/RootView.h"

namespace pf {

bool isGameCenterAvailable()
{
    return true;
}

GameCenterDelegate::GameCenterDelegate(GameCenterListener* listener) : m_listener(listener) {}

GameCenterDelegate::~GameCenterDelegate() = default;

uikit::ViewController* GameCenterDelegate::appViewController()
{
    return rootViewController();
}

// Without a root view controller nothing is presented; the screen still stays in m_screen.
void GameCenterDelegate::presentGameCenterViewController(uikit::ViewController* controller)
{
    if (uikit::ViewController* app = appViewController())
        app->PresentViewController(controller, true);
}

// The argument is not used: the root view controller that presented the screen is asked to dismiss
// it.
void GameCenterDelegate::dismissGameCenterViewController(uikit::ViewController*)
{
    if (uikit::ViewController* app = appViewController())
        app->DismissViewController(true);
}

void GameCenterDelegate::showLeaderboard()
{
    std::unique_ptr<gamekit::LeaderboardViewController> controller = gamekit::LeaderboardViewController::Create();
    if (!controller)
        return;
    if (m_listener != nullptr)
        m_listener->onGameCenterViewShown();
    controller->SetCategory(m_category);
    controller->SetTimeScope(m_timeScope);
    controller->SetLeaderboardDelegate(this);
    // The plain pointer is taken before the move, because controller is null afterwards. Storing
    // into m_screen destroys the screen from the previous call.
    gamekit::LeaderboardViewController* presented = controller.get();
    m_screen = std::move(controller);
    presentGameCenterViewController(presented);
}

void GameCenterDelegate::showAchievements()
{
    std::unique_ptr<gamekit::AchievementViewController> controller = gamekit::AchievementViewController::Create();
    if (!controller)
        return;
    if (m_listener != nullptr)
        m_listener->onGameCenterViewShown();
    controller->SetAchievementDelegate(this);
    gamekit::AchievementViewController* presented = controller.get();
    m_screen = std::move(controller);
    presentGameCenterViewController(presented);
}

void GameCenterDelegate::LeaderboardViewControllerDidFinish(gamekit::LeaderboardViewController& controller)
{
    dismissGameCenterViewController(&controller);
    // Reading the controller after its dismissal works because m_screen still owns it. Both values
    // are saved before the listener is called, so a listener that asks for category() or
    // timeScope() gets the player's last choice.
    m_category = controller.GetCategory();
    m_timeScope = controller.GetTimeScope();
    if (m_listener != nullptr)
        m_listener->onGameCenterViewClosed();
}

// Achievements have no category or time scope, so nothing is carried over to the next screen.
void GameCenterDelegate::AchievementViewControllerDidFinish(gamekit::AchievementViewController& controller)
{
    dismissGameCenterViewController(&controller);
    if (m_listener != nullptr)
        m_listener->onGameCenterViewClosed();
}

}
