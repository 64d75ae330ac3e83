#pragma once
// The remaining time and a progress bar beside it, under the ad video.

#include <memory>

#include "Platform/UIKit/View.h"

namespace uikit {
class ProgressView;
}

namespace svc {
namespace ads {

class PatternLabel;

class VideoProgressView : public uikit::View
{
public:
    VideoProgressView();
    ~VideoProgressView() override;

    // Whole seconds, shown as minutes (modulo 60) and seconds; negative counts as 0.
    void setElapsedTime(int seconds);
    void setProgress(float progress);
    void reset();
    void setFrame(uikit::Rect frame);

    PatternLabel& label() { return *m_label; }
    uikit::ProgressView& bar() { return *m_bar; }

private:
    void layout();

    std::unique_ptr<PatternLabel> m_label;
    std::unique_ptr<uikit::ProgressView> m_bar;
};

}
}
