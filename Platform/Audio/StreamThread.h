#pragma once
// The one thread that decodes every stream of a system ahead of the mixer (and so runs user sounds'
// PCM callbacks). It fills whichever stream has room, then sleeps until woken: by a new stream, a
// seek, or the mixer having taken frames.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace audiokit
{
class Stream;

class StreamThread
{
public:
    StreamThread() = default;
    ~StreamThread();
    StreamThread(const StreamThread&) = delete;
    StreamThread& operator=(const StreamThread&) = delete;

    // Starts the thread on first use.
    void Add(std::shared_ptr<Stream> stream);
    // Once this returns the thread no longer touches the stream (called on the thread itself, it
    // only forgets it).
    void Remove(const std::shared_ptr<Stream>& stream);
    void Wake();
    // Ends the thread; it starts again with the next Add.
    void Stop();

private:
    void Run();

    std::mutex m_Mutex;
    std::condition_variable m_WakeUp;
    std::condition_variable m_Done;  // the stream being filled changed
    std::vector<std::shared_ptr<Stream>> m_Streams;
    std::shared_ptr<Stream> m_Current;
    uint64_t m_Signals = 0;
    bool m_Stop = false;
    std::thread m_Thread;
};
}  // namespace audiokit
