#pragma once
// The alert or action sheet on screen, made of views in front of everything
// in the window: the screen dimmed, and a panel with the title, the message
// and a button per title (an alert's in the middle of the screen, a sheet's
// along its bottom, its cancel button apart). While it shows it is modal: it
// takes every touch; a button, or the back key for the cancel button,
// dismisses the panel with that button's index. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UIKit/View.h"

namespace uikit
{
class Button;
class ButtonPanel;
class Label;
class Window;
}  // namespace uikit

class ModalPanelView : public uikit::View
{
public:
    ModalPanelView();
    ~ModalPanelView() override;

    // Shows the newest alert on screen (else the newest action sheet) in front of the window's
    // views, or leaves the window when none shows.
    void Follow(uikit::Window& window);
    // Presses the cancel button of the panel shown; false when none shows.
    bool PressBack();
    // The index of the button the panel shows at the window point, or -1.
    int ButtonAt(uikit::Point windowPoint) const;

private:
    struct Shown
    {
        uikit::ButtonPanel* panel = nullptr;
        bool alert = false;
        std::string title;
        std::string message;
        std::vector<std::string> buttons;
        int cancel = -1;
        uikit::Size window;

        bool operator==(const Shown& other) const;
    };
    // What is on screen now (panel null: nothing).
    static Shown Newest(uikit::Size window);
    // The shown panel, if it is still on screen.
    uikit::ButtonPanel* LivePanel() const;
    void Press(int index);
    void Build();
    void BuildAlert();
    void BuildSheet();
    uikit::Label& AddLabel(uikit::View& parent, const std::string& text, bool title, double width, double& y);
    uikit::Button& AddButton(uikit::View& parent, int index, uikit::Rect frame);
    void AddSeparator(uikit::View& parent, uikit::Rect frame);
    void Clear();

    Shown m_Shown;
    std::unique_ptr<uikit::View> m_Dim;
    std::vector<std::unique_ptr<uikit::View>> m_Parts;
    std::vector<uikit::Button*> m_Buttons;
    std::vector<int> m_ButtonIndexes;
};
