#pragma once
// The row routines the blitter chooses from, one lookup per family. Used by
// PixelConverter::Setup; callers blit through BlitSurface.

#include "Runtime/Textures/Image/PixelConverter.h"

// Fills the converter's channel shifts and alpha fill with the generic rule
// for its two layouts.
void SetupGenericChannelRule(PixelConverter& converter);

// Whole pixels of 1 to 4 bytes, point sampled: pixel i = source (x start + i x x step) >> 16.
BlitRowRoutine GetPointCopyRoutine(int bytesPerPixel);

// Dedicated conversions between two distinct standard layouts, optionally point sampled.
BlitRowRoutine GetStandardConversionRoutine(int sourceStandard, int destinationStandard, bool pointSample);

// The generic channel rule set up in the converter, by pixel sizes (1 to 4 bytes).
BlitRowRoutine GetGenericConversionRoutine(int sourceBytes, int destinationBytes, bool luminanceDestination,
                                           bool pointSample);

// Bilinear resampling within one layout: the dedicated routine of a standard
// layout (null for RGB332, which has none), or the generic one with the
// converter's channel normalisation.
BlitRowRoutine GetStandardBilinearRoutine(int standard);
BlitRowRoutine GetGenericBilinearRoutine(int bytesPerPixel, bool luminance);
