#pragma once
// An animatable particle number: a constant, a curve, or a per-particle random pick between two
// curves or two constants. Read from a file, curves that fit get two-segment fast forms with the
// scalar folded in, so that the per-particle loops evaluate at most two cubics.

#include <cstdint>

#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Particles/CurveMath.h"
#include "Runtime/Particles/TwoSegmentCurve.h"

struct MultiSegmentCurve;
class TypeTreeTransfer;
class BinaryReadTransfer;
class BinaryWriteTransfer;

enum MinMaxCurveState
{
    kMinMaxConstant = 0,
    kMinMaxCurve = 1,
    kMinMaxRandomBetweenCurves = 2,
    kMinMaxRandomBetweenConstants = 3,
};

class MinMaxCurve
{
public:
    MinMaxCurve();

    // Rebuilds both fast forms from the curves, the state and the scalar; true when both built.
    bool BuildFastForms();
    // Sets the scalar and rebuilds the fast forms so they carry it; `hasFastForm` is kept.
    void SetScalar(float scalar);

    // Start values at emission and the texture-sheet frame.
    float Evaluate(float t, float r);
    // The per-particle form of the over-lifetime modules.
    float EvaluatePerParticle(float t, float r);

    ValueRange GetValueRange() const;
    bool CanUseMultiSegment() const;
    void BuildMultiSegmentPair(MultiSegmentCurve& max, MultiSegmentCurve& min, float factor) const;
    ValueRange GetIntegratedRange() const;
    ValueRange GetDoubleIntegratedRange() const;

    void TransferTypeTree(TypeTreeTransfer& transfer);
    void TransferRead(BinaryReadTransfer& transfer);
    void TransferWrite(BinaryWriteTransfer& transfer) const;

    TwoSegmentCurve fastMax;
    TwoSegmentCurve fastMin;
    float scalar = 1.0f;
    int16_t minMaxState = kMinMaxConstant;
    bool hasFastForm = false;
    AnimationCurve maxCurve;
    AnimationCurve minCurve;
};
