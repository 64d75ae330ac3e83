#pragma once
// BundleStore: the game's asset bundles by name and the assets of those that are loaded. (Loading
// and synchronising the bundles come with the store's download side.)
#include "Game/Framework/BundleRecord.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/RuntimeType.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class BundleStore final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(BundleStore, ZelvoEngine::MonoBehaviour)
public:
    using RecordTable = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<BundleRecord>>;

    // Null before the first synchronisation.
    static managed::Ref<RecordTable> Records;
    // A download of bundles is running (set by the download side; nothing downloads yet).
    static bool Downloading;
    // Every bundle of the records has its content; true while there are none.
    static bool AllLoaded();

    // The asset of that name and type from the named bundle; null for an empty name, an unknown or
    // unloaded bundle, or a load that fails.
    template <class T>
    static managed::Ref<T> LoadAsset(const managed::Ref<managed::String>& bundleName,
                                     const managed::Ref<managed::String>& assetName)
    {
        return managed::As<T>(LoadAssetOfType(bundleName, assetName, managed::TypeObjectOf<T>()));
    }
    // The first such asset of any record, in the records' order.
    template <class T>
    static managed::Ref<T> FindAsset(const managed::Ref<managed::String>& assetName)
    {
        return managed::As<T>(FindAssetOfType(assetName, managed::TypeObjectOf<T>()));
    }

    // Whether the named container (bundle) is loaded; every one is while no bundles are configured.
    static bool IsContainerLoaded(const managed::Ref<managed::String>& name);
    // Whether the named container has a source to fetch it from; none has while no bundles are configured.
    static bool HasContainerSource(const managed::Ref<managed::String>& name);

    static managed::Ref<ZelvoEngine::Object> LoadAssetOfType(const managed::Ref<managed::String>& bundleName,
                                                             const managed::Ref<managed::String>& assetName,
                                                             managed::Object* systemType);
    static managed::Ref<ZelvoEngine::Object> FindAssetOfType(const managed::Ref<managed::String>& assetName,
                                                             managed::Object* systemType);
};
}  // namespace Game
