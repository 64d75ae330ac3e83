/*
 * Shows a title and two radio buttons in a row and keeps the chosen gender, which is 0 until the
 * first tap. A tap stores the choice, swaps the two images and then calls the handler. Each layout
 * pass first measures the row through computeSize, which also resizes the title, and then places
 * the subviews from left to right in the order they were added.
 */
#include "Client/identity/views/SGenderView.h"

#include <algorithm>
#include <cmath>

#include "Client/identity/views/AgeQueryMetrics.h"
#include "Client/identity/views/LocalizedStrings.h"
#include "Client/identity/views/SUtils.h"

namespace svc {

uikit::ImagePtr ageQueryImage(const std::string& name) { return uikit::Image::Named("vantordata/images/agequery/" + name); }

SGenderView::SGenderView(std::function<void(int32_t)> handler) : m_handler(std::move(handler))
{
    const double fontSize = ageQueryMetric(kAgeQueryFontSize);
    m_titleLabel.SetText(localizedString("tamber_id_gender", "Gender"));
    m_titleLabel.SetTextColor(uikit::Color::White());
    m_titleLabel.SetBackgroundColor(uikit::Color::Clear());
    m_titleLabel.SetFont(uikit::Font{"OpenSans", fontSize});
    m_titleLabel.SizeToFit();
    uikit::Rect frame = m_titleLabel.GetFrame();
    // Set after SizeToFit, which would overwrite it. It lasts until computeSize replaces it with
    // the text's height.
    frame.height = ageQueryMetric(kGenderHeight);
    m_titleLabel.SetFrame(frame);
    m_maleButton = createGenderButton(localizedString("tamber_id_male", "Male"));
    m_femaleButton = createGenderButton(localizedString("tamber_id_female", "Female"));
    for (uikit::Button* button : {m_maleButton.get(), m_femaleButton.get()})
    {
        button->SetImage(ageQueryImage("agequery_radio_button_off"), uikit::kControlStateNormal);
        // createGenderButton sized the button before it had an image, so it is sized again to make
        // room for one.
        button->SizeToFit();
    }
    AddSubview(&m_titleLabel);
    AddSubview(m_maleButton.get());
    AddSubview(m_femaleButton.get());
    m_spacing = ageQueryMetric(kGenderSpacing);
}

std::unique_ptr<uikit::Button> SGenderView::createGenderButton(const std::string& title)
{
    auto button = std::make_unique<uikit::Button>();
    const double titleInset = ageQueryMetric(kGenderTitleInset);
    const double contentInset = ageQueryMetric(kGenderContentInset);
    // The opposite left and right insets move the title right, away from the radio image, without
    // changing the width it gets.
    button->SetTitleEdgeInsets(uikit::EdgeInsets{0.0, titleInset, 0.0, -titleInset});
    button->SetContentEdgeInsets(uikit::EdgeInsets{0.0, contentInset, 0.0, contentInset});
    button->SetAdjustsImageWhenHighlighted(false);
    button->SetTitle(title, uikit::kControlStateNormal);
    button->SetTitleColor(uikit::Color::White(), uikit::kControlStateNormal);
    button->GetTitleLabel().SetFont(uikit::Font{"OpenSans", static_cast<double>(ageQueryMetric(kAgeQueryFontSize))});
    button->SizeToFit();
    uikit::Button* raw = button.get();
    button->AddTarget(uikit::kControlEventTouchUpInside, [this, raw]() { buttonTapped(raw); });
    return button;
}

void SGenderView::buttonTapped(uikit::Button* sender)
{
    // Tapping the selected button again keeps the choice and still calls the handler; no tap
    // returns the value to 0.
    m_gender = sender == m_maleButton.get() ? 1 : 2;
    uikit::Button* other = m_gender == 1 ? m_femaleButton.get() : m_maleButton.get();
    sender->SetImage(ageQueryImage("agequery_radio_button_on"), uikit::kControlStateNormal);
    other->SetImage(ageQueryImage("agequery_radio_button_off"), uikit::kControlStateNormal);
    if (m_handler)
        m_handler(m_gender);
}

void SGenderView::setTextColor(uikit::Color color)
{
    m_titleLabel.SetTextColor(color);
    m_maleButton->SetTitleColor(color, uikit::kControlStateNormal);
    m_femaleButton->SetTitleColor(color, uikit::kControlStateNormal);
}

// Returns the row's width, gaps included, and fits each direct label to its text on the way;
// buttons keep the size they got at construction. Widths of 60, 80 and 90 with a spacing of 10
// give 230 + 2 * 10 = 250.
int32_t SGenderView::computeSize()
{
    int32_t total = 0;
    for (uikit::View* subview : GetSubviews())
    {
        if (auto* label = dynamic_cast<uikit::Label*>(subview))
        {
            const uikit::Size text = label->GetTextSize();
            uikit::Rect frame = label->GetFrame();
            frame.width = std::floor(static_cast<float>(text.width) + 0.5f);
            frame.height = std::floor(static_cast<float>(text.height) + 0.5f);
            label->SetFrame(integralRect(frame));
        }
        total = static_cast<int32_t>(total + subview->GetFrame().width);
    }
    // The size is unsigned, so the check also keeps an empty list from wrapping around in the
    // subtraction.
    if (GetSubviews().size() >= 2)
        total += m_spacing * static_cast<int32_t>(GetSubviews().size() - 1);
    return total;
}

void SGenderView::LayoutSubviews()
{
    uikit::View::LayoutSubviews();
    const int32_t width = static_cast<int32_t>(GetBounds().width);
    const int32_t content = computeSize();
    // Integer division keeps the start on a whole point: width 301 and content 250 give 51 / 2 =
    // 25. Content wider than the view starts at 0 and runs over the right edge.
    double x = (width - std::min(width, content)) / 2;
    const double height = GetBounds().height;
    for (uikit::View* subview : GetSubviews())
    {
        uikit::Rect frame = subview->GetFrame();
        frame.x = x;
        frame.y = frame.height >= height ? 0.0 : (height - frame.height) * 0.5;
        subview->SetFrame(frame);
        x = std::trunc(x + frame.width + m_spacing);
    }
}

}
