/*
 * Loads the game's asset bundles and answers lookups in them through one table of records shared
 * by the static methods. Awake makes one component the instance and starts a sync, at once or when
 * the online services report. LoadBundle runs FetchRoutine as a coroutine on that instance; it
 * requests the file, stores the engine's bundle in the record and then tells the listeners. Until
 * the table exists the asset lookups return null, and OnDestroy of the instance unloads the
 * bundles and drops the table.
 */
#include "Game/Framework/BundleStore.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>
#include <string>

#include "Game/Framework/AdsState.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/SceneLoadEvents.h"
#include "Game/Services/AssetService.h"
#include "Game/Services/OnlineServices.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Platform/WWW.h"

MANAGED_REGISTER(Game::BundleStore, Game::kGameImage, "", "BundleStore")
{
    MANAGED_STATIC_FIELD(Records);
    MANAGED_STATIC_FIELD(BundlesLoaded);
    MANAGED_STATIC_FIELD(ProgressChanged);
    MANAGED_STATIC_FIELD(Instance);
    MANAGED_STATIC_FIELD(Downloading);
    MANAGED_STATIC_FIELD(Busy);
    MANAGED_STATIC_FIELD(AllBundlesLoaded);
    MANAGED_STATIC_FIELD(AnswerTimeoutSeconds);
    MANAGED_FIELD(LocalCopiesOnly);
    MANAGED_FIELD(PopupShown);
    MANAGED_FIELD(InitCount);
    MANAGED_FIELD(Bundles);
    MANAGED_FIELD(FileCount);
    MANAGED_FIELD(FileIndex);
    MANAGED_FIELD(WaitingForStartScene);
    MANAGED_FIELD(BatchDownload);
    MANAGED_FIELD(Popup);
    MANAGED_FIELD(ServerHashes).Private();
    MANAGED_METHOD(AllLoaded);
    MANAGED_METHOD(add_BundlesLoaded);
    MANAGED_METHOD(remove_BundlesLoaded);
    MANAGED_METHOD(add_ProgressChanged);
    MANAGED_METHOD(remove_ProgressChanged);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnServicesReady);
    MANAGED_METHOD(OnServicesFailed);
    MANAGED_METHOD(OnServicesInitialised);
    MANAGED_METHOD(OnSceneLoading);
    MANAGED_METHOD(IsContainerLoaded);
    MANAGED_METHOD(HasContainerSource);
    MANAGED_METHOD(StartFetch);
    MANAGED_METHOD(LoadBundle);
    MANAGED_METHOD(IsLoaded);
    MANAGED_METHOD(IsPendingDownload);
    MANAGED_METHOD(AnyLoading);
    MANAGED_METHOD(HasLocalCopy);
    MANAGED_METHOD(BundleNameForKind);
    MANAGED_METHOD(get_IsBusy);
    MANAGED_METHOD(Unload);
    MANAGED_METHOD(FileMD5);
    MANAGED_METHOD(BytesMD5);
    MANAGED_METHOD(CheckAllLoaded);
    MANAGED_METHOD(FetchRoutine);
    MANAGED_METHOD(WaitForStartScene);
    MANAGED_METHOD(SyncRoutine);
    MANAGED_METHOD(FetchBundleFiles);
    MANAGED_METHOD(ShowMissingContent);
    MANAGED_METHOD(OnAssetInfo);
    MANAGED_METHOD(OnAssetInfoFailed);
    MANAGED_METHOD(OnAssetsLoaded);
    MANAGED_METHOD(OnAssetsLoadedForward);
    MANAGED_METHOD(OnAssetsLoadFailed);
    MANAGED_METHOD(OnAssetsProgress);
    MANAGED_METHOD(LoadReadyBundles);
    MANAGED_METHOD(RetrySync);
    MANAGED_METHOD(SkipMissing);
    MANAGED_METHOD(IsInDataFolder);
    MANAGED_METHOD(IsDigestText);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<BundleStore::RecordTable> BundleStore::Records;
