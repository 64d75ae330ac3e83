/*
 * Passes accelerometer samples from a backend's thread to a handler on an operation queue. The
 * backend comes from the replaceable factory or from the caller, and m_Active makes a repeated
 * start or stop do nothing.
 */
#include "Platform/Motion/MotionManager.h"

#include "Platform/Motion/SDLAccelerometer.h"

namespace motion
{
namespace
{
std::shared_ptr<AccelerometerBackend> MakeSDLAccelerometer() { return std::make_shared<SDLAccelerometer>(); }

MotionManager::BackendFactory& Factory()
{
    static MotionManager::BackendFactory factory = &MakeSDLAccelerometer;
    return factory;
}
}  // namespace

MotionManager::MotionManager() : m_Backend(Factory()()) {}

MotionManager::MotionManager(std::shared_ptr<AccelerometerBackend> backend) : m_Backend(std::move(backend)) {}

MotionManager::~MotionManager() { StopAccelerometerUpdates(); }

bool MotionManager::IsAccelerometerAvailable() const { return m_Backend != nullptr && m_Backend->IsAvailable(); }

void MotionManager::SetAccelerometerUpdateInterval(double seconds)
{
    // Written as a negation so that NaN is refused along with zero and negative values.
    if (!(seconds > 0.0))
        return;
    m_Interval = seconds;
    if (m_Backend != nullptr)
        m_Backend->SetInterval(seconds);
}

void MotionManager::StartAccelerometerUpdates(OperationQueue& queue, AccelerometerHandler handler)
{
    if (m_Active || !IsAccelerometerAvailable() || !handler)
        return;
    m_Active = true;
    m_Backend->SetInterval(m_Interval);
    // The operation may run after the backend's call has returned, so it holds copies of handler
    // and sample. Operations already posted still run after a stop.
    m_Backend->Start([&queue, handler](const AccelerometerData& data) { queue.Post([handler, data] { handler(data); }); });
}

void MotionManager::StopAccelerometerUpdates()
{
    if (!m_Active)
        return;
    m_Backend->Stop();
    m_Active = false;
}

void MotionManager::SetBackendFactory(BackendFactory factory)
{
    Factory() = factory ? std::move(factory) : BackendFactory(&MakeSDLAccelerometer);
}
}  // namespace motion
