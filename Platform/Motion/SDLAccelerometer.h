#pragma once
// The machine's accelerometer through SDL2's sensor interface, read at the
// update interval on a thread of the backend's own. SDL2 reports m/s² with
// the reaction to gravity pointing up; samples are handed on in g with
// gravity pointing down, as the motion manager's users expect.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "Platform/Motion/AccelerometerBackend.h"

struct _SDL_Sensor;

namespace motion
{
class SDLAccelerometer : public AccelerometerBackend
{
public:
    // Opens the first accelerometer SDL2 finds; unavailable when there is none.
    SDLAccelerometer();
    ~SDLAccelerometer() override;
    SDLAccelerometer(const SDLAccelerometer&) = delete;
    SDLAccelerometer& operator=(const SDLAccelerometer&) = delete;

    bool IsAvailable() const override { return m_Sensor != nullptr; }
    void SetInterval(double seconds) override;
    void Start(Delivery delivery) override;
    void Stop() override;

    // SDL2's reading (m/s², reaction to gravity up) as a sample in g, gravity down.
    static AccelerometerData FromSensorValues(const float values[3], double timestamp);

private:
    void Sample();

    bool m_SubsystemStarted = false;
    _SDL_Sensor* m_Sensor = nullptr;
    std::atomic<double> m_Interval{0.01};
    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    bool m_Stopping = false;
    Delivery m_Delivery;
    std::thread m_Thread;
};
}  // namespace motion
