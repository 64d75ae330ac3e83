#pragma once
// IEEE 754 half-precision conversion for half-float pixels, table driven.
// FloatToHalf rounds half up in magnitude (the vertex-data converter in
// Runtime/Math truncates and is a different function).

#include <cstdint>

// Fills the two tables; also done by a static initialiser at start-up.
void InitHalfTables();

float HalfToFloat(uint16_t half);
uint16_t FloatToHalf(float value);
// The cases the exponent table leaves out: zero, subnormal, huge, infinite and NaN values.
uint16_t FloatToHalfSlow(uint32_t floatBits);
