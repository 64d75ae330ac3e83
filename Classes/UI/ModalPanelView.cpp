#include "Classes/UI/ModalPanelView.h"

#include <algorithm>
#include <limits>

#include "Platform/UIKit/ActionSheet.h"
#include "Platform/UIKit/AlertView.h"
#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/Label.h"
#include "Platform/UIKit/Window.h"

namespace modalpanel_detail
{
constexpr double kAlertWidth = 270.0;
constexpr double kSheetMargin = 8.0;
constexpr double kSheetLargestWidth = 400.0;
constexpr double kPadding = 16.0;
constexpr double kButtonHeight = 44.0;
constexpr double kCornerRadius = 12.0;
const uikit::Color kDimColor{0.0, 0.0, 0.0, 0.4};
const uikit::Color kPanelColor{0.97, 0.97, 0.97, 1.0};
const uikit::Color kSeparatorColor{0.78, 0.78, 0.8, 1.0};
const uikit::Color kButtonColor{0.0, 0.48, 1.0, 1.0};
const uikit::Color kSheetTitleColor{0.45, 0.45, 0.48, 1.0};
const uikit::Font kTitleFont{"OpenSans-CondensedBold", 17.0};
const uikit::Font kMessageFont{"OpenSans", 13.0};
const uikit::Font kButtonFont{"OpenSans", 17.0};
const uikit::Font kCancelFont{"OpenSans-CondensedBold", 17.0};

std::vector<std::string> TitlesOf(const uikit::ButtonPanel& panel)
{
    std::vector<std::string> titles;
    for (int i = 0; i < panel.GetNumberOfButtons(); ++i)
        titles.push_back(panel.GetButtonTitle(i));
    return titles;
}

template <typename Panel>
bool IsOnScreen(const uikit::ButtonPanel* panel, const std::vector<Panel*>& visible)
{
    return std::find(visible.begin(), visible.end(), panel) != visible.end();
}
}  // namespace modalpanel_detail

using namespace modalpanel_detail;

bool ModalPanelView::Shown::operator==(const Shown& other) const
{
    return panel == other.panel && alert == other.alert && title == other.title && message == other.message &&
           buttons == other.buttons && cancel == other.cancel && window == other.window;
}

ModalPanelView::ModalPanelView()
{
    SetHidden(true);
    SetModal(true);
}

ModalPanelView::~ModalPanelView() { Clear(); }

ModalPanelView::Shown ModalPanelView::Newest(uikit::Size window)
{
    Shown shown;
    shown.window = window;
    const std::vector<uikit::AlertView*>& alerts = uikit::AlertView::GetVisibleAlerts();
    const std::vector<uikit::ActionSheet*>& sheets = uikit::ActionSheet::GetVisibleSheets();
    uikit::ButtonPanel* panel = nullptr;
    if (!alerts.empty())
    {
        panel = alerts.back();
        shown.alert = true;
        shown.message = alerts.back()->GetMessage();
    }
    else if (!sheets.empty())
        panel = sheets.back();
    if (panel == nullptr)
        return shown;
    shown.panel = panel;
    shown.title = panel->GetTitle();
    shown.buttons = TitlesOf(*panel);
    shown.cancel = panel->GetCancelButtonIndex();
    return shown;
}

uikit::ButtonPanel* ModalPanelView::LivePanel() const
{
    if (m_Shown.panel == nullptr)
        return nullptr;
    const bool live = m_Shown.alert ? IsOnScreen(m_Shown.panel, uikit::AlertView::GetVisibleAlerts())
                                    : IsOnScreen(m_Shown.panel, uikit::ActionSheet::GetVisibleSheets());
    return live ? m_Shown.panel : nullptr;
}

void ModalPanelView::Follow(uikit::Window& window)
{
    const Shown newest = Newest(window.GetBounds().GetSize());
    if (newest.panel == nullptr)
    {
        if (m_Shown.panel != nullptr || GetSuperview() != nullptr)
        {
            Clear();
            RemoveFromSuperview();
            SetHidden(true);
        }
        return;
    }
    if (!(newest == m_Shown) || IsHidden())
    {
        Clear();
        m_Shown = newest;
        SetFrame(window.GetBounds());
        Build();
        SetHidden(false);
    }
    // In front of whatever the window got since.
    if (GetSuperview() != &window)
        window.AddSubview(this);
    else if (window.GetSubviews().back() != this)
        window.BringSubviewToFront(this);
}

