/*
 * Picks the image to show from the clock at the moment of asking, so no timer or stored frame
 * index has to be kept in step.
 */
#include "Platform/UIKit/ImageView.h"

#include <cmath>

#include "Platform/UIKit/Animation.h"

namespace uikit
{
ImageView::ImageView(Rect frame) : View(frame) { SetUserInteractionEnabled(false); }

ImageView::ImageView(ImagePtr image) : ImageView(Rect())
{
    m_Image = std::move(image);
    SizeToFit();
}

void ImageView::SizeToFit()
{
    Rect frame = GetFrame();
    const Size size = m_Image != nullptr ? m_Image->GetSize() : Size();
    frame.width = size.width;
    frame.height = size.height;
    SetFrame(frame);
}

void ImageView::StartAnimating()
{
    // With images set, a call while already animating restarts the cycle at the first one.
    if (m_AnimationImages.empty())
        return;
    m_Animating = true;
    m_AnimationStart = AnimationClockNow();
}

int ImageView::GetCurrentAnimationFrame() const
{
    if (!m_Animating || m_AnimationImages.empty())
        return -1;
    const int count = static_cast<int>(m_AnimationImages.size());
    if (m_AnimationDuration <= 0.0)
        return 0;
    const double cycles = (AnimationClockNow() - m_AnimationStart) / m_AnimationDuration;
    // With 4 images over 2 s, 3.1 s after the start is 1.55 cycles; 0.55 * 4 = 2.2 shows index 2.
    // The modulo wraps to 0 when the tolerance reaches the count.
    const double withinCycle = cycles - std::floor(cycles);
    // A small tolerance keeps an exact frame boundary on the later frame.
    return static_cast<int>(std::floor(withinCycle * count + 1e-9)) % count;
}

ImagePtr ImageView::GetDisplayedImage() const
{
    const int frame = GetCurrentAnimationFrame();
    return frame >= 0 ? m_AnimationImages[frame] : m_Image;
}
}  // namespace uikit
