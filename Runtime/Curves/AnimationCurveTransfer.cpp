// The stored form of float curves: the keys as one block of four floats each,
// then the two infinity modes.

#include "Runtime/Curves/AnimationCurve.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

template <>
void AnimationCurveTpl<float>::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.SetVersion(2);
    transfer.BeginTransfer("m_Curve", "vector", &m_Curve, kNoFieldFlags);
    transfer.BeginArrayTransfer("Array", "Array", nullptr, kNoFieldFlags);
    Keyframe key;
    transfer.BeginTransfer("data", "Keyframe", nullptr, kNoFieldFlags);
    transfer.Transfer(key.time, "time");
    transfer.Transfer(key.value, "value");
    transfer.Transfer(key.inSlope, "inSlope");
    transfer.Transfer(key.outSlope, "outSlope");
    transfer.EndTransfer();
    transfer.EndArrayTransfer();
    transfer.EndTransfer();
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}

template <>
void AnimationCurveTpl<float>::TransferRead(BinaryReadTransfer& transfer)
{
    int32_t count = 0;
    transfer.ReadArraySize(count, sizeof(Keyframe));
    m_Curve.resize(static_cast<size_t>(count));
    if (count > 0)
        transfer.ReadDirect(m_Curve.data(), m_Curve.size() * sizeof(Keyframe));
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    InitCache();
}

template <>
void AnimationCurveTpl<float>::TransferWrite(BinaryWriteTransfer& transfer) const
{
    transfer.WriteArraySize(static_cast<int32_t>(m_Curve.size()));
    if (!m_Curve.empty())
        transfer.WriteDirect(m_Curve.data(), m_Curve.size() * sizeof(Keyframe));
    transfer.Transfer(m_PreInfinity, "m_PreInfinity");
    transfer.Transfer(m_PostInfinity, "m_PostInfinity");
}
