#pragma once
// ClientAssetsService: the cloud client's downloadable assets, answered on the main thread. A load
// brings the named files on the device up to date and answers their local paths by name; a
// failure names the assets that failed, with the client's code (-1 not found, -100 load failed).
#include <memory>

#include "Game/Services/ClientCallbacks.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/String.h"

namespace svc
{
class Assets;
}

namespace Game
{
class CloudIdentity;

class ClientAssetsService final : public managed::Object
{
    MANAGED_CLASS(ClientAssetsService, managed::Object)
public:
    using Names = managed::List<managed::Ref<managed::String>>;
    using Paths = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>;
    using LoadSuccess = managed::Delegate<void(managed::Ref<Paths>)>;
    using LoadFailure = managed::Delegate<void(managed::Ref<Names>, int32_t, managed::Ref<managed::String>)>;

    // Kept while the assets use its client object.
    managed::Ref<CloudIdentity> identity;

    ~ClientAssetsService() override;
    void Load(managed::Ref<Names> names, managed::Ref<LoadSuccess> onSuccess, managed::Ref<LoadFailure> onFailure);
    // The stored file's full path; empty when there is none.
    managed::Ref<managed::String> GetLocalPath(managed::Ref<managed::String> name);
    int32_t PendingCount() const { return static_cast<int32_t>(m_Calls.PendingCount()); }

    void Open(CloudIdentity& owner);

private:
    struct Handlers
    {
        managed::Ref<LoadSuccess> onSuccess;
        managed::Ref<LoadFailure> onFailure;
    };
    std::unique_ptr<svc::Assets> m_Assets;
    ClientCallbacks<Handlers> m_Calls;
};
}  // namespace Game
