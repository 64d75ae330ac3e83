#pragma once
// ClientAssetsService: the cloud client's downloadable assets, through the client's assets bridge
// (Svc.ServiceAssets), answered on the main thread. A load brings the named files on the device
// up to date and answers their local paths by name; a failure names the assets that failed, with
// the client's code (-1 not found, -100 load failed).
#include <memory>

#include "Bindings/generated/script/ServiceAssets.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/String.h"

namespace Game
{
class ClientAssetsService final : public managed::Object
{
    MANAGED_CLASS(ClientAssetsService, managed::Object)
public:
    using Names = managed::List<managed::Ref<managed::String>>;
    using Paths = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>;
    using LoadSuccess = managed::Delegate<void(managed::Ref<Paths>)>;
    using LoadFailure = managed::Delegate<void(managed::Ref<Names>, int32_t, managed::Ref<managed::String>)>;

    void Open(managed::Ref<Svc::ServiceAssets> service);
    // Null names are left out.
    void Load(managed::Ref<Names> names, managed::Ref<LoadSuccess> onSuccess, managed::Ref<LoadFailure> onFailure);
    // The stored file's full path; empty when there is none.
    managed::Ref<managed::String> GetLocalPath(managed::Ref<managed::String> name);
    // Loads not answered yet.
    int32_t PendingCount() const { return *m_Pending; }

private:
    managed::Ref<Svc::ServiceAssets> m_Service;
    // Shared with the answers' handlers, which may outlive this object.
    std::shared_ptr<int32_t> m_Pending = std::make_shared<int32_t>(0);
};
}  // namespace Game
