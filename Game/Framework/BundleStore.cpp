#include "Game/Framework/BundleStore.h"

#include <string>

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/WWW.h"

MANAGED_REGISTER(Game::BundleStore, Game::kGameImage, "", "BundleStore")
{
    MANAGED_STATIC_FIELD(Records);
    MANAGED_STATIC_FIELD(BundlesLoaded);
    MANAGED_STATIC_FIELD(Progress);
    MANAGED_STATIC_FIELD(Instance);
    MANAGED_STATIC_FIELD(Downloading);
    MANAGED_STATIC_FIELD(IsFinished);
    MANAGED_METHOD(AllLoaded);
    MANAGED_METHOD(add_BundlesLoaded);
    MANAGED_METHOD(remove_BundlesLoaded);
    MANAGED_METHOD(add_Progress);
    MANAGED_METHOD(remove_Progress);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(IsContainerLoaded);
    MANAGED_METHOD(HasContainerSource);
    MANAGED_METHOD(StartFetch);
    MANAGED_METHOD(Unload);
    MANAGED_METHOD(FetchRoutine);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<BundleStore::RecordTable> BundleStore::Records;
Ref<BundleStore::ReadyHandler> BundleStore::BundlesLoaded;
Ref<BundleStore::ProgressHandler> BundleStore::Progress;
Ref<BundleStore> BundleStore::Instance;
bool BundleStore::Downloading = false;
bool BundleStore::IsFinished = false;

namespace bundlestore_detail
{
const char* const kHostName = "BundleStore";
const char* const kFileUrlPrefix = "file://";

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

Ref<String> SourceUrl(const Ref<String>& source)
{
    return HasUrlScheme(source) ? source : String::FromUtf8(kFileUrlPrefix) + source;
}

// The error text with the URL left out: a URL may carry a user name and password.
std::string WithoutUrl(const Ref<String>& error, const Ref<String>& url)
{
    std::string text = error->ToUtf8();
    const std::string urlText = url->ToUtf8();
    for (size_t at = text.find(urlText); !urlText.empty() && at != std::string::npos; at = text.find(urlText, at))
        text.replace(at, urlText.size(), "its source");
    return text;
}

void PublishProgress(double done, double total, int32_t fileIndex)
{
    if (Ref<BundleStore::ProgressHandler> handlers = BundleStore::Progress)
        handlers->Invoke(managed::New<BundleProgress>(done, total, s_FetchesInRun, fileIndex));
}

Ref<BundleStore> Host()
{
    if (!BundleStore::Instance)
    {
        Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(String::FromUtf8(kHostName));
        host->AddComponent<BundleStore>();
    }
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
        m_Record->State = BundleRecord::kStateLoading;
        ++s_RunningFetches;
        BundleStore::Downloading = true;
    }
    ~RunningFetch()
    {
        m_Request->Dispose();
        if (m_Record->State == BundleRecord::kStateLoading)
            m_Record->State = BundleRecord::kStateUnavailable;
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

void ReportIfAllLoaded()
{
    if (BundleStore::IsFinished || !BundleStore::AllLoaded())
        return;
    BundleStore::IsFinished = true;
    if (Ref<BundleStore::ReadyHandler> handlers = BundleStore::BundlesLoaded)
        handlers->Invoke();
}
}  // namespace bundlestore_detail

using namespace bundlestore_detail;

void BundleStore::add_BundlesLoaded(Ref<ReadyHandler> handler) { BundlesLoaded = ReadyHandler::Combine(BundlesLoaded, handler); }
void BundleStore::remove_BundlesLoaded(Ref<ReadyHandler> handler) { BundlesLoaded = ReadyHandler::Remove(BundlesLoaded, handler); }
void BundleStore::add_Progress(Ref<ProgressHandler> handler) { Progress = ProgressHandler::Combine(Progress, handler); }
void BundleStore::remove_Progress(Ref<ProgressHandler> handler) { Progress = ProgressHandler::Remove(Progress, handler); }

void BundleStore::Awake()
{
    if (Instance && Instance.Get() != this)
    {
        ZelvoEngine::Object::Destroy(this);
        return;
    }
    Instance = Ref<BundleStore>(this);
    ZelvoEngine::Object::DontDestroyOnLoad(get_gameObject().Get());
}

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
    for (const auto& [name, record] : *Records)
        if (Ref<ZelvoEngine::Object> asset = LoadAssetOfType(name, assetName, systemType))
            return asset;
    return {};
}
bool BundleStore::IsContainerLoaded(const managed::Ref<managed::String>& name)
{
    if (!Records || Records->get_Count() == 0)
        return true;
    managed::Ref<BundleRecord> record;
    return Records->TryGetValue(name, record) && record->HasBundle();
}

bool BundleStore::HasContainerSource(const managed::Ref<managed::String>& name)
{
    managed::Ref<BundleRecord> record;
    return Records && Records->TryGetValue(name, record) && !managed::IsNullOrEmpty(record->LocalPath);
}

void BundleStore::StartFetch(const Ref<String>& name)
{
    Ref<BundleRecord> record;
    if (!Records || managed::IsNullOrEmpty(name) || !Records->TryGetValue(name, record) || record->HasBundle() ||
        record->State == BundleRecord::kStateLoading)
        return;
    if (managed::IsNullOrEmpty(record->LocalPath))
    {
        record->State = BundleRecord::kStateUnavailable;
        return;
    }
    Host()->StartCoroutine(FetchRoutine(record));
}

void BundleStore::Unload(const Ref<String>& name, bool unloadAll)
{
    Ref<BundleRecord> record;
    if (Records && !managed::IsNullOrEmpty(name) && Records->TryGetValue(name, record) && record->HasBundle())
        record->Unload(unloadAll);
}

managed::IEnumerator BundleStore::FetchRoutine(Ref<BundleRecord> record)
{
    {
        const Ref<String> url = SourceUrl(record->LocalPath);
        Ref<ZelvoEngine::WWW> request = ZelvoEngine::WWW::New(url);
        RunningFetch running(record, request);
        const int32_t fileIndex = ++s_FetchesInRun;
        PublishProgress(0, 0, fileIndex);
        co_yield Ref<managed::Object>(request);

        Ref<String> problem = request->get_error();
        Ref<ZelvoEngine::AssetBundle> bundle;
        if (managed::IsNullOrEmpty(problem))
        {
            bundle = request->get_assetBundle();
            if (!bundle)
                problem = String::FromUtf8("its file holds no asset bundle");
        }
        if (!bundle)
        {
            ZelvoEngine::Debug::LogError(String::FromUtf8("The asset bundle '" + record->Name->ToUtf8() +
                                                          "' could not be fetched: " + WithoutUrl(problem, url)));
            co_return;
        }
        bundle->set_name(record->Name);
        record->Bundle = bundle;
        record->State = BundleRecord::kStateReady;
        const double size = request->get_bytes()->GetLength();
        PublishProgress(size, size, fileIndex);
    }
    ReportIfAllLoaded();
}
}  // namespace Game
