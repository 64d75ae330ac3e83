#pragma once
// A port on 127.0.0.1 that refuses connections, for tests of refused connections.

namespace testsupport {

// Held for the object's life: bound but never listening, so connections to it are refused, no
// other server can take it, and no client is handed it as its own end (which would connect to
// itself). A released port gives none of that on a machine running other tests at once.
class ClosedLoopbackPort {
public:
    // Any free port, or the given one when it is free on 127.0.0.1 (see held()).
    explicit ClosedLoopbackPort(int port = 0);
    ~ClosedLoopbackPort();
    ClosedLoopbackPort(const ClosedLoopbackPort&) = delete;
    ClosedLoopbackPort& operator=(const ClosedLoopbackPort&) = delete;

    bool held() const { return m_Descriptor >= 0; }
    int port() const { return m_Port; }

private:
    int m_Descriptor = -1;
    int m_Port = 0;
};

}
