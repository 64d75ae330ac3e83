#include "Classes/AccelerationInput.h"

#include "Classes/TouchInput.h"
#include "Runtime/Core/Mutex.h"

namespace
{
struct AccelerationSamples
{
    AccelerationEvent events[kMaxAccelerationEvents];
    int count = 0;
    Vector3f latest;
    uint32_t frame = 0;
    double lastTimestamp = -1.0;
};

Mutex& SamplesMutex()
{
    static Mutex mutex;
    return mutex;
}

AccelerationSamples g_Samples;
MotionState g_Motion;

void ClearLocked()
{
    g_Samples.count = 0;
    g_Samples.latest = Vector3f(0.0f, 0.0f, 0.0f);
}
}  // namespace

void AddAccelerationEvent(float x, float y, float z, double timestamp)
{
    Mutex::AutoLock lock(SamplesMutex());
    const uint32_t frame = TouchInput::GetInputFrame();
    if (g_Samples.frame != frame)
        ClearLocked();
    AccelerationEvent event;
    event.x = x;
    event.y = y;
    event.z = z;
    event.deltaTime = g_Samples.lastTimestamp > 0.0 ? static_cast<float>(timestamp - g_Samples.lastTimestamp) : 0.0f;
    if (g_Samples.count < kMaxAccelerationEvents)
        g_Samples.events[g_Samples.count++] = event;
    g_Samples.latest = Vector3f(x, y, z);
    g_Samples.lastTimestamp = timestamp;
    g_Samples.frame = frame;
}

void ClearAccelerationEvents()
{
    Mutex::AutoLock lock(SamplesMutex());
    ClearLocked();
}

std::vector<AccelerationEvent> GetAccelerationEvents()
{
    Mutex::AutoLock lock(SamplesMutex());
    return std::vector<AccelerationEvent>(g_Samples.events, g_Samples.events + g_Samples.count);
}

Vector3f GetLatestAcceleration()
{
    Mutex::AutoLock lock(SamplesMutex());
    return g_Samples.latest;
}

void SetGyroscopeRotationRate(const Vector3f& rate) { g_Motion.gyroscopeRotationRate = rate; }
void SetDeviceRotationRate(const Vector3f& rate) { g_Motion.deviceRotationRate = rate; }
void SetUserAcceleration(const Vector3f& acceleration) { g_Motion.userAcceleration = acceleration; }
void SetGravity(const Vector3f& gravity) { g_Motion.gravity = gravity; }
void SetAttitude(const Quaternionf& attitude) { g_Motion.attitude = attitude; }
const MotionState& GetMotionState() { return g_Motion; }

void ResetAccelerationInput()
{
    Mutex::AutoLock lock(SamplesMutex());
    g_Samples = AccelerationSamples();
    g_Motion = MotionState();
}
