#pragma once
// How long, how slowly and how much one request to a loopback server may take, and how much the
// gate holds in all. Requests arrive on one thread that waits for all connections at once, so a
// slow or idle client holds no worker; the bounds in all keep many such clients from taking every
// descriptor or the memory, and the least rate decides who gives way when they would. A test of
// slow or large requests sets small limits.

#include <cstddef>
#include <cstdint>

namespace testsupport {

struct LoopbackLimits
{
    // A head must come whole within headMillis, a body within bodyMillis of its head's end, each
    // time lengthened by a second for every bytesPerSecond of it that came: a request that keeps
    // up that rate is never refused for its time, however long it is. Then 408.
    uint32_t headMillis = 5000;     // from a request's first byte
    uint32_t idleMillis = 5000;     // an open connection waiting for its next request; then closed
    uint32_t pauseMillis = 120000;  // the longest pause while a body or a TLS handshake arrives
    uint32_t bodyMillis = 60000;    // from the end of a head
    // The least rate of a head and of a body, after a grace from their first byte (the head's end
    // for a body). A request that falls below it is the first to give way when the gate is full:
    // one at or above it is never closed to make room.
    uint32_t bytesPerSecond = 500;
    uint32_t graceMillis = 1000;
    size_t bodyBytes = size_t(16) << 20;  // a larger announced body gets 413 before any of it is read
    // Connections the gate holds at once, waiting for a request or for the rest of one. Past it a
    // new one waits to be accepted until one held gives way: first one refused and lingering, then
    // the request furthest below its rate, then the connection idle longest past activeMillis.
    // 0: half the process's descriptor limit (RLIMIT_NOFILE).
    size_t connections = 0;
    // A connection accepted or answered within this long, with no request under way, is not
    // closed to make room.
    uint32_t activeMillis = 250;
    // Bytes of requests not yet whole that the gate holds in all; past it the one held longest
    // gets 503. At least the largest request, head and chunk lines included.
    size_t heldBytes = size_t(64) << 20;
};

}
