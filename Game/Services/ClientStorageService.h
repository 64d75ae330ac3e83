#pragma once
// ClientStorageService: the cloud client's key/value storage, answered on the main thread. A write
// that meets a newer value in the cloud asks the merge handler for the value to write; without
// one the value being written wins. Failures carry the client's error code (1 bad arguments,
// 2 not found, 3 conflict, 4 other, 5 network).
#include <memory>

#include "Game/Services/ClientCallbacks.h"
#include "Game/Services/CloudStorageService.h"

namespace svc
{
class Storage;
}

namespace Game
{
class CloudServiceManager;

class ClientStorageService final : public CloudStorageService
{
    MANAGED_CLASS(ClientStorageService, CloudStorageService)
public:
    managed::Ref<CloudServiceManager> manager;

    ~ClientStorageService() override;
    void Set(managed::Ref<managed::String> key, managed::Ref<managed::String> value, managed::Ref<SetSuccess> onSuccess,
             managed::Ref<SetFailure> onFailure, managed::Ref<Merge> merge) override;
    void Get(managed::Ref<managed::String> key, managed::Ref<GetSuccess> onSuccess, managed::Ref<GetFailure> onFailure) override;
    int32_t PendingCount() const { return static_cast<int32_t>(m_Writes.PendingCount() + m_Reads.PendingCount()); }

    void Open(CloudServiceManager& owner, int32_t scope);

private:
    struct Write
    {
        managed::Ref<SetSuccess> onSuccess;
        managed::Ref<SetFailure> onFailure;
        managed::Ref<Merge> merge;
    };
    struct Read
    {
        managed::Ref<GetSuccess> onSuccess;
        managed::Ref<GetFailure> onFailure;
    };
    std::unique_ptr<svc::Storage> m_Storage;
    ClientCallbacks<Write> m_Writes;
    ClientCallbacks<Read> m_Reads;
};
}  // namespace Game
