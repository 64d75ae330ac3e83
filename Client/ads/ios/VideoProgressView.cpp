#include "Client/ads/ios/VideoProgressView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/PatternLabel.h"
#include "Platform/UIKit/ProgressView.h"

namespace svc {
namespace ads {

VideoProgressView::VideoProgressView()
    : m_label(std::make_unique<PatternLabel>()), m_bar(std::make_unique<uikit::ProgressView>())
{
    const bool pad = AdsUtils::interfaceIdiomIsIpad();
    m_label->setPattern(AdsUtils::imageNamed("ads_progressbar_timer_bg"));
    m_label->SetTextColor(uikit::Color::White());
    m_label->SetTextAlignment(uikit::kTextAlignmentCenter);
    m_label->SetClipsToBounds(true);
    m_label->SetFrame(pad ? uikit::Rect{0, 0, 60, 36} : uikit::Rect{0, 0, 40, 24});
    m_label->SetFont(uikit::Font{"System", pad ? 20.0 : 13.0});
    m_bar->SetProgressTintColor(uikit::Color{0.333, 0.333, 0.333, 1.0});
    AddSubview(m_label.get());
    AddSubview(m_bar.get());
}

VideoProgressView::~VideoProgressView() = default;

void VideoProgressView::setElapsedTime(int seconds)
{
    if (seconds < 0)
        seconds = 0;
    char text[32];
    std::snprintf(text, sizeof text, "%d:%02d", (seconds / 60) % 60, seconds % 60);
    m_label->SetText(text);
}

void VideoProgressView::setProgress(float progress)
{
    m_bar->SetProgress(progress);
}

void VideoProgressView::reset()
{
    m_label->SetText("");
    m_bar->SetProgress(0.0);
}

void VideoProgressView::setFrame(uikit::Rect frame)
{
    SetFrame(frame);
    layout();
}

void VideoProgressView::layout()
{
    const bool pad = AdsUtils::interfaceIdiomIsIpad();
    const uikit::Rect label = m_label->GetFrame();
    const double x = label.width + (pad ? 23.0 : 15.0);
    const double barHeight = 9.0;
    const double y = std::floor(label.y + (label.height - barHeight) / 2.0);
    m_bar->SetFrame(uikit::Rect{std::floor(x), y, std::floor(std::max(0.0, GetBounds().width - x)), barHeight});
}

}
}
