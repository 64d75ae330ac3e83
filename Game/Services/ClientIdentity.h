#pragma once
// ClientIdentity: the login of the cloud client's account identity, answered on the main thread.
#include "Game/Services/ClientCallbacks.h"
#include "Game/Services/CloudIdentity.h"

namespace Game
{
class CloudServiceManager;

class ClientIdentity final : public CloudIdentity
{
    MANAGED_CLASS(ClientIdentity, CloudIdentity)
public:
    managed::Ref<CloudServiceManager> manager;

    void Login(int32_t method, managed::Ref<Success> onSuccess, managed::Ref<Failure> onFailure) override;
    bool IsLoggedIn() const;

private:
    struct Handlers
    {
        managed::Ref<Success> onSuccess;
        managed::Ref<Failure> onFailure;
    };
    ClientCallbacks<Handlers> m_Calls;
};
}  // namespace Game
