/*
 * Computes the spinner's look, its step at a given time and its pixels. SpinnerLookOf and
 * SpinnerStep supply what DrawSpinner needs, and the same look, step and size give the same
 * picture, so a caller can keep it.
 */
#include "Classes/UI/ControlPictures.h"

#include <algorithm>
#include <cmath>

#include "Platform/UIKit/ActivityIndicatorView.h"
#include "Platform/UIKit/Layer.h"

namespace controlpictures_detail
{
constexpr double kPi = 3.14159265358979323846;
// The spokes run from this share of the radius to the rim, this share of it wide.
constexpr double kInnerShare = 0.45;
constexpr double kWidthShare = 0.16;
// No picture is drawn bigger than this on a side.
constexpr int kLargestSpinner = 512;

// Projects the point onto the line and clamps the share to 0..1, so beyond an end the distance is
// to that end and the spoke gets a round tip. The two ends must differ, or the division is by
// zero.
double DistanceToSegment(double px, double py, double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    const double dy = by - ay;
    const double t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}
}  // namespace controlpictures_detail

using namespace controlpictures_detail;

SpinnerLook SpinnerLookOf(int style)
{
    SpinnerLook look;
    // Styles other than the two tested here keep the defaults.
    if (style == uikit::kActivityIndicatorStyleWhiteLarge)
        look.side = 37.0;
    if (style == uikit::kActivityIndicatorStyleGray)
        look.red = look.green = look.blue = 0.5;
    return look;
}

int SpinnerStep(double time)
{
    // At 1.25 seconds this is 15 steps, which leaves spoke 3. The remainder is taken before the
    // cast so that a long running time still fits an int.
    const double steps = std::floor(std::max(0.0, time) * kSpinnerSpokes);
    return static_cast<int>(std::fmod(steps, static_cast<double>(kSpinnerSpokes)));
}

std::shared_ptr<const uikit::LayerImage> DrawSpinner(const SpinnerLook& look, int step, int pixels)
{
    if (pixels <= 0 || pixels > kLargestSpinner)
        return nullptr;
    auto picture = std::make_shared<uikit::LayerImage>();
    picture->width = pixels;
    picture->height = pixels;
    // Starts fully transparent.
    picture->bgra.assign(static_cast<size_t>(pixels) * pixels * 4, 0);
    const double radius = pixels / 2.0;
    const double halfWidth = radius * kWidthShare / 2.0;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x)
        {
            // Measured from the pixel's middle to the picture's centre.
            const double px = x + 0.5 - radius;
            const double py = y + 0.5 - radius;
            double alpha = 0.0;
            for (int spoke = 0; spoke < kSpinnerSpokes; ++spoke)
            {
                // Spoke 0 points up; they go round clockwise, the step's the brightest and those behind it fading.
                const double angle = 2.0 * kPi * spoke / kSpinnerSpokes;
                const double sx = std::sin(angle);
                const double sy = -std::cos(angle);
                const double inner = radius * kInnerShare;
                const double outer = radius - halfWidth;
                // Falls from 1 to 0 over one pixel at the spoke's edge, which smooths it.
                const double coverage = std::clamp(
                    halfWidth + 0.5 - DistanceToSegment(px, py, sx * inner, sy * inner, sx * outer, sy * outer), 0.0, 1.0);
                // Step 2 and spoke 11 give 3 behind, so 1 - 0.7 * 3 / 11, about 0.81; the last one
                // keeps 0.3.
                const int behind = (step - spoke + kSpinnerSpokes) % kSpinnerSpokes;
                alpha = std::max(alpha, coverage * (1.0 - 0.7 * behind / (kSpinnerSpokes - 1)));
            }
            uint8_t* pixel = &picture->bgra[(static_cast<size_t>(y) * pixels + x) * 4];
            // Colours are stored multiplied by alpha, in the order blue, green, red, alpha.
            pixel[0] = static_cast<uint8_t>(std::lround(look.blue * alpha * 255.0));
            pixel[1] = static_cast<uint8_t>(std::lround(look.green * alpha * 255.0));
            pixel[2] = static_cast<uint8_t>(std::lround(look.red * alpha * 255.0));
            pixel[3] = static_cast<uint8_t>(std::lround(alpha * 255.0));
        }
    return picture;
}
