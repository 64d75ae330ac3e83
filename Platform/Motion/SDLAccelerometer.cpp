/*
 * Polls an SDL2 sensor on a thread that lives from Start to Stop, and hands each successful
 * reading to the delivery function. The constructor looks for the sensor once; if it finds none,
 * m_Sensor stays null and Start does nothing. m_Mutex guards the stop flag while the thread runs,
 * and m_Wake lets Stop cut the wait between samples short.
 */
#include "Platform/Motion/SDLAccelerometer.h"

#include <SDL.h>

#include <chrono>

namespace motion
{
namespace
{
double MonotonicSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

SDLAccelerometer::SDLAccelerometer()
{
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0)
        return;
    m_SubsystemStarted = true;
    // Sensor indices are valid only while the list doesn't change, so the lock spans the search
    // and the opening.
    SDL_LockSensors();
    for (int index = 0; index < SDL_NumSensors() && m_Sensor == nullptr; ++index)
        if (SDL_SensorGetDeviceType(index) == SDL_SENSOR_ACCEL)
            m_Sensor = SDL_SensorOpen(index);
    SDL_UnlockSensors();
}

SDLAccelerometer::~SDLAccelerometer()
{
    // The thread reads m_Sensor, so it must have ended before the sensor is closed.
    Stop();
    // After SDL_Quit the sensor is closed and freed already.
    if (!m_SubsystemStarted || SDL_WasInit(SDL_INIT_SENSOR) == 0)
        return;
    if (m_Sensor != nullptr)
        SDL_SensorClose(m_Sensor);
    SDL_QuitSubSystem(SDL_INIT_SENSOR);
}

void SDLAccelerometer::SetInterval(double seconds)
{
    if (seconds > 0.0)
        m_Interval.store(seconds);
    m_Wake.notify_all();
}

void SDLAccelerometer::Start(Delivery delivery)
{
    if (m_Sensor == nullptr || m_Thread.joinable())
        return;
    m_Delivery = std::move(delivery);
    // No lock is needed here: the sampling thread does not exist yet. Clearing the flag allows a
    // start after a stop.
    m_Stopping = false;
    m_Thread = std::thread([this] { Sample(); });
}

void SDLAccelerometer::Stop()
{
    if (!m_Thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Wake.notify_all();
    m_Thread.join();
}

AccelerometerData SDLAccelerometer::FromSensorValues(const float values[3], double timestamp)
{
    AccelerometerData data;
    data.timestamp = timestamp;
    // Lying still with z up, SDL2 gives about +9.81 for z, which becomes -1 g.
    data.x = -values[0] / SDL_STANDARD_GRAVITY;
    data.y = -values[1] / SDL_STANDARD_GRAVITY;
    data.z = -values[2] / SDL_STANDARD_GRAVITY;
    return data;
}

void SDLAccelerometer::Sample()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stopping)
    {
        float values[3] = {};
        SDL_LockSensors();
        SDL_SensorUpdate();
        const bool read = SDL_SensorGetData(m_Sensor, values, 3) == 0;
        SDL_UnlockSensors();
        if (read)
        {
            // Delivery runs unlocked, so Stop can set its flag meanwhile; its join then waits for
            // the delivery to finish.
            lock.unlock();
            m_Delivery(FromSensorValues(values, MonotonicSeconds()));
            lock.lock();
        }
        // A failed reading also waits here before the next try. The wait comes on top of the time
        // spent reading and delivering.
        m_Wake.wait_for(lock, std::chrono::duration<double>(m_Interval.load()), [this] { return m_Stopping; });
    }
}
}  // namespace motion