bool ModalPanelView::PressBack()
{
    if (IsHidden() || LivePanel() == nullptr)
        return false;
    // A panel without a cancel button stays, and the key still goes no further.
    if (m_Shown.cancel >= 0)
        Press(m_Shown.cancel);
    return true;
}

int ModalPanelView::ButtonAt(uikit::Point windowPoint) const
{
    for (size_t i = 0; i < m_Buttons.size(); ++i)
    {
        const uikit::Button& button = *m_Buttons[i];
        const uikit::Point origin = button.ConvertPoint(uikit::Point{0.0, 0.0}, nullptr);
        const uikit::Rect inWindow{origin.x, origin.y, button.GetFrame().width, button.GetFrame().height};
        if (inWindow.Contains(windowPoint))
            return m_ButtonIndexes[i];
    }
    return -1;
}

void ModalPanelView::Press(int index)
{
    uikit::ButtonPanel* panel = LivePanel();
    // Gone at once: the handler may show the next panel, which the next frame builds.
    SetHidden(true);
    m_Shown.panel = nullptr;
    if (panel != nullptr)
        panel->DismissWithClickedButtonIndex(index, true);
}

void ModalPanelView::Clear()
{
    m_Buttons.clear();
    m_ButtonIndexes.clear();
    for (const std::unique_ptr<uikit::View>& part : m_Parts)
        part->RemoveFromSuperview();
    m_Parts.clear();
    if (m_Dim)
        m_Dim->RemoveFromSuperview();
    m_Dim.reset();
    m_Shown = Shown();
}

void ModalPanelView::Build()
{
    m_Dim = std::make_unique<uikit::View>(GetBounds());
    m_Dim->SetBackgroundColor(kDimColor);
    AddSubview(m_Dim.get());
    if (m_Shown.alert)
        BuildAlert();
    else
        BuildSheet();
}

uikit::Label& ModalPanelView::AddLabel(uikit::View& parent, const std::string& text, bool title, double width, double& y)
{
    auto label = std::make_unique<uikit::Label>();
    label->SetText(text);
    label->SetFont(title && m_Shown.alert ? kTitleFont : kMessageFont);
    label->SetTextColor(m_Shown.alert ? uikit::Color::Black() : kSheetTitleColor);
    label->SetTextAlignment(uikit::kTextAlignmentCenter);
    label->SetNumberOfLines(0);
    label->SetLineBreakMode(uikit::kLineBreakWordWrap);
    const uikit::Size size = uikit::TextSizeInBox(text, label->GetFont(),
                                                  uikit::Size{width, std::numeric_limits<double>::max()}, 0);
    label->SetFrame(uikit::Rect{kPadding, y, width, size.height});
    y += size.height;
    uikit::Label& added = *label;
    parent.AddSubview(label.get());
    m_Parts.push_back(std::move(label));
    return added;
}

uikit::Button& ModalPanelView::AddButton(uikit::View& parent, int index, uikit::Rect frame)
{
    auto button = std::make_unique<uikit::Button>(frame);
    button->SetTitle(m_Shown.buttons[static_cast<size_t>(index)], uikit::kControlStateNormal);
    button->SetTitleColor(kButtonColor, uikit::kControlStateNormal);
    button->GetTitleLabel().SetFont(index == m_Shown.cancel ? kCancelFont : kButtonFont);
    button->AddTarget(uikit::kControlEventTouchUpInside, [this, index]() { Press(index); });
    uikit::Button& added = *button;
    parent.AddSubview(button.get());
    m_Buttons.push_back(button.get());
    m_ButtonIndexes.push_back(index);
    m_Parts.push_back(std::move(button));
    return added;
}

void ModalPanelView::AddSeparator(uikit::View& parent, uikit::Rect frame)
{
    auto line = std::make_unique<uikit::View>(frame);
    line->SetBackgroundColor(kSeparatorColor);
    parent.AddSubview(line.get());
    m_Parts.push_back(std::move(line));
}

