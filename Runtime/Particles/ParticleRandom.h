#pragma once
// The particle random streams. Per-particle choices are never stored: each use draws again from the
// particle's seed plus a fixed offset of its own, so a particle keeps its choice for its whole life.

#include <cstdint>

// The float random of a 32-bit draw: its low 23 bits scaled so that the largest gives exactly 1.
inline float RandomToFloat(uint32_t value)
{
    return static_cast<float>(value & 0x7FFFFFu) * 1.19209303e-7f;
}
// The byte random of a 32-bit draw: the top 8 of those 23 bits.
inline uint32_t RandomToByte(uint32_t value)
{
    return (value >> 15) & 0xFFu;
}

// The first draw of an XorShift128 seeded with seed + offset.
uint32_t SeedRandomBits(uint32_t seed, uint32_t offset);
inline float SeedRandom(uint32_t seed, uint32_t offset)
{
    return RandomToFloat(SeedRandomBits(seed, offset));
}
inline uint32_t SeedRandomByte(uint32_t seed, uint32_t offset)
{
    return RandomToByte(SeedRandomBits(seed, offset));
}

class XorShift128
{
public:
    explicit XorShift128(uint32_t seed = 0) { SetSeed(seed); }
    void SetSeed(uint32_t seed);
    uint32_t Get();
    float GetFloat() { return RandomToFloat(Get()); }
    uint32_t GetByte() { return RandomToByte(Get()); }

private:
    uint32_t m_X, m_Y, m_Z, m_W;
};

// A process-wide counter that stands in for a stored seed of 0: incremented, then returned.
uint32_t NextGlobalRandomSeed();
// Sets the counter back to its start value so that tests see the same sequence.
void ResetGlobalRandomSeed();
