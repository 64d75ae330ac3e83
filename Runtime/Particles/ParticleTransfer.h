#pragma once
// Transfer helpers shared by the particle system and its modules: the same field sequence serves
// the type tree, binary read and write and reference remapping.

#include <type_traits>

#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/MinMaxGradient.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/RemapPPtrTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

template <class TransferFunction, class Value>
void TransferParticleValue(TransferFunction& transfer, Value& value, const char* name, const char* typeName)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer(name, typeName, &value, kNoFieldFlags);
        value.TransferTypeTree(transfer);
        transfer.EndTransfer();
    }
    else if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        value.TransferRead(transfer);
    else if constexpr (std::is_same_v<TransferFunction, BinaryWriteTransfer>)
        value.TransferWrite(transfer);
}

template <class TransferFunction>
void TransferMinMaxCurve(TransferFunction& transfer, MinMaxCurve& curve, const char* name)
{
    TransferParticleValue(transfer, curve, name, "MinMaxCurve");
}

template <class TransferFunction>
void TransferMinMaxGradient(TransferFunction& transfer, MinMaxGradient& gradient, const char* name)
{
    TransferParticleValue(transfer, gradient, name, "MinMaxGradient");
}

// A module node: its name is also its type name. Binary transfers have no nodes.
template <class TransferFunction, class Module>
void TransferModuleNode(TransferFunction& transfer, Module& module, const char* name)
{
    if constexpr (std::is_same_v<TransferFunction, TypeTreeTransfer>)
    {
        transfer.BeginTransfer(name, name, &module, kNoFieldFlags);
        module.Transfer(transfer);
        transfer.EndTransfer();
    }
    else
        module.Transfer(transfer);
}

// Finite values stay; NaN becomes the fallback.
inline float FiniteOr(float value, float fallback)
{
    return value == value ? value : fallback;
}
