#pragma once
#include <cstdint>

// Float32 to 16-bit half conversion through two tables indexed by the float's biased exponent.
// The mantissa is truncated; values too small for a half become signed zero.
class FloatToHalfConverter
{
public:
    static void InitTables();
    static uint16_t Convert(float value);

    static uint16_t s_BaseTable[256];
    static uint8_t s_ShiftTable[256];
    static uint8_t s_Initialized;
};
