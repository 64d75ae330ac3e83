#pragma once
// The extra buttons and timed overlay images over a playing video. A button
// hides itself 8 s after it first appears and 5 s after every later showing;
// a layer after its own seconds each time. Hiding fades out over 0.5 s.
// Placement codes form a 3 by 3 grid: 0, 3 and 6 the left column, 1, 4 and 7
// the centre, others the right; 3 to 5 the top row, 6 to 8 the bottom row,
// others the middle row. Buttons use the column only. Main thread.

#include <string>

#include "Platform/UIKit/Button.h"
#include "Platform/UIKit/View.h"
#include "Quillon/source/pf/PumpTimer.h"
#include "Quillon/source/pf/ViewAnimation.h"

namespace pf {

// The column (0 left, 1 centre, 2 right) and row (0 middle, 1 top, 2 bottom) of a placement code.
int placementColumn(int position);
int placementRow(int position);

class ExtraButton : public uikit::Button
{
public:
    ExtraButton(const std::string& identifier, const std::string& image, int position, uikit::Rect bounds);

    const std::string& buttonId() const { return m_buttonId; }
    void setVisibility(int visibility, bool withTimer);
    void switchVisibilityWithTimer(bool withTimer);
    void startTimer();
    void cancelTimer();
    bool timerRunning() const { return m_disappearTimer.isActive(); }

private:
    void onTimeout();

    bool m_timerInitiated = false;
    std::string m_buttonId;
    PumpTimer m_disappearTimer;
    ViewAnimation m_fade;
};

class ExtraLayer : public uikit::View
{
public:
    ExtraLayer(const std::string& image, int position, float seconds, uikit::Rect bounds);

    float durationInSeconds() const { return m_durationInSeconds; }
    void setVisibility(int visibility, bool withTimer);
    void startTimer();
    void cancelTimer();

private:
    void onTimeout();

    float m_durationInSeconds;
    PumpTimer m_disappearTimer;
    ViewAnimation m_fade;
};

}