Ref<BundleStore::ReadyHandler> BundleStore::BundlesLoaded;
Ref<BundleStore::ProgressHandler> BundleStore::ProgressChanged;
Ref<BundleStore> BundleStore::Instance;
bool BundleStore::Downloading = false;
bool BundleStore::Busy = false;
bool BundleStore::AllBundlesLoaded = false;
float BundleStore::AnswerTimeoutSeconds = 60.0f;

namespace bundlestore_detail
{
const char* const kHostName = "BundleStore";
const char* const kFileUrlPrefix = BundleStore::kFileUrlPrefix;

// Fetches running, and fetches started since none was running (the progress record's count).
int32_t s_RunningFetches = 0;
int32_t s_FetchesInRun = 0;

bool HasUrlScheme(const Ref<String>& source)
{
    for (const char* scheme : {kFileUrlPrefix, "http://", "https://"})
        if (managed::StartsWith(source, String::FromUtf8(scheme)))
            return true;
    return false;
}

// A bare path gets the file prefix; a source that already has a scheme passes unchanged, so it is
// not prefixed twice.
Ref<String> SourceUrl(const Ref<String>& source)
{
    return HasUrlScheme(source) ? source : String::FromUtf8(kFileUrlPrefix) + source;
}

// The error text with the URL left out: a URL may carry a user name and password.
std::string WithoutUrl(const Ref<String>& error, const Ref<String>& url)
{
    std::string text = error->ToUtf8();
    const std::string urlText = url->ToUtf8();
    // The test for an empty URL is needed because an empty search text matches at every position
    // and the loop would not end.
    for (size_t at = text.find(urlText); !urlText.empty() && at != std::string::npos; at = text.find(urlText, at))
        text.replace(at, urlText.size(), "its source");
    return text;
}

void PublishProgress(double done, double total, int32_t fileIndex)
{
    // The count is read at the moment of the report, so it can grow between two reports of one
    // fetch when another fetch starts meanwhile.
    if (Ref<BundleStore::ProgressHandler> handlers = BundleStore::ProgressChanged)
        handlers->Invoke(managed::New<BundleProgress>(done, total, s_FetchesInRun, fileIndex));
}

Ref<BundleStore> Host()
{
    if (!BundleStore::Instance)
    {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(String::FromUtf8(kHostName));
        host->AddComponent<BundleStore>();
    }
    // Returns what Awake stored, not the added component, so this relies on Awake having run
    // within AddComponent.
    return BundleStore::Instance;
}

// One running fetch: counted and its record loading while it lives; at its end, however it ends,
// its request is disposed and a record it left loading is unavailable again.
class RunningFetch
{
public:
    RunningFetch(Ref<BundleRecord> record, Ref<ZelvoEngine::WWW> request)
        : m_Record(std::move(record)), m_Request(std::move(request))
    {
        // This state makes LoadBundle turn away a second request for the same bundle while the
        // first runs.
        m_Record->State = BundleRecord::kStateLoading;
        ++s_RunningFetches;
        BundleStore::Downloading = true;
    }
    ~RunningFetch()
    {
        m_Request->Dispose();
        // A successful fetch has already set the ready state, which must survive; only a record
        // still marked loading is reset.
        if (m_Record->State == BundleRecord::kStateLoading)
            m_Record->State = BundleRecord::kStateUnavailable;
        // With two overlapping fetches the first to end takes the count from 2 to 1 and changes
        // nothing else; the second reaches 0, so the numbering starts again at 1 and Downloading
        // turns false.
        if (--s_RunningFetches == 0)
        {
            s_FetchesInRun = 0;
            BundleStore::Downloading = false;
        }
    }
    RunningFetch(const RunningFetch&) = delete;
    RunningFetch& operator=(const RunningFetch&) = delete;

private:
    Ref<BundleRecord> m_Record;
    Ref<ZelvoEngine::WWW> m_Request;
};

// Raises BundlesLoaded once the last record has its bundle. Unload does not clear the flag, so
// fetching a bundle again after unloading it does not raise the event a second time.
void ReportIfAllLoaded()
{
    if (BundleStore::AllBundlesLoaded || !BundleStore::AllLoaded())
        return;
    // Set before the listeners run, so a listener that leads back here does not raise the event
    // again.
    BundleStore::AllBundlesLoaded = true;
    if (Ref<BundleStore::ReadyHandler> handlers = BundleStore::BundlesLoaded)
        handlers->Invoke();
}
}  // namespace bundlestore_detail

