#pragma once
// The door of a loopback server: it listens on 127.0.0.1, accepts connections and, on one thread
// for all of them, waits until a request has come whole, so that slow and idle clients hold no
// worker. A whole request is delivered with its connection; the worker that answers it gives the
// connection back for the next one. The gate answers by itself what it refuses: 408 for a head
// or body that does not come within the limits, 400, 413 and 431 as RequestFramer says, 503 for
// the request held longest when the bytes held in all pass their bound, each followed by the
// connection's close. It closes idle connections after the idle limit. At the bound of
// connections a new one waits in the listener's queue until a held one gives way: one refused,
// then the request furthest below the least rate, then the connection idle longest; a request
// at or above the rate is never closed to make room. It sends "100 Continue" to a client that
// waits for it, and stops with every connection it holds.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "TestSupport/LoopbackServer/LoopbackConnection.h"
#include "TestSupport/LoopbackServer/LoopbackLimits.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace testsupport {

class RequestGate
{
public:
    using Deliver = std::function<void(std::unique_ptr<LoopbackConnection>)>;

    // Port 0 takes one the system picks; a port that cannot be listened on throws
    // std::runtime_error saying why. With a context, connections speak TLS.
    RequestGate(int port, SSL_CTX* tls, const LoopbackLimits& limits, Deliver deliver);
    ~RequestGate();
    RequestGate(const RequestGate&) = delete;
    RequestGate& operator=(const RequestGate&) = delete;

    int port() const { return m_Port; }
    // The bytes of requests not yet whole the gate holds now.
    size_t heldBytes() const { return m_HeldBytes; }
    // A connection whose answer went out, to wait for its next request; after stop it is closed.
    void giveBack(std::unique_ptr<LoopbackConnection> connection);
    // Closes the listener and every connection the gate holds, and waits for its thread.
    void stop();

private:
    using Clock = std::chrono::steady_clock;
    enum Phase
    {
        Handshake,  // TLS, before any request
        Idle,       // waiting for a request's first byte
        Head,       // a request's head arriving
        Body,       // its body arriving
        Lingering,  // refused: reading what still comes until the peer ends or the time is up
    };
    struct Held
    {
        std::unique_ptr<LoopbackConnection> connection;
        Phase phase = Idle;
        Clock::time_point deadline;   // when the gate ends the phase by itself
        Clock::time_point began;      // the phase's start: accepted, given back, a head's first byte or its end
        size_t phaseFrom = 0;         // where the phase's bytes start in the connection's input
        size_t counted = 0;           // the connection's bytes in m_HeldBytes
        Clock::time_point heard;      // accepted, given back or its last bytes read
    };

    void run();
    void acceptAll(Clock::time_point now);
    // False once the connection left the gate (closed or delivered).
    bool step(Held& held, Clock::time_point now);
    bool examine(Held& held, LoopbackConnection::Progress progress, Clock::time_point now);
    bool expire(Held& held, Clock::time_point now);
    void refuse(Held& held, int status, const std::string& reason);
    void hold(std::unique_ptr<LoopbackConnection> connection, Phase phase, Clock::time_point now);
    // The time the head or body under way falls behind the least rate, given the grace.
    Clock::time_point behindAt(const Held& held, uint32_t graceMillis) const;
    // Sets the deadline of a head or body from the bytes that came so far.
    void setDeadline(Held& held);
    // From when the connection may be closed to make room, and how readily: lower goes first.
    std::pair<int, Clock::time_point> givesWay(const Held& held) const;
    // Past the bound of connections, closes the one that gives way first if it may by now; false
    // when the gate is full and none may.
    bool makeRoomForOne(Clock::time_point now, bool close = true);
    // When one held may give way next; max when none ever will by itself.
    Clock::time_point nextGivingWay() const;
    // Brings m_HeldBytes up to date with what the connection holds now.
    void count(Held& held);
    // The connection leaves the gate: its bytes are no longer counted, and it is closed unless delivered.
    void release(Held& held);
    // Refuses the requests held longest until the bytes held are within their bound again.
    void makeRoom();

    SSL_CTX* m_Tls;
    LoopbackLimits m_Limits;
    Deliver m_Deliver;
    int m_Listener = -1;
    int m_Wake = -1;
    int m_Port = 0;
    size_t m_MaxConnections;
    std::vector<Held> m_Held;  // the gate thread's alone, the one held longest first
    std::atomic<size_t> m_HeldBytes = 0;  // written by the gate thread alone
    Clock::time_point m_AcceptPausedUntil;

    std::mutex m_Mutex;
    std::vector<std::unique_ptr<LoopbackConnection>> m_GivenBack;
    bool m_Stopping = false;
    std::thread m_Thread;
};

}
