#pragma once
// What an alert and an action sheet share: a title, the titles of their buttons in index order
// with the cancel button's index (-1 without one), whether they are on screen, and the press of a
// button that takes them off it before their dismiss handler runs.

#include <string>
#include <vector>

namespace uikit
{
class ButtonPanel
{
public:
    ButtonPanel(const ButtonPanel&) = delete;
    ButtonPanel& operator=(const ButtonPanel&) = delete;

    const std::string& GetTitle() const { return m_Title; }
    int GetNumberOfButtons() const { return static_cast<int>(m_Buttons.size()); }
    // Empty for an index out of range.
    std::string GetButtonTitle(int index) const;
    // -1 without a cancel button.
    int GetCancelButtonIndex() const { return m_CancelIndex; }
    bool IsVisible() const { return m_Visible; }
    // As a press of the button: the panel leaves the screen, then its dismiss handler runs.
    void DismissWithClickedButtonIndex(int index, bool animated);

protected:
    explicit ButtonPanel(const std::string& title) : m_Title(title) {}
    virtual ~ButtonPanel() = default;

    // Takes the panel off its kind's list of those on screen.
    virtual void Leave() = 0;
    // Runs the dismiss handler for the pressed button; the handler may delete the panel.
    virtual void RunDismissHandler(int index) = 0;

    // Appends a button; its index.
    int AddButton(const std::string& title);
    // Appends the cancel button, unless its title is empty (no cancel button then).
    void AddCancelButton(const std::string& title);

    bool m_Visible = false;

private:
    std::string m_Title;
    std::vector<std::string> m_Buttons;
    int m_CancelIndex = -1;
};
}  // namespace uikit
