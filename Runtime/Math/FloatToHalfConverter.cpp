/*
 * Splits a float into sign, exponent and mantissa, then lets the exponent pick a base pattern and
 * a mantissa shift from two tables that the first conversion fills.
 */
#include "Runtime/Math/FloatToHalfConverter.h"

#include <cstring>
#include <mutex>

uint16_t FloatToHalfConverter::s_BaseTable[256];
uint8_t FloatToHalfConverter::s_ShiftTable[256];
uint8_t FloatToHalfConverter::s_Initialized = 0;

void FloatToHalfConverter::InitTables()
{
    for (int k = 0; k < 256; ++k)
    {
        int e = k - 127;
        uint16_t base;
        int shift;
        if (e < -24)
        {
            // A shift of 24 clears the whole 23-bit mantissa.
            base = 0;
            shift = 24;
        }
        else if (e < -14)
        {
            // Half subnormals: the implicit leading one becomes an explicit bit. For e = -15 the
            // base is 0x0200 and the shift 14.
            base = uint16_t(0x0400 >> (-e - 14));
            shift = -e - 1;
        }
        else if (e <= 15)
        {
            base = uint16_t((e + 15) << 10);
            shift = 13;
        }
        else if (e < 128)
        {
            base = 0x7C00;
            shift = 24;
        }
        else
        {
            // Infinity and NaN: shift 13 carries the top ten mantissa bits over.
            base = 0x7C00;
            shift = 13;
        }
        s_BaseTable[k] = base;
        s_ShiftTable[k] = uint8_t(shift);
    }
    s_Initialized = 1;
}

uint16_t FloatToHalfConverter::Convert(float value)
{
    // Built once even when several threads convert their first value at the same time.
    static std::once_flag tablesBuilt;
    std::call_once(tablesBuilt, [] {
        if (!s_Initialized)
            InitTables();
    });

    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    uint32_t exponent = (bits >> 23) & 0xFF;
    // For 1.0f the exponent is 127, giving base 0x3C00 and no mantissa bits.
    return uint16_t(s_BaseTable[exponent] | ((bits >> 16) & 0x8000) | ((bits & 0x7FFFFF) >> s_ShiftTable[exponent]));
}
