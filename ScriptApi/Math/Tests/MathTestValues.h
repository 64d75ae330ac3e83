#pragma once
// Values the math tests share.
#include <bit>
#include <cstdint>
#include <limits>

namespace mathtest {

inline const float kNaN = std::numeric_limits<float>::quiet_NaN();
inline const float kInf = std::numeric_limits<float>::infinity();
// A float written as its bit pattern (expected values computed outside the code under test).
inline float Bits(uint32_t pattern) { return std::bit_cast<float>(pattern); }

}  // namespace mathtest
