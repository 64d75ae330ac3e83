#pragma once
// A TCP client socket (IPv4): resolves a host, connects with an optional
// bounded wait per address, sends whole buffers and runs a receive loop that
// hands each received chunk to a handler until a stop flag is set or the peer
// closes. No lock: one thread may receive while another sends. Failures are
// lang::Exception.

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "Quillon/source/lang/Object.h"

namespace net {

class InetSocket : public lang::Object
{
public:
    using DataReceivedHandler = std::function<void(const char* data, int length)>;
    // Replaces name resolution in tests: the numeric IPv4 addresses of a host, in order.
    using TestResolver = std::vector<std::string> (*)(const std::string& host);

    InetSocket();
    ~InetSocket() override;
    InetSocket(const InetSocket&) = delete;
    InetSocket& operator=(const InetSocket&) = delete;

    // The connect wait and the send and receive limits; 0 means none.
    void setTimeout(int milliseconds);
    void setNonBlocking(bool nonBlocking);
    // Without a time-out: a blocking connect, then 10-second limits. With one:
    // at most that long per address; a refused address is left for the next.
    void connect(const std::string& host, int port);
    // Sends every byte, or throws.
    void send(const void* data, int length);
    // Returns when the stop flag is seen (checked before and after each wait),
    // when the peer closes or when receiving fails.
    void receive(int bufferSize, int waitMilliseconds, const std::atomic<bool>* stopFlag,
                 const DataReceivedHandler& handler);

    bool isConnected() const { return m_connected; }
    int getTimeout() const { return m_timeoutMilliseconds; }
    int getDescriptor() const { return m_socketDescriptor; }

    static void setTestResolver(TestResolver resolver);

private:
    void openDescriptor();
    void applyTimeouts(int milliseconds);
    bool tryAddress(const void* address, unsigned length, bool bounded);

    int m_socketDescriptor;
    bool m_connected;
    int m_timeoutMilliseconds;
};

}
