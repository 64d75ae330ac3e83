#pragma once
// Colours are stored as authored (gamma space). In a linear project they are
// converted on their way into a property sheet or property block and back on
// their way out; materials and property blocks share these helpers.

#include "Runtime/Math/Vector4f.h"

// True when the project renders in linear colour space (player settings answer 1).
bool IsLinearColorSpace();

float GammaToLinearSpace(float value);
float LinearToGammaSpace(float value);

// Red, green and blue converted; alpha as given.
Vector4f GammaToLinearSpaceRGB(const Vector4f& color);
Vector4f LinearToGammaSpaceRGB(const Vector4f& color);

// Converted to linear when the project is linear, else as given.
inline Vector4f ColorToActiveSpace(const Vector4f& color)
{
    return IsLinearColorSpace() ? GammaToLinearSpaceRGB(color) : color;
}
inline Vector4f ColorFromActiveSpace(const Vector4f& color)
{
    return IsLinearColorSpace() ? LinearToGammaSpaceRGB(color) : color;
}
