#pragma once
// A box that lines its subviews up in one centred row, their bottoms on the
// box's bottom edge, and falls back to two rows when they do not fit: as many
// as fit go in a centred first row, the rest in a second row under the first
// row's first element. Labels are first sized to their texts. Widths are
// counted in whole points.

#include "Platform/UIKit/View.h"

namespace svc {

class SHVBox : public uikit::View
{
public:
    explicit SHVBox(uikit::Rect frame = uikit::Rect()) : uikit::View(frame) {}

    // Takes effect at the next layout pass.
    void setSpacing(int32_t spacing) { m_spacing = spacing; }
    int32_t getSpacing() const { return m_spacing; }
    bool isTwoRowLayout() const { return m_twoRowLayout; }

    void LayoutSubviews() override;
    int32_t computeSize();

private:
    void setupTwoRowLayout();
    int32_t calculateElementsInFirstRow();
    void setupLayoutForFirstRow(int32_t count);
    void setupLayoutForSecondRow(int32_t count);
    // end is an index (exclusive), not a count.
    void setUpRowElementsStartingAtIndex(int32_t start, int32_t end, uikit::Point position);

    int32_t m_spacing = 0;
    bool m_twoRowLayout = false;
    int32_t m_contentSize = 0;
    int32_t m_size = 0;
};

}