void ModalPanelView::BuildAlert()
{
    auto box = std::make_unique<uikit::View>();
    uikit::View& panel = *box;
    panel.SetBackgroundColor(kPanelColor);
    panel.GetLayer().SetCornerRadius(kCornerRadius);
    panel.SetClipsToBounds(true);
    m_Parts.push_back(std::move(box));
    const double textWidth = kAlertWidth - 2.0 * kPadding;
    double y = kPadding;
    if (!m_Shown.title.empty())
        AddLabel(panel, m_Shown.title, true, textWidth, y);
    if (!m_Shown.message.empty())
    {
        y += m_Shown.title.empty() ? 0.0 : 4.0;
        AddLabel(panel, m_Shown.message, false, textWidth, y);
    }
    y += kPadding;
    // Two buttons side by side (the cancel button on the left), more in a column with it last.
    const int count = static_cast<int>(m_Shown.buttons.size());
    std::vector<int> order;
    for (int i = 0; i < count; ++i)
        if (i != m_Shown.cancel)
            order.push_back(i);
    if (m_Shown.cancel >= 0)
    {
        if (count == 2)
            order.insert(order.begin(), m_Shown.cancel);
        else
            order.push_back(m_Shown.cancel);
    }
    AddSeparator(panel, uikit::Rect{0.0, y, kAlertWidth, 1.0});
    if (count == 2)
    {
        AddButton(panel, order[0], uikit::Rect{0.0, y, kAlertWidth / 2.0, kButtonHeight});
        AddButton(panel, order[1], uikit::Rect{kAlertWidth / 2.0, y, kAlertWidth / 2.0, kButtonHeight});
        AddSeparator(panel, uikit::Rect{kAlertWidth / 2.0, y, 1.0, kButtonHeight});
        y += kButtonHeight;
    }
    else
        for (size_t i = 0; i < order.size(); ++i, y += kButtonHeight)
        {
            if (i > 0)
                AddSeparator(panel, uikit::Rect{0.0, y, kAlertWidth, 1.0});
            AddButton(panel, order[i], uikit::Rect{0.0, y, kAlertWidth, kButtonHeight});
        }
    const uikit::Rect bounds = GetBounds();
    panel.SetFrame(uikit::Rect{(bounds.width - kAlertWidth) / 2.0, (bounds.height - y) / 2.0, kAlertWidth, y});
    AddSubview(&panel);
}

void ModalPanelView::BuildSheet()
{
    const uikit::Rect bounds = GetBounds();
    const double width = std::min(kSheetLargestWidth, bounds.width - 2.0 * kSheetMargin);
    auto group = std::make_unique<uikit::View>();
    uikit::View& panel = *group;
    panel.SetBackgroundColor(kPanelColor);
    panel.GetLayer().SetCornerRadius(kCornerRadius);
    panel.SetClipsToBounds(true);
    m_Parts.push_back(std::move(group));
    double y = 0.0;
    if (!m_Shown.title.empty())
    {
        y = kPadding / 2.0;
        AddLabel(panel, m_Shown.title, true, width - 2.0 * kPadding, y);
        y += kPadding / 2.0;
    }
    for (int i = 0; i < static_cast<int>(m_Shown.buttons.size()); ++i)
    {
        if (i == m_Shown.cancel)
            continue;
        if (y > 0.0)
            AddSeparator(panel, uikit::Rect{0.0, y, width, 1.0});
        AddButton(panel, i, uikit::Rect{0.0, y, width, kButtonHeight});
        y += kButtonHeight;
    }
    double bottom = bounds.height - kSheetMargin;
    if (m_Shown.cancel >= 0)
    {
        auto apart = std::make_unique<uikit::View>(uikit::Rect{(bounds.width - width) / 2.0, bottom - kButtonHeight,
                                                               width, kButtonHeight});
        apart->SetBackgroundColor(uikit::Color::White());
        apart->GetLayer().SetCornerRadius(kCornerRadius);
        apart->SetClipsToBounds(true);
        AddButton(*apart, m_Shown.cancel, uikit::Rect{0.0, 0.0, width, kButtonHeight});
        AddSubview(apart.get());
        m_Parts.push_back(std::move(apart));
        bottom -= kButtonHeight + kSheetMargin;
    }
    panel.SetFrame(uikit::Rect{(bounds.width - width) / 2.0, bottom - y, width, y});
    if (y > 0.0)
        AddSubview(&panel);
}
