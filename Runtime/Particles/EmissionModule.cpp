/*
 * Converts a step of loop time into a whole number of particles to emit. ComputeEmitCount works
 * out a fractional amount from the rate, adds the fraction left by the previous step, and carries
 * the new remainder in the caller's EmissionState. Bursts are then added to the total but not to
 * rateCount. CheckConsistency and the reading path of Transfer keep the settings within the limits
 * the loops rely on.
 */
#include "Runtime/Particles/EmissionModule.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Particles/ParticleSystemState.h"
#include "Runtime/Particles/ParticleTransfer.h"

EmissionModule::EmissionModule() : ParticleSystemModule(true) {}

float EmissionModule::RateAt(float u)
{
    // A negative rate, or a curve value that is not a number, emits nothing.
    const float value = rate.Evaluate(u, 1.0f);
    return value > 0.0f ? value : 0.0f;
}

void EmissionModule::ComputeEmitCount(EmissionState& state, int32_t& total, int32_t& rateCount,
                                      const Vector3f& emitterVelocity, float t0, float t1, float dt, float length)
{
    float amount;
    float a = 0.0f, b = 0.0f;
    if (type != 0)
    {
        const Vector3f& v = emitterVelocity;
        amount = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) * RateAt(t1 / length) * dt;
    }
    else
    {
        // When the loop wraps, the amount covers the start up to b and the tail from a to the end.
        // With length 5, t0 = 4.9, t1 = 0.1 and a constant rate of 10, that is 1 + 1 = 2.
        a = std::max(t0, 0.0f);
        b = std::max(t1, 0.0f);
        if (b < a)
            amount = b * RateAt(b / length) + (length - a) * RateAt(1.0f);
        else
            amount = (b - a) * RateAt(b / length);
    }

    state.spacing = amount >= 1e-4f ? 1.0f / amount : 1.0f;
    // A count past the largest integer (a huge or infinite rate) is kept at it.
    const double sum = static_cast<double>(amount) + state.accumulator;
    // An amount of 2.4 with 0.7 carried over gives 3 particles and leaves 0.1. A sum that is not
    // finite emits none and clears the carry, so it can't spoil later steps.
    const double whole = std::isfinite(sum) ? std::min(std::floor(sum), 2147483647.0) : 0.0;
    const int32_t n = static_cast<int32_t>(whole);
    state.accumulator = std::isfinite(sum) ? static_cast<float>(sum - whole) : 0.0f;
    rateCount = total = n;
    if (type != 0)
        return;

    // Burst times count in half-open intervals, so a burst exactly at b waits for the next step
    // and is not emitted twice. The 64-bit sum can't overflow before it is capped.
    int64_t sumWithBursts = total;
    const int bursts = std::min<int>(burstCount, kMaxBursts);
    float upper = b;
    if (b < a)
    {
        for (int i = 0; i < bursts; ++i)
            if (burstTimes[i] >= 0.0f && burstTimes[i] < b)
                sumWithBursts += burstCounts[i];
        // The small margin lets a burst set exactly at the loop's length go off on the wrap.
        upper = length + 1e-4f;
    }
    for (int i = 0; i < bursts; ++i)
        if (burstTimes[i] >= a && burstTimes[i] < upper)
            sumWithBursts += burstCounts[i];
    total = static_cast<int32_t>(std::min<int64_t>(sumWithBursts, INT32_MAX));
}

void EmissionModule::CheckConsistency()
{
    rate.scalar = rate.scalar > 0.0f ? rate.scalar : 0.0f;
    rate.BuildFastForms();
    burstCount = std::min<uint8_t>(burstCount, kMaxBursts);
    for (int i = 0; i < burstCount; ++i)
        burstTimes[i] = burstTimes[i] > 0.0f ? burstTimes[i] : 0.0f;
}

template <class TransferFunction>
void EmissionModule::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(enabled, "enabled");
    transfer.Align();
    transfer.Transfer(type, "m_Type");
    TransferMinMaxCurve(transfer, rate, "rate");
    static const char* const kCountNames[kMaxBursts] = {"cnt0", "cnt1", "cnt2", "cnt3"};
    static const char* const kTimeNames[kMaxBursts] = {"time0", "time1", "time2", "time3"};
    // All four slots are stored whatever burstCount is, which keeps the layout fixed.
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstCounts[i], kCountNames[i]);
    for (int i = 0; i < kMaxBursts; ++i)
        transfer.Transfer(burstTimes[i], kTimeNames[i]);
    transfer.Transfer(burstCount, "m_BurstCount");
    // A stored count can exceed the arrays, so it is cut as soon as it is read.
    if constexpr (std::is_same_v<TransferFunction, BinaryReadTransfer>)
        burstCount = std::min<uint8_t>(burstCount, kMaxBursts);
    transfer.Align();
}

// The template's body is visible only in this source file, so each transfer type used elsewhere
// must be instantiated here.
template void EmissionModule::Transfer(TypeTreeTransfer&);
template void EmissionModule::Transfer(BinaryReadTransfer&);
template void EmissionModule::Transfer(BinaryWriteTransfer&);
template void EmissionModule::Transfer(RemapPPtrTransfer&);
