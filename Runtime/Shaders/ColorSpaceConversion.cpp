/*
 * Converts colours between gamma and linear space with the piecewise sRGB curves, one channel at a
 * time; the RGB forms pass w through.
 */
#include "Runtime/Shaders/ColorSpaceConversion.h"

#include <cmath>

#include "Runtime/Modules/ActiveColorSpace.h"

bool IsLinearColorSpace()
{
    return PlayerSettingsIntOrMinusOne() == 1;
}

float GammaToLinearSpace(float value)
{
    // 0.5 becomes (0.555 / 1.055)^2.4, about 0.214.
    if (value <= 0.04045f)
        return value / 12.92f;
    if (value < 1.0f)
        return std::pow((value + 0.055f) / 1.055f, 2.4f);
    return std::pow(value, 2.4f);
}

float LinearToGammaSpace(float value)
{
    // Stops negatives before pow, which gives NaN for a negative base with a fractional exponent.
    if (value <= 0.0f)
        return 0.0f;
    if (value <= 0.0031308f)
        return value * 12.92f;
    if (value <= 1.0f)
        return std::pow(value, 0.41666f) * 1.055f - 0.055f;
    return std::pow(value, 0.41666f);
}

Vector4f GammaToLinearSpaceRGB(const Vector4f& color)
{
    return Vector4f(GammaToLinearSpace(color.x), GammaToLinearSpace(color.y), GammaToLinearSpace(color.z), color.w);
}

Vector4f LinearToGammaSpaceRGB(const Vector4f& color)
{
    return Vector4f(LinearToGammaSpace(color.x), LinearToGammaSpace(color.y), LinearToGammaSpace(color.z), color.w);
}
