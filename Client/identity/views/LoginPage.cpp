/*
 * Gives a page its controls by moving the top-level views of a loaded layout into itself, while
 * the layout goes on owning them. The layout has to outlive their use, so the destructor detaches
 * recognizers and controls before the members go. The static helpers accept null outlets, which
 * lets a page set up its controls without testing each one.
 */
#include "Client/identity/views/LoginPage.h"

#include "Client/identity/views/SUtils.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/TextField.h"

namespace svc {

// m_layoutName must stay declared before m_layout, whose initializer reads it.
LoginPage::LoginPage(const std::string& className)
    : m_layoutName(SUtils::layoutName(className)), m_layout(Layout::load(m_layoutName))
{
    SetFrame(m_layout->root().GetFrame());
    // The page takes the file's top-level controls; the layout keeps owning them.
    const std::vector<uikit::View*> controls = m_layout->root().GetSubviews();
    // The loop walks a copy, as adding a control here takes it out of the root's own list.
    for (uikit::View* control : controls)
        AddSubview(control);
}

// Returning true lets the recognizer have the tap.
bool LoginPage::notOnTextField(uikit::TapGestureRecognizer&, uikit::View& touched)
{
    return dynamic_cast<uikit::TextField*>(&touched) == nullptr;
}

// The returned reference stays valid when the vector grows, because the recognizers are held by
// pointer.
uikit::TapGestureRecognizer& LoginPage::addRecognizer(uikit::View& control, uikit::TapGestureRecognizer::Action action)
{
    m_recognizers.push_back(std::make_unique<uikit::TapGestureRecognizer>(std::move(action)));
    m_recognizers.back()->AttachTo(&control);
    return *m_recognizers.back();
}

LoginPage::~LoginPage()
{
    // Recognizers go first, while the controls they are attached to still exist. A derived page's
    // own members are already destroyed at this point; m_layout deletes the controls after this
    // body.
    m_recognizers.clear();
    // The controls go before the page they are in.
    for (uikit::View* control : std::vector<uikit::View*>(GetSubviews()))
        control->RemoveFromSuperview();
}

namespace {

// The parent is laid out before its children, so they work with the frames it has just given them.
// The subviews are copied because a layout pass may change the list.
void layoutBelow(uikit::View& view)
{
    view.LayoutSubviews();
    for (uikit::View* subview : std::vector<uikit::View*>(view.GetSubviews()))
        layoutBelow(*subview);
}

}

void LoginPage::layoutTree() { layoutBelow(*this); }

void LoginPage::setFontFamily(uikit::Label* label, const std::string& family)
{
    if (label != nullptr)
        label->SetFont(uikit::Font{family, label->GetFont().pointSize});
}

void LoginPage::setFontFamily(uikit::TextField* field, const std::string& family)
{
    if (field != nullptr)
        field->SetFont(uikit::Font{family, field->GetFont().pointSize});
}

// The title is a label of the button, so the label overload does the work and keeps the point
// size.
void LoginPage::setTitleFontFamily(uikit::Button* button, const std::string& family)
{
    if (button != nullptr)
        setFontFamily(&button->GetTitleLabel(), family);
}

void LoginPage::setText(uikit::Label* label, const std::string& text)
{
    if (label != nullptr)
        label->SetText(text);
}

void LoginPage::setTitle(uikit::Button* button, const std::string& title)
{
    if (button != nullptr)
        button->SetTitle(title, uikit::kControlStateNormal);
}

void LoginPage::setPlaceholder(uikit::TextField* field, const std::string& placeholder)
{
    if (field != nullptr)
        field->SetPlaceholder(placeholder);
}

void LoginPage::shrinkToFit(uikit::Label* label)
{
    if (label != nullptr)
        label->SetAdjustsFontSizeToFitWidth(true);
}

// Only the pressed state changes; the image the layout gave for the normal state stays.
void LoginPage::setHighlightedImage(uikit::Button* button, const std::string& image)
{
    if (button != nullptr)
        button->SetImage(SUtils::identityImage(image), uikit::kControlStateHighlighted);
}

}
