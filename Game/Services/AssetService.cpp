/*
 * Holds the one shared asset service and supplies an offline one that fails its calls later
 * instead of at once. Both kinds of offline request end in the same two lists, where equal indexes
 * belong to one call. Deliver takes the lists away and then runs the error handlers in the order
 * the calls were made.
 */
#include "Game/Services/AssetService.h"

#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::AssetService, Game::kGameImage, "", "AssetService")
{
    builder.Abstract();
    MANAGED_STATIC_FIELD(installed);
    MANAGED_METHOD(Current);
    MANAGED_METHOD(Install);
}

MANAGED_REGISTER(Game::OfflineAssetService, Game::kGameImage, "", "OfflineAssetService")
{
    builder.Sealed();
    MANAGED_FIELD(failedNames);
    MANAGED_FIELD(failedHandlers);
    MANAGED_METHOD(Deliver);
}

namespace Game
{
managed::Ref<AssetService> AssetService::installed;

managed::Ref<AssetService> AssetService::Current()
{
    // Also reached after Install(nullptr): the next caller gets a new offline service with empty
    // queues.
    if (!installed)
        installed = managed::New<OfflineAssetService>();
    return installed;
}

void OfflineAssetService::fetchAssetInfo(managed::Ref<Names> fileNames, managed::Ref<InfoHandler>,
                                         managed::Ref<ErrorHandler> onError)
{
    if (!failedNames)
    {
        failedNames = managed::New<managed::List<managed::Ref<Names>>>();
        failedHandlers = managed::New<managed::List<managed::Ref<ErrorHandler>>>();
    }
    failedNames->Add(fileNames ? fileNames : managed::New<Names>());
    // A null handler is stored too, since skipping it would shift the indexes that pair handlers
    // with names.
    failedHandlers->Add(onError);
}

void OfflineAssetService::load(managed::Ref<Names> fileNames, managed::Ref<LoadedHandler>,
                               managed::Ref<ErrorHandler> onError, managed::Ref<ProgressHandler>)
{
    fetchAssetInfo(std::move(fileNames), nullptr, std::move(onError));
}

void OfflineAssetService::Deliver()
{
    if (!failedNames || failedNames->get_Count() == 0)
        return;
    // Calls a handler makes wait for the next delivery.
    managed::Ref<managed::List<managed::Ref<Names>>> names = failedNames;
    managed::Ref<managed::List<managed::Ref<ErrorHandler>>> handlers = failedHandlers;
    // Both fields are cleared before the first Invoke. A handler that asks again makes
    // fetchAssetInfo build new lists, so this loop cannot grow while it runs.
    failedNames = nullptr;
    failedHandlers = nullptr;
    for (int32_t i = 0; i < names->get_Count(); ++i)
        if (managed::Ref<ErrorHandler> handler = handlers->get_Item(i))
            handler->Invoke(names->get_Item(i), names->get_Item(i));
}
}  // namespace Game
