/*
 * Finds the player services' screen in the platform's live view tree on each call and keeps no
 * state between calls. Shown, DoneButton and PressDone all start from TopServiceScreen, so they
 * answer for the screen that is on top at that moment.
 */
#include "Game/Services/PresentedServiceScreen.h"

#include "Platform/PlayerServices/ServiceScreens.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/View.h"
#include "Platform/UIKit/Window.h"

namespace Game
{
namespace
{
// The topmost screen the key window's controllers present, when it is one of the service's.
playerservices::ServiceScreen* TopServiceScreen()
{
    uikit::Application* application = uikit::Application::Shared();
    uikit::Window* window = application != nullptr ? application->GetKeyWindow() : nullptr;
    uikit::ViewController* controller = window != nullptr ? window->GetRootViewController() : nullptr;
    // Each controller may present another, so the walk goes on to the last one. Something else
    // presented over a service screen therefore hides it, and the cast below gives null.
    while (controller != nullptr && controller->GetPresentedViewController() != nullptr)
        controller = controller->GetPresentedViewController();
    return dynamic_cast<playerservices::ServiceScreen*>(controller);
}
}  // namespace

PresentedServiceScreen::Kind PresentedServiceScreen::Shown()
{
    playerservices::ServiceScreen* screen = TopServiceScreen();
    if (dynamic_cast<playerservices::AchievementsScreen*>(screen) != nullptr)
        return kAchievements;
    return dynamic_cast<playerservices::LeaderboardScreen*>(screen) != nullptr ? kLeaderboards : kNone;
}

SharingPlace PresentedServiceScreen::DoneButton()
{
    playerservices::ServiceScreen* screen = TopServiceScreen();
    // A service screen of neither known kind is treated like no screen.
    if (screen == nullptr || Shown() == kNone)
        return SharingPlace{};
    uikit::Button& done = screen->GetDoneButton();
    const uikit::Rect frame = done.GetFrame();
    // The frame is relative to the button's superview; converting to nullptr gives window
    // coordinates. A button at (10, 5) in an unscaled superview placed at (0, 20) is reported at
    // (10, 25).
    const uikit::Point origin = done.GetSuperview() != nullptr ? done.GetSuperview()->ConvertPoint(uikit::Point{frame.x, frame.y}, nullptr)
                                                                : uikit::Point{frame.x, frame.y};
    return SharingPlace{origin.x, origin.y, frame.width, frame.height, true};
}

bool PresentedServiceScreen::PressDone()
{
    playerservices::ServiceScreen* screen = TopServiceScreen();
    if (screen == nullptr || Shown() == kNone)
        return false;
    screen->Done();
    return true;
}
}  // namespace Game
