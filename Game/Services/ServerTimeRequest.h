#pragma once
// ServerTimeRequest: asks the network time service for the server time and hands each answer to
// its listeners. Times stay 64-bit seconds since 1970 throughout. A request that gets no answer
// within kTimeLimit seconds is ended as a failure, so the instance can ask again. Main thread only.
#include "Game/Services/NetworkTimeService.h"
#include "Game/Services/ServerTimeStatus.h"

namespace Game
{
class ServerTimeRequest final : public managed::Object
{
    MANAGED_CLASS(ServerTimeRequest, managed::Object)
public:
    using Listener = managed::Delegate<void(int64_t)>;
    using OnceCallback = managed::Delegate<void(bool, int64_t)>;

    static constexpr float kTimeLimit = 30.0f;
    // The clock of the time limit and of the calendar's estimate: the engine's real time since
    // start-up, or a test's clock.
    static float (*realtime)();

    bool busy = false;
    ServerTimeStatus status = ServerTimeStatus::Unavailable;
    managed::Ref<Listener> listeners;

    void AddListener(managed::Ref<Listener> listener);
    void RemoveListener(managed::Ref<Listener> listener);
    void ClearListeners() { listeners = nullptr; }
    ServerTimeStatus get_Status() const { return status; }
    bool IsBusy() const { return busy; }

    // Nothing while a request is under way (unless it passed the time limit); without a network or
    // a time service it ends at once with the status Unavailable.
    void Request();
    // Ends a request that passed the time limit; the owner calls it every frame.
    void CheckTimeLimit();
    void OnTimeReceived(int64_t time);
    void OnTimeFailed(int32_t code, managed::Ref<managed::String> message);
    // The device clock handed to the listeners as if it were the server time.
    void DeliverDeviceTime();

    // One request of its own: callback(true, time) or callback(false, -1).
    static void RequestOnce(managed::Ref<OnceCallback> callback);

private:
    float m_StartedAt = 0.0f;
    // Tells the answers of an abandoned request from those of the current one.
    int32_t m_Generation = 0;
};
}  // namespace Game
