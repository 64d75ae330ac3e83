/*
 * Turns an animation curve of up to three keys into two cubics and integrates them once or twice
 * in closed form. Build fills the coefficients, highest power first, each segment measured from
 * its own start. Integrate or DoubleIntegrate then rewrites them in place, so just one of the two
 * may follow a Build, and the matching Evaluate method multiplies in the missing powers of t.
 */
#include "Runtime/Particles/TwoSegmentCurve.h"

#include <algorithm>
#include <cmath>

// Curves with two or three keys must span 0 to 1; with fewer the value is constant, so key times
// do not matter.
bool TwoSegmentCurve::CanBuild(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count > 3)
        return false;
    if (count < 2)
        return true;
    return std::fabs(curve.GetKey(0).time) < 1e-4f && std::fabs(curve.GetKey(count - 1).time - 1.0f) < 1e-4f;
}

bool TwoSegmentCurve::Build(const AnimationCurve& curve, float factor)
{
    if (!CanBuild(curve))
        return false;
    std::fill(&segments[0][0], &segments[0][0] + 8, 0.0f);
    splitTime = 1.0f;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    if (count == 1)
    {
        segments[0][3] = segments[1][3] = curve.GetKey(0).value * factor;
        return true;
    }
    // Segment 0 runs from key 0 to key 1; segment 1 from key 1 to key 2, or repeats segment 0
    // from 1.0 when there are only two keys.
    HermiteCoefficients(curve.GetKey(0), curve.GetKey(1), segments[0]);
    if (count == 3)
    {
        HermiteCoefficients(curve.GetKey(1), curve.GetKey(2), segments[1]);
        splitTime = curve.GetKey(1).time;
    }
    else
        std::copy(segments[0], segments[0] + 4, segments[1]);
    for (float& c : segments[0])
        c *= factor;
    for (float& c : segments[1])
        c *= factor;
    return true;
}

void TwoSegmentCurve::Integrate()
{
    for (float* s : {segments[0], segments[1]})
    {
        s[0] /= 4.0f;
        s[1] /= 3.0f;
        s[2] /= 2.0f;
    }
}

void TwoSegmentCurve::DoubleIntegrate()
{
    const float* s0 = segments[0];
    const float s = splitTime;
    // Needs the undivided coefficients, so it comes before the loop. It is the first integral of
    // segment 0 up to the split: a constant 2 split at 0.5 gives 1.
    splitIntegral = s * (s0[3] + s * (s0[2] / 2.0f + s * (s0[1] / 3.0f + s * s0[0] / 4.0f)));
    for (float* c : {segments[0], segments[1]})
    {
        c[0] /= 20.0f;
        c[1] /= 12.0f;
        c[2] /= 6.0f;
        c[3] /= 2.0f;
    }
}

float TwoSegmentCurve::EvaluateIntegrated(float t) const
{
    const float a = std::min(t, splitTime);
    const float b = std::max(t - splitTime, 0.0f);
    return a * EvaluateCubic(segments[0], a) + b * EvaluateCubic(segments[1], b);
}

float TwoSegmentCurve::EvaluateDoubleIntegrated(float t) const
{
    const float a = std::min(t, splitTime);
    const float b = std::max(t - splitTime, 0.0f);
    // The first integral reached at the split keeps adding linearly after it. For a constant 2
    // split at 0.5, t = 1 gives 0.5 * 1 + 0.25 * 1 + 0.25 * 1 = 1.
    return b * splitIntegral + a * a * EvaluateCubic(segments[0], a) + b * b * EvaluateCubic(segments[1], b);
}

ValueRange TwoSegmentCurve::GetIntegratedRange() const
{
    ValueRange range;
    range.Add(0.0f);
    const float starts[2] = {0.0f, splitTime};
    const float ends[2] = {splitTime, 1.0f};
    for (int k = 0; k < 2; ++k)
    {
        const float* c = segments[k];
        double roots[3];
        // Multiplying back restores the cubic from before Integrate, whose zeros are where the
        // integral can turn. Roots are relative to the segment's start, so that start is added
        // before the range test.
        const int count = SolveCubic(c[0] * 4.0, c[1] * 3.0, c[2] * 2.0, c[3], roots);
        for (int r = 0; r < count; ++r)
        {
            const float at = starts[k] + static_cast<float>(roots[r]);
            if (starts[k] <= at && at < ends[k])
                range.Add(EvaluateIntegrated(at));
        }
        range.Add(EvaluateIntegrated(ends[k]));
    }
    return range;
}

ValueRange TwoSegmentCurve::GetDoubleIntegratedRange() const
{
    return SampleDoubleIntegratedRange(*this);
}
