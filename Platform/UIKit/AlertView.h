#pragma once
// A modal alert: a title, a message and its buttons, the cancel button first
// when there is one. Nothing is drawn here: the alerts on screen are listed,
// oldest first, and a test answers one as a player pressing a button would.
// The dismiss handler runs after the alert has left the list, and may delete
// it. Main thread.

#include <functional>
#include <string>
#include <vector>

#include "Platform/UIKit/ButtonPanel.h"

namespace uikit
{
class AlertView : public ButtonPanel
{
public:
    typedef std::function<void(AlertView& alert, int buttonIndex)> DismissHandler;

    // An empty cancel title gives no cancel button.
    AlertView(const std::string& title, const std::string& message, const std::string& cancelButtonTitle,
              const std::vector<std::string>& otherButtonTitles);
    ~AlertView();

    const std::string& GetMessage() const { return m_Message; }

    void SetDismissHandler(DismissHandler handler) { m_Handler = std::move(handler); }
    void Show();

    // The alerts on screen, oldest first.
    static const std::vector<AlertView*>& GetVisibleAlerts();

private:
    void Leave() override;
    void RunDismissHandler(int index) override;

    std::string m_Message;
    DismissHandler m_Handler;
};
}  // namespace uikit
