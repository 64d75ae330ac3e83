#pragma once
// ClientTimeService: the cloud client's time query (the server's current time in seconds since
// 1970), answered on the main thread. The query runs on a thread of the client.
#include <memory>

#include "Game/Services/ClientCallbacks.h"
#include "Game/Services/NetworkTimeService.h"

namespace svc
{
class Time;
}

namespace Game
{
class CloudServiceManager;

class ClientTimeService final : public NetworkTimeService
{
    MANAGED_CLASS(ClientTimeService, NetworkTimeService)
public:
    managed::Ref<CloudServiceManager> manager;

    ~ClientTimeService() override;
    void Get(managed::Ref<Success> onSuccess, managed::Ref<Failure> onFailure) override;
    int32_t PendingCount() const { return static_cast<int32_t>(m_Calls.PendingCount()); }

    void Open(CloudServiceManager& owner);

private:
    struct Handlers
    {
        managed::Ref<Success> onSuccess;
        managed::Ref<Failure> onFailure;
    };
    std::unique_ptr<svc::Time> m_Time;
    ClientCallbacks<Handlers> m_Calls;
};
}  // namespace Game
