#pragma once
// The single software entry for copying, converting and resampling pixels
// between two surfaces, with a clipped placement and an in-place flip.

#include "Runtime/Textures/Image/PixelSurface.h"

// Copies, converts and (with kBlitPoint or kBlitBilinear, when the sizes
// differ) resamples the whole source into the whole destination. Writes only
// destination pixels; empty or null surfaces, formats it cannot handle and
// resampled sizes above kMaxResampleSize make it a no-op.
void BlitSurface(const PixelSurface& destination, const PixelSurface& source, int filter);

// The source placed unscaled with its top-left corner at (x, y), clipped to
// the destination.
void BlitSurfaceAt(const PixelSurface& destination, int x, int y, const PixelSurface& source);

// Swaps rows top to bottom in place.
void FlipSurfaceVertically(const PixelSurface& surface);

struct IntRect
{
    int x = 0, y = 0, width = 0, height = 0;
};
// The overlap of two rectangles; false when they do not overlap.
bool IntersectIntRects(const IntRect& a, const IntRect& b, IntRect& result);
