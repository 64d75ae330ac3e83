/*
 * Shows result banners and keeps each one alive until its fade-out has ended. A file-level list
 * owns the banners, and the steps chained through animation completions and delayed tasks (fade
 * in, wait, dismiss, release) carry a banner's number instead of its pointer. Each later step
 * looks the number up again, so a banner removed in between simply ends its chain.
 */
#include "Client/social/SharingBannerView.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "Client/social/MainQueue.h"
#include "Client/social/SharingViewLayout.h"
#include "Client/social/SocialServiceUtils.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Application.h"
#include "Platform/UIKit/Font.h"
#include "Platform/UIKit/ViewController.h"

namespace svc {

namespace {

std::vector<std::unique_ptr<SharingBannerView>>& banners()
{
    // Allocated once and never deleted, so banners still up at exit are not destroyed during
    // static destruction.
    static auto* kept = new std::vector<std::unique_ptr<SharingBannerView>>();
    return *kept;
}

// The kept banner of that number, or null once it is gone.
SharingBannerView* kept(uint64_t number)
{
    for (const auto& held : banners())
        if (held->number() == number)
            return held.get();
    return nullptr;
}

// Lets the banner go in a later turn: its own animation's completion is running.
void release(uint64_t number)
{
    // The strip leaves the screen now; the object itself is erased by the posted task.
    if (SharingBannerView* banner = kept(number))
        banner->RemoveFromSuperview();
    runOnMainQueue([number]() {
        auto& held = banners();
        held.erase(std::remove_if(held.begin(), held.end(),
                                  [number](const std::unique_ptr<SharingBannerView>& banner) {
                                      return banner->number() == number;
                                  }),
                   held.end());
    });
}

uint64_t nextNumber()
{
    // Numbers start at 1 and are not reused, so a late task cannot mistake a newer banner for its
    // own.
    static uint64_t number = 0;
    return ++number;
}

}

SharingBannerView* SharingBannerView::showWithWidth(double width, const std::string& text, uikit::Color color,
                                                    double duration)
{
    const double fontSize = SharingViewLayout::textViewFontSize();
    const uikit::Font font{SharingViewLayout::fontName(), fontSize};
    const double textHeight = uikit::TextSizeInBox(text, font, uikit::Size{width, 1000.0}, 0).height;
    // errorViewHeight already has room for one font size of text, so just the excess is added.
    // With a height of 40, a font size of 16 and wrapped text 48 high, the banner is 40 + 48 - 16
    // = 72 high.
    const uikit::Rect frame{0.0, 0.0, width, SharingViewLayout::errorViewHeight() + textHeight - fontSize};
    banners().push_back(std::make_unique<SharingBannerView>(frame, text, color, duration));
    // Points at the banner, not at the list's slot, so it stays valid when the list grows. The
    // banner must be in the list before show, whose completion looks it up there.
    SharingBannerView* banner = banners().back().get();
    banner->show();
    return banner;
}

SharingBannerView::SharingBannerView(uikit::Rect frame, const std::string& text, uikit::Color color, double duration)
    : View(frame), m_duration(duration), m_label(GetBounds()), m_number(nextNumber())
{
    SetBackgroundColor(color);
    m_label.SetText(text);
    m_label.SetNumberOfLines(0);
    m_label.SetLineBreakMode(uikit::kLineBreakWordWrap);
    m_label.SetFont(uikit::Font{SharingViewLayout::fontName(), SharingViewLayout::textViewFontSize()});
    m_label.SetTextColor(uikit::Color::White());
    m_label.SetTextAlignment(uikit::kTextAlignmentCenter);
    m_label.SetBackgroundColor(uikit::Color::Clear());
    AddSubview(&m_label);
}

void SharingBannerView::show()
{
    SetAlpha(0.0);
    uikit::ViewController* top = SocialServiceUtils::topViewController();
    const uikit::Application* application = uikit::Application::Shared();
    const bool underStatusBar = application != nullptr && !application->IsStatusBarHidden() && top != nullptr &&
                                top->GetWantsFullScreenLayout();
    uikit::Rect frame = GetFrame();
    // A controller laid out under the visible status bar starts at the screen's top, so the strip
    // moves down 20 points to clear it.
    frame.y = underStatusBar ? 20.0 : 0.0;
    SetFrame(frame);
    if (top != nullptr && top->GetView() != nullptr)
        top->GetView()->AddSubview(this);
    const uint64_t number = m_number;
    const double duration = m_duration;
    // The stay is counted from the end of the fade-in: a duration of 2 gives at least 0.5 + 2 +
    // 0.5 = 3 seconds in all.
    uikit::Animate(
        "SharingBannerFadeIn", FadeSeconds, [this]() { SetAlpha(1.0); },
        [number, duration](bool) {
            if (kept(number) == nullptr)
                return;
            const auto later = [number]() {
                if (SharingBannerView* banner = kept(number))
                    banner->dismiss();
            };
            // Without a run loop the delayed task is refused, so the banner is dismissed at once
            // instead of staying in the list.
            if (!runOnMainQueueAfter(duration, later))
                later();
        });
}

void SharingBannerView::dismiss()
{
    const uint64_t number = m_number;
    uikit::Animate(
        "SharingBannerFadeOut", FadeSeconds, [this]() { SetAlpha(0.0); }, [number](bool) { release(number); });
}

std::vector<SharingBannerView*> SharingBannerView::shownBanners()
{
    std::vector<SharingBannerView*> shown;
    for (const auto& held : banners())
        shown.push_back(held.get());
    return shown;
}

void SharingBannerView::removeAll()
{
    // Steps still pending for these banners find no such number and do nothing.
    banners().clear();
}

}
