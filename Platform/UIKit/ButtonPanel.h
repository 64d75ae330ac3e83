#pragma once
// What an alert and an action sheet share: a title, the titles of their buttons in index order
// with the cancel button's index (-1 without one), and whether they are on screen.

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

protected:
    explicit ButtonPanel(const std::string& title) : m_Title(title) {}
    ~ButtonPanel() = default;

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
