/*
 * Stores a button's titles, colours and images in maps keyed by control state, and answers lookups
 * through ForState. The getters for the current state feed GetFittingSize, which SizeToFit applies
 * to the frame. The setters only store, so a new title or image leaves the frame as it is until
 * SizeToFit is called.
 */
#include "Platform/UIKit/Button.h"

#include <algorithm>
#include <cmath>

namespace uikit
{
namespace
{
template <typename Value>
Value ForState(const std::map<int, Value>& values, int state, const Value& none)
{
    // The state must match exactly, else the normal value is used, then none. An empty title or
    // null image stored for a state counts as its own value and hides the normal one.
    auto found = values.find(state);
    if (found == values.end())
        found = values.find(kControlStateNormal);
    return found != values.end() ? found->second : none;
}
}  // namespace

Button::Button(Rect frame) : Control(frame) { m_TitleLabel.SetFont(Font{"OpenSans", 15.0}); }

void Button::SetTitle(const std::string& title, int state) { m_Titles[state] = title; }

std::string Button::GetTitle(int state) const { return ForState(m_Titles, state, std::string()); }

void Button::SetTitleColor(Color color, int state) { m_TitleColors[state] = color; }

Color Button::GetTitleColor(int state) const { return ForState(m_TitleColors, state, Color::White()); }

void Button::SetImage(ImagePtr image, int state) { m_Images[state] = std::move(image); }

ImagePtr Button::GetImage(int state) const { return ForState(m_Images, state, ImagePtr()); }

void Button::SetBackgroundImage(ImagePtr image, int state) { m_Backgrounds[state] = std::move(image); }

ImagePtr Button::GetBackgroundImage(int state) const { return ForState(m_Backgrounds, state, ImagePtr()); }

Size Button::GetFittingSize() const
{
    const std::string title = GetCurrentTitle();
    const Size titleSize = title.empty() ? Size() : TextSize(title, m_TitleLabel.GetFont());
    const ImagePtr image = GetCurrentImage();
    const Size imageSize = image != nullptr ? image->GetSize() : Size();
    Size content{titleSize.width + imageSize.width, std::max(titleSize.height, imageSize.height)};
    // The background sets a minimum and is not added. A title 60 wide and an image 20 wide make
    // 80; a background 100 wide raises that to 100, and insets of 5 on each side give 110.
    if (const ImagePtr background = GetCurrentBackgroundImage())
    {
        content.width = std::max(content.width, background->GetSize().width);
        content.height = std::max(content.height, background->GetSize().height);
    }
    return Size{content.width + m_ContentInsets.left + m_ContentInsets.right,
                content.height + m_ContentInsets.top + m_ContentInsets.bottom};
}

void Button::SizeToFit()
{
    const Size size = GetFittingSize();
    Rect frame = GetFrame();
    // Rounded up so that the content still fits: 80.2 becomes 81. The frame's origin stays.
    frame.width = std::ceil(size.width);
    frame.height = std::ceil(size.height);
    SetFrame(frame);
}
}  // namespace uikit
