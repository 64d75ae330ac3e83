#pragma once
// What the value types share: the single-precision constants, the float hash and the runtime's
// float equality, and the moves between a script value and the engine's type of the same layout.
#include <bit>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace ZelvoEngine::detail {

// A vector is divided by its length only above this; shorter ones normalise to zero.
inline constexpr float kNormalizeEpsilon = 1e-5f;  // 9.99999975e-06
// Squared distance below which two vectors are ==: 1e-5 squared in single precision, which is not 1e-10f.
inline constexpr float kEqualityBound = 1e-5f * 1e-5f;  // 9.99999944e-11
inline constexpr float kRad2Deg = 57.2957802f;
inline constexpr float kDeg2Rad = 0.0174532924f;

// A float hashes as its bit pattern, so +0 and -0 differ.
inline int32_t FloatHash(float value) { return std::bit_cast<int32_t>(value); }
// Shifts of the hash formulas on signed 32-bit values (left through unsigned, right arithmetic).
inline int32_t HashShl(int32_t value, int bits) { return static_cast<int32_t>(static_cast<uint32_t>(value) << bits); }
inline int32_t HashShr(int32_t value, int bits) { return value >> bits; }

// The runtime's float equality (Equals): +0 equals -0 and NaN equals NaN.
inline bool SameFloat(float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); }

// Script values and the engine's types have the same layout (asserted beside each type).
template <class To, class From>
To Reinterpret(const From& value) {
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>);
    return std::bit_cast<To>(value);
}

}  // namespace ZelvoEngine::detail
