#pragma once
// The service's own screens, which the caller presents modally: the sign-in screen and the
// achievements and leaderboard screens. Their look is the game's to draw: their views show
// nothing of their own. Each has a Done button centred at the foot of its view;
// tapping it (or Done) tells the screen's done handler, which dismisses it. The sign-in screen can
// also be cancelled. While a screen is presented the back key does what Back does. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Platform/UIKit/BackKey.h"
#include "Platform/UIKit/ViewController.h"

namespace uikit
{
class Button;
}

namespace playerservices
{
class ServiceScreen : public uikit::ViewController
{
public:
    typedef std::function<void(ServiceScreen& screen)> DoneHandler;

    explicit ServiceScreen(std::string title);
    ~ServiceScreen() override;

    const std::string& GetTitle() const { return m_Title; }
    // The screen's delegate; null tells nobody.
    void SetDoneHandler(DoneHandler handler) { m_Done = std::move(handler); }
    // What tapping Done does.
    void Done();
    // What the back key does: Done.
    virtual void Back() { Done(); }
    uikit::Button& GetDoneButton() { return *m_DoneButton; }

    void ViewWillAppear(bool animated) override;
    void ViewWillDisappear(bool animated) override;

private:
    std::string m_Title;
    std::unique_ptr<uikit::View> m_View;
    std::unique_ptr<uikit::Button> m_DoneButton;
    DoneHandler m_Done;
    uikit::BackKeyResponder m_BackKey{[this]() { Back(); }};
};

class AchievementsScreen : public ServiceScreen
{
public:
    AchievementsScreen() : ServiceScreen("Achievements") {}
};

// Shows one board when a category is set, the service's choice otherwise.
class LeaderboardScreen : public ServiceScreen
{
public:
    LeaderboardScreen() : ServiceScreen("Leaderboards") {}

    bool HasCategory() const { return m_HasCategory; }
    const std::string& GetCategory() const { return m_Category; }
    int32_t GetTimeScope() const { return m_TimeScope; }
    void SetCategory(std::string category)
    {
        m_Category = std::move(category);
        m_HasCategory = true;
    }
    void SetTimeScope(int32_t timeScope) { m_TimeScope = timeScope; }

private:
    bool m_HasCategory = false;
    std::string m_Category;
    int32_t m_TimeScope = 2;
};

// Done signs the player in; Cancel (the back key too) gives up.
class SignInScreen : public ServiceScreen
{
public:
    SignInScreen() : ServiceScreen("Sign In") {}

    void SetCancelHandler(std::function<void()> handler) { m_Cancel = std::move(handler); }
    void Cancel();
    void Back() override { Cancel(); }

private:
    std::function<void()> m_Cancel;
};
}  // namespace playerservices
