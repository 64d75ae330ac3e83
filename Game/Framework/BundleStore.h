#pragma once
// BundleStore: the game's asset bundles by name and the assets of those that are loaded. A bundle is
// fetched from its source (an http(s) or file URL, or a file path) into memory on request; the store
// tells its listeners the progress of each fetch and, once, that every bundle is loaded.
// (Synchronising the bundles with the cloud comes later.)
#include "Game/Framework/BundleProgress.h"
#include "Game/Framework/BundleRecord.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/RuntimeType.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class BundleStore final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(BundleStore, ZelvoEngine::MonoBehaviour)
public:
    using RecordTable = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<BundleRecord>>;
    using ReadyHandler = managed::Delegate<void()>;
    using ProgressHandler = managed::Delegate<void(managed::Ref<BundleProgress>)>;

    // Null before the first synchronisation.
    static managed::Ref<RecordTable> Records;
    // Raised once, by the fetch that leaves every bundle of the records loaded.
    static managed::Ref<ReadyHandler> BundlesLoaded;
    // Raised when a fetch starts and when one has loaded its bundle.
    static managed::Ref<ProgressHandler> Progress;
    // The store whose object runs the fetches; made on the first fetch when no scene has one.
    static managed::Ref<BundleStore> Instance;
    // Fetches are running.
    static bool Downloading;
    // A fetch has left every bundle loaded (BundlesLoaded has been raised).
    static bool IsFinished;
    // Every bundle of the records has its content; true while there are none.
    static bool AllLoaded();

    static void add_BundlesLoaded(managed::Ref<ReadyHandler> handler);
    static void remove_BundlesLoaded(managed::Ref<ReadyHandler> handler);
    static void add_Progress(managed::Ref<ProgressHandler> handler);
    static void remove_Progress(managed::Ref<ProgressHandler> handler);

    // The first store is the instance and is kept across scene loads; a later one removes itself.
    void Awake();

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
    // Fetches the named container from its source over the next frames, unless it is loaded, being
    // fetched, unknown or without a source. A fetch that fails logs an error naming the container
    // and leaves it unloaded.
    static void StartFetch(const managed::Ref<managed::String>& name);
    // Unloads the named bundle when it is loaded; with unloadAll false the assets taken from it stay.
    static void Unload(const managed::Ref<managed::String>& name, bool unloadAll);

    static managed::Ref<ZelvoEngine::Object> LoadAssetOfType(const managed::Ref<managed::String>& bundleName,
                                                             const managed::Ref<managed::String>& assetName,
                                                             managed::Object* systemType);
    static managed::Ref<ZelvoEngine::Object> FindAssetOfType(const managed::Ref<managed::String>& assetName,
                                                             managed::Object* systemType);

    static managed::IEnumerator FetchRoutine(managed::Ref<BundleRecord> record);
};
}  // namespace Game
