#pragma once
// The device's motion sensors as the shell asks for them: whether an
// accelerometer exists, its update interval, and accelerometer updates handed
// to a handler on an operation queue. This machine offers no gyroscope and no
// combined device motion: their updates never start and no sample of theirs
// exists.

#include <functional>
#include <memory>

#include "Platform/Motion/AccelerometerBackend.h"
#include "Platform/Motion/OperationQueue.h"

namespace motion
{
class MotionManager
{
public:
    typedef std::function<void(const AccelerometerData&)> AccelerometerHandler;
    typedef std::function<std::shared_ptr<AccelerometerBackend>()> BackendFactory;

    // With the backend the factory in force makes.
    MotionManager();
    explicit MotionManager(std::shared_ptr<AccelerometerBackend> backend);
    // Stops every update first.
    ~MotionManager();
    MotionManager(const MotionManager&) = delete;
    MotionManager& operator=(const MotionManager&) = delete;

    bool IsAccelerometerAvailable() const;
    double GetAccelerometerUpdateInterval() const { return m_Interval; }
    void SetAccelerometerUpdateInterval(double seconds);
    // The handler runs on the queue for every sample. The queue must outlive the updates.
    void StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler);
    void StopAccelerometerUpdates();
    bool IsAccelerometerActive() const { return m_Active; }

    bool IsGyroAvailable() const { return false; }
    bool IsDeviceMotionAvailable() const { return false; }
    void StopGyroUpdates() {}
    void StopDeviceMotionUpdates() {}

    // SDL2's accelerometer unless replaced; an empty factory restores it.
    static void SetBackendFactory(BackendFactory factory);

private:
    std::shared_ptr<AccelerometerBackend> m_Backend;
    double m_Interval = 0.01;
    bool m_Active = false;
};
}  // namespace motion
