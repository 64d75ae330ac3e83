#pragma once
// The cubic form of a curve of up to eight segments (keys plus constant lead-in and lead-out),
// used where a curve does not fit the two-segment form. The last segment ends at 1.01 so that
// every normalized time in [0, 1] falls inside one.

#include <cstdint>

#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Particles/CurveMath.h"

struct MultiSegmentCurve
{
    static constexpr int kMaxSegments = 8;

    float segments[kMaxSegments][4] = {};
    float integralAtStart[kMaxSegments] = {};
    float doubleIntegralAtStart[kMaxSegments] = {};
    float endTime[kMaxSegments] = {};
    int32_t segmentCount = 1;

    static bool CanBuild(const AnimationCurve& curve);
    void Build(const AnimationCurve& curve, float factor);

    float Evaluate(float t) const;
    void Integrate();
    void DoubleIntegrate();
    float EvaluateIntegrated(float t) const;
    float EvaluateDoubleIntegrated(float t) const;
    ValueRange GetIntegratedRange() const;
    ValueRange GetDoubleIntegratedRange() const;

private:
    float SegmentStart(int i) const { return i == 0 ? 0.0f : endTime[i - 1]; }
    // The segment holding t, or -1 beyond the last end time.
    int FindSegment(float t) const;
    void FillIntegralCache();
};
