#pragma once
// One accepted connection of a loopback server: its socket (non-blocking), its TLS session when
// it has one, and the bytes read of requests not yet answered. The request gate reads while it
// waits for a request to come whole; a worker then answers it, writing through writeAll.

#include <cstddef>
#include <string>

#include "TestSupport/LoopbackServer/RequestFramer.h"

typedef struct ssl_st SSL;
typedef struct ssl_ctx_st SSL_CTX;

namespace testsupport {

class LoopbackConnection
{
public:
    enum Progress
    {
        Moved,    // bytes came (or the handshake moved on)
        Waiting,  // nothing yet; wantsWrite says for what
        Ended,    // closed by the peer or failed
    };

    // Takes the descriptor; with a context, the connection speaks TLS as its server.
    LoopbackConnection(int descriptor, SSL_CTX* tls, size_t bodyBytes);
    ~LoopbackConnection();
    LoopbackConnection(const LoopbackConnection&) = delete;
    LoopbackConnection& operator=(const LoopbackConnection&) = delete;

    int descriptor() const { return m_Descriptor; }
    bool handshaken() const { return m_Handshaken; }
    // The TLS engine waits to write, not to read.
    bool wantsWrite() const { return m_WantsWrite; }

    // Moves the TLS handshake on without waiting; Moved once it is done.
    Progress handshake();
    // Appends what has come to input without waiting, up to `limit` bytes held in all.
    Progress readAvailable(size_t limit);
    // True once the socket takes more bytes (or failed) within the time-out.
    bool writable(int timeoutMillis) const;
    // Writes every byte, waiting for the socket at most the time-out each time; false on failure.
    bool writeAll(const char* data, size_t size, int timeoutMillis);
    // Ends sending (TLS: with its closing alert); reads still see the peer's bytes.
    void finishSending();
    // Ends both directions, also under a worker that waits on the socket.
    void shutDown();

    // Drops what input holds and the memory it took.
    void dropInput() { std::string().swap(input); }

    std::string input;
    RequestFramer framer;
    // "100 Continue" went out for the request under way.
    bool continued = false;

private:
    int m_Descriptor;
    SSL* m_Tls = nullptr;
    bool m_Handshaken = true;
    bool m_WantsWrite = false;
};

}
