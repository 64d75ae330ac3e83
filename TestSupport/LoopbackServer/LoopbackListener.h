#pragma once
// A listening TCP socket on a loopback address (127.0.0.1 unless told), at a
// port the system picks or a given one, for tests of raw socket clients.

#include <cstdint>
#include <string>

namespace testsupport {

class LoopbackListener
{
public:
    explicit LoopbackListener(const std::string& address = "127.0.0.1", int port = 0);
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return m_port; }
    // The descriptor of the next connection, which the caller closes; -1 after the time-out.
    int accept(uint32_t timeoutMillis);

private:
    int m_descriptor;
    int m_port;
};

// A connection to 127.0.0.1 at the port, which the caller closes; -1 when it cannot be made.
int connectToLoopback(int port);
// Reads exactly `count` bytes; false when the connection ends first or the time-out passes.
bool readExactly(int descriptor, std::string& out, size_t count, uint32_t timeoutMillis);
// What comes until the peer closes the connection; `closed` is false when the time-out passed first.
std::string readUntilClosed(int descriptor, uint32_t timeoutMillis, bool& closed);
// Writes every byte; false on an error.
bool writeAll(int descriptor, const std::string& bytes);

}