using namespace bundlestore_detail;

void BundleStore::add_BundlesLoaded(Ref<ReadyHandler> handler) { BundlesLoaded = ReadyHandler::Combine(BundlesLoaded, handler); }
void BundleStore::remove_BundlesLoaded(Ref<ReadyHandler> handler) { BundlesLoaded = ReadyHandler::Remove(BundlesLoaded, handler); }
void BundleStore::add_ProgressChanged(Ref<ProgressHandler> handler)
{
    ProgressChanged = ProgressHandler::Combine(ProgressChanged, handler);
}
void BundleStore::remove_ProgressChanged(Ref<ProgressHandler> handler)
{
    ProgressChanged = ProgressHandler::Remove(ProgressChanged, handler);
}

void BundleStore::Construct()
{
    Bundles = managed::New<managed::List<Ref<BundleEntry>>>();
    ServerHashes = managed::New<Texts>();
}

namespace bundlestore_detail
{
// Each call makes a new delegate object, so the removal in OnDestroy depends on delegates matching
// by target and method, not by identity.
Ref<SceneLoadEvents::Handler> SceneLoadingHandler(BundleStore* store)
{
    return SceneLoadEvents::Handler::FromMethod(Ref<BundleStore>(store), &BundleStore::OnSceneLoading);
}
Ref<OnlineServices::InitialisedHandler> ServicesHandler(BundleStore* store)
{
    return OnlineServices::InitialisedHandler::FromMethod(Ref<BundleStore>(store), &BundleStore::OnServicesInitialised);
}
bool InStartScene()
{
    return managed::StringEquals(ZelvoEngine::Application::get_loadedLevelName(), String::FromUtf8(BundleStore::kStartSceneName));
}
}  // namespace bundlestore_detail

void BundleStore::Awake()
{
    // A second store removes itself before it subscribes to anything or touches the shared state.
    if (Instance && Instance.Get() != this)
    {
        ZelvoEngine::Object::Destroy(this);
        return;
    }
    // Set before any coroutine starts, since Host would otherwise create another store.
    Instance = Ref<BundleStore>(this);
    SceneLoadEvents::add_LoadStarting(SceneLoadingHandler(this));
    Busy = true;
    // Local copies need no services, so their sync starts at once. Otherwise the store goes on
    // directly if the services are already up, or waits for their event, which arrives in
    // OnServicesInitialised.
    if (LocalCopiesOnly)
        StartCoroutine(SyncRoutine(true));
    else if (InstanceAndFlagQuery::IsSet() && OnlineServices::IsReady())
        OnServicesReady();
    else
        OnlineServices::Initialised = OnlineServices::InitialisedHandler::Combine(OnlineServices::Initialised, ServicesHandler(this));
    // The shared table and the running coroutines depend on this object, so it has to outlive
    // scene changes.
    ZelvoEngine::Object::DontDestroyOnLoad(get_gameObject().Get());
}

void BundleStore::Update()
{
    AssetService::Current()->Deliver();
}

void BundleStore::OnDestroy()
{
    // Its own handlers go whatever the instance is now: left behind, they would call a destroyed store.
    SceneLoadEvents::remove_LoadStarting(SceneLoadingHandler(this));
    OnlineServices::Initialised = OnlineServices::InitialisedHandler::Remove(OnlineServices::Initialised, ServicesHandler(this));
    // A duplicate destroyed by Awake also ends up here and must not empty the table of the live
    // instance.
    if (Instance.Get() != this)
        return;
    if (Records)
        for (const auto& [name, record] : *Records)
            record->Unload(true);
    Records = nullptr;
    AllBundlesLoaded = false;
    Instance = nullptr;
}

void BundleStore::OnServicesInitialised(bool ready)
{
    if (ready)
        OnServicesReady();
    else
        OnServicesFailed();
}

