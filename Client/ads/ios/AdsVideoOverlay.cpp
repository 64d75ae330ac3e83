/*
 * Shows and hides the controls over a video as the player reports its course. setProperties comes
 * first and resets the settings for a video, onStart then fits the countdown to the length,
 * onUpdate runs it, and onEnd puts everything away for the next video. The skip label and the skip
 * button share one corner and take turns: a visible label means that the countdown is still
 * running, and onUpdate relies on that. The progress view is apart from these, moved by taps and
 * hidden until the first one.
 */
#include "Client/ads/ios/AdsVideoOverlay.h"

#include <cmath>
#include <cstdio>

#include "Client/ads/ios/AdsUtils.h"
#include "Client/ads/ios/PatternLabel.h"
#include "Client/ads/ios/VideoProgressView.h"
#include "Client/identity/views/LocalizedStrings.h"
#include "Platform/UIKit/Animation.h"
#include "Platform/UIKit/Button.h"
#include "Quillon/source/lang/Log.h"
#include "Quillon/source/util/JSON.h"

namespace svc {
namespace ads {

namespace {

std::string countdownText(int seconds)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", seconds);
    return text;
}

}

AdsVideoOverlay::AdsVideoOverlay()
    : m_skipLabel(std::make_unique<PatternLabel>()),
      m_adsLabel(std::make_unique<uikit::Label>()),
      m_skipButton(std::make_unique<uikit::Button>()),
      m_linkButton(std::make_unique<uikit::Button>()),
      m_progressView(std::make_unique<VideoProgressView>())
{
    const bool pad = AdsUtils::interfaceIdiomIsIpad();
    m_skipLabel->setPattern(AdsUtils::imageNamed("ads_skip_empty_dim"));
    m_skipLabel->SetTextColor(uikit::Color::White());
    m_skipLabel->SetClipsToBounds(true);
    m_skipLabel->SetTextAlignment(uikit::kTextAlignmentCenter);
    m_skipLabel->SetFont(uikit::Font{"System", pad ? 24.0 : 16.0});

    m_adsLabel->SetText(localizedString("tamber_ads_label", "ADVERTISEMENT"));
    m_adsLabel->SetBackgroundColor(uikit::Color::Black().WithAlpha(0.5));
    m_adsLabel->SetTextColor(uikit::Color::White());
    m_adsLabel->SetClipsToBounds(true);
    m_adsLabel->SetTextAlignment(uikit::kTextAlignmentCenter);
    m_adsLabel->SetFont(uikit::Font{"System", pad ? 22.0 : 14.0});

    setSkipImages(false);
    // The delegate is read at each tap, so one set after construction is heard and a null one is
    // passed over.
    m_skipButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() {
        if (m_delegate != nullptr)
            m_delegate->onSkipped();
    });
    m_linkButton->SetBackgroundImage(AdsUtils::imageNamed("ads_gotobutton"), uikit::kControlStateNormal);
    m_linkButton->SetBackgroundImage(AdsUtils::imageNamed("ads_gotobutton_down"), uikit::kControlStateHighlighted);
    m_linkButton->AddTarget(uikit::kControlEventTouchUpInside, [this]() {
        // Set before the delegate is called, because opening the link may lead to onHidden, which
        // reads it.
        m_didOpenLink = true;
        if (m_delegate != nullptr)
            m_delegate->onLinkTapped();
    });

    // All start hidden; updateControls brings out the controls that the properties allow, while
    // the progress view waits for onTap.
    for (uikit::View* view : std::initializer_list<uikit::View*>{m_adsLabel.get(), m_skipLabel.get(), m_skipButton.get(),
                                                                m_linkButton.get(), m_progressView.get()})
    {
        view->SetHidden(true);
        AddSubview(view);
    }
}

// The completion of onTap's animation may run after the overlay is gone; it checks this flag
// before it touches the overlay or the progress view.
AdsVideoOverlay::~AdsVideoOverlay()
{
    *m_alive = false;
}

uikit::Label& AdsVideoOverlay::adsLabel()
{
    return *m_adsLabel;
}

void AdsVideoOverlay::setSkipImages(bool close)
{
    m_skipIsClose = close;
    const std::string name = close ? "ads_close" : "ads_skip";
    m_skipButton->SetImage(AdsUtils::imageNamed(name), uikit::kControlStateNormal);
    m_skipButton->SetImage(AdsUtils::imageNamed(name + "_down"), uikit::kControlStateHighlighted);
}

