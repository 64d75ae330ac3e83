/*
 * Evaluates a value over time as a constant, a scaled curve, or a random blend between two of
 * either. Where the curves allow it, evaluation uses compact fast forms with the scalar already
 * multiplied in; otherwise it reads the full curves and scales the result. The range queries
 * integrate copies of those forms or build multi-segment ones. Reading stored data rebuilds the
 * fast forms, since they are not stored.
 */
#include "Runtime/Particles/MinMaxCurve.h"

#include "Runtime/Particles/MultiSegmentCurve.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

namespace
{
// Two equal keys with clamping on both sides give the same value at any time.
void SetFlatCurve(AnimationCurve& curve, float value)
{
    const Keyframe keys[2] = {Keyframe(0.0f, value), Keyframe(1.0f, value)};
    curve.Assign(keys, keys + 2);
    curve.SetPreInfinity(kWrapModeValueClamp);
    curve.SetPostInfinity(kWrapModeValueClamp);
}

// In the other states minCurve is ignored, and the builders put maxCurve in its place.
bool UsesMinCurve(int state)
{
    return state == kMinMaxRandomBetweenCurves || state == kMinMaxRandomBetweenConstants;
}

// A constant is kept as the value of a curve's first key; a curve without keys counts as 0.
float FirstKeyValue(const AnimationCurve& curve)
{
    return curve.GetKeyCount() > 0 ? curve.GetKey(0).value : 0.0f;
}
}  // namespace

MinMaxCurve::MinMaxCurve()
{
    SetFlatCurve(maxCurve, 1.0f);
    SetFlatCurve(minCurve, 0.0f);
    fastMax.Build(maxCurve, 1.0f);
    fastMin.Build(minCurve, 1.0f);
}

// Must run again after a change to the scalar, the state or either curve. Returns false when a
// curve does not fit the fast form; if maxCurve fails, fastMin is left as it was.
bool MinMaxCurve::BuildFastForms()
{
    if (!fastMax.Build(maxCurve, scalar))
        return false;
    return fastMin.Build(UsesMinCurve(minMaxState) ? minCurve : maxCurve, scalar);
}

void MinMaxCurve::SetScalar(float value)
{
    scalar = value;
    BuildFastForms();
}

float MinMaxCurve::Evaluate(float t, float r)
{
    // Ignores t. With minimum 2, maximum 4, scalar 0.5 and r 0.25 the result is 0.75 * 1 + 0.25 *
    // 2 = 1.25.
    if (minMaxState == kMinMaxRandomBetweenConstants)
        return (1.0f - r) * (FirstKeyValue(minCurve) * scalar) + r * (scalar * FirstKeyValue(maxCurve));
    if (minMaxState == kMinMaxConstant)
        return scalar;
    // Needs no case for a single curve: both forms are then built from maxCurve, so the blend
    // gives the same value for any r.
    if (hasFastForm)
        return (1.0f - r) * fastMin.Evaluate(t) + r * fastMax.Evaluate(t);
    const float high = scalar * maxCurve.Evaluate(t);
    if (minMaxState == kMinMaxRandomBetweenCurves)
        return r * high + (1.0f - r) * (scalar * minCurve.Evaluate(t));
    return high;
}

float MinMaxCurve::EvaluatePerParticle(float t, float r)
{
    if (minMaxState == kMinMaxConstant)
        return scalar;
    if (!hasFastForm)
    {
        const float high = scalar * maxCurve.Evaluate(t);
        if (minMaxState == kMinMaxRandomBetweenCurves)
            return r * high + (1.0f - r) * (scalar * minCurve.Evaluate(t));
        return high;
    }
    // A single curve needs only one evaluation, as blending two equal forms would give the same
    // value.
    if (minMaxState == kMinMaxCurve)
        return fastMax.Evaluate(t);
    return (1.0f - r) * fastMin.Evaluate(t) + r * fastMax.Evaluate(t);
}

