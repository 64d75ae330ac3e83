#pragma once
// Cubic helpers shared by the particle curve forms: segment coefficients, root finding and range
// searches.

#include <limits>

#include "Runtime/Curves/Keyframe.h"

template <class T> class AnimationCurveTpl;
typedef AnimationCurveTpl<float> AnimationCurve;

// A closed interval that widens to take in values; starts empty.
struct ValueRange
{
    float lowest = std::numeric_limits<float>::infinity();
    float highest = -std::numeric_limits<float>::infinity();

    void Add(float value)
    {
        lowest = value < lowest ? value : lowest;
        highest = value > highest ? value : highest;
    }
    void Add(const ValueRange& other)
    {
        Add(other.lowest);
        Add(other.highest);
    }
};

// The range of a double-integrated form, sampled at 0.05, 0.10, ..., 1.00; always holds 0.
template <class Form>
ValueRange SampleDoubleIntegratedRange(const Form& form)
{
    ValueRange range;
    range.Add(0.0f);
    float t = 0.0f;
    for (int i = 0; i < 20; ++i)
    {
        t += 0.05f;
        range.Add(form.EvaluateDoubleIntegrated(t));
    }
    return range;
}

// The Hermite cubic of keys k0 and k1 in local time x = t - k0.time: c[0..3] = (c3, c2, c1, c0).
// A stepped key (a slope of +infinity) gives the constant k0.value.
void HermiteCoefficients(const Keyframe& k0, const Keyframe& k1, float c[4]);

inline float EvaluateCubic(const float c[4], float x)
{
    return ((c[0] * x + c[1]) * x + c[2]) * x + c[3];
}

// The real roots of a·x³ + b·x² + c·x + d = 0 in double precision; returns their count (0..3).
int SolveCubic(double a, double b, double c, double d, double roots[3]);

// Widens the range by the curve's values at its keys and the turning points of its segments.
void GetCurveValueRange(const AnimationCurve& curve, ValueRange& range);

// The by-speed mapping of a speed range (x, y) to normalized time: t = s·scale + offset.
void SpeedRangeToScaleOffset(float x, float y, float& scale, float& offset);
