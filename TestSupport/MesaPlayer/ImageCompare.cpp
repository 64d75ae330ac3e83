/*
 * Evaluates the expected image at each pixel of the frame and counts the colours outside
 * tolerance.
 */
#include "TestSupport/MesaPlayer/ImageCompare.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace mesaplayer
{
namespace
{
constexpr int kReportedPixels = 8;

bool Matches(const Pixel& actual, const ExpectedPixel& want)
{
    // Bounds are inclusive: with want.r 100 and tolerance 2, 98 and 102 match, 103 does not.
    return std::abs(actual.r - want.r) <= want.tolerance && std::abs(actual.g - want.g) <= want.tolerance &&
           std::abs(actual.b - want.b) <= want.tolerance;
}
}  // namespace

// A frame of zero width or height gives 0, as no pixel is visited.
int CountWrongPixels(const Frame& frame, const ExpectedImage& expected)
{
    int wrong = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x)
        {
            const ExpectedPixel want = expected(x, y);
            const Pixel actual = frame.AtFromBottom(x, y);
            // The increment comes before the limit test, so a ninth mismatch is counted but not
            // printed.
            if (!Matches(actual, want) && ++wrong <= kReportedPixels)
                ADD_FAILURE() << "pixel (" << x << ", " << y << " from the bottom) is " << actual.r << "," << actual.g
                              << "," << actual.b << ", expected " << want.r << "," << want.g << "," << want.b;
        }
    return wrong;
}
}  // namespace mesaplayer
