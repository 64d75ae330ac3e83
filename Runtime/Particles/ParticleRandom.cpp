/*
 * Turns seeds into repeatable xorshift draws, either through a running four-word state or straight
 * to the first draw, and hands out process-wide seeds from an atomic counter.
 */
#include "Runtime/Particles/ParticleRandom.h"

#include <atomic>

namespace
{
constexpr uint32_t kGlobalSeedStart = 4919;
std::atomic<uint32_t> s_GlobalSeed{kGlobalSeedStart};

uint32_t Advance(uint32_t value)
{
    return value * 1812433253u + 1u;
}
}  // namespace

uint32_t SeedRandomBits(uint32_t seed, uint32_t offset)
{
    const uint32_t x = seed + offset;
    // Three Advance steps folded into one, giving the fourth state word directly.
    const uint32_t w = x * 1790253981u + 1900727103u;
    const uint32_t t = x ^ (x << 11);
    return w ^ (w >> 19) ^ t ^ (t >> 8);
}

void XorShift128::SetSeed(uint32_t seed)
{
    m_X = seed;
    m_Y = Advance(m_X);
    m_Z = Advance(m_Y);
    m_W = Advance(m_Z);
}

uint32_t XorShift128::Get()
{
    const uint32_t t = m_X ^ (m_X << 11);
    m_X = m_Y;
    m_Y = m_Z;
    m_Z = m_W;
    m_W = m_W ^ (m_W >> 19) ^ t ^ (t >> 8);
    return m_W;
}

uint32_t NextGlobalRandomSeed()
{
    // fetch_add returns the old value, so the first seed is 4920.
    return s_GlobalSeed.fetch_add(1u) + 1u;
}

void ResetGlobalRandomSeed()
{
    s_GlobalSeed.store(kGlobalSeedStart);
}