// Starts from the defaults so that nothing carries over from the last video's properties. After a
// parse error the defaults stand; if a later value throws, those already read are kept.
void AdsVideoOverlay::setProperties(const std::string& json)
{
    m_skippable = true;
    m_skipCountdownSecs = 0;
    m_linkDisabled = false;
    m_showAdsLabel = false;
    bool close = false;
    if (!json.empty())
    {
        try
        {
            util::JSON properties;
            properties.parse(json);
            if (properties.hasKey("userClosable"))
                m_skippable = properties.getBool("userClosable");
            if (properties.hasKey("minViewTimeSeconds"))
                m_skipCountdownSecs = properties.getInt("minViewTimeSeconds");
            if (properties.hasKey("linkDisabled"))
                m_linkDisabled = properties.getBool("linkDisabled");
            // Only chooses the close images over the skip ones; when the button appears still
            // depends on the two values above.
            if (properties.hasKey("rewardable"))
                close = properties.getBool("rewardable");
            if (properties.hasKey("showAdsLabel"))
                m_showAdsLabel = true;
        }
        catch (const std::exception& e)
        {
            lang::log::write("Ads/VideoOverlay", lang::log::Warning, "Bad video properties: %s", e.what());
        }
    }
    setSkipImages(close);
    updateControls();
    // The bar's width depends on m_linkDisabled, which may just have changed.
    placeProgressView();
}

// For a skippable video exactly one of label and button is visible: a countdown of 5 shows the
// label with "5", a countdown of 0 the button at once. An unskippable video shows neither.
void AdsVideoOverlay::updateControls()
{
    m_linkButton->SetHidden(m_linkDisabled);
    m_adsLabel->SetHidden(!m_showAdsLabel);
    if (m_skippable)
    {
        const bool counting = m_skipCountdownSecs > 0;
        if (counting)
            m_skipLabel->SetText(countdownText(m_skipCountdownSecs));
        m_skipLabel->SetHidden(!counting);
        m_skipButton->SetHidden(counting);
    }
    else
    {
        m_skipLabel->SetHidden(true);
        m_skipButton->SetHidden(true);
    }
}

// Both fields are changed, not just the views, so that a later updateControls, from onStart for
// example, doesn't bring the countdown back.
void AdsVideoOverlay::enableSkipButton()
{
    m_skippable = true;
    m_skipCountdownSecs = 0;
    updateControls();
}

void AdsVideoOverlay::setFrame(uikit::Rect frame)
{
    SetFrame(frame);
    layout();
}

void AdsVideoOverlay::layout()
{
    const bool pad = AdsUtils::interfaceIdiomIsIpad();
    const double w = GetBounds().width;
    const double h = GetBounds().height;
    if (pad)
    {
        // The insets leave a 36 by 36 area for the image with its top left corner at (w - 53, 23),
        // the same corner as the label's, so the image follows where the number stood. The rest of
        // the frame only widens the area that takes taps. The smaller layout below does the same
        // with a 24 by 24 area at (w - 35, 15).
        m_skipButton->SetFrame(uikit::Rect{w - 53, 0, 53, 59});
        m_skipButton->SetImageEdgeInsets(uikit::EdgeInsets{23, 0, 0, 17});
        m_skipLabel->SetFrame(uikit::Rect{w - 53, 23, 30, 30});
        m_linkButton->SetFrame(uikit::Rect{w - 105, h - 75, 98, 75});
        m_adsLabel->SetFrame(uikit::Rect{0, h - 26, w, 26});
    }
    else
    {
        m_skipButton->SetFrame(uikit::Rect{w - 35, 0, 35, 39});
        m_skipButton->SetImageEdgeInsets(uikit::EdgeInsets{15, 0, 0, 11});
        m_skipLabel->SetFrame(uikit::Rect{w - 35, 15, 20, 20});
        m_linkButton->SetFrame(uikit::Rect{w - 70, h - 50, 65, 50});
        m_adsLabel->SetFrame(uikit::Rect{0, h - 18, w, 20});
    }
    placeProgressView();
}

