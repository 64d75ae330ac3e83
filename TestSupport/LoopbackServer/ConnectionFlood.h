#pragma once
// Connections to a loopback port that hold a server's room as a hostile client would: each sends a
// request's first bytes, a piece at a time a pause apart (all at once without a pause), and then
// nothing more. A number of them are open at once; one the server closes is opened anew. For tests
// and benchmarks of a server under such a flood. Runs on a thread of its own until destroyed.
//
//   ConnectionFlood trickle({port, 1200, "GET / HTTP/1.1\r\nX-Long: " + std::string(60000, 'a'), 100});
//   ConnectionFlood halfSent({port, 1200, "GET /ga"});

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

namespace testsupport {

class ConnectionFlood
{
public:
    struct Settings
    {
        int port = 0;
        size_t connections = 0;
        std::string bytes;
        // Between two pieces; 0 sends every byte at once.
        uint32_t pauseMillis = 0;
        size_t pieceBytes = 1;
    };

    explicit ConnectionFlood(Settings settings);
    ~ConnectionFlood();
    ConnectionFlood(const ConnectionFlood&) = delete;
    ConnectionFlood& operator=(const ConnectionFlood&) = delete;

    // Connections opened so far, and of them those the server closed.
    size_t opened() const { return m_Opened; }
    size_t closedByServer() const { return m_Closed; }
    // True once `count` were opened; false after the time-out.
    bool waitForOpened(size_t count, uint32_t timeoutMillis);

private:
    void run();
    void counted(std::atomic<size_t>& counter);

    Settings m_Settings;
    std::atomic<bool> m_Stop = false;
    std::atomic<size_t> m_Opened = 0;
    std::atomic<size_t> m_Closed = 0;
    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::thread m_Thread;
};

}
