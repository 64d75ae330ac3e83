#pragma once
// Float rectangles turned into whole-pixel rectangles and viewports, and the
// vertical flip of pixel rectangles for devices whose window origin is the
// top-left corner.

#include "Runtime/Math/RectInt.h"
#include "Runtime/Math/Rectf.h"

class GfxDevice;

// Rounds half up, also below zero: trunc(v + 0.5), or trunc(v + 0.5 - 0.99999994) when
// v + 0.5 is negative. NaN gives 0; values past the int range saturate.
int RoundHalfUp(float value);

// The origin rounded; the far edges x + w + 0.5 and y + h + 0.5 cut to unsigned
// integers (0 when negative), so that adjacent rectangles share their edges.
RectInt RoundRectToInt(const Rectf& rect);

// rect becomes its intersection with bounds, with a size never below 0.
void ClampRectToRect(Rectf& rect, const Rectf& bounds);

// Converts a rectangle to the device's window origin while the back buffer is bound.
void FlipRectForBackBuffer(const GfxDevice& device, RectInt& rect);

// The origin rounded, width and height rounded on their own (never below 0); flipped for
// the back buffer and set as the device's viewport.
void SetViewportFromRect(GfxDevice& device, const Rectf& rect);

// The screen's height in pixels, which the flip uses on devices that do not know their
// back buffer's height. The rendering side installs it; without one the height is 0.
typedef int (*ScreenHeightProvider)();
void SetScreenHeightProvider(ScreenHeightProvider provider);
