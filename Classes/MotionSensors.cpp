#include "Classes/MotionSensors.h"

#include <atomic>
#include <memory>

#include "Classes/AccelerationInput.h"
#include "Classes/EngineEntryPoints.h"
#include "Classes/ZelvoAppController.h"
#include "Platform/Motion/MotionManager.h"
#include "Platform/Motion/OperationQueue.h"

namespace
{
constexpr float kHalfSqrt2 = 0.70710677f;

std::unique_ptr<motion::OperationQueue> g_Queue;
std::unique_ptr<motion::MotionManager> g_Manager;
bool g_GyroscopeSwitch = false;
// The content orientation as of the last frame: the sensor's thread reads it without the view.
std::atomic<int> g_SensorOrientation{0};

Quaternionf OrientationQuaternion(int orientation)
{
    switch (orientation)
    {
    case 2: return Quaternionf(0.0f, 0.0f, 1.0f, 0.0f);
    case 3: return Quaternionf(0.0f, 0.0f, kHalfSqrt2, -kHalfSqrt2);
    case 4: return Quaternionf(0.0f, 0.0f, -kHalfSqrt2, -kHalfSqrt2);
    default: return Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    }
}

Quaternionf HamiltonProduct(const Quaternionf& a, const Quaternionf& b)
{
    return Quaternionf(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                       a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z);
}

void HandleAccelerometerSample(const motion::AccelerometerData& data)
{
    const Vector3f corrected = CorrectForOrientation(Vector3f(data.x, data.y, data.z), g_SensorOrientation.load());
    AddAccelerationEvent(corrected.x, corrected.y, corrected.z, data.timestamp);
}
}  // namespace

Vector3f CorrectForOrientation(const Vector3f& reading, int orientation)
{
    switch (orientation)
    {
    case 2: return Vector3f(-reading.x, -reading.y, reading.z);
    case 3: return Vector3f(-reading.y, reading.x, reading.z);
    case 4: return Vector3f(reading.y, -reading.x, reading.z);
    default: return reading;
    }
}

Quaternionf CorrectAttitudeForOrientation(const Quaternionf& attitude, int orientation)
{
    if (orientation < 2 || orientation > 4)
        return attitude;
    return HamiltonProduct(attitude, OrientationQuaternion(orientation));
}

void StartMotionSensors()
{
    g_SensorOrientation.store(ZelvoCurrentOrientation());
    if (!g_Queue)
        g_Queue = std::make_unique<motion::OperationQueue>();
    if (g_Manager)
        return;
    g_Manager = std::make_unique<motion::MotionManager>();
    // Gyroscope and device-motion updates would start here with the switch set; nothing sets it.
    const int frequency = GetAccelerometerFrequency();
    if (g_Manager->IsAccelerometerAvailable() && frequency > 0)
    {
        g_Manager->StartAccelerometerUpdates(*g_Queue, &HandleAccelerometerSample);
        g_Manager->SetAccelerometerUpdateInterval(1.0 / frequency);
    }
}

void StopMotionSensors()
{
    if (g_Manager)
    {
        g_Manager->StopGyroUpdates();
        g_Manager->StopDeviceMotionUpdates();
        g_Manager->StopAccelerometerUpdates();
        g_Manager.reset();
    }
    g_Queue.reset();
}

void ReportMotionState()
{
    const int orientation = ZelvoCurrentOrientation();
    g_SensorOrientation.store(orientation);
    // This machine gives no gyroscope or device-motion samples: the values at rest.
    const Vector3f rest(0.0f, 0.0f, 0.0f);
    SetGyroscopeRotationRate(CorrectForOrientation(rest, orientation));
    SetDeviceRotationRate(CorrectForOrientation(rest, orientation));
    SetUserAcceleration(CorrectForOrientation(rest, orientation));
    SetGravity(CorrectForOrientation(rest, orientation));
    SetAttitude(CorrectAttitudeForOrientation(Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), orientation));
}

void DisableGyroscopeAndDeviceMotion() { g_GyroscopeSwitch = false; }

motion::MotionManager* GetMotionManager() { return g_Manager.get(); }

motion::OperationQueue* GetAccelerometerQueue() { return g_Queue.get(); }
