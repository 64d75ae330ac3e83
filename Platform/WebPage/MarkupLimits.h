#pragma once
// How much of a page the renderer and the page's scripts take: deeper
// nesting, more elements, more text or style sheet bytes than this are cut
// before the HTML parser sees them (a page nested 20,000 deep takes the
// parser and the layout seconds and then the stack), and CSS lengths past
// kMaxCSSNumber are clamped so that no box overflows the layout's integers.

#include <cstddef>

namespace webpage
{
struct MarkupLimits
{
    int maxDepth = 256;
    int maxElements = 5000;
    // Formatting elements (b, i, a, font, ...) open at once: the parser
    // reopens each of them after every block that closed them.
    int maxOpenFormatting = 16;
    size_t maxTextBytes = 512u << 10;
    size_t maxStyleBytes = 256u << 10;
    size_t maxAttributeBytes = 64u << 10;
    int maxAttributes = 64;
};

// No length in a page's style is taken beyond this many units.
constexpr double kMaxCSSNumber = 100000.0;
// An image is decoded and drawn at most this many pixels wide and high.
constexpr int kMaxImageSide = 8192;
}  // namespace webpage
