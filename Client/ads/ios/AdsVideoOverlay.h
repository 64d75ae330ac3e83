#pragma once
// The controls over a playing ad video: a skip button offered after a
// countdown (a close button for rewarded videos), a link button, an
// "ADVERTISEMENT" label, and the remaining time with a progress bar that a
// tap on the video shows and hides. The player drives it with the playback
// times and hears the taps on its buttons. Main thread.

#include <memory>
#include <string>

#include "Platform/UIKit/View.h"

namespace uikit {
class Button;
class Label;
}

namespace svc {
namespace ads {

class PatternLabel;
class VideoProgressView;

class AdsVideoOverlayDelegate
{
public:
    virtual void onSkipped() = 0;
    virtual void onLinkTapped() = 0;

protected:
    ~AdsVideoOverlayDelegate() = default;
};

class AdsVideoOverlay : public uikit::View
{
public:
    AdsVideoOverlay();
    ~AdsVideoOverlay() override;

    void setDelegate(AdsVideoOverlayDelegate* delegate) { m_delegate = delegate; }
    void setProperties(const std::string& json);
    // Lays every element out for the new size.
    void setFrame(uikit::Rect frame);
    void onStart(double durationSeconds);
    void onUpdate(double elapsedSeconds, double durationSeconds);
    void onTap(bool playing);
    void onHidden();
    void onEnd();
    void enableSkipButton();

    // What a test reads.
    uikit::Button& skipButton() { return *m_skipButton; }
    uikit::Button& linkButton() { return *m_linkButton; }
    PatternLabel& skipLabel() { return *m_skipLabel; }
    uikit::Label& adsLabel();
    VideoProgressView& progressView() { return *m_progressView; }
    bool isSkippable() const { return m_skippable; }
    int skipCountdownSecs() const { return m_skipCountdownSecs; }
    bool skipIsClose() const { return m_skipIsClose; }
    bool progressShown() const { return m_shouldShowProgress; }

private:
    void setSkipImages(bool close);
    void updateControls();
    void layout();
    void placeProgressView();

    bool m_linkDisabled = false;
    bool m_skippable = true;
    bool m_showAdsLabel = false;
    int m_skipCountdownSecs = 0;
    bool m_shouldShowProgress = false;
    bool m_didOpenLink = false;
    bool m_skipIsClose = false;
    std::unique_ptr<PatternLabel> m_skipLabel;
    std::unique_ptr<uikit::Label> m_adsLabel;
    std::unique_ptr<uikit::Button> m_skipButton;
    std::unique_ptr<uikit::Button> m_linkButton;
    std::unique_ptr<VideoProgressView> m_progressView;
    AdsVideoOverlayDelegate* m_delegate = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}
}
