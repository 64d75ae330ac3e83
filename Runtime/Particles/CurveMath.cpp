/*
 * Turns pairs of animation keys into cubic polynomials, solves cubics and searches curves for
 * their extremes. GetCurveValueRange takes the coefficients of each pair of neighbouring keys from
 * HermiteCoefficients and evaluates them where the slope is zero. Nothing is kept between calls;
 * results go to storage the caller owns.
 */
#include "Runtime/Particles/CurveMath.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Curves/AnimationCurve.h"

void HermiteCoefficients(const Keyframe& k0, const Keyframe& k1, float c[4])
{
    const float inf = std::numeric_limits<float>::infinity();
    if (k0.outSlope == inf || k1.inSlope == inf)
    {
        c[0] = c[1] = c[2] = 0.0f;
        c[3] = k0.value;
        return;
    }
    // The floor on d keeps the divisions below finite when two keys share a time. With d = 1,
    // values 0 and 1 and flat slopes, c becomes (-2, 3, 0, 0), which gives 0.5 at x = 0.5.
    const float d = std::max(k1.time - k0.time, 1e-4f);
    const float delta = k1.value - k0.value;
    const float s0 = k0.outSlope;
    const float s1 = k1.inSlope;
    c[0] = (d * s0 + d * s1 - 2.0f * delta) / (d * d * d);
    c[1] = (3.0f * delta - 2.0f * d * s0 - d * s1) / (d * d);
    c[2] = s0;
    c[3] = k0.value;
}

// Only as many entries of roots as the returned count are written; they are not sorted, and a
// repeated root can appear twice.
int SolveCubic(double a, double b, double c, double d, double roots[3])
{
    if (std::fabs(a) < static_cast<double>(1e-4f))
    {
        if (std::fabs(b) < 1e-5)
        {
            if (std::fabs(c) > 1e-5)
            {
                roots[0] = -d / c;
                return 1;
            }
            return 0;
        }
        const double discriminant = c * c - 4.0 * b * d;
        if (discriminant < 0.0)
            return 0;
        const double root = std::sqrt(discriminant);
        roots[0] = (-c + root) / (2.0 * b);
        roots[1] = (-c - root) / (2.0 * b);
        return 2;
    }

    // Substituting x = y - f removes the squared term, and a negative D then means three distinct
    // real roots. For x³ - 6x² + 11x - 6, f = -2, g = -1/3 and q = 0, so the cosine branch gives
    // x0 = 3.
    const double f = b / (3.0 * a);
    const double g = c / (3.0 * a) - f * f;
    const double q = (d / a) / 2.0 + f * f * f - (c / a) * f / 2.0;
    const double D = g * g * g + q * q;
    double x0;
    if (D >= 0.0)
    {
        const double u = std::cbrt(std::sqrt(D) - q);
        // With g = 0 the second Cardano term vanishes and u may be 0.
        x0 = (u == 0.0 ? std::cbrt(-2.0 * q) : u - g / u) - f;
    }
    else
    {
        const double h = std::sqrt(-g * g * g);
        const double cubeRootH = std::cbrt(h);
        x0 = (cubeRootH - g / cubeRootH) * std::cos(std::acos(std::clamp(-q / h, -1.0, 1.0)) / 3.0) - f;
    }
    roots[0] = x0;

    // Dividing the cubic by (x - x0) leaves this quadratic; in the example it is x² - 3x + 2,
    // which adds the roots 2 and 1.
    const double qa = a;
    const double qb = a * x0 + b;
    const double qc = x0 * b + c + a * x0 * x0;
    const double discriminant = qb * qb - 4.0 * qa * qc;
    if (discriminant < 0.0)
        return 1;
    const double root = std::sqrt(discriminant);
    roots[1] = (-qb + root) / (2.0 * qa);
    roots[2] = (-qb - root) / (2.0 * qa);
    return 3;
}

void GetCurveValueRange(const AnimationCurve& curve, ValueRange& range)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    range.Add(curve.GetKey(0).value);
    for (int i = 0; i + 1 < count; ++i)
    {
        const Keyframe& k0 = curve.GetKey(i);
        const Keyframe& k1 = curve.GetKey(i + 1);
        float c[4];
        HermiteCoefficients(k0, k1, c);
        // These are the coefficients of the segment's derivative. Keys of value 0 one second apart
        // with slopes 4 and -4 turn at x = 0.5, where the value is 1, a peak the keys alone would
        // miss.
        const float qa = 3.0f * c[0];
        const float qb = 2.0f * c[1];
        const float qc = c[2];
        float turning[2];
        int turningCount = 0;
        if (std::fabs(qa) < 1e-5f)
        {
            if (std::fabs(qb) > 1e-5f)
                turning[turningCount++] = -qc / qb;
        }
        else
        {
            const float discriminant = qb * qb - 4.0f * qa * qc;
            if (discriminant >= 0.0f)
            {
                const float root = std::sqrt(discriminant);
                turning[turningCount++] = (-qb + root) / (2.0f * qa);
                turning[turningCount++] = (-qb - root) / (2.0f * qa);
            }
        }
        for (int r = 0; r < turningCount; ++r)
            if (turning[r] >= 0.0f && k0.time + turning[r] < k1.time)
                range.Add(EvaluateCubic(c, turning[r]));
        range.Add(EvaluateCubic(c, k1.time - k0.time));
    }
}

void SpeedRangeToScaleOffset(float x, float y, float& scale, float& offset)
{
    // A range of 2 to 6 gives scale 0.25 and offset -0.5, so speed 4 maps to 0.5.
    scale = 1.0f / (y - x);
    offset = -x * scale;
}
