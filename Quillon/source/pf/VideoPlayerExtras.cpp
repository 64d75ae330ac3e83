/*
 * Places buttons and images over a video and times their disappearance. Both classes take the same
 * path: setVisibility stops a running fade, sets the alpha and starts or stops the countdown,
 * whose expiry reaches onTimeout and hands the view to m_fade. The fade has to stop first, because
 * its next step would overwrite the alpha just set.
 */
#include "Quillon/source/pf/VideoPlayerExtras.h"

#include "Platform/UIKit/Image.h"

namespace pf {

namespace {

const float kFirstButtonSeconds = 8.0f;
const float kLaterButtonSeconds = 5.0f;
const float kFadeSeconds = 0.5f;

uikit::Size imageSize(const std::string& name)
{
    uikit::ImagePtr image = name.empty() ? nullptr : uikit::Image::Named(name);
    return image ? image->GetSize() : uikit::Size{0.0, 0.0};
}

// Side columns keep a margin of 10. With a width of 320 and an image 40 wide, the columns start at
// 10, 140 and 270.
double columnX(int column, double width, double imageWidth)
{
    if (column == 0)
        return 10.0;
    if (column == 1)
        return (width - imageWidth) / 2.0;
    return width - imageWidth - 10.0;
}

}

int placementColumn(int position)
{
    if (position == 0 || position == 3 || position == 6)
        return 0;
    if (position == 1 || position == 4 || position == 7)
        return 1;
    return 2;
}

int placementRow(int position)
{
    if (position >= 3 && position <= 5)
        return 1;
    if (position >= 6 && position <= 8)
        return 2;
    return 0;
}

ExtraButton::ExtraButton(const std::string& identifier, const std::string& image, int position, uikit::Rect bounds)
    : m_buttonId(identifier)
{
    const uikit::Size size = imageSize(image);
    if (!image.empty())
        SetBackgroundImage(uikit::Image::Named(image), uikit::kControlStateNormal);
    SetFrame(uikit::Rect{columnX(placementColumn(position), bounds.width, size.width),
                         (bounds.height - size.height) / 2.0, size.width, size.height});
    m_disappearTimer.setCallback([this]() { onTimeout(); });
}

// Showing without a timer lets a countdown that is already running carry on; any value but 1 stops
// it.
void ExtraButton::setVisibility(int visibility, bool withTimer)
{
    m_fade.cancel();
    SetAlpha(visibility);
    if (visibility != 1)
        cancelTimer();
    else if (withTimer)
        startTimer();
}

void ExtraButton::switchVisibilityWithTimer(bool withTimer)
{
    // Only a full alpha of 1 counts as shown, so a switch halfway through a fade brings the button
    // back.
    setVisibility(GetAlpha() != 1.0 ? 1 : 0, withTimer);
}

void ExtraButton::startTimer()
{
    cancelTimer();
    // The flag is set by the first start and never reset, so cancelling early still uses up the
    // longer time.
    m_disappearTimer.start(m_timerInitiated ? kLaterButtonSeconds : kFirstButtonSeconds);
    m_timerInitiated = true;
}

void ExtraButton::cancelTimer()
{
    m_disappearTimer.stop();
}

void ExtraButton::onTimeout()
{
    m_fade.animate(this, kFadeSeconds, 0.0, std::nullopt);
    cancelTimer();
}

ExtraLayer::ExtraLayer(const std::string& image, int position, float seconds, uikit::Rect bounds)
    : m_durationInSeconds(seconds)
{
    const uikit::Size size = imageSize(image);
    const int row = placementRow(position);
    // Row 1 sits at a fixed 68. In a height of 480, an image 100 high gets 380 in row 2 and 190 in
    // row 0.
    const double y = row == 1 ? 68.0 : row == 2 ? bounds.height - size.height : (bounds.height - size.height) / 2.0;
    SetFrame(uikit::Rect{columnX(placementColumn(position), bounds.width, size.width), y, size.width, size.height});
    m_disappearTimer.setCallback([this]() { onTimeout(); });
}

void ExtraLayer::setVisibility(int visibility, bool withTimer)
{
    m_fade.cancel();
    SetAlpha(visibility);
    if (visibility != 1)
        cancelTimer();
    else if (withTimer)
        startTimer();
}

void ExtraLayer::startTimer()
{
    cancelTimer();
    m_disappearTimer.start(m_durationInSeconds);
}

void ExtraLayer::cancelTimer()
{
    m_disappearTimer.stop();
}

void ExtraLayer::onTimeout()
{
    m_fade.animate(this, kFadeSeconds, 0.0, std::nullopt);
    cancelTimer();
}

}
