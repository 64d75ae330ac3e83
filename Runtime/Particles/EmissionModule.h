#pragma once
// How many particles an interval of loop time emits: a rate per second or per unit of distance
// moved, plus up to four bursts.

#include <cstdint>

#include "Runtime/Math/Vector3f.h"
#include "Runtime/Particles/MinMaxCurve.h"
#include "Runtime/Particles/ParticleSystemModule.h"

struct EmissionState;

class EmissionModule : public ParticleSystemModule
{
public:
    static constexpr int kMaxBursts = 4;

    EmissionModule();

    // total = rate particles + burst particles; t1 < t0 means the loop wrapped.
    void ComputeEmitCount(EmissionState& state, int32_t& total, int32_t& rateCount, const Vector3f& emitterVelocity,
                          float t0, float t1, float dt, float length);
    void CheckConsistency();

    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t type = 0;
    MinMaxCurve rate;
    float burstTimes[kMaxBursts] = {0, 0, 0, 0};
    uint16_t burstCounts[kMaxBursts] = {30, 30, 30, 30};
    uint8_t burstCount = 0;

private:
    float RateAt(float u);
};
