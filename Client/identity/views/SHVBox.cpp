#include "Client/identity/views/SHVBox.h"

#include <cmath>

#include "Platform/UIKit/Label.h"

namespace svc {

void SHVBox::LayoutSubviews()
{
    uikit::View::LayoutSubviews();
    m_twoRowLayout = false;
    m_size = static_cast<int32_t>(GetBounds().width);
    m_contentSize = computeSize();
    if (m_size < m_contentSize)
    {
        m_twoRowLayout = true;
        setupTwoRowLayout();
        return;
    }
    setUpRowElementsStartingAtIndex(0, static_cast<int32_t>(GetSubviews().size()),
                                    uikit::Point{static_cast<double>((m_size - m_contentSize) / 2), 0.0});
}

int32_t SHVBox::computeSize()
{
    int32_t total = 0;
    for (uikit::View* subview : GetSubviews())
    {
        if (auto* label = dynamic_cast<uikit::Label*>(subview))
        {
            uikit::Rect frame = label->GetFrame();
            frame.width = std::floor(static_cast<float>(label->GetTextSize().width) + 0.5f);
            label->SetFrame(frame);
        }
        total = static_cast<int32_t>(total + subview->GetFrame().width);
    }
    const size_t count = GetSubviews().size();
    if (count >= 2)
        total += m_spacing * static_cast<int32_t>(count - 1);
    return total;
}

void SHVBox::setupTwoRowLayout()
{
    const int32_t first = calculateElementsInFirstRow();
    setupLayoutForFirstRow(first);
    setupLayoutForSecondRow(first);
}

int32_t SHVBox::calculateElementsInFirstRow()
{
    int32_t running = 0;
    const std::vector<uikit::View*>& subviews = GetSubviews();
    for (size_t i = 0; i < subviews.size(); ++i)
    {
        const double width = subviews[i]->GetFrame().width;
        if (width + running > m_size)
            return static_cast<int32_t>(i);
        running = static_cast<int32_t>(width + running);
    }
    return static_cast<int32_t>(subviews.size());
}

void SHVBox::setupLayoutForFirstRow(int32_t count)
{
    int32_t width = 0;
    for (int32_t i = 0; i < count; ++i)
        width = static_cast<int32_t>(width + GetSubviews()[i]->GetFrame().width);
    setUpRowElementsStartingAtIndex(0, count, uikit::Point{static_cast<double>((m_size - width) / 2), 0.0});
}

void SHVBox::setupLayoutForSecondRow(int32_t count)
{
    if (GetSubviews().empty())
        return;
    const uikit::Rect first = GetSubviews()[0]->GetFrame();
    setUpRowElementsStartingAtIndex(count, static_cast<int32_t>(GetSubviews().size()),
                                    uikit::Point{std::trunc(first.x), first.height});
}

void SHVBox::setUpRowElementsStartingAtIndex(int32_t start, int32_t end, uikit::Point position)
{
    const std::vector<uikit::View*> subviews = GetSubviews();
    const double boxHeight = GetBounds().height;
    for (int32_t i = start; i < end && i < static_cast<int32_t>(subviews.size()); ++i)
    {
        uikit::Rect frame = subviews[i]->GetFrame();
        frame.x = position.x;
        frame.y = frame.height >= boxHeight || m_twoRowLayout ? position.y : boxHeight - frame.height;
        subviews[i]->SetFrame(frame);
        position.x += frame.width + m_spacing;
    }
}

}
