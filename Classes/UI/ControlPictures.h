#pragma once
// Pictures of the controls' own marks, drawn on the CPU: the activity
// indicator's twelve spokes, the newest one brightest, turning a spoke at a time.

#include <memory>

namespace uikit
{
struct LayerImage;
}

struct SpinnerLook
{
    // Points on a side.
    double side = 20.0;
    // Straight RGB of the spokes.
    double red = 1.0;
    double green = 1.0;
    double blue = 1.0;
};

constexpr int kSpinnerSpokes = 12;

SpinnerLook SpinnerLookOf(int style);
// The spoke that is brightest at that time (seconds): a turn a second.
int SpinnerStep(double time);
// A square picture of that many pixels on a side; null when it has none.
std::shared_ptr<const uikit::LayerImage> DrawSpinner(const SpinnerLook& look, int step, int pixels);
