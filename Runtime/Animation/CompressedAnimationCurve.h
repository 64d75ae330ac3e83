#pragma once
// A rotation curve as a compressed clip stores it: key time steps in hundredths
// of a second, key values in 32 bits each and slopes in 6 bits per component.

#include <string>

#include "Runtime/Animation/PackedBitVectors.h"
#include "Runtime/Curves/AnimationCurve.h"

struct CompressedAnimationCurve
{
    std::string m_Path;
    PackedIntVector m_Times;
    PackedQuatVector m_Values;
    PackedFloatVector m_Slopes;
    int m_PreInfinity = 2;
    int m_PostInfinity = 2;

    // True when a key lies before time 0 (it comes back shifted to start at 0).
    bool CompressQuatCurve(const std::string& path, const AnimationCurveQuat& curve);
    // False, with an error and an empty curve, when the record's times, values and slopes disagree
    // or their data do not hold what their counts need.
    bool DecompressQuatCurve(AnimationCurveQuat& curve) const;

private:
    bool DecodeKeys(AnimationCurveQuat& curve) const;
};

void TransferCompressedCurve(CompressedAnimationCurve& curve, BinaryReadTransfer& transfer);
void TransferCompressedCurve(const CompressedAnimationCurve& curve, BinaryWriteTransfer& transfer);
void DescribeCompressedCurve(TypeTreeTransfer& transfer);