// The sync is started only in the start scene; elsewhere WaitForStartScene is started instead. The
// sync's argument is the one Awake passes as true for local copies only, and here it is true when
// the reachability is 0.
void BundleStore::OnServicesReady()
{
    if (InStartScene())
        StartCoroutine(SyncRoutine(ZelvoEngine::Application::get_internetReachability() == 0));
    else
        StartCoroutine(WaitForStartScene(true));
}

void BundleStore::OnServicesFailed()
{
    // After a failure a player build syncs with local copies only, while the editor passes false.
    if (InStartScene())
        StartCoroutine(SyncRoutine(!ZelvoEngine::Application::get_isEditor()));
    else
        StartCoroutine(WaitForStartScene(false));
}

// Level bundles are released when the menu or the episode scene starts loading; other scenes leave
// them in place. Bundles that are not loaded are passed over by Unload.
void BundleStore::OnSceneLoading(Ref<String> sceneName)
{
    if (!managed::StringEquals(sceneName, String::FromUtf8(kMenuSceneName)) &&
        !managed::StringEquals(sceneName, String::FromUtf8(kEpisodeSceneName)))
        return;
    const Ref<String> prefix = String::FromUtf8(kLevelBundlePrefix);
    for (int32_t i = 0; Bundles && i < Bundles->get_Count(); ++i)
        if (Ref<BundleEntry> entry = Bundles->get_Item(i); entry && managed::StartsWith(entry->Name, prefix))
            Unload(entry->Name, true);
}

void BundleStore::LoadBundle(const Ref<String>& name, Ref<ReadyHandler> action)
{
    Ref<BundleRecord> record;
    // An unknown name, a loaded bundle and a running fetch all end here silently, and the action
    // is not called, so a caller must not wait for it without checking IsLoaded first.
    if (!Records || managed::IsNullOrEmpty(name) || !Records->TryGetValue(name, record) || record->HasBundle() ||
        record->State == BundleRecord::kStateLoading)
        return;
    if (managed::IsNullOrEmpty(record->LocalPath))
    {
        record->State = BundleRecord::kStateUnavailable;
        return;
    }
    // The action is called only if the fetch succeeds.
    Host()->StartCoroutine(FetchRoutine(record, std::move(action)));
}

bool BundleStore::IsLoaded(const Ref<String>& name)
{
    Ref<BundleRecord> record;
    return Records && !managed::IsNullOrEmpty(name) && Records->TryGetValue(name, record) && record->HasBundle();
}

// True only while a download is needed; a record whose download failed, or that still awaits an
// answer, does not count.
bool BundleStore::IsPendingDownload(const Ref<String>& name)
{
    Ref<BundleRecord> record;
    return Records && !managed::IsNullOrEmpty(name) && Records->TryGetValue(name, record) &&
           record->State == BundleRecord::kStateDownloadNeeded;
}

bool BundleStore::AnyLoading()
{
    if (Records)
        for (const auto& [name, record] : *Records)
            if (record->State == BundleRecord::kStateLoading)
                return true;
    return false;
}

bool BundleStore::HasLocalCopy(const Ref<String>& name) { return HasContainerSource(name); }

// Maps a kind to a position in the configured Bundles list, so reordering that list changes the
// result. Kind 3 takes the entry at index 1 and an unlisted kind the one at index 0; with a single
// entry configured, kind 3 gives an empty string.
Ref<String> BundleStore::BundleNameForKind(int32_t kind)
{
    int32_t index = 0;
    switch (kind)
    {
    case 1: index = 2; break;
    case 2: index = 3; break;
    case 3: index = 1; break;
    case 4: index = 4; break;
    case 5: index = 5; break;
    default: index = 0; break;
    }
    if (!Instance || !Instance->Bundles || index >= Instance->Bundles->get_Count())
        return String::Empty();
    Ref<BundleEntry> entry = Instance->Bundles->get_Item(index);
    return entry && entry->Name ? entry->Name : String::Empty();
}

