#pragma once
// An animatable particle colour: a colour, a gradient, or a per-particle random blend between two
// colours or two gradients.

#include <cstdint>

#include "Runtime/Curves/GradientNEW.h"
#include "Runtime/Math/ColorRGBA32.h"

class TypeTreeTransfer;
class BinaryReadTransfer;
class BinaryWriteTransfer;

enum MinMaxGradientState
{
    kMinMaxGradientColor = 0,
    kMinMaxGradientGradient = 1,
    kMinMaxGradientRandomBetweenColors = 2,
    kMinMaxGradientRandomBetweenGradients = 3,
};

// Per channel a + floor((b - a) * r8 / 256): the blend never quite reaches b.
ColorRGBA32 LerpPackedColor(ColorRGBA32 a, ColorRGBA32 b, uint32_t r8);

// A normalized time in [0, 1] (clamped) as a gradient's 16-bit time.
uint32_t GradientTimeFromNormalized(float t);

class MinMaxGradient
{
public:
    MinMaxGradient();

    ColorRGBA32 Evaluate(float t, uint32_t r8) const;
    // The baked tables of the max gradient and, in state 3, of the min gradient.
    void BuildFastGradients(BakedGradient& fastMax, BakedGradient& fastMin) const;

    void TransferTypeTree(TypeTreeTransfer& transfer);
    void TransferRead(BinaryReadTransfer& transfer);
    void TransferWrite(BinaryWriteTransfer& transfer) const;

    GradientNEW maxGradient;
    GradientNEW minGradient;
    ColorRGBA32 minColor;
    ColorRGBA32 maxColor;
    int16_t minMaxState = kMinMaxGradientColor;
};
