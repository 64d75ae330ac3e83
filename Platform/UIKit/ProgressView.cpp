/*
 * A bar without touches whose progress is kept within 0 to 1.
 */
#include "Platform/UIKit/ProgressView.h"

namespace uikit
{
ProgressView::ProgressView(Rect frame) : View(frame) { SetUserInteractionEnabled(false); }

void ProgressView::SetProgress(double progress)
{
    // NaN fails both comparisons and becomes 0.
    m_Progress = progress > 1.0 ? 1.0 : (progress >= 0.0 ? progress : 0.0);
}
}  // namespace uikit
