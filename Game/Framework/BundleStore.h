#pragma once
// BundleStore: the game's asset bundles by name and the assets of those that are loaded. A bundle is
// fetched from its source (an http(s) or file URL, or a file path) into memory on request; the store
// tells its listeners the progress of each fetch and, once, that every bundle is loaded.
// Synchronisation (BundleStoreSync.cpp) finds each configured bundle's best local file (a download
// remembered in the progress store, else the copy shipped in the streaming assets), asks the asset
// service whether the server holds another version, downloads what differs and loads the preload
// bundles; when required files are missing it offers a retry or lets the player go on without them.
// A download is used only when its digest matches the server's and its file lies in the game's data
// folders; otherwise the previous copy stays.
#include "Game/Framework/BundleEntry.h"
#include "Game/Framework/BundleProgress.h"
#include "Game/Framework/BundleRecord.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Delegate.h"
#include "Platform/Managed/Enumerator.h"
#include "Platform/Managed/RuntimeType.h"
#include "Platform/Managed/Text/Encoding.h"
#include "ScriptApi/Core/GameObject.h"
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
    using Names = managed::List<managed::Ref<managed::String>>;
    using Texts = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>;

    // Build data.
    static constexpr const char* kExtension = "bundle";
    static constexpr const char* kStreamingFolder = "Bundles/";
    static constexpr const char* kFileUrlPrefix = "file://";
    static constexpr const char* kJarUrlPrefix = "jar:";
    static constexpr const char* kStartSceneName = "Start";
    static constexpr const char* kMenuSceneName = "MainMenu";
    static constexpr const char* kEpisodeSceneName = "EpisodeSelection";
    // Bundles of these names are unloaded when one of the two scenes above loads.
    static constexpr const char* kLevelBundlePrefix = "Episode";
    static constexpr const char* kPathKeySuffix = "_bundlePath";
    static constexpr const char* kHashKeySuffix = "_bundleHash";
    static constexpr const char* kPopupWithRetry = "Popups/MissingContentRetry";
    static constexpr const char* kPopupWithoutRetry = "Popups/MissingContent";
    // A downloaded bundle larger than this is refused.
    static constexpr int64_t kMaxBundleBytes = int64_t{512} << 20;

    // Null before the first synchronisation and after the store is destroyed.
    static managed::Ref<RecordTable> Records;
    // Raised by the load that leaves every bundle (or every preload bundle, for synchronisation's
    // loads) loaded.
    static managed::Ref<ReadyHandler> BundlesLoaded;
    // Raised when a fetch starts and when one has loaded its bundle, and with the asset service's
    // download progress.
    static managed::Ref<ProgressHandler> ProgressChanged;
    // The store whose object runs the fetches; made on the first fetch when no scene has one.
    static managed::Ref<BundleStore> Instance;
    // Fetches are running.
    static bool Downloading;
    // Set from the store's wake until synchronisation has loaded its bundles or was skipped.
    static bool Busy;
    // Every (preload) bundle is loaded, or loading was skipped; BundlesLoaded has been raised.
    static bool AllBundlesLoaded;
    // How long a synchronisation waits for the asset service's answer on one file, in real time.
    static float AnswerTimeoutSeconds;
    // Every bundle of the records has its content; true while there are none.
    static bool AllLoaded();

    // Set where the game runs without the online services (the demo): the store then synchronises
    // from its local copies as it wakes, with no service to wait for or ask.
    bool LocalCopiesOnly = false;
    bool PopupShown = false;
    int32_t InitCount = 0;
    managed::Ref<managed::List<managed::Ref<BundleEntry>>> Bundles;
    int32_t FileCount = 0;
    int32_t FileIndex = 0;
    bool WaitingForStartScene = false;
    bool BatchDownload = false;
    managed::Ref<ZelvoEngine::GameObject> Popup;

    static void add_BundlesLoaded(managed::Ref<ReadyHandler> handler);
    static void remove_BundlesLoaded(managed::Ref<ReadyHandler> handler);
    static void add_ProgressChanged(managed::Ref<ProgressHandler> handler);
    static void remove_ProgressChanged(managed::Ref<ProgressHandler> handler);

    void Construct();
    // The first store is the instance and is kept across scene loads; a later one removes itself.
    // The instance synchronises once the online services report ready or failed (at once, from its
    // local copies, with LocalCopiesOnly).
    void Awake();
    void Update();
    void OnDestroy();
    void OnServicesReady();
    void OnServicesFailed();
    void OnServicesInitialised(bool ready);
    // Unloads the level bundles when the menu or the episode selection loads.
    void OnSceneLoading(managed::Ref<managed::String> sceneName);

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
    // As StartFetch; the action runs once the bundle is loaded. Nothing at all happens (the action is
    // not called) for a bundle that is already loaded.
    static void LoadBundle(const managed::Ref<managed::String>& name, managed::Ref<ReadyHandler> action);
    static bool IsLoaded(const managed::Ref<managed::String>& name);
    // The record is waiting for a download (state 2).
    static bool IsPendingDownload(const managed::Ref<managed::String>& name);
    static bool AnyLoading();
    static bool HasLocalCopy(const managed::Ref<managed::String>& name);
    // The configured bundle that holds a kind of content (1 to 5); the first one for other kinds.
    static managed::Ref<managed::String> BundleNameForKind(int32_t kind);
    static bool get_IsBusy() { return Busy; }
    // Unloads the named bundle when it is loaded; with unloadAll false the assets taken from it stay.
    static void Unload(const managed::Ref<managed::String>& name, bool unloadAll);
    // The shipped copy's path in the streaming assets (a file URL unless raw); false for an empty name.
    static bool GetStreamingPath(const managed::Ref<managed::String>& fileName, managed::Ref<managed::String>& path, bool raw);
    // The MD5 digest of the file (or bytes) as 32 lower-case hexadecimal digits; "" for a missing
    // file or no bytes.
    static managed::Ref<managed::String> FileMD5(const managed::Ref<managed::String>& path);
    static managed::Ref<managed::String> BytesMD5(const managed::Ref<managed::ByteArray>& bytes);
    // Raises BundlesLoaded once as many bundles are loaded as there are preload records.
    static void CheckAllLoaded();

    static managed::Ref<ZelvoEngine::Object> LoadAssetOfType(const managed::Ref<managed::String>& bundleName,
                                                             const managed::Ref<managed::String>& assetName,
                                                             managed::Object* systemType);
    static managed::Ref<ZelvoEngine::Object> FindAssetOfType(const managed::Ref<managed::String>& assetName,
                                                             managed::Object* systemType);

    static managed::IEnumerator FetchRoutine(managed::Ref<BundleRecord> record, managed::Ref<ReadyHandler> action);

    // Synchronisation (BundleStoreSync.cpp).
    managed::IEnumerator WaitForStartScene(bool allowCloudCheck);
    managed::IEnumerator SyncRoutine(bool localOnly);
    managed::IEnumerator FetchBundleFiles(managed::Ref<Names> fileNames);
    managed::IEnumerator ShowMissingContent(bool retryPossible);
    void OnAssetInfo(managed::Ref<Texts> serverHashes);
    void OnAssetInfoFailed(managed::Ref<Names> listA, managed::Ref<Names> listB);
    void OnAssetsLoaded(managed::Ref<Texts> paths);
    void OnAssetsLoadedForward(managed::Ref<Texts> paths) { OnAssetsLoaded(std::move(paths)); }
    void OnAssetsLoadFailed(managed::Ref<Names> listA, managed::Ref<Names> listB);
    void OnAssetsProgress(managed::Ref<Names> listA, managed::Ref<Names> listB, double total, double done);
    void LoadReadyBundles(bool force);
    void RetrySync();
    void SkipMissing();

    // The record a file name (cut at its last '.', or its first with firstDot) names; null for none.
    static managed::Ref<BundleRecord> RecordOfFile(const managed::Ref<managed::String>& fileName, bool firstDot);
    // Whether a stored or downloaded path lies inside the game's data folders (its persistent data or
    // its cache); logs why not.
    static bool IsInDataFolder(const managed::Ref<managed::String>& path);
    // Whether the text is an MD5 digest text: 32 hexadecimal digits.
    static bool IsDigestText(const managed::Ref<managed::String>& text);

    // The server's hash texts of the last answers, by bundle name: a download must match its own.
    managed::Ref<Texts> ServerHashes;
};
}  // namespace Game
