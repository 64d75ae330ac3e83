#pragma once
// A menu of buttons that slides up from a view or points at a rectangle of
// it: an optional title, the other buttons, then the cancel button when there
// is one. Nothing is drawn here: the sheets on screen are listed, oldest
// first, with where they were shown from, and a test answers one as a player
// pressing a button would. The dismiss handler runs after the sheet has left
// the list, and may delete it. Main thread.

#include <functional>
#include <string>
#include <vector>

#include "Platform/UIKit/ButtonPanel.h"
#include "Platform/UIKit/Geometry.h"

namespace uikit
{
class View;

enum ActionSheetStyle
{
    kActionSheetStyleDefault = 0,
    kActionSheetStyleBlackTranslucent = 2,
};

class ActionSheet : public ButtonPanel
{
public:
    typedef std::function<void(ActionSheet& sheet, int buttonIndex)> DismissHandler;

    // An empty cancel title gives no cancel button.
    ActionSheet(const std::string& title, const std::vector<std::string>& otherButtonTitles,
                const std::string& cancelButtonTitle);
    ~ActionSheet();

    // Appends a button after the others (and after a cancel button given at
    // construction); its index.
    int AddButtonWithTitle(const std::string& title) { return AddButton(title); }
    int GetStyle() const { return m_Style; }
    void SetStyle(int style) { m_Style = style; }

    void SetDismissHandler(DismissHandler handler) { m_Handler = std::move(handler); }
    // Not owned: the view must outlive the sheet's showing.
    void ShowFromRect(Rect rect, View* view, bool animated);
    Rect GetShownFromRect() const { return m_FromRect; }
    View* GetShownInView() const { return m_InView; }

    static const std::vector<ActionSheet*>& GetVisibleSheets();

private:
    void Leave() override;
    void RunDismissHandler(int index) override;

    int m_Style = kActionSheetStyleDefault;
    Rect m_FromRect;
    View* m_InView = nullptr;
    DismissHandler m_Handler;
};
}  // namespace uikit
