#include "TestSupport/Pixels/ColourArea.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::ColourArea;
using testsupport::DecodedPNG;

// A frame of the given size filled with one colour, whose alpha varies so that scans must ignore it.
DecodedPNG Filled(int width, int height, testsupport::Colour fill)
{
    DecodedPNG image;
    image.width = width, image.height = height;
    for (int i = 0; i < width * height; ++i)
        image.rgba.insert(image.rgba.end(), {uint8_t(fill.r), uint8_t(fill.g), uint8_t(fill.b), uint8_t(i * 37)});
    return image;
}

void Set(DecodedPNG& image, int x, int y, testsupport::Colour colour)
{
    uint8_t* pixel = image.rgba.data() + (y * image.width + x) * 4;
    pixel[0] = uint8_t(colour.r), pixel[1] = uint8_t(colour.g), pixel[2] = uint8_t(colour.b);
}

void ExpectArea(const ColourArea& area, int left, int top, int right, int bottom, int count, const std::string& what)
{
    EXPECT_EQ(area.count, count) << what;
    if (count == 0)
        return;
    EXPECT_EQ(area.left, left) << what;
    EXPECT_EQ(area.top, top) << what;
    EXPECT_EQ(area.right, right) << what;
    EXPECT_EQ(area.bottom, bottom) << what;
}

TEST(ColourArea, FindsTheExactColoursBoundsAndCountWithinTheRectangleClippedToTheFrame)
{
    constexpr testsupport::Colour kInk{200, 10, 30};
    DecodedPNG image = Filled(8, 6, {0, 0, 0});
    Set(image, 5, 1, kInk);
    Set(image, 2, 3, kInk);
    Set(image, 6, 4, kInk);
    Set(image, 7, 0, {200, 10, 31});  // one step off in blue
    Set(image, 0, 5, {201, 10, 30});  // one step off in red

    struct Case
    {
        testsupport::PixelRect within;
        int left, top, right, bottom, count;
        const char* what;
    };
    const Case cases[] = {
        {{}, 2, 1, 6, 4, 3, "the whole frame"},
        {{-5, -5, 100, 100}, 2, 1, 6, 4, 3, "a rectangle beyond every edge"},
        {{3, 0, 8, 6}, 5, 1, 6, 4, 2, "right of column 3"},
        {{0, 2, 8, 4}, 2, 3, 2, 3, 1, "rows 2 and 3"},
        {{2, 3, 3, 4}, 2, 3, 2, 3, 1, "the one pixel"},
        {{0, 0, 2, 6}, 0, 0, 0, 0, 0, "left of the ink"},
        {{6, 0, 6, 6}, 0, 0, 0, 0, 0, "no columns"},
        {{0, 9, 8, 12}, 0, 0, 0, 0, 0, "below the frame"},
    };
    for (const Case& c : cases)
        ExpectArea(testsupport::FindColour(image, kInk, c.within), c.left, c.top, c.right, c.bottom, c.count, c.what);

    ExpectArea(testsupport::FindColour(DecodedPNG{}, {0, 0, 0}), 0, 0, 0, 0, 0, "an image that did not decode");
}

TEST(ColourArea, FindsAColoursShadesWithinTheirSpreadAndRedRange)
{
    // An orange and its shades at half strength: each green and blue within 1 of the share, then
    // further off; red outside the range last.
    const testsupport::ColourShade fade{{200, 100, 40}};
    const testsupport::ColourShade spread{{200, 0, 100}, 16, 12, 24, 214};
    struct Case
    {
        testsupport::Colour seen;
        bool faded, spread;
    };
    const Case cases[] = {
        {{200, 100, 40}, true, false},
        {{100, 50, 20}, true, false},
        {{100, 51, 21}, true, false},
        {{100, 52, 20}, false, false},
        {{100, 50, 18}, false, false},
        {{240, 120, 48}, true, false},  // a fade may brighten too
        {{255, 128, 51}, true, false},  // green above the full colour's
        {{0, 0, 0}, false, false},
        {{100, 9, 50}, false, true},   // green up to 16 * 0.5 + 1
        {{100, 10, 50}, false, false},
        {{100, 0, 43}, false, true},   // blue within 12 * 0.5 + 1 of 50
        {{100, 0, 42}, false, false},
        {{214, 0, 107}, false, true},
        {{215, 0, 107}, false, false},  // beyond the red range
        {{24, 0, 12}, false, true},
        {{23, 0, 12}, false, false},
    };
    for (const Case& c : cases)
    {
        DecodedPNG image = Filled(3, 2, {255, 255, 255});
        Set(image, 1, 1, c.seen);
        const std::string what = std::to_string(c.seen.r) + " " + std::to_string(c.seen.g) + " " + std::to_string(c.seen.b);
        ExpectArea(testsupport::FindShade(image, fade), 1, 1, 1, 1, c.faded ? 1 : 0, what + " as a fade");
        ExpectArea(testsupport::FindShade(image, spread), 1, 1, 1, 1, c.spread ? 1 : 0, what + " within the spread");
    }

    // A colour with no red has no shades to tell apart.
    const DecodedPNG dark = Filled(2, 2, {0, 40, 40});
    EXPECT_TRUE(testsupport::FindShade(dark, {{0, 40, 40}}).Empty());
}

}
