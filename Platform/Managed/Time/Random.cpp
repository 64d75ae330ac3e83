/*
 * Produces a repeatable stream of integers from a seed by subtracting entries of a circular table.
 * Seed fills the table and places two cursors; InternalSample advances both, writes the new value
 * back and feeds the public methods. Every draw changes the state, so the number and order of
 * calls decide later values, and threads sharing an instance must take turns.
 */
#include "Platform/Managed/Time/Random.h"

#include <chrono>
#include <cstdlib>
#include <limits>

#include "Platform/Managed/Exception.h"

MANAGED_REGISTER(managed::Random, ::managed::kCorlibImageName, "System", "Random")
{
    builder.Serializable();
    MANAGED_NATIVE_FIELD(m_SeedArray);
    MANAGED_FIELD(m_Next).Private();
    MANAGED_FIELD(m_NextP).Private();
    builder.Method<static_cast<int32_t (Self::*)()>(&Self::Next)>("Next");
    builder.Method<static_cast<int32_t (Self::*)(int32_t)>(&Self::Next)>("Next");
    builder.Method<static_cast<int32_t (Self::*)(int32_t, int32_t)>(&Self::Next)>("Next");
    MANAGED_METHOD(NextDouble);
    MANAGED_METHOD(NextBytes);
}

namespace managed {

namespace {
constexpr int32_t kBig = std::numeric_limits<int32_t>::max();
constexpr int32_t kSeed = 161803398;

// The mask keeps the seed non-negative and within int32_t. Generators created within the same
// millisecond get the same sequence.
int32_t ClockSeed() {
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
    return static_cast<int32_t>(milliseconds.count() & 0x7FFFFFFF);
}
}  // namespace

Random::Random() { Seed(ClockSeed()); }
Random::Random(int32_t seed) { Seed(seed); }

void Random::Seed(int32_t seed) {
    // The magnitude of the smallest int32_t does not fit the type, so it is replaced before
    // std::abs.
    int32_t subtraction = seed == std::numeric_limits<int32_t>::min() ? kBig : std::abs(seed);
    int32_t mj = kSeed - subtraction;
    m_SeedArray[55] = mj;
    int32_t mk = 1;
    for (int i = 1; i < 55; ++i) {
        // Since 21 and 55 share no factor, this visits slots 1 to 54 once each: 21, 42, 8 and so
        // on. Slot 55 is set above and slot 0 stays unused.
        int index = (21 * i) % 55;
        m_SeedArray[index] = mk;
        mk = mj - mk;
        if (mk < 0) mk += kBig;
        mj = m_SeedArray[index];
    }
    for (int round = 1; round < 5; ++round) {
        for (int i = 1; i < 56; ++i) {
            // The platform lets this wrap; do the same in unsigned arithmetic.
            m_SeedArray[i] = static_cast<int32_t>(static_cast<uint32_t>(m_SeedArray[i]) -
                                                  static_cast<uint32_t>(m_SeedArray[1 + (i + 30) % 55]));
            if (m_SeedArray[i] < 0) m_SeedArray[i] += kBig;
        }
    }
    m_Next = 0;
    m_NextP = 21;
}

int32_t Random::InternalSample() {
    // Wraps from 55 to 1, skipping the unused slot 0.
    int32_t next = m_Next + 1 >= 56 ? 1 : m_Next + 1;
    int32_t nextP = m_NextP + 1 >= 56 ? 1 : m_NextP + 1;
    int32_t value = m_SeedArray[next] - m_SeedArray[nextP];
    // Keeps the result below kBig, so that Sample stays below 1.
    if (value == kBig) --value;
    if (value < 0) value += kBig;
    m_SeedArray[next] = value;
    m_Next = next;
    m_NextP = nextP;
    return value;
}

double Random::SampleForLargeRange() {
    int32_t value = InternalSample();
    // A second draw picks the sign. The shift then gives 0 to 2 * kBig - 2, and dividing by 2 *
    // kBig - 1 keeps the result below 1.
    if (InternalSample() % 2 == 0) value = -value;
    double d = value;
    d += kBig - 1;
    d /= 2.0 * kBig - 1;
    return d;
}

int32_t Random::Next() { return InternalSample(); }

int32_t Random::Next(int32_t maxValue) {
    if (maxValue < 0) Throw<ArgumentOutOfRangeException>("'maxValue' must be greater than zero.\nParameter name: maxValue");
    return static_cast<int32_t>(Sample() * maxValue);
}

int32_t Random::Next(int32_t minValue, int32_t maxValue) {
    if (minValue > maxValue) Throw<ArgumentOutOfRangeException>("'minValue' cannot be greater than maxValue.\nParameter name: minValue");
    // Widened first, because the full int32_t span is 4294967295. Ranges above kBig exceed what
    // one draw can cover and consume two.
    int64_t range = static_cast<int64_t>(maxValue) - minValue;
    if (range <= kBig) return static_cast<int32_t>(Sample() * static_cast<double>(range)) + minValue;
    return static_cast<int32_t>(static_cast<int64_t>(SampleForLargeRange() * static_cast<double>(range)) + minValue);
}

double Random::NextDouble() { return Sample(); }

void Random::NextBytes(const Ref<ByteArray>& buffer) {
    if (buffer.IsNull()) Throw<ArgumentNullException>("Value cannot be null.\nParameter name: buffer");
    for (uint8_t& byte : *buffer) byte = static_cast<uint8_t>(InternalSample() % 256);
}

}  // namespace managed
