#pragma once
// Transfer helpers for the module fields that are small structures: a speed range and a layer mask.

#include <type_traits>

#include "Runtime/Particles/ParticleTransfer.h"

// "x" and "y" of a speed range, as a vector node in the type tree.
template <class TransferFunction>
void TransferSpeedRange(TransferFunction& transfer, float& x, float& y, const char* name)
{
    constexpr int32_t kVectorNodeFlag = 0x200000;
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.BeginTransfer(name, "Vector2f", &x, kVectorNodeFlag);
    transfer.Transfer(x, "x");
    transfer.Transfer(y, "y");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.EndTransfer();
}

// A 32-bit layer mask stored as "BitField" with its "m_Bits".
template <class TransferFunction>
void TransferLayerMask(TransferFunction& transfer, uint32_t& bits, const char* name)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.BeginTransfer(name, "BitField", &bits, kNoFieldFlags);
    transfer.Transfer(bits, "m_Bits");
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
        transfer.EndTransfer();
}

// "enabled" and the align every module begins with.
template <class TransferFunction>
void TransferModuleEnabled(TransferFunction& transfer, bool& enabled)
{
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
}

// Non-numbers become the fallback; values are kept within [low, high].
inline float ClampSetting(float value, float low, float high)
{
    return value > low ? (value < high ? value : high) : low;
}
