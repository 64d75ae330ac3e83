#pragma once
// The engine's random numbers: a xorshift generator with 128 bits of state, the same sequence for
// the same seed on every platform. Not locked: one owner thread.
#include <cstdint>

class RandomGenerator
{
public:
    struct State
    {
        uint32_t x, y, z, w;
    };

    explicit RandomGenerator(uint32_t seed = 0) { SetSeed(seed); }

    void SetSeed(uint32_t seed);
    uint32_t NextWord();
    // In [0, 1]; both ends occur.
    float NextFloat();
    // e * min + (1 - e) * max for one draw e.
    float Range(float min, float max);
    // In [min, max) or (max, min]; equal bounds give the bound without a draw.
    int32_t RangeInt(int32_t min, int32_t max);
    // A point of the unit disc (uniform by area).
    void UnitCircle(float& x, float& y);

    const State& GetState() const { return m_State; }

private:
    State m_State{};
};

// The seed a replay starts from: in fixed-delta mode the generator starts here instead of from the
// calendar time, so that two runs with the same input draw the same numbers.
constexpr uint32_t kFixedDeltaRandomSeed = 12345;

// The seed the process-wide generator starts from: kFixedDeltaRandomSeed when the command line asks
// for fixed-delta mode ("-fixedDeltaTime"), the calendar time otherwise.
uint32_t ScriptRandomStartSeed();

// The process-wide generator of the script API, seeded with ScriptRandomStartSeed at first use.
RandomGenerator& GetScriptRandomGenerator();
