/*
 * Stands in for a sensor by delivering samples that Script queues, in order, on a thread of its
 * own. The interval is only recorded for GetInterval and does not pace delivery. m_Changed serves
 * both the delivery thread and callers of WaitUntilDelivered.
 */
#include "Platform/Motion/ScriptedAccelerometer.h"

#include <chrono>

namespace motion
{
ScriptedAccelerometer::~ScriptedAccelerometer() { Stop(); }

void ScriptedAccelerometer::SetInterval(double seconds)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Interval = seconds;
}

void ScriptedAccelerometer::Start(Delivery delivery)
{
    if (!m_Available || m_Thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Delivery = std::move(delivery);
        m_Stopping = false;
    }
    m_Thread = std::thread([this] { Deliver(); });
}

void ScriptedAccelerometer::Stop()
{
    if (!m_Thread.joinable())
        return;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

void ScriptedAccelerometer::Script(const std::vector<AccelerometerData>& samples)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        // Samples may be queued before Start; they wait until a delivery thread runs.
        m_Pending.insert(m_Pending.end(), samples.begin(), samples.end());
    }
    m_Changed.notify_all();
}

bool ScriptedAccelerometer::WaitUntilDelivered(double timeoutSeconds)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // Without a running thread, pending samples stay pending and this returns false at the
    // timeout.
    return m_Changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                              [this] { return m_Pending.empty() && !m_Delivering; });
}

double ScriptedAccelerometer::GetInterval() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Interval;
}

// Stop joins the thread, which makes it no longer joinable, so this turns false again.
bool ScriptedAccelerometer::IsStarted() const { return m_Thread.joinable(); }

void ScriptedAccelerometer::Deliver()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Stopping || !m_Pending.empty(); });
        // Stopping wins over pending samples, unlike in OperationQueue: what is left stays queued
        // for the next Start.
        if (m_Stopping)
            return;
        const AccelerometerData sample = m_Pending.front();
        m_Pending.pop_front();
        // Marks the sample as in flight, since m_Pending may already be empty while the delivery
        // function still runs.
        m_Delivering = true;
        lock.unlock();
        m_Delivery(sample);
        lock.lock();
        m_Delivering = false;
        m_Changed.notify_all();
    }
}
}  // namespace motion
