#include "TestSupport/LoopbackServer/ConnectionFlood.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <vector>

#include "TestSupport/LoopbackServer/LoopbackListener.h"

namespace testsupport {

namespace {

using Clock = std::chrono::steady_clock;

// The longest the thread waits before it looks whether it is to stop.
const int LongestWaitMillis = 50;

struct Flooding
{
    int descriptor = -1;
    size_t sent = 0;
    Clock::time_point next;
};

}

ConnectionFlood::ConnectionFlood(Settings settings) : m_Settings(std::move(settings))
{
    m_Thread = std::thread([this]() { run(); });
}

ConnectionFlood::~ConnectionFlood()
{
    m_Stop = true;
    m_Thread.join();
}

bool ConnectionFlood::waitForOpened(size_t count, uint32_t timeoutMillis)
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    return m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMillis), [&]() { return m_Opened >= count; });
}

void ConnectionFlood::counted(std::atomic<size_t>& counter)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        ++counter;
    }
    m_Changed.notify_all();
}

void ConnectionFlood::run()
{
    std::vector<Flooding> open(m_Settings.connections);
    std::vector<pollfd> entries;
    const auto pause = std::chrono::milliseconds(m_Settings.pauseMillis);
    const size_t piece = m_Settings.pauseMillis == 0 ? m_Settings.bytes.size() : std::max<size_t>(1, m_Settings.pieceBytes);
    while (!m_Stop)
    {
        Clock::time_point now = Clock::now();
        Clock::time_point nearest = now + std::chrono::milliseconds(LongestWaitMillis);
        for (Flooding& flooding : open)
        {
            if (m_Stop)
                break;
            if (flooding.descriptor < 0)
            {
                flooding = Flooding{connectToLoopback(m_Settings.port), 0, now};
                if (flooding.descriptor < 0)
                    continue;
                counted(m_Opened);
            }
            if (flooding.sent < m_Settings.bytes.size() && flooding.next <= now)
            {
                const size_t size = std::min(piece, m_Settings.bytes.size() - flooding.sent);
                const ssize_t sent = ::send(flooding.descriptor, m_Settings.bytes.data() + flooding.sent, size, MSG_NOSIGNAL | MSG_DONTWAIT);
                if (sent > 0)
                    flooding.sent += size_t(sent);
                flooding.next = now + pause;
            }
            if (flooding.sent < m_Settings.bytes.size())
                nearest = std::min(nearest, flooding.next);
        }
        entries.clear();
        for (const Flooding& flooding : open)
            entries.push_back({flooding.descriptor, POLLIN, 0});
        now = Clock::now();
        const int wait = nearest > now ? int(std::chrono::duration_cast<std::chrono::milliseconds>(nearest - now).count()) + 1 : 0;
        if (::poll(entries.data(), entries.size(), wait) <= 0)
            continue;
        // What the server answers is dropped; once it closes, the connection is opened anew.
        for (size_t i = 0; i < open.size(); ++i)
        {
            if (entries[i].fd < 0 || entries[i].revents == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::recv(open[i].descriptor, buffer, sizeof buffer, MSG_DONTWAIT);
            if (got > 0 || (got < 0 && (errno == EAGAIN || errno == EINTR)))
                continue;
            ::close(open[i].descriptor);
            open[i].descriptor = -1;
            counted(m_Closed);
        }
    }
    for (const Flooding& flooding : open)
        if (flooding.descriptor >= 0)
            ::close(flooding.descriptor);
}

}
