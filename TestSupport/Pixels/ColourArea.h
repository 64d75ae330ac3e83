#pragma once
// Where the pixels of one colour lie in a decoded frame: their bounds and number within a rectangle
// of it. Tests that read many frames scan them here, in code built with optimisation.

#include "TestSupport/PNG/DecodedPNG.h"

namespace testsupport {

struct Colour
{
    int r = 0, g = 0, b = 0;
};

// The colour or a shade of it, as a fade from or to black makes it. The shade's share of the full
// colour is the seen red over the colour's red; green and blue then lie within spread * share + 1
// of the colour's own at that share, and red within [minRed, maxRed]. No spread takes a plain fade.
struct ColourShade
{
    Colour colour;
    double greenSpread = 0, blueSpread = 0;
    int minRed = 1, maxRed = 255;
};

// The columns [x0, x1) of the rows [y0, y1), clipped to the image.
struct PixelRect
{
    int x0 = 0, y0 = 0, x1 = 1 << 30, y1 = 1 << 30;
};

// The bounds of the pixels found (inclusive) and their number; the bounds mean nothing at count 0.
struct ColourArea
{
    int left = 0, top = 0, right = -1, bottom = -1, count = 0;
    bool Empty() const { return count == 0; }
};

// The pixels of exactly that red, green and blue (alpha aside).
ColourArea FindColour(const DecodedPNG& image, Colour colour, PixelRect within = {});
// The pixels that are the colour or a shade of it.
ColourArea FindShade(const DecodedPNG& image, const ColourShade& shade, PixelRect within = {});

}
