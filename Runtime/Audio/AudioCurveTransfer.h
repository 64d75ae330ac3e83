#pragma once
// A float curve field in the three transfer kinds: its stored form, or its type-tree node.

#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

inline void TransferCurveField(BinaryReadTransfer& transfer, AnimationCurve& curve, const char*)
{
    curve.TransferRead(transfer);
}

inline void TransferCurveField(BinaryWriteTransfer& transfer, AnimationCurve& curve, const char*)
{
    curve.TransferWrite(transfer);
}

inline void TransferCurveField(TypeTreeTransfer& transfer, AnimationCurve& curve, const char* name)
{
    transfer.BeginTransfer(name, "AnimationCurve", &curve, kNoFieldFlags);
    curve.TransferTypeTree(transfer);
    transfer.EndTransfer();
}
