#pragma once
// A modal alert: a title, a message and its buttons, the cancel button first
// when there is one. Nothing is drawn here: the alerts on screen are listed,
// oldest first, and a test answers one as a player pressing a button would.
// The dismiss handler runs after the alert has left the list, and may delete
// it. Main thread.

#include <functional>
#include <string>
#include <vector>

namespace uikit
{
class AlertView
{
public:
    typedef std::function<void(AlertView& alert, int buttonIndex)> DismissHandler;

    // An empty cancel title gives no cancel button.
    AlertView(const std::string& title, const std::string& message, const std::string& cancelButtonTitle,
              const std::vector<std::string>& otherButtonTitles);
    ~AlertView();
    AlertView(const AlertView&) = delete;
    AlertView& operator=(const AlertView&) = delete;

    const std::string& GetTitle() const { return m_Title; }
    const std::string& GetMessage() const { return m_Message; }
    int GetNumberOfButtons() const { return static_cast<int>(m_Buttons.size()); }
    // Empty for an index out of range.
    std::string GetButtonTitle(int index) const;
    // -1 without a cancel button.
    int GetCancelButtonIndex() const { return m_CancelIndex; }

    void SetDismissHandler(DismissHandler handler) { m_Handler = std::move(handler); }
    void Show();
    bool IsVisible() const { return m_Visible; }
    // As a press of the button: the alert leaves the screen, then the handler runs.
    void DismissWithClickedButtonIndex(int index, bool animated);

    // The alerts on screen, oldest first.
    static const std::vector<AlertView*>& GetVisibleAlerts();

private:
    void Leave();

    std::string m_Title;
    std::string m_Message;
    std::vector<std::string> m_Buttons;
    int m_CancelIndex = -1;
    bool m_Visible = false;
    DismissHandler m_Handler;
};
}  // namespace uikit