bool BundleStore::GetStreamingPath(const Ref<String>& fileName, Ref<String>& path, bool raw)
{
    if (managed::IsNullOrEmpty(fileName))
    {
        path = String::Empty();
        return false;
    }
    const std::string folder = ZelvoEngine::Application::get_streamingAssetsPath()->ToUtf8();
    // The slash is added only where the folder lacks one: "/a" and "/a/" both become "/a/".
    std::string full = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    full += std::string(kStreamingFolder) + fileName->ToUtf8();
    // The raw form is a plain path, as fopen in FileMD5 needs; the other carries the prefix for a
    // URL request.
    path = String::FromUtf8(raw ? full : std::string(kFileUrlPrefix) + full);
    return true;
}

namespace bundlestore_detail
{
Ref<String> DigestText(const unsigned char* digest, unsigned int length)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i)
    {
        // The high half comes first and leading zeros are kept: byte 0x0A becomes "0a", so the 16
        // bytes of an MD5 always give 32 characters.
        text += kDigits[digest[i] >> 4];
        text += kDigits[digest[i] & 15];
    }
    return String::FromUtf8(text);
}

struct DigestContextFree
{
    void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
};
}  // namespace bundlestore_detail

// Returns the file's digest as lower-case hex, or an empty string if the file cannot be opened or
// read. A file that exists but is empty still gives the digest of zero bytes, whereas BytesMD5
// returns an empty string for an empty array.
Ref<String> BundleStore::FileMD5(const Ref<String>& path)
{
    if (managed::IsNullOrEmpty(path))
        return String::Empty();
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path->ToUtf8().c_str(), "rb"), &std::fclose);
    if (!file)
        return String::Empty();
    std::unique_ptr<EVP_MD_CTX, DigestContextFree> context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        return String::Empty();
    // Reading in pieces of 1 << 20 = 1,048,576 bytes keeps the memory use the same however large
    // the bundle is.
    std::unique_ptr<unsigned char[]> buffer(new unsigned char[1 << 20]);
    size_t read = 0;
    while ((read = std::fread(buffer.get(), 1, 1 << 20, file.get())) > 0)
        EVP_DigestUpdate(context.get(), buffer.get(), read);
    // fread returns 0 at the end of the file and on an error alike; without this test a partly
    // read file would yield a digest that looks valid.
    if (std::ferror(file.get()))
        return String::Empty();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest, &length);
    return DigestText(digest, length);
}

Ref<String> BundleStore::BytesMD5(const Ref<managed::ByteArray>& bytes)
{
    if (!bytes || bytes->GetLength() <= 0)
        return String::Empty();
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(bytes->GetData(), static_cast<size_t>(bytes->GetLength()), digest, &length, EVP_md5(), nullptr);
    return DigestText(digest, length);
}

void BundleStore::CheckAllLoaded()
{
    int32_t total = 0;
    int32_t loaded = 0;
    if (Records)
        for (const auto& [name, record] : *Records)
        {
            total += record->Preload ? 1 : 0;
            loaded += record->HasBundle() ? 1 : 0;
        }
    // Without records both counts stay 0, so the listeners are told in that case too.
    if (loaded != total)
        return;
    AllBundlesLoaded = true;
    if (Ref<ReadyHandler> handlers = BundlesLoaded)
        handlers->Invoke();
}

// Asks for a bundle in every record, whether or not it is marked for preloading. No table at all
// counts as loaded.
bool BundleStore::AllLoaded()
{
    if (!Records)
        return true;
    managed::Ref<managed::List<managed::Ref<BundleRecord>>> records = Records->get_Values();
    for (int32_t i = 0; i < records->get_Count(); ++i)
        if (managed::Ref<BundleRecord> record = records->get_Item(i); !record || !record->HasBundle())
            return false;
    return true;
}

Ref<ZelvoEngine::Object> BundleStore::LoadAssetOfType(const Ref<String>& bundleName, const Ref<String>& assetName,
                                                      managed::Object* systemType)
{
    if (managed::IsNullOrEmpty(bundleName) || managed::IsNullOrEmpty(assetName) || Records.IsNull())
        return {};
    Ref<BundleRecord> record;
    if (!Records->TryGetValue(bundleName, record) || !record->HasBundle())
        return {};
    // An exception from the engine's load becomes null, so callers have one kind of failure to
    // handle and FindAssetOfType can go on to the next bundle.
    try
    {
        return record->Bundle->Load(assetName, systemType);
    }
    catch (const managed::ManagedException&)
    {
        return {};
    }
}

