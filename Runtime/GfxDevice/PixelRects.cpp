/*
 * Converts float rectangles to pixel rectangles and viewports. Float-to-int conversions end in
 * SaturatingTrunc and int differences in ClampedDifference, so NaN and huge values still give
 * defined results. SetViewportFromRect rounds, flips if needed, then calls the device.
 */
#include "Runtime/GfxDevice/PixelRects.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Runtime/GfxDevice/GfxDevice.h"

namespace pixelrects_detail
{
ScreenHeightProvider g_ScreenHeight = nullptr;

// Truncation toward zero that stays defined for every float.
int SaturatingTrunc(double value)
{
    // NaN fails both comparisons below and would reach the cast, which is undefined for it.
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return INT32_MAX;
    if (value <= -2147483648.0)
        return INT32_MIN;
    return static_cast<int>(value);
}

// Truncation to an unsigned edge: negatives give 0.
int UnsignedEdge(float value)
{
    // NaN also fails this comparison and gives 0.
    return value > 0.0f ? SaturatingTrunc(value) : 0;
}

int ClampedDifference(int a, int b)
{
    int64_t difference = static_cast<int64_t>(a) - b;
    return static_cast<int>(std::clamp<int64_t>(difference, INT32_MIN, INT32_MAX));
}
}  // namespace pixelrects_detail

using namespace pixelrects_detail;

int RoundHalfUp(float value)
{
    // Halves go up on both sides of zero: 2.5 gives 3, while -2.5 shifts to -2.0, then
    // -2.99999994, and is cut to -2.
    float shifted = value + 0.5f;
    if (shifted >= 0.0f)
        return SaturatingTrunc(shifted);
    // In double: in float, -3 - 0.99999994 would round to -4.
    return SaturatingTrunc(static_cast<double>(shifted) - 0.99999994);
}

RectInt RoundRectToInt(const Rectf& rect)
{
    RectInt result;
    result.x = RoundHalfUp(rect.x);
    result.y = RoundHalfUp(rect.y);
    // With x 0.5 and width 1 the origin is 1 and the edge 2, so the width is 1; a neighbour
    // starting at 1.5 also rounds to 2.
    result.width = ClampedDifference(UnsignedEdge(rect.x + rect.width + 0.5f), result.x);
    result.height = ClampedDifference(UnsignedEdge(rect.y + rect.height + 0.5f), result.y);
    return result;
}

void ClampRectToRect(Rectf& rect, const Rectf& bounds)
{
    float x = std::max(rect.x, bounds.x);
    float y = std::max(rect.y, bounds.y);
    float right = std::min(rect.x + rect.width, bounds.x + bounds.width);
    float top = std::min(rect.y + rect.height, bounds.y + bounds.height);
    rect.x = x;
    rect.y = y;
    // Rectangles that do not overlap would give a negative size here.
    rect.width = std::max(0.0f, right - x);
    rect.height = std::max(0.0f, top - y);
}

void FlipRectForBackBuffer(const GfxDevice& device, RectInt& rect)
{
    if (device.UsesBottomLeftWindowOrigin() && !device.GetInvertProjectionMatrix())
        return;
    if (device.GetActiveRenderTexture() != nullptr)
        return;
    int height = 0;
    if (device.GetRenderer() == kGfxRendererMetal)
        height = device.GetBackBufferHeight();
    else if (g_ScreenHeight != nullptr)
        height = g_ScreenHeight();
    // With height 100, y 10 and rect height 20, the edges are 90 and 70, so y becomes 70. A
    // rectangle reaching below 0 is cut there and loses that part of its height.
    int a = ClampedDifference(height, rect.y);
    int b = ClampedDifference(a, rect.height);
    int y = std::max(std::min(a, b), 0);
    rect.height = ClampedDifference(std::max(a, b), y);
    rect.y = y;
}

void SetViewportFromRect(GfxDevice& device, const Rectf& rect)
{
    // A negative size never reaches the device.
    RectInt viewport(RoundHalfUp(rect.x), RoundHalfUp(rect.y), std::max(0, SaturatingTrunc(rect.width + 0.5f)),
                     std::max(0, SaturatingTrunc(rect.height + 0.5f)));
    FlipRectForBackBuffer(device, viewport);
    device.SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

void SetScreenHeightProvider(ScreenHeightProvider provider)
{
    g_ScreenHeight = provider;
}
