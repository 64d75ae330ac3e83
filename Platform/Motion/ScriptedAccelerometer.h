#pragma once
// A stand-in accelerometer for tests: it hands on the samples a test scripts,
// in order, from a thread of its own while it is started, so that whoever
// receives them meets them on another thread as with a real sensor.

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "Platform/Motion/AccelerometerBackend.h"

namespace motion
{
class ScriptedAccelerometer : public AccelerometerBackend
{
public:
    explicit ScriptedAccelerometer(bool available = true) : m_Available(available) {}
    ~ScriptedAccelerometer() override;

    bool IsAvailable() const override { return m_Available; }
    void SetInterval(double seconds) override;
    void Start(Delivery delivery) override;
    void Stop() override;

    // Any thread: samples to hand on once started.
    void Script(const std::vector<AccelerometerData>& samples);
    // True once every scripted sample has been handed on; false after the timeout (seconds).
    bool WaitUntilDelivered(double timeoutSeconds);
    double GetInterval() const;
    bool IsStarted() const;

private:
    void Deliver();

    bool m_Available;
    mutable std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::deque<AccelerometerData> m_Pending;
    bool m_Delivering = false;
    bool m_Stopping = false;
    double m_Interval = 0.0;
    Delivery m_Delivery;
    std::thread m_Thread;
};
}  // namespace motion
