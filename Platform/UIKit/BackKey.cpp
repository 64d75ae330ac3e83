#include "Platform/UIKit/BackKey.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "Platform/UIKit/ActionSheet.h"
#include "Platform/UIKit/AlertView.h"
#include "Platform/UIKit/ModalViews.h"

namespace uikit
{
namespace
{
// Oldest first. Never freed: a screen let go at exit, on another thread too, still leaves it.
std::vector<BackKeyResponder*>& ActiveResponders()
{
    static auto* responders = new std::vector<BackKeyResponder*>();
    return *responders;
}

std::mutex& RespondersMutex()
{
    static auto* mutex = new std::mutex();
    return *mutex;
}

bool g_PressTaken = false;

// A panel without a cancel button hears index -1, which no button has.
template <typename Panel>
bool CancelNewest(const std::vector<Panel*>& panels)
{
    if (panels.empty())
        return false;
    Panel* panel = panels.back();
    panel->DismissWithClickedButtonIndex(panel->GetCancelButtonIndex(), true);
    return true;
}
}  // namespace

BackKeyResponder::BackKeyResponder(std::function<void()> onBack) : m_OnBack(std::move(onBack)) {}

BackKeyResponder::~BackKeyResponder() { SetActive(false); }

void BackKeyResponder::SetActive(bool active)
{
    std::lock_guard<std::mutex> lock(RespondersMutex());
    std::vector<BackKeyResponder*>& responders = ActiveResponders();
    responders.erase(std::remove(responders.begin(), responders.end(), this), responders.end());
    if (active)
        responders.push_back(this);
    m_Active = active;
}

bool TakeBackKey(bool pressed)
{
    if (!pressed)
    {
        const bool taken = g_PressTaken;
        g_PressTaken = false;
        return taken;
    }
    g_PressTaken = true;
    if (CancelNewest(AlertView::GetVisibleAlerts()) || CancelNewest(ActionSheet::GetVisibleSheets()))
        return true;
    std::function<void()> onBack;
    {
        std::lock_guard<std::mutex> lock(RespondersMutex());
        const std::vector<BackKeyResponder*>& responders = ActiveResponders();
        if (responders.empty())
        {
            // A modal screen that does not answer the key still keeps it from the game.
            g_PressTaken = KeyWindowShowsModalView();
            return g_PressTaken;
        }
        // The screen may close, and its responder go, while it answers.
        onBack = responders.back()->m_OnBack;
    }
    if (onBack)
        onBack();
    return true;
}
}  // namespace uikit
