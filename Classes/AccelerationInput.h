#pragma once
// Where the accelerometer's samples and the per-frame motion report land. The
// samples arrive on the accelerometer queue's own thread and are kept, under
// one lock, for the current input frame only: at most 120 of them, while the
// latest sample is always kept apart. The motion report (rotation rates,
// acceleration without gravity, gravity, attitude) is replaced once per frame
// on the main thread. Nothing in the engine reads these yet; tests do.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

struct AccelerationEvent
{
    // In g, corrected for the interface's orientation.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    // Seconds since the previous sample; 0 for the first.
    float deltaTime = 0.0f;
};

constexpr int kMaxAccelerationEvents = 120;

// Any thread.
void AddAccelerationEvent(float x, float y, float z, double timestamp);
void ClearAccelerationEvents();
// Copies taken under the lock.
std::vector<AccelerationEvent> GetAccelerationEvents();
Vector3f GetLatestAcceleration();

struct MotionState
{
    Vector3f gyroscopeRotationRate;
    Vector3f deviceRotationRate;
    Vector3f userAcceleration;
    Vector3f gravity;
    Quaternionf attitude;
};

// Main thread.
void SetGyroscopeRotationRate(const Vector3f& rate);
void SetDeviceRotationRate(const Vector3f& rate);
void SetUserAcceleration(const Vector3f& acceleration);
void SetGravity(const Vector3f& gravity);
void SetAttitude(const Quaternionf& attitude);
const MotionState& GetMotionState();
// The start values again, with the sample bookkeeping (tests).
void ResetAccelerationInput();
