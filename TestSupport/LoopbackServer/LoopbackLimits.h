#pragma once
// How long and how much one request to a loopback server may take, and how much the gate holds
// in all. Requests arrive on one thread that waits for all connections at once, so a slow or idle
// client holds no worker; the bounds in all keep many such clients from taking every descriptor
// or the memory. A test of slow or large requests sets small limits.

#include <cstddef>
#include <cstdint>

namespace testsupport {

struct LoopbackLimits
{
    uint32_t headMillis = 5000;     // from a request's first byte to the end of its head; then 408
    uint32_t idleMillis = 5000;     // an open connection waiting for its next request; then closed
    uint32_t pauseMillis = 120000;  // the longest pause while a body or a TLS handshake arrives
    uint32_t bodyMillis = 60000;    // from the end of a head to the end of its body, however it trickles; then 408
    size_t bodyBytes = size_t(16) << 20;  // a larger announced body gets 413 before any of it is read
    // Connections the gate holds at once, waiting for a request or for the rest of one. Past it
    // the one quiet longest gives way to a new one, if it has been quiet for activeMillis; when
    // none has, the new one is closed. 0: half the process's descriptor limit (RLIMIT_NOFILE).
    size_t connections = 0;
    // A connection accepted, answered or bringing bytes within this long is not closed to make room.
    uint32_t activeMillis = 250;
    // Bytes of requests not yet whole that the gate holds in all; past it the one held longest
    // gets 503. At least the largest request, head and chunk lines included.
    size_t heldBytes = size_t(64) << 20;
};

}