Ref<ZelvoEngine::Object> BundleStore::FindAssetOfType(const Ref<String>& assetName, managed::Object* systemType)
{
    if (managed::IsNullOrEmpty(assetName) || Records.IsNull())
        return {};
    // The first match in the table's order wins when several bundles hold the name; records
    // without a bundle yield null and are skipped.
    for (const auto& [name, record] : *Records)
        if (Ref<ZelvoEngine::Object> asset = LoadAssetOfType(name, assetName, systemType))
            return asset;
    return {};
}
bool BundleStore::IsContainerLoaded(const managed::Ref<managed::String>& name)
{
    // With no table or an empty one this answers true, where IsLoaded answers false: a game
    // without bundles has nothing to wait for.
    if (!Records || Records->get_Count() == 0)
        return true;
    managed::Ref<BundleRecord> record;
    return Records->TryGetValue(name, record) && record->HasBundle();
}

// Tells only that the record has a path; the file itself is not looked at.
bool BundleStore::HasContainerSource(const managed::Ref<managed::String>& name)
{
    managed::Ref<BundleRecord> record;
    return Records && Records->TryGetValue(name, record) && !managed::IsNullOrEmpty(record->LocalPath);
}

void BundleStore::StartFetch(const Ref<String>& name) { LoadBundle(name, nullptr); }

void BundleStore::Unload(const Ref<String>& name, bool unloadAll)
{
    Ref<BundleRecord> record;
    if (Records && !managed::IsNullOrEmpty(name) && Records->TryGetValue(name, record) && record->HasBundle())
        record->Unload(unloadAll);
}

// Both parameters are taken by value, so the coroutine's frame keeps the record and the action
// alive while it is suspended.
managed::IEnumerator BundleStore::FetchRoutine(Ref<BundleRecord> record, Ref<ReadyHandler> action)
{
    {
        // This inner block ends the RunningFetch before the listeners are called: by then the
        // request is disposed and, if no other fetch runs, Downloading is false.
        const Ref<String> url = SourceUrl(record->LocalPath);
        Ref<ZelvoEngine::WWW> request = ZelvoEngine::WWW::New(url);
        RunningFetch running(record, request);
        // Numbered after RunningFetch has counted the fetch. A fetch begun while another runs gets
        // the next number, such as 2, and reports from then on give a count of 2.
        const int32_t fileIndex = ++s_FetchesInRun;
        // The size is not known yet, so the first report has a total of 0, which a listener must
        // not divide by.
        PublishProgress(0, 0, fileIndex);
        co_yield Ref<managed::Object>(request);

        Ref<String> problem = request->get_error();
        Ref<ZelvoEngine::AssetBundle> bundle;
        if (managed::IsNullOrEmpty(problem))
        {
            // A request can finish without an error and still hold no bundle, so that case gets
            // its own error text.
            bundle = request->get_assetBundle();
            if (!bundle)
                problem = String::FromUtf8("its file holds no asset bundle");
        }
        if (!bundle)
        {
            ZelvoEngine::Debug::LogError(String::FromUtf8("The asset bundle '" + record->Name->ToUtf8() +
                                                          "' could not be fetched: " + WithoutUrl(problem, url)));
            // Leaving here destroys the RunningFetch, which turns the record from loading to
            // unavailable. Neither the action nor a final progress report follows.
            co_return;
        }
        bundle->set_name(record->Name);
        record->Bundle = bundle;
        // Has to be set before the block ends, or the RunningFetch would mark the record
        // unavailable.
        record->State = BundleRecord::kStateReady;
        const double size = request->get_bytes()->GetLength();
        // Done and total are both the received size, so a listener sees the fetch as complete.
        PublishProgress(size, size, fileIndex);
    }
    if (action)
        action->Invoke();
    ReportIfAllLoaded();
}
}  // namespace Game
