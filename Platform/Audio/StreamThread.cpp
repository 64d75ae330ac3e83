/*
 * Runs one worker that passes over the streams, calling Fill with m_Mutex released, and sleeps
 * after a pass that found no work. m_Signals, raised under the lock, records wake-ups that come
 * while it is busy. m_Current and m_Done let Remove wait out a Fill in progress.
 */
#include "Platform/Audio/StreamThread.h"

#include <algorithm>

#include "Platform/Audio/Stream.h"

namespace audiokit
{
StreamThread::~StreamThread() { Stop(); }

void StreamThread::Add(std::shared_ptr<Stream> stream)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Streams.push_back(std::move(stream));
    ++m_Signals;
    if (!m_Thread.joinable())
    {
        m_Stop = false;
        m_Thread = std::thread([this] { Run(); });
    }
    m_WakeUp.notify_one();
}

void StreamThread::Remove(const std::shared_ptr<Stream>& stream)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_Streams.erase(std::remove(m_Streams.begin(), m_Streams.end(), stream), m_Streams.end());
    // The worker would wait for itself here, as only Run clears m_Current.
    if (std::this_thread::get_id() == m_Thread.get_id())
        return;
    m_Done.wait(lock, [&] { return m_Current != stream; });
}

void StreamThread::Wake()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    ++m_Signals;
    m_WakeUp.notify_one();
}

void StreamThread::Stop()
{
    std::thread thread;
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Stop = true;
        m_WakeUp.notify_one();
        // Moved out so the join runs unlocked: Run needs m_Mutex to see m_Stop.
        thread = std::move(m_Thread);
    }
    if (thread.joinable())
        thread.join();
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Streams.clear();
}

void StreamThread::Run()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    while (!m_Stop)
    {
        // Read before the pass, so an Add or Wake during a Fill ends the wait below at once.
        const uint64_t seen = m_Signals;
        bool worked = false;
        for (size_t i = 0; i < m_Streams.size() && !m_Stop; ++i)
        {
            // This reference keeps the stream alive if Remove erases it during Fill.
            m_Current = m_Streams[i];
            lock.unlock();
            worked = m_Current->Fill() || worked;
            lock.lock();
            m_Current.reset();
            m_Done.notify_all();
        }
        if (!worked)
            m_WakeUp.wait(lock, [&] { return m_Stop || m_Signals != seen; });
    }
}
}  // namespace audiokit
