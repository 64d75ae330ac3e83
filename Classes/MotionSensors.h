#pragma once
// The device's motion for the engine: accelerometer samples, corrected for the
// interface's orientation, go from the sensor's own queue into the engine's
// acceleration list as they arrive; once per frame the motion report (rotation
// rates, acceleration without gravity, gravity, attitude) follows. Gyroscope
// and device-motion updates are never started, so their values stay at rest.

#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"

namespace motion
{
class MotionManager;
class OperationQueue;
}  // namespace motion

// Once, when the engine's graphics have started: accelerometer updates at the
// player settings' frequency (none for a frequency of 0 or without a sensor).
void StartMotionSensors();
// When the application controller goes: every update stops.
void StopMotionSensors();
// Once per frame before the touches, not while paused.
void ReportMotionState();
// At application start: gyroscope and device motion stay off.
void DisableGyroscopeAndDeviceMotion();

// x and y of a reading turned for the content orientation (1 to 4); z never changes.
Vector3f CorrectForOrientation(const Vector3f& reading, int orientation);
// The attitude turned for the content orientation (Hamilton product, the orientation's quaternion on the right).
Quaternionf CorrectAttitudeForOrientation(const Quaternionf& attitude, int orientation);

// Null before StartMotionSensors and after StopMotionSensors (tests).
motion::MotionManager* GetMotionManager();
motion::OperationQueue* GetAccelerometerQueue();
