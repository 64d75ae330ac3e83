#pragma once
// The library time in milliseconds. Peers read it through a clock so that tests can set it; the
// default clock is the system's monotonic one.
#include <cstdint>

namespace peer
{
class PeerClock
{
public:
    virtual ~PeerClock() = default;
    virtual uint64_t NowMilliseconds() = 0;
};

// The monotonic system clock.
PeerClock& GetSystemPeerClock();

// A clock that stands still until told to move.
class ManualPeerClock : public PeerClock
{
public:
    explicit ManualPeerClock(uint64_t start = 1000) : m_Now(start) {}
    uint64_t NowMilliseconds() override { return m_Now; }
    void Advance(uint64_t milliseconds) { m_Now += milliseconds; }
    void Set(uint64_t milliseconds) { m_Now = milliseconds; }

private:
    uint64_t m_Now;
};
}  // namespace peer