// The bar keeps equal side margins without a link button and stops short of the button otherwise.
// On a phone with w = 320 the width is 215, so the bar ends at x = 230 and the link button begins
// at 250. These numbers must change together with the link button's frame in layout. While not
// shown, the bar sits at y = h, just below the bottom edge, from where onTap slides it up.
void AdsVideoOverlay::placeProgressView()
{
    const bool pad = AdsUtils::interfaceIdiomIsIpad();
    const double w = GetBounds().width;
    const double h = GetBounds().height;
    const double height = pad ? 62.0 : 41.0;
    const double width = pad ? (m_linkDisabled ? w - 46 : w - 158) : (m_linkDisabled ? w - 30 : w - 105);
    m_progressView->setFrame(uikit::Rect{pad ? 23.0 : 15.0, m_shouldShowProgress ? h - height : h, width, height});
}

// Shortens a countdown that is longer than the video: with 30 seconds asked and a length of 14.6,
// it becomes 15. A length that rounds to zero or less leaves the countdown alone. setProperties
// must have run before, as it would overwrite the shortened value.
void AdsVideoOverlay::onStart(double durationSeconds)
{
    if (!m_skippable)
        return;
    const int duration = static_cast<int>(std::floor(durationSeconds + 0.5));
    if (duration > 0 && duration < m_skipCountdownSecs)
        m_skipCountdownSecs = duration;
    updateControls();
}

void AdsVideoOverlay::onUpdate(double elapsedSeconds, double durationSeconds)
{
    // The time shown is what remains, rounded: 10.2 of 30 seconds played shows 20.
    m_progressView->setElapsedTime(static_cast<int>(std::floor(durationSeconds - elapsedSeconds + 0.5)));
    m_progressView->setProgress(durationSeconds > 0.0 ? static_cast<float>(elapsedSeconds / durationSeconds) : 0.0f);
    // m_skipCountdownSecs keeps the full count and the rest is worked out anew from the elapsed
    // time, so skipped or repeated updates do no harm. With 5 seconds, 2.4 elapsed shows "3", and
    // from 4.5 on the rest is 0 and the button replaces the label. Once the label is hidden this
    // block no longer runs, so seeking back doesn't restart the countdown.
    if (m_skippable && !m_skipLabel->IsHidden())
    {
        const int left = m_skipCountdownSecs - static_cast<int>(std::floor(elapsedSeconds + 0.5));
        if (left > 0)
        {
            m_skipLabel->SetText(countdownText(left));
        }
        else
        {
            m_skipLabel->SetHidden(true);
            m_skipButton->SetHidden(false);
        }
    }
}

void AdsVideoOverlay::onTap(bool playing)
{
    if (!playing)
        return;
    m_shouldShowProgress = !m_shouldShowProgress;
    VideoProgressView* progress = m_progressView.get();
    const double h = GetBounds().height;
    uikit::Rect frame = progress->GetFrame();
    // Must be visible before the slide up begins; on the way down it is hidden only in the
    // completion, or the slide wouldn't be seen.
    if (m_shouldShowProgress)
        progress->SetHidden(false);
    frame.y = m_shouldShowProgress ? h - frame.height : h;
    const std::weak_ptr<bool> alive = m_alive;
    uikit::Animate(
        "progress", 0.5, [progress, frame]() { progress->SetFrame(frame); },
        [this, alive, progress](bool) {
            const std::shared_ptr<bool> living = alive.lock();
            // The flag is read again when the animation ends: a second tap during the slide down
            // has set it to true, and the bar must then stay visible.
            if (living != nullptr && *living && !m_shouldShowProgress)
                progress->SetHidden(true);
        });
}

// Once the link was tapped, the skip button is offered at once, even in mid-countdown or for an
// unskippable video. Hiding the label also stops the countdown in onUpdate. Without a tap on the
// link nothing changes.
void AdsVideoOverlay::onHidden()
{
    if (!m_didOpenLink)
        return;
    m_skipLabel->SetHidden(true);
    m_skipButton->SetHidden(false);
}

void AdsVideoOverlay::onEnd()
{
    for (uikit::View* view : std::initializer_list<uikit::View*>{m_progressView.get(), m_skipLabel.get(),
                                                                m_skipButton.get(), m_linkButton.get(), m_adsLabel.get()})
        view->SetHidden(true);
    // Returns the bar to its place below the edge without animation: h - 41 plus its height of 41
    // is h again. Flag and frame must change together, or the next tap would move the bar the
    // wrong way.
    if (m_shouldShowProgress)
    {
        uikit::Rect frame = m_progressView->GetFrame();
        frame.y += frame.height;
        m_progressView->SetFrame(frame);
        m_shouldShowProgress = false;
    }
    // The next video's onHidden must not act on this video's tap.
    m_didOpenLink = false;
}

}
}
