#pragma once
// The platform's back key (Escape on a desktop) for the screens that lie over the game. A screen
// that answers it holds a responder, active while the screen is up; a press goes to the alert or
// action sheet on screen (as its cancel button), else to the responder activated last, and only
// when none takes it, and the key window shows no modal view, does the key reach the game. Main
// thread.

#include <functional>

namespace uikit
{
class BackKeyResponder
{
public:
    explicit BackKeyResponder(std::function<void()> onBack);
    ~BackKeyResponder();
    BackKeyResponder(const BackKeyResponder&) = delete;
    BackKeyResponder& operator=(const BackKeyResponder&) = delete;

    // Activating puts the responder above every other active one.
    void SetActive(bool active);
    bool IsActive() const { return m_Active; }

private:
    friend bool TakeBackKey(bool pressed);

    std::function<void()> m_OnBack;
    bool m_Active = false;
};

// The key went down (or up): true when a screen over the game took it, so the game must not see
// it. The release of a press that was taken is taken too, whatever changed in between.
bool TakeBackKey(bool pressed);
}  // namespace uikit