ValueRange MinMaxCurve::GetValueRange() const
{
    ValueRange range;
    // Both calls work on the same range, so the result covers both curves. A range of -1 to 2 with
    // scalar 3 becomes -3 to 6.
    GetCurveValueRange(maxCurve, range);
    if (UsesMinCurve(minMaxState))
        GetCurveValueRange(minCurve, range);
    ValueRange result;
    result.lowest = scalar * range.lowest;
    result.highest = scalar * range.highest;
    return result;
}

bool MinMaxCurve::CanUseMultiSegment() const
{
    if (!MultiSegmentCurve::CanBuild(maxCurve))
        return false;
    // minCurve can rule out the multi-segment form only in the states that use it.
    return !UsesMinCurve(minMaxState) || MultiSegmentCurve::CanBuild(minCurve);
}

void MinMaxCurve::BuildMultiSegmentPair(MultiSegmentCurve& max, MultiSegmentCurve& min, float factor) const
{
    max.Build(maxCurve, factor);
    // Filling min from maxCurve lets callers blend the pair without looking at the state.
    min.Build(UsesMinCurve(minMaxState) ? minCurve : maxCurve, factor);
}

ValueRange MinMaxCurve::GetIntegratedRange() const
{
    ValueRange range;
    if (hasFastForm)
    {
        // Integrate changes a form in place, so it runs on copies; Evaluate still needs the
        // members unintegrated.
        TwoSegmentCurve max = fastMax, min = fastMin;
        max.Integrate();
        min.Integrate();
        range.Add(max.GetIntegratedRange());
        range.Add(min.GetIntegratedRange());
        return range;
    }
    MultiSegmentCurve max, min;
    // Passes the scalar as the factor to match the fast forms, which already contain it. The
    // curves must be ones CanUseMultiSegment accepts.
    BuildMultiSegmentPair(max, min, scalar);
    max.Integrate();
    min.Integrate();
    range.Add(max.GetIntegratedRange());
    range.Add(min.GetIntegratedRange());
    return range;
}

ValueRange MinMaxCurve::GetDoubleIntegratedRange() const
{
    ValueRange range;
    if (hasFastForm)
    {
        // Starts from fresh copies of the plain forms, not from ones already integrated once.
        TwoSegmentCurve max = fastMax, min = fastMin;
        max.DoubleIntegrate();
        min.DoubleIntegrate();
        range.Add(max.GetDoubleIntegratedRange());
        range.Add(min.GetDoubleIntegratedRange());
        return range;
    }
    MultiSegmentCurve max, min;
    BuildMultiSegmentPair(max, min, scalar);
    max.DoubleIntegrate();
    min.DoubleIntegrate();
    range.Add(max.GetDoubleIntegratedRange());
    range.Add(min.GetDoubleIntegratedRange());
    return range;
}

void MinMaxCurve::TransferTypeTree(TypeTreeTransfer& transfer)
{
    // The field order must match TransferRead and TransferWrite, which store no names for the two
    // curves and rely on position.
    transfer.Transfer(scalar, "scalar");
    transfer.BeginTransfer("maxCurve", "AnimationCurve", &maxCurve, kNoFieldFlags);
    maxCurve.TransferTypeTree(transfer);
    transfer.EndTransfer();
    transfer.BeginTransfer("minCurve", "AnimationCurve", &minCurve, kNoFieldFlags);
    minCurve.TransferTypeTree(transfer);
    transfer.EndTransfer();
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

void MinMaxCurve::TransferRead(BinaryReadTransfer& transfer)
{
    transfer.Transfer(scalar, "scalar");
    maxCurve.TransferRead(transfer);
    minCurve.TransferRead(transfer);
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
    // Comes last because building needs the scalar, both curves and the state. The result decides
    // whether evaluation takes the fast path.
    hasFastForm = BuildFastForms();
}

void MinMaxCurve::TransferWrite(BinaryWriteTransfer& transfer) const
{
    transfer.Transfer(scalar, "scalar");
    maxCurve.TransferWrite(transfer);
    minCurve.TransferWrite(transfer);
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}
