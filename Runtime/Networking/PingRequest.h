#pragma once
// One ping of an IPv4 address: the round-trip time of one ICMP echo request, measured on the network
// manager's ping thread for the script-level Ping object. Shared by the script object and the worker,
// reference counted; every field is guarded by the request's lock. Time and done are written in two
// locked steps, time first, so a reader that sees done also sees the final time.
#include <cstdint>
#include <string>

#include "Runtime/Core/Mutex.h"

class PingRequest
{
public:
    // One reference, the creator's; time -1, not done.
    explicit PingRequest(const std::string& address);
    PingRequest(const PingRequest&) = delete;
    PingRequest& operator=(const PingRequest&) = delete;

    void Retain();
    // The last release destroys the request.
    void Release();

    // Milliseconds; -1 until measured and after a failed attempt.
    int32_t GetTime();
    bool IsDone();
    std::string GetAddress();
    int32_t GetReferenceCount();

    // The worker's steps: starting over, then the result.
    void Reset();
    void SetTime(int32_t milliseconds);
    void SetDone();

private:
    ~PingRequest() = default;

    Mutex m_Lock;
    int32_t m_Time = -1;
    bool m_Done = false;
    std::string m_Address;
    int32_t m_References = 1;
};

// Measures the request's round trip (the worker's routine): one echo request, then waiting up to a
// second for the echo reply to it. Every failure (no address, a malformed one, a socket the system
// refuses, a failed send) ends the request done with time -1. Blocks the calling thread.
void MeasurePing(PingRequest& request);
