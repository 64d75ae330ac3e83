#pragma once
// Where a motion manager's accelerometer samples come from. While started, a
// backend hands every sample to the delivery function, on a thread of its own.

#include <functional>

namespace motion
{
struct AccelerometerData
{
    // Seconds of a monotonic clock.
    double timestamp = 0.0;
    // In g (standard gravity); at rest the vector points to the ground.
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

class AccelerometerBackend
{
public:
    typedef std::function<void(const AccelerometerData&)> Delivery;

    virtual ~AccelerometerBackend() = default;
    virtual bool IsAvailable() const = 0;
    // Seconds between samples; may change while started.
    virtual void SetInterval(double seconds) = 0;
    // Main thread. Nothing happens when unavailable or already started.
    virtual void Start(Delivery delivery) = 0;
    // Main thread; no delivery runs once it returns.
    virtual void Stop() = 0;
};
}  // namespace motion
