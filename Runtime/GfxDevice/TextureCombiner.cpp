/*
 * Splits a packed 32-bit combiner into its fields, where bit 15 chooses between two layouts of the
 * bits from 8 upwards.
 */
#include "Runtime/GfxDevice/TextureCombiner.h"

void DecodeTextureCombiner(uint32_t packed, int& operation, int sources[3], int operands[3], int& scale, bool allowThirdOperation)
{
    sources[0] = (packed >> 16) & 0x3;
    operands[0] = (packed >> 18) & 0x3F;
    sources[1] = packed & 0x3;
    operands[1] = (packed >> 2) & 0x3F;
    scale = (packed >> 24) & 0xFF;

    const bool threeArguments = (packed & 0x8000) != 0;
    if (threeArguments)
    {
        static const int kThreeArgumentOperations[4] = { 5, 8, 10, 9 };
        const int index = (packed >> 13) & 0x3;
        sources[2] = (packed >> 8) & 0x3;
        // Bits 11-12 move to bits 1-2 and bit 0 is forced on, so the operand is 1, 3, 5 or 7.
        operands[2] = ((packed >> 10) & 6) | 1;
        operation = (index == 2 && !allowThirdOperation) ? 5 : kThreeArgumentOperations[index];
    }
    else
    {
        // Bit 15 is clear on this path, so the operation is at most 127.
        operation = (packed >> 8) & 0xFF;
        sources[2] = 0;
        operands[2] = 0;
    }
}
