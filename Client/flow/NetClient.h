#pragma once
// The byte pipe under a flow session: one TCP connection to the flow router,
// a receive thread that hands every received chunk to the data callback (on
// that thread), and a sender thread that writes queued byte vectors in order.
// It knows nothing of frames. When the peer closes, the stop runs on the
// pumping thread and the state callback hears Disconnecting, then Disconnected.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace svc {
namespace flow {

class NetClient
{
public:
    enum ConnectionState : int32_t
    {
        NotConnected = 0,
        Connected = 1,
        Disconnecting = 2,
        Disconnected = 3,
    };

    struct ConnectResult
    {
        std::string message;  // always empty
        int32_t code = 2;     // 1 connected, 2 not
    };

    using StateCallback = std::function<void(ConnectionState)>;
    using DataCallback = std::function<void(const std::vector<unsigned char>&)>;

    NetClient();
    // Stops without calling the state callback.
    virtual ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    // Blocks for the whole attempt (a worker thread's call). Code 2 while
    // connected, without a data callback, or when the connection fails (the
    // state then stays as it was). On success the state callback hears
    // Connected on the calling thread.
    virtual ConnectResult connect(const std::string& host, int port, int32_t timeoutMillis,
                                  const StateCallback& stateCallback, const DataCallback& dataCallback);
    // Queues the bytes; they are written while connected, in order.
    virtual void send(const std::vector<unsigned char>& bytes);
    virtual ConnectionState getConnectionState();
    // Stops a connection without calling the state callback; the frames not
    // yet written are dropped. Not from the data callback: it joins the threads.
    virtual void disconnect();

private:
    class Impl;
    std::unique_ptr<Impl> m_impl;
};

}
}
