#pragma once
// System.Random: the platform's subtractive generator (55 words of state), so that a seed gives
// the same sequence the platform gives. The parameterless form seeds from the clock.
#include <array>
#include <cstdint>

#include "Platform/Managed/Registration.h"
#include "Platform/Managed/Text/Encoding.h"

namespace managed {

class Random final : public Object {
    MANAGED_CLASS(Random, Object)
public:
    Random();  // seeded from the clock
    explicit Random(int32_t seed);

    int32_t Next();                                // [0, 2^31 - 1)
    int32_t Next(int32_t maxValue);                // [0, maxValue); ArgumentOutOfRangeException when negative
    int32_t Next(int32_t minValue, int32_t maxValue);  // [minValue, maxValue); minValue > maxValue throws
    double NextDouble();                           // [0, 1)
    void NextBytes(const Ref<ByteArray>& buffer);  // ArgumentNullException

private:
    void Seed(int32_t seed);
    int32_t InternalSample();
    double Sample() { return InternalSample() * (1.0 / 2147483647); }
    double SampleForLargeRange();

    // Generator state, not script-visible.
    std::array<int32_t, 56> m_SeedArray{};
    int32_t m_Next = 0;
    int32_t m_NextP = 21;
};

}  // namespace managed
