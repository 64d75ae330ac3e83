#pragma once
// The packed 32-bit description of a texture stage's combiner, as the fixed-function
// shader generators read it.

#include <cstdint>

// Unpacks operation, three sources, three operands and scale. allowThirdOperation
// lets a three-argument combiner select operation 10; without it that slot falls
// back to operation 5.
void DecodeTextureCombiner(uint32_t packed, int& operation, int sources[3], int operands[3], int& scale, bool allowThirdOperation);
