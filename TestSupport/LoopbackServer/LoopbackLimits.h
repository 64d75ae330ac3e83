#pragma once
// How long and how much one request to a loopback server may take. Requests arrive on one
// thread that waits for all connections at once, so a slow or idle client holds no worker;
// a test of slow or large requests sets small limits.

#include <cstddef>
#include <cstdint>

namespace testsupport {

struct LoopbackLimits
{
    uint32_t headMillis = 5000;     // from a request's first byte to the end of its head; then 408
    uint32_t idleMillis = 5000;     // an open connection waiting for its next request; then closed
    uint32_t pauseMillis = 120000;  // the longest pause while a body or a TLS handshake arrives
    size_t bodyBytes = size_t(16) << 20;  // a larger announced body gets 413 before any of it is read
};

}
