#include "Platform/Peer/PeerClock.h"

#include <chrono>

namespace peer
{
namespace
{
class SystemPeerClock : public PeerClock
{
public:
    uint64_t NowMilliseconds() override
    {
        using namespace std::chrono;
        return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
    }
};
}  // namespace

PeerClock& GetSystemPeerClock()
{
    static SystemPeerClock clock;
    return clock;
}
}  // namespace peer
