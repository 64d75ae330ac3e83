/*
 * Measures the label's text, on one line or wrapped, to shrink its font or fit its frame, and
 * draws it in its bounds.
 */
#include "Platform/UIKit/Label.h"

#include <cmath>
#include <limits>

namespace uikit
{
Label::Label(Rect frame) : View(frame) { SetUserInteractionEnabled(false); }

double Label::GetDisplayedPointSize() const
{
    if (!m_AdjustsToWidth || m_Lines != 1)
        return m_Font.pointSize;
    const double width = TextSize(m_Text, m_Font).width;
    const double room = GetBounds().width;
    if (width <= room || width <= 0.0)
        return m_Font.pointSize;
    // Widths grow in proportion to the point size: 12 pt text 200 wide in 150 of room shows at 9
    // pt.
    return m_Font.pointSize * room / width;
}

Size Label::GetTextSize() const
{
    if (m_Lines == 1)
        return TextSize(m_Text, m_Font);
    const double unlimited = std::numeric_limits<double>::max();
    // A label with no width yet is measured as if unbounded.
    const double width = GetBounds().width > 0.0 ? GetBounds().width : unlimited;
    return TextSizeInBox(m_Text, m_Font, Size{width, unlimited}, m_Lines);
}

void Label::SizeToFit()
{
    // Unlike GetTextSize, this ignores the current width, so an old frame does not wrap the text.
    const Size text = m_Lines == 1 ? TextSize(m_Text, m_Font)
                                   : TextSizeInBox(m_Text, m_Font,
                                                   Size{std::numeric_limits<double>::max(),
                                                        std::numeric_limits<double>::max()},
                                                   m_Lines);
    Rect frame = GetFrame();
    // Rounded up so the frame is not narrower than the text: 41.2 becomes 42.
    frame.width = std::ceil(text.width);
    frame.height = std::ceil(text.height);
    SetFrame(frame);
}

void Label::Draw() { DrawTextInRect(GetBounds()); }
}  // namespace uikit
