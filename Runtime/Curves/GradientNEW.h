#pragma once
// A colour gradient of up to eight colour keys and eight alpha keys, with key
// times 0..65535 standing for 0..1. Colour key i uses the r, g, b of slot i,
// alpha key i the a of slot i. Baking turns it into the fixed-point table that
// particle code samples with integer arithmetic only.

#include <cstdint>

#include "Runtime/Math/ColorRGBA32.h"

class TypeTreeTransfer;
class BinaryReadTransfer;
class BinaryWriteTransfer;

// 49 words; two gradients bake into two consecutive tables.
struct BakedGradient
{
    // Packed colour (r in the low byte) at each distinct key time.
    uint32_t colors[16];
    // The distinct key times of both kinds, ascending.
    uint32_t times[16];
    // scales[i] = 0x1000000 / (times[i] - times[i - 1]) + 1 for i >= 1; scales[0] is not written.
    uint32_t scales[16];
    uint32_t count;
};
static_assert(sizeof(BakedGradient) == 49 * 4, "baked gradient layout");

class GradientNEW
{
public:
    static constexpr int kMaxKeys = 8;
    static constexpr uint16_t kTimeOne = 65535;

    // Two opaque white keys of each kind at times 0 and 1.
    GradientNEW();

    void TransferTypeTree(TypeTreeTransfer& transfer);
    // Key counts outside 2..8 in the stream are repaired and logged.
    void TransferRead(BinaryReadTransfer& transfer);
    void TransferWrite(BinaryWriteTransfer& transfer) const;

    void Bake(BakedGradient& out) const;
    // The colour at a 16-bit time (0..65535 for 0..1).
    ColorRGBA32 EvaluateAtTime(uint32_t time) const;

    ColorRGBA32 m_Keys[kMaxKeys];
    uint16_t m_ColorTimes[kMaxKeys];
    uint16_t m_AlphaTimes[kMaxKeys];
    uint8_t m_NumColorKeys;
    uint8_t m_NumAlphaKeys;
};
