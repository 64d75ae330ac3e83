/*
 * Picks a particle colour from a normalized time and a random byte, and loads, stores and
 * describes the settings behind that choice. The state selects a fixed colour, a gradient lookup,
 * or a blend from the min side to the max side weighted by the byte. A loop over many particles
 * can bake the gradients once and then apply the same time conversion and blend through the two
 * free functions. The transfer methods walk the fields in one shared order, which is the stored
 * layout.
 */
#include "Runtime/Particles/MinMaxGradient.h"

#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/TypeTreeTransfer.h"

ColorRGBA32 LerpPackedColor(ColorRGBA32 a, ColorRGBA32 b, uint32_t r8)
{
    const uint32_t pa = a.AsUInt32();
    const uint32_t pb = b.AsUInt32();
    uint32_t out = 0;
    // Rising and falling channels round differently: 0 toward 255 with r8 255 adds 65025 >> 8 =
    // 254, while 255 toward 0 adds -65025 >> 8 = -255 and lands on 0.
    for (int channel = 0; channel < 4; ++channel)
    {
        const int shift = channel * 8;
        const int32_t ca = static_cast<int32_t>((pa >> shift) & 0xFFu);
        const int32_t cb = static_cast<int32_t>((pb >> shift) & 0xFFu);
        // Arithmetic shift is floor division for negative differences.
        const int32_t blended = ca + (((cb - ca) * static_cast<int32_t>(r8)) >> 8);
        out |= (static_cast<uint32_t>(blended) & 0xFFu) << shift;
    }
    return ColorRGBA32::FromUInt32(out);
}

uint32_t GradientTimeFromNormalized(float t)
{
    // A non-number fails t > 0 and becomes 0. Adding 0.5 rounds to nearest: 0.5 gives 32768 and 1
    // gives 65535.
    const float clamped = t > 0.0f ? (t < 1.0f ? t : 1.0f) : 0.0f;
    return static_cast<uint32_t>(clamped * 65535.0f + 0.5f);
}

MinMaxGradient::MinMaxGradient() : minColor(255, 255, 255, 255), maxColor(255, 255, 255, 255) {}

ColorRGBA32 MinMaxGradient::Evaluate(float t, uint32_t r8) const
{
    switch (minMaxState)
    {
    case kMinMaxGradientGradient:
        return maxGradient.EvaluateAtTime(GradientTimeFromNormalized(t));
    case kMinMaxGradientRandomBetweenColors:
        return LerpPackedColor(minColor, maxColor, r8);
    case kMinMaxGradientRandomBetweenGradients:
    {
        const uint32_t time = GradientTimeFromNormalized(t);
        return LerpPackedColor(minGradient.EvaluateAtTime(time), maxGradient.EvaluateAtTime(time), r8);
    }
    // State 0 lands here, and so does a stored state outside the enum.
    default:
        return maxColor;
    }
}

void MinMaxGradient::BuildFastGradients(BakedGradient& fastMax, BakedGradient& fastMin) const
{
    maxGradient.Bake(fastMax);
    // In the other states fastMin stays as the caller passed it, so callers initialize it or leave
    // it unread.
    if (minMaxState == kMinMaxGradientRandomBetweenGradients)
        minGradient.Bake(fastMin);
}

namespace
{
void TransferColorTypeTree(TypeTreeTransfer& transfer, ColorRGBA32& color, const char* name)
{
    uint32_t packed = color.AsUInt32();
    transfer.BeginTransfer(name, "ColorRGBA", &color, kNoFieldFlags);
    transfer.Transfer(packed, "rgba");
    transfer.EndTransfer();
}
}  // namespace

void MinMaxGradient::TransferTypeTree(TypeTreeTransfer& transfer)
{
    transfer.BeginTransfer("maxGradient", "GradientNEW", &maxGradient, kNoFieldFlags);
    maxGradient.TransferTypeTree(transfer);
    transfer.EndTransfer();
    transfer.BeginTransfer("minGradient", "GradientNEW", &minGradient, kNoFieldFlags);
    minGradient.TransferTypeTree(transfer);
    transfer.EndTransfer();
    TransferColorTypeTree(transfer, minColor, "minColor");
    TransferColorTypeTree(transfer, maxColor, "maxColor");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

void MinMaxGradient::TransferRead(BinaryReadTransfer& transfer)
{
    // Must match TransferWrite step for step: max gradient before min gradient, but min colour
    // before max colour.
    maxGradient.TransferRead(transfer);
    minGradient.TransferRead(transfer);
    uint32_t packed = 0;
    transfer.Transfer(packed, "rgba");
    minColor = ColorRGBA32::FromUInt32(packed);
    transfer.Transfer(packed, "rgba");
    maxColor = ColorRGBA32::FromUInt32(packed);
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}

void MinMaxGradient::TransferWrite(BinaryWriteTransfer& transfer) const
{
    maxGradient.TransferWrite(transfer);
    minGradient.TransferWrite(transfer);
    transfer.Transfer(minColor.AsUInt32(), "rgba");
    transfer.Transfer(maxColor.AsUInt32(), "rgba");
    transfer.Transfer(minMaxState, "minMaxState");
    transfer.Align();
}
