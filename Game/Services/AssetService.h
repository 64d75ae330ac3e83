#pragma once
// AssetService: the calls the bundle store makes of the cloud client's asset service. fetchAssetInfo
// answers the server's hash text per file name; load brings the named files on the device up to date
// and answers their local paths per file name, with progress reports between. A failure names the
// files in two lists (the requested ones and those that failed; both are treated alike). Answers
// come on the main thread, from Deliver, which the bundle store calls once a frame.
// Current() is the offline service unless another one is installed: the player links no cloud asset
// service yet.
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/List.h"
#include "Platform/Managed/String.h"

namespace Game
{
class AssetService : public managed::Object
{
    MANAGED_CLASS(AssetService, managed::Object)
public:
    using Names = managed::List<managed::Ref<managed::String>>;
    using Texts = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>;
    using InfoHandler = managed::Delegate<void(managed::Ref<Texts>)>;
    using LoadedHandler = managed::Delegate<void(managed::Ref<Texts>)>;
    using ErrorHandler = managed::Delegate<void(managed::Ref<Names>, managed::Ref<Names>)>;
    using ProgressHandler = managed::Delegate<void(managed::Ref<Names>, managed::Ref<Names>, double, double)>;

    virtual void fetchAssetInfo(managed::Ref<Names> fileNames, managed::Ref<InfoHandler> onInfo,
                                managed::Ref<ErrorHandler> onError) = 0;
    virtual void load(managed::Ref<Names> fileNames, managed::Ref<LoadedHandler> onLoaded,
                      managed::Ref<ErrorHandler> onError, managed::Ref<ProgressHandler> onProgress) = 0;
    // Hands out the answers that are due.
    virtual void Deliver() {}

    static managed::Ref<AssetService> installed;
    static managed::Ref<AssetService> Current();
    // Null goes back to the offline service.
    static void Install(managed::Ref<AssetService> service) { installed = std::move(service); }
};

// No service: every call fails, through its error handler, on the next delivery.
class OfflineAssetService final : public AssetService
{
    MANAGED_CLASS(OfflineAssetService, AssetService)
public:
    void fetchAssetInfo(managed::Ref<Names> fileNames, managed::Ref<InfoHandler> onInfo,
                        managed::Ref<ErrorHandler> onError) override;
    void load(managed::Ref<Names> fileNames, managed::Ref<LoadedHandler> onLoaded, managed::Ref<ErrorHandler> onError,
              managed::Ref<ProgressHandler> onProgress) override;
    void Deliver() override;

    // Calls waiting for their failure: the names and the handler, in the order made.
    managed::Ref<managed::List<managed::Ref<Names>>> failedNames;
    managed::Ref<managed::List<managed::Ref<ErrorHandler>>> failedHandlers;
};
}  // namespace Game
