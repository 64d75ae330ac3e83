#pragma once
// Compares a frame read back with the image a test worked out by hand, pixel by pixel, rows counted
// from the bottom. The first few differing pixels are reported as test failures with both colours.
//
//   EXPECT_EQ(mesaplayer::CountWrongPixels(frame, [](int x, int y) { return Expected(x, y); }), 0);
#include <functional>

#include "TestSupport/MesaPlayer/MesaPlayer.h"

namespace mesaplayer
{
// The colour a pixel must have; tolerance is how far each channel may be off (blended pixels).
struct ExpectedPixel
{
    int r = 0, g = 0, b = 0;
    int tolerance = 0;
};

using ExpectedImage = std::function<ExpectedPixel(int x, int yFromBottom)>;

// How many pixels of the frame differ from the expected image in red, green or blue.
int CountWrongPixels(const Frame& frame, const ExpectedImage& expected);
}  // namespace mesaplayer
