/*
 * Runs one time request at a time against the installed network time service. Request marks the
 * instance busy and passes two callbacks to the service; these lead to OnTimeReceived or
 * OnTimeFailed, which both end the request. Listeners hear successes only, so a failure shows just
 * in the status and the cleared busy flag. RequestOnce bypasses all this state and reports to its
 * own callback.
 */
#include "Game/Services/ServerTimeRequest.h"

#include <chrono>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/Enum.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Platform/Application.h"

namespace Game
{
MANAGED_ENUM(ServerTimeStatus, kGameImage, "", "ServerTimeStatus")
MANAGED_ENUM_NAMES(ServerTimeStatus, {"Received", ServerTimeStatus::Received}, {"Unavailable", ServerTimeStatus::Unavailable})
}  // namespace Game

MANAGED_REGISTER(Game::ServerTimeRequest, Game::kGameImage, "", "ServerTimeRequest")
{
    builder.Sealed();
    MANAGED_FIELD(busy);
    MANAGED_FIELD(status);
    MANAGED_FIELD(listeners);
    MANAGED_NATIVE_FIELD(m_StartedAt);
    MANAGED_NATIVE_FIELD(m_Generation);
    MANAGED_METHOD(AddListener);
    MANAGED_METHOD(RemoveListener);
    MANAGED_METHOD(ClearListeners);
    MANAGED_METHOD(get_Status);
    MANAGED_METHOD(Request);
    MANAGED_METHOD(OnTimeReceived);
    MANAGED_METHOD(OnTimeFailed);
    MANAGED_METHOD(DeliverDeviceTime);
    MANAGED_METHOD(RequestOnce);
}

namespace Game
{
float (*ServerTimeRequest::realtime)() = &ZelvoEngine::Time::get_realtimeSinceStartup;

void ServerTimeRequest::AddListener(managed::Ref<Listener> listener) { listeners = Listener::Combine(listeners, listener); }

void ServerTimeRequest::RemoveListener(managed::Ref<Listener> listener) { listeners = Listener::Remove(listeners, listener); }

void ServerTimeRequest::Request()
{
    // Ends an expired request first, since its busy flag would otherwise turn this call away.
    CheckTimeLimit();
    if (busy)
        return;
    busy = true;
    status = ServerTimeStatus::Unavailable;
    managed::Ref<NetworkTimeService> service = NetworkTimeService::installed;
    if (ZelvoEngine::Application::get_internetReachability() == 0 || !service)
    {
        busy = false;
        return;
    }
    m_StartedAt = realtime();
    // Each callback keeps the number of its own request. If request 1 times out, the count goes to
    // 2 and the next request takes 3, so a late answer carrying 1 is dropped.
    const int32_t generation = ++m_Generation;
    managed::Ref<ServerTimeRequest> self(this);
    auto onSuccess = NetworkTimeService::Success::FromCallable(this, [self, generation](int64_t time) {
        if (self->m_Generation == generation && self->busy)
            self->OnTimeReceived(time);
    });
    auto onFailure = NetworkTimeService::Failure::FromCallable(
        this, [self, generation](int32_t code, managed::Ref<managed::String> message) {
            if (self->m_Generation == generation && self->busy)
                self->OnTimeFailed(code, std::move(message));
        });
    service->Get(onSuccess, onFailure);
}

void ServerTimeRequest::CheckTimeLimit()
{
    // The limit is inclusive: a request started at 100.0 is still waiting at 129.9 and fails at
    // 130.0.
    if (busy && realtime() - m_StartedAt >= kTimeLimit)
        OnTimeFailed(-1, managed::String::FromUtf8("the time request got no answer"));
}

void ServerTimeRequest::OnTimeReceived(int64_t time)
{
    busy = false;
    ++m_Generation;
    status = ServerTimeStatus::Received;
    // The request is already closed here, so a listener may call Request again from its handler.
    // The local reference keeps the delegate alive if a listener clears the list meanwhile.
    if (managed::Ref<Listener> to = listeners)
        to->Invoke(time);
}

void ServerTimeRequest::OnTimeFailed(int32_t, managed::Ref<managed::String>)
{
    busy = false;
    ++m_Generation;
    status = ServerTimeStatus::Unavailable;
}

// Goes through OnTimeReceived, so it also ends a request under way, whose later answer is then
// ignored. Fractions of a second are cut off.
void ServerTimeRequest::DeliverDeviceTime()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    OnTimeReceived(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

// Needs no instance and has no time limit here; without a service the callback gets (false, -1)
// before this returns.
void ServerTimeRequest::RequestOnce(managed::Ref<OnceCallback> callback)
{
    managed::Ref<NetworkTimeService> service = NetworkTimeService::installed;
    if (!service)
    {
        if (callback)
            callback->Invoke(false, -1);
        return;
    }
    auto onSuccess = NetworkTimeService::Success::FromCallable(callback.Get(), [callback](int64_t time) {
        if (callback)
            callback->Invoke(true, time);
    });
    auto onFailure = NetworkTimeService::Failure::FromCallable(callback.Get(), [callback](int32_t, managed::Ref<managed::String>) {
        if (callback)
            callback->Invoke(false, -1);
    });
    service->Get(onSuccess, onFailure);
}
}  // namespace Game
