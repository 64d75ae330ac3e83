#pragma once
// The fast form of a curve of at most three keys spanning [0, 1]: two cubics split at the middle
// key's time, with any factor folded into the coefficients. Integrating in place turns a velocity
// form into a distance form.

#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Particles/CurveMath.h"

struct TwoSegmentCurve
{
    // Per segment (c3, c2, c1, c0).
    float segments[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
    float splitTime = 1.0f;
    // The integral of segment 0 over [0, splitTime]; filled by DoubleIntegrate.
    float splitIntegral = 0.0f;

    static bool CanBuild(const AnimationCurve& curve);
    // False, leaving the form untouched, when the curve does not qualify.
    bool Build(const AnimationCurve& curve, float factor);

    float Evaluate(float t) const
    {
        return t <= splitTime ? EvaluateCubic(segments[0], t) : EvaluateCubic(segments[1], t - splitTime);
    }

    void Integrate();
    void DoubleIntegrate();
    // On an integrated form.
    float EvaluateIntegrated(float t) const;
    // On a double-integrated form.
    float EvaluateDoubleIntegrated(float t) const;
    // Ranges over [0, 1] that always hold 0.
    ValueRange GetIntegratedRange() const;
    ValueRange GetDoubleIntegratedRange() const;
};
