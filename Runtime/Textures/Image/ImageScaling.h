#pragma once
// Resampling: where a destination pixel reads the source, for point and
// bilinear sampling, and the bilinear scaler of 128-bit float images.
// Positions are unsigned 16.16 fixed point; resampled sizes stay below 32768.

#include <cstdint>

struct PixelSurface;

// The largest size either side of a resampling blit may have.
inline constexpr int kMaxResampleSize = 32767;

// The two refusals of float rescaling.
inline constexpr const char* kFloatBlitDifferentFormatsMessage =
    "Bilinear floating-point blitter is not supported for different pixel formats";
inline constexpr const char* kFloatBlitNotRGBAFloatMessage =
    "Bilinear floating-point blitter is only supported for RGBA float formats";

// Pixel centres, truncated: step = (S << 16) / D, start = step >> 1.
void ComputePointMapping(int sourceSize, int destinationSize, uint32_t& start, int32_t& step);

// Reductions map centres onto centres; enlargements (and equal sizes) put the
// first and last destination pixels on the first and last source pixels.
void ComputeBilinearMapping(int sourceSize, int destinationSize, uint32_t& start, int32_t& step);

// Bilinear resampling between two surfaces of one 128-bit float layout; logs
// and leaves the destination unchanged for other layouts.
void ScaleFloatSurfaceBilinear(const PixelSurface& destination, const PixelSurface& source);

// Logs why two half or float layouts cannot be rescaled; changes no pixels.
void ReportFloatScaleUnsupported(const PixelSurface& destination, const PixelSurface& source);
