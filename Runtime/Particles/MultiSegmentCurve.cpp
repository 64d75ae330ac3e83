/*
 * Turns a keyed curve into a short run of cubics and evaluates the curve, its integral or its
 * double integral from time 0. Build comes first and leaves plain coefficients; Integrate or
 * DoubleIntegrate then rescales them in place, once, for the matching evaluate and range methods.
 * Each cubic takes the time since its own segment began, with the highest power first. The totals
 * cached at the segment starts let an integral be read from a single segment.
 */
#include "Runtime/Particles/MultiSegmentCurve.h"

#include <algorithm>

namespace
{
constexpr float kLastEndTime = 1.01f;
}

bool MultiSegmentCurve::CanBuild(const AnimationCurve& curve)
{
    const int count = curve.GetKeyCount();
    if (count == 0)
        return true;
    // Keys away from 0 and 1 cost an extra constant segment each: eight keys from 0 to 1 need 7
    // segments, but eight keys from 0.1 to 0.9 need 9 and are refused.
    const int segments = (count - 1) + (curve.GetKey(0).time != 0.0f ? 1 : 0) +
                         (curve.GetKey(count - 1).time != 1.0f ? 1 : 0);
    return segments <= kMaxSegments;
}

void MultiSegmentCurve::Build(const AnimationCurve& curve, float factor)
{
    *this = MultiSegmentCurve();
    endTime[0] = kLastEndTime;
    const int count = curve.GetKeyCount();
    if (count == 0)
        return;
    if (count == 1)
    {
        segments[0][3] = curve.GetKey(0).value * factor;
        return;
    }

    int n = 0;
    auto addConstant = [&](float value, float end) {
        if (n == kMaxSegments)
            return;
        // The reset in Build left the three higher coefficients at 0, so the constant term is
        // enough.
        segments[n][3] = value;
        endTime[n++] = end;
    };
    const Keyframe& first = curve.GetKey(0);
    if (first.time != 0.0f)
        addConstant(first.value, first.time);
    for (int i = 0; i + 1 < count && n < kMaxSegments; ++i)
    {
        HermiteCoefficients(curve.GetKey(i), curve.GetKey(i + 1), segments[n]);
        endTime[n++] = curve.GetKey(i + 1).time;
    }
    const Keyframe& last = curve.GetKey(count - 1);
    if (last.time != 1.0f)
        addConstant(last.value, kLastEndTime);
    segmentCount = std::max(n, 1);
    // Replaces the last key's time, such as 1.0, so that a time rounded slightly above 1 still
    // finds a segment.
    endTime[segmentCount - 1] = kLastEndTime;
    for (int i = 0; i < segmentCount; ++i)
        for (float& c : segments[i])
            c *= factor;
}

int MultiSegmentCurve::FindSegment(float t) const
{
    // A time equal to an end belongs to the earlier segment, a negative time to the first, and a
    // non-number matches none.
    for (int i = 0; i < segmentCount; ++i)
        if (t <= endTime[i])
            return i;
    return -1;
}

float MultiSegmentCurve::Evaluate(float t) const
{
    int i = FindSegment(t);
    // Past the end the last cubic is simply continued.
    if (i < 0)
        i = segmentCount - 1;
    return EvaluateCubic(segments[i], t - SegmentStart(i));
}

void MultiSegmentCurve::FillIntegralCache()
{
    integralAtStart[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float* c = segments[i];
        const float L = endTime[i] - SegmentStart(i);
        const float integral = L * (c[3] + L * (c[2] / 2.0f + L * (c[1] / 3.0f + L * c[0] / 4.0f)));
        integralAtStart[i + 1] = integralAtStart[i] + integral;
    }
}

void MultiSegmentCurve::Integrate()
{
    // The cache needs the plain coefficients, so it is filled before they are divided. Afterwards
    // x * cubic(x) is the integral within a segment.
    FillIntegralCache();
    for (int i = 0; i < segmentCount; ++i)
    {
        segments[i][0] /= 4.0f;
        segments[i][1] /= 3.0f;
        segments[i][2] /= 2.0f;
    }
}

void MultiSegmentCurve::DoubleIntegrate()
{
    // Starts from plain coefficients too, so it cannot follow Integrate on the same object. A
    // constant 2 is stored as 1, and x * x * 1 is its double integral.
    FillIntegralCache();
    for (int i = 0; i < segmentCount; ++i)
    {
        segments[i][0] /= 20.0f;
        segments[i][1] /= 12.0f;
        segments[i][2] /= 6.0f;
        segments[i][3] /= 2.0f;
    }
    doubleIntegralAtStart[0] = 0.0f;
    for (int i = 0; i + 1 < segmentCount; ++i)
    {
        const float L = std::max(endTime[i] - SegmentStart(i), 0.0f);
        // The single integral reached at the segment's start keeps adding over the whole length L,
        // hence the middle term.
        doubleIntegralAtStart[i + 1] =
            doubleIntegralAtStart[i] + L * integralAtStart[i] + L * L * EvaluateCubic(segments[i], L);
    }
}

float MultiSegmentCurve::EvaluateIntegrated(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - SegmentStart(i);
    return integralAtStart[i] + x * EvaluateCubic(segments[i], x);
}

float MultiSegmentCurve::EvaluateDoubleIntegrated(float t) const
{
    const int i = FindSegment(t);
    if (i < 0)
        return 1.0f;
    const float x = t - SegmentStart(i);
    return doubleIntegralAtStart[i] + x * integralAtStart[i] + x * x * EvaluateCubic(segments[i], x);
}

ValueRange MultiSegmentCurve::GetIntegratedRange() const
{
    ValueRange range;
    range.Add(0.0f);
    if (segmentCount <= 0)
        return range;
    for (int i = 0; i < segmentCount; ++i)
    {
        const float* c = segments[i];
        const float start = SegmentStart(i);
        double roots[3];
        // Multiplying by 4, 3 and 2 undoes Integrate and gives back the curve itself; the integral
        // can turn only where the curve is zero. Roots count from the segment's start.
        const int count = SolveCubic(c[0] * 4.0, c[1] * 3.0, c[2] * 2.0, c[3], roots);
        for (int r = 0; r < count; ++r)
        {
            const float at = start + static_cast<float>(roots[r]);
            if (start <= at && at < endTime[i])
                range.Add(EvaluateIntegrated(at));
        }
        range.Add(EvaluateIntegrated(endTime[i]));
    }
    return range;
}

ValueRange MultiSegmentCurve::GetDoubleIntegratedRange() const
{
    return SampleDoubleIntegratedRange(*this);
}
