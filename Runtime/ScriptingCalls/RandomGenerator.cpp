/*
 * Produces random numbers from four 32-bit words of state that a seed fills and each draw shifts
 * along. Floats, ranges and disc points are all built on NextWord, so the number and order of
 * draws decide what later calls return. A single generator, created at first use, serves the
 * script API.
 */
#include "Runtime/ScriptingCalls/RandomGenerator.h"

#include <cmath>
#include <ctime>

#include "Runtime/ProcessState/CommandLine.h"

void RandomGenerator::SetSeed(uint32_t seed)
{
    // Each word follows from the one before. Since x = 0 gives y = 1, the state is not all zero
    // for any seed, which matters because xorshift would then return zero forever.
    m_State.x = seed;
    m_State.y = m_State.x * 1812433253u + 1u;
    m_State.z = m_State.y * 1812433253u + 1u;
    m_State.w = m_State.z * 1812433253u + 1u;
}

uint32_t RandomGenerator::NextWord()
{
    uint32_t t = m_State.x ^ (m_State.x << 11);
    m_State.x = m_State.y;
    m_State.y = m_State.z;
    m_State.z = m_State.w;
    m_State.w = m_State.w ^ (m_State.w >> 19) ^ t ^ (t >> 8);
    return m_State.w;
}

float RandomGenerator::NextFloat()
{
    // Keeps 23 bits, which a float holds exactly. The factor is slightly above 1 / 2^23, so the
    // largest value, 8388607, rounds to exactly 1.
    return static_cast<float>(NextWord() & 0x007FFFFFu) * 1.1920930e-07f;
}

float RandomGenerator::Range(float min, float max)
{
    float e = NextFloat();
    // A draw of 0 gives max and a draw of 1 gives min: for 10 to 20, a draw of 0.25 gives 17.5.
    return e * min + (1.0f - e) * max;
}

int32_t RandomGenerator::RangeInt(int32_t min, int32_t max)
{
    if (min == max)
        return min;
    uint32_t r = NextWord();
    // The span is taken in unsigned arithmetic, so even the full int range does not overflow. With
    // bounds -2 and 3 and r = 7 the result is -2 + 7 % 5 = 0; with 5 and 2 it is 5 - 7 % 3 = 4.
    if (min < max)
        return static_cast<int32_t>(static_cast<uint32_t>(min) + r % (static_cast<uint32_t>(max) - static_cast<uint32_t>(min)));
    return static_cast<int32_t>(static_cast<uint32_t>(min) - r % (static_cast<uint32_t>(min) - static_cast<uint32_t>(max)));
}

void RandomGenerator::UnitCircle(float& x, float& y)
{
    float angle = Range(0.0f, 6.2831855f);
    // The square root spreads points evenly by area; without it they would crowd at the centre.
    // The angle must be drawn first to keep the sequence for a given seed.
    float radius = std::sqrt(Range(0.0f, 1.0f));
    x = std::cos(angle) * radius;
    y = std::sin(angle) * radius;
}

uint32_t ScriptRandomStartSeed()
{
    if (HasCommandLineOption("fixedDeltaTime"))
        return kFixedDeltaRandomSeed;
    return static_cast<uint32_t>(std::time(nullptr));
}

RandomGenerator& GetScriptRandomGenerator()
{
    // Seeded once, on the first call, so the command line must be in place before any script draws
    // a number.
    static RandomGenerator s_Generator(ScriptRandomStartSeed());
    return s_Generator;
}
