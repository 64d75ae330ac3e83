#pragma once
// The record one blit converts rows with: the channel shifts of the generic
// rule, the chosen row routine and the two layouts. Setup picks the routine
// once per blit; the routine then runs once per destination row on a span.

#include <cstdint>

#include "Runtime/Textures/Image/PixelFormat.h"

enum PixelConvertKind : uint32_t
{
    kConvertScale = 1,
    kConvertFormat = 2,
    kConvertBilinear = 4,
};

// One destination row's work. Positions are 16.16 fixed point; without
// resampling xStart and xStep are 0 and ignored.
struct BlitSpan
{
    uint8_t* destination = nullptr;
    const uint8_t* source = nullptr;
    const uint8_t* nextSource = nullptr;  // the row below, for bilinear sampling
    int32_t count = 0;
    uint32_t xStart = 0;
    int32_t xStep = 0;
    uint32_t yFraction = 0;  // 0-0xFFFF, weight of the next row
};

struct PixelConverter;
typedef void (*BlitRowRoutine)(const PixelConverter& converter, const BlitSpan& span);

struct ChannelShift
{
    int32_t left = 0;
    int32_t right = 0;
    uint32_t mask = 0;

    uint32_t Apply(uint32_t pixel) const { return ((pixel >> right) << left) & mask; }
};

struct PixelConverter
{
    ChannelShift red, green, blue, alpha;
    ChannelShift luminance;  // used when the destination is a luminance layout
    uint32_t alphaFill = 0;  // OR-ed into every output pixel
    PixelFormat destinationFormat;
    PixelFormat sourceFormat;
    uint32_t kind = 0;
    BlitRowRoutine routine = nullptr;  // null when no routine applies

    void Setup(const PixelFormat& destination, const PixelFormat& source, uint32_t convertKind);
};

// 256 entries of (blue, green, red, 0): trunc(i x 0.114), trunc(i x 0.587),
// trunc(i x 0.299) in single precision. Filled by the first blit.
struct GreyscaleWeight
{
    uint8_t blue, green, red, unused;
};
extern GreyscaleWeight g_GreyscaleWeights[256];
void InitGreyscaleWeights();
