// The bundle store's synchronisation with the asset service: the local files, the server's answers,
// the downloads (checked before they replace a copy), the preload loads and the missing-content
// pop-up.
#include <sys/stat.h>

#include <cctype>
#include <filesystem>
#include <string>

#include "Game/Framework/BundleStore.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Levels/TextMeshUtil.h"
#include "Game/Services/AssetService.h"
#include "Game/Utility/PushButton.h"
#include "Platform/Managed/IO/File.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Core/Renderer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
using managed::Ref;
using managed::String;

namespace bundlesync_detail
{
Ref<String> Key(const Ref<String>& name, const char* suffix) { return name + String::FromUtf8(suffix); }

// Without an open progress store nothing is remembered.
Ref<String> StoredText(const Ref<String>& key)
{
    // A null store stands for one that isn't open. The result is not null, so SyncRoutine can ask
    // for its length without a check of its own.
    if (!ProgressStore::Store)
        return String::Empty();
    Ref<String> text = ProgressStore::GetString(key, String::Empty(), ProgressStore::LocalStore, nullptr);
    return text ? text : String::Empty();
}

void Remember(const Ref<String>& key, const Ref<String>& text)
{
    // With no store open the text is dropped, so a download accepted then serves the current
    // session but is not found again by the next one's SyncRoutine.
    if (ProgressStore::Store)
        ProgressStore::SetString(key, text, ProgressStore::LocalStore);
}

void Forget(const Ref<String>& key)
{
    if (ProgressStore::Store)
        ProgressStore::DeleteKey(key, ProgressStore::LocalStore);
}

void LogRefused(const Ref<String>& name, const std::string& why)
{
    ZelvoEngine::Debug::LogError(String::FromUtf8("The downloaded asset bundle '" + name->ToUtf8() + "' is refused: " +
                                                  why + "; the previous copy is kept."));
}

bool IsFile(const Ref<String>& path) { return !managed::IsNullOrEmpty(path) && managed::File::Exists(path); }

int64_t FileSize(const Ref<String>& path)
{
    // A failed stat gives -1, which OnAssetsLoaded treats like an empty file because it refuses
    // any size of 0 or less.
    struct stat info {};
    return ::stat(path->ToUtf8().c_str(), &info) == 0 ? static_cast<int64_t>(info.st_size) : -1;
}

// Whether the path, with its links and ".." resolved, lies inside the folder.
bool IsInside(const std::string& path, const Ref<String>& folder)
{
    // An unset folder contains nothing; each failure to resolve a path below also answers false,
    // so doubt refuses the path.
    if (managed::IsNullOrEmpty(folder))
        return false;
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder->ToUtf8(), error);
    // An empty root has no parts to compare, so the loop below would accept a path it never
    // checked.
    if (error || root.empty())
        return false;
    const std::filesystem::path full = std::filesystem::weakly_canonical(path, error);
    if (error)
        return false;
    auto rootPart = root.begin();
    auto fullPart = full.begin();
    // Whole path parts are compared, not characters: with the root /data/game, /data/game2/a fails
    // at its second name, where a plain text prefix test would accept it. The empty part that a
    // trailing slash leaves on the root ends the loop early. The end test must come before the
    // dereference, for a path shorter than the root.
    for (; rootPart != root.end() && !rootPart->empty(); ++rootPart, ++fullPart)
        if (fullPart == full.end() || *rootPart != *fullPart)
            return false;
    // Something must be left after the root's own parts, so a path that resolves to exactly the
    // root's parts is not inside it.
    return fullPart != full.end();
}

Ref<BundleStore::Names> NewNames() { return managed::New<BundleStore::Names>(); }

void RaiseProgress(Ref<BundleProgress> progress)
{
    // The local reference keeps the same handler list for the test and the call, even if a handler
    // changes ProgressChanged while it runs.
    if (Ref<BundleStore::ProgressHandler> handlers = BundleStore::ProgressChanged)
        handlers->Invoke(progress);
}

Ref<AssetService::InfoHandler> InfoHandlerOf(BundleStore* store)
{
    return AssetService::InfoHandler::FromMethod(Ref<BundleStore>(store), &BundleStore::OnAssetInfo);
}
Ref<AssetService::ErrorHandler> InfoErrorHandlerOf(BundleStore* store)
{
    return AssetService::ErrorHandler::FromMethod(Ref<BundleStore>(store), &BundleStore::OnAssetInfoFailed);
}
// The one way downloads are asked for: the outcome comes back through OnAssetsLoaded or
// OnAssetsLoadFailed, which set the record states that FetchBundleFiles waits on, and
// OnAssetsProgress reports in between.
void LoadFiles(BundleStore* store, Ref<BundleStore::Names> fileNames)
{
    Ref<BundleStore> self(store);
    AssetService::Current()->load(std::move(fileNames),
                                  AssetService::LoadedHandler::FromMethod(self, &BundleStore::OnAssetsLoaded),
                                  AssetService::ErrorHandler::FromMethod(self, &BundleStore::OnAssetsLoadFailed),
                                  AssetService::ProgressHandler::FromMethod(self, &BundleStore::OnAssetsProgress));
}
}  // namespace bundlesync_detail

using namespace bundlesync_detail;

bool BundleStore::IsDigestText(const Ref<String>& text)
{
    if (!text || text->get_Length() != 32)
        return false;
    for (const char16_t c : text->View())
        if (c > 127 || !std::isxdigit(static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool BundleStore::IsInDataFolder(const Ref<String>& path)
{
    if (managed::IsNullOrEmpty(path))
        return false;
    const std::string text = path->ToUtf8();
    // Either folder is enough. The same test guards paths read back from the progress store and
    // paths the asset service hands over.
    return IsInside(text, ZelvoEngine::Application::get_persistentDataPath()) ||
           IsInside(text, ZelvoEngine::Application::get_temporaryCachePath());
}

Ref<BundleRecord> BundleStore::RecordOfFile(const Ref<String>& fileName, bool firstDot)
{
    if (!Records || managed::IsNullOrEmpty(fileName))
        return nullptr;
    // For "level.1.bundle" the last dot gives "level.1" and the first gives "level". A name
    // without a dot is looked up whole.
    const int32_t dot = firstDot ? managed::IndexOf(fileName, u'.') : managed::LastIndexOf(fileName, u'.');
    const Ref<String> name = dot < 0 ? fileName : managed::Substring(fileName, 0, dot);
    Ref<BundleRecord> record;
    return Records->TryGetValue(name, record) ? record : nullptr;
}

managed::IEnumerator BundleStore::WaitForStartScene(bool allowCloudCheck)
{
    // The coroutine frame keeps its own reference to the store, because the body resumes on later
    // frames and a bare this pointer would not hold the object.
    Ref<BundleStore> self(this);
    WaitingForStartScene = true;
    while (!managed::StringEquals(ZelvoEngine::Application::get_loadedLevelName(), String::FromUtf8(kStartSceneName)))
        co_yield Ref<managed::Object>();
    WaitingForStartScene = false;
    // With the cloud check allowed, the service is asked. Without it, the run uses local copies
    // only, except in the editor, where the service is still asked.
    StartCoroutine(SyncRoutine(allowCloudCheck ? false : !ZelvoEngine::Application::get_isEditor()));
}

// Gives each configured bundle a record with its best local copy and the state "checking", then
// hands over to FetchBundleFiles to ask the service, or straight to LoadReadyBundles when only
// local copies count or no bundle is configured. It also runs again for a retry.
managed::IEnumerator BundleStore::SyncRoutine(bool localOnly)
{
    Ref<BundleStore> self(this);
    // Only the first run makes the table. A retry finds the existing records and refreshes their
    // state, path and hash, so bundles already loaded stay attached to their records.
    if (InitCount == 0)
        Records = managed::New<RecordTable>();
    AllBundlesLoaded = false;
    InitCount += 1;
    Ref<Names> fileNames = NewNames();
    for (int32_t i = 0; Bundles && i < Bundles->get_Count(); ++i)
    {
        Ref<BundleEntry> entry = Bundles->get_Item(i);
        if (!entry || managed::IsNullOrEmpty(entry->Name))
            continue;
        Ref<BundleRecord> record;
        // A name configured twice finds the record added the first time, so Add is not called
        // again for it; its file name does enter the request list twice.
        const bool known = Records->TryGetValue(entry->Name, record);
        if (!known)
            record = managed::New<BundleRecord>(entry->Name, String::FromUtf8(kExtension), entry->Preload, String::Empty());
        // "Checking" counts as unfinished: FetchBundleFiles waits on it and an unforced
        // LoadReadyBundles holds back all loads until it is gone.
        record->State = BundleRecord::kStateChecking;
        const Ref<String> pathKey = Key(entry->Name, kPathKeySuffix);
        Ref<String> stored = StoredText(pathKey);
        if (!managed::IsNullOrEmpty(stored) && !IsInDataFolder(stored))
        {
            ZelvoEngine::Debug::LogError(String::FromUtf8("The stored path of the asset bundle '" + entry->Name->ToUtf8() +
                                                          "' lies outside the game's data folder; it is not used."));
            stored = String::Empty();
        }
        fileNames->Add(record->GetFileName());
        if (!IsFile(stored))
        {
            // The remembered path is dropped when its file is gone or was rejected above. The
            // remembered hash may stay, since it is read here only alongside a path whose file
            // exists.
            Forget(pathKey);
            record->LocalPath = String::Empty();
            record->LocalHash = String::Empty();
            Ref<String> shipped;
            // The raw form is asked for because the file test and the digest need a plain path,
            // not a file URL.
            if (GetStreamingPath(record->GetFileName(), shipped, true) && IsFile(shipped))
            {
                // Hashing the shipped copy lets OnAssetInfo see that it already equals the
                // server's version and skip the download.
                record->LocalHash = FileMD5(shipped);
                record->LocalPath = shipped;
                if (localOnly)
                    record->State = BundleRecord::kStateReady;
            }
        }
        else
        {
            Ref<String> hash = StoredText(Key(entry->Name, kHashKeySuffix));
            if (hash->get_Length() > 0 && !IsDigestText(hash))
            {
                ZelvoEngine::Debug::LogError(String::FromUtf8("The stored digest of the asset bundle '" +
                                                              entry->Name->ToUtf8() + "' is not a digest; it is fetched again."));
                // An empty hash can't equal a server digest, so OnAssetInfo asks for the file
                // again, while LocalPath still keeps the present copy as a fallback.
                hash = String::Empty();
            }
            record->LocalHash = hash;
            record->LocalPath = stored;
        }
        if (!known)
            Records->Add(entry->Name, record);
    }
    if (!localOnly && fileNames->get_Count() > 0)
        StartCoroutine(FetchBundleFiles(fileNames));
    else
        LoadReadyBundles(localOnly);
    // The yield also makes this function a coroutine; without a co_ keyword it would be an
    // ordinary function with no return value.
    co_yield Ref<managed::Object>();
}

// Handles the files one after another: asks for a file's server hash, then waits until the
// callbacks have moved its record out of "checking" and "download needed". In batch mode it
// requests all files at once and leaves the final LoadReadyBundles to the load callbacks.
managed::IEnumerator BundleStore::FetchBundleFiles(Ref<Names> fileNames)
{
    Ref<BundleStore> self(this);
    FileCount = fileNames->get_Count();
    FileIndex = 1;
    if (BatchDownload)
    {
        LoadFiles(this, fileNames);
        co_return;
    }
    for (int32_t i = 0; i < FileCount; ++i)
    {
        // Counted from 1 for the listeners: the second of five files reports index 2 and count 5.
        FileIndex = i + 1;
        const Ref<String> fileName = fileNames->get_Item(i);
        Ref<Names> single = NewNames();
        single->Add(fileName);
        AssetService::Current()->fetchAssetInfo(single, InfoHandlerOf(this), InfoErrorHandlerOf(this));
        RaiseProgress(managed::New<BundleProgress>(0, 1, nullptr, nullptr, FileCount, FileIndex));
        Ref<BundleRecord> record = RecordOfFile(fileName, false);
        // A lost answer must not hold start-up for ever.
        const float start = ZelvoEngine::Time::get_realtimeSinceStartup();
        // The wait watches the record's state, not a callback flag, so an answer that arrives
        // before the loop starts ends it without a yield. A file without a record is not waited
        // for.
        while (record && (record->State == BundleRecord::kStateDownloadNeeded || record->State == BundleRecord::kStateChecking))
        {
            if (ZelvoEngine::Time::get_realtimeSinceStartup() - start >= AnswerTimeoutSeconds)
            {
                ZelvoEngine::Debug::LogError(String::FromUtf8("The asset service did not answer for '" + fileName->ToUtf8() +
                                                              "' in time; the bundle is left as it is."));
                // A final state is needed here: left as "checking" or "download needed", the
                // record would count as pending and LoadReadyBundles below would load nothing.
                record->State = BundleRecord::kStateDownloadFailed;
                StartCoroutine(ShowMissingContent(true));
                break;
            }
            co_yield Ref<managed::Object>();
        }
        if (record && record->State == BundleRecord::kStateReady)
            RaiseProgress(managed::New<BundleProgress>(0, 1, nullptr, nullptr, FileCount, FileIndex));
    }
    LoadReadyBundles(false);
}

// Compares the server's hashes with the local ones, marks each answered record as ready or in need
// of a download, and requests the downloads together at the end. Records the answer doesn't
// mention keep their state.
void BundleStore::OnAssetInfo(Ref<Texts> serverHashes)
{
    if (!Records || !serverHashes)
        return;
    Ref<Names> downloads = NewNames();
    for (const auto& [name, record] : *Records)
    {
        const Ref<String> fileName = record->GetFileName();
        Ref<String> serverHash;
        if (!serverHashes->TryGetValue(fileName, serverHash))
            continue;
        if (!serverHash)
            serverHash = String::Empty();
        // The answer is keyed by file name but kept by bundle name. It must be stored before
        // LoadFiles runs, because OnAssetsLoaded checks the downloaded file against it.
        ServerHashes->set_Item(name, serverHash);
        const Ref<String> localHash = record->LocalHash ? record->LocalHash : String::Empty();
        // Two empty hashes are equal as text but prove nothing about the copy, so that case needs
        // its own test and leads to a download. Only equal, non-empty texts make the local copy
        // ready.
        if ((localHash->get_Length() == 0 && serverHash->get_Length() == 0) || !managed::StringEquals(localHash, serverHash))
        {
            record->State = BundleRecord::kStateDownloadNeeded;
            downloads->Add(fileName);
        }
        else
            record->State = BundleRecord::kStateReady;
    }
    if (downloads->get_Count() > 0)
        LoadFiles(this, downloads);
}

// "Info failed" ends the wait in FetchBundleFiles. LoadReadyBundles then falls back to the local
// copy if the record has one. Names without a record are ignored.
void BundleStore::OnAssetInfoFailed(Ref<Names> listA, Ref<Names> listB)
{
    for (const Ref<Names>& list : {listA, listB})
        for (int32_t i = 0; list && i < list->get_Count(); ++i)
            if (Ref<BundleRecord> record = RecordOfFile(list->get_Item(i), false))
                record->State = BundleRecord::kStateInfoFailed;
}

void BundleStore::OnAssetsLoaded(Ref<Texts> paths)
{
    if (!paths)
        return;
    for (const auto& [fileName, path] : *paths)
    {
        Ref<BundleRecord> record = RecordOfFile(fileName, false);
        if (!record)
            continue;
        // A download replaces the copy only when it is whole, in place and the server's version.
        record->State = BundleRecord::kStateDownloadFailed;
        Ref<String> serverHash;
        if (!ServerHashes->TryGetValue(record->Name, serverHash) || !serverHash)
            serverHash = String::Empty();
        if (!IsDigestText(serverHash))
        {
            LogRefused(record->Name, serverHash->get_Length() == 0 ? "the server gave no digest for it"
                                                           : "the server's digest text is not 32 hexadecimal digits");
            continue;
        }
        if (!IsInDataFolder(path))
        {
            LogRefused(record->Name, "its file lies outside the game's data folder");
            continue;
        }
        const int64_t size = IsFile(path) ? FileSize(path) : -1;
        if (size <= 0)
        {
            LogRefused(record->Name, "its file is missing or empty");
            continue;
        }
        // The size is tested before the digest, so an oversized file is not read through. The
        // limit is 536870912 bytes; a file of exactly that size passes.
        if (size > kMaxBundleBytes)
        {
            LogRefused(record->Name, "its file is larger than " + std::to_string(kMaxBundleBytes >> 20) + " MB");
            continue;
        }
        const Ref<String> hash = FileMD5(path);
        // The server's text is put into lower case because FileMD5 gives lower-case digits.
        if (!managed::StringEquals(managed::ToLower(serverHash), hash))
        {
            LogRefused(record->Name, "its content does not match the server's digest");
            continue;
        }
        // Path and hash are remembered only after every check has passed, so a refused file never
        // replaces the stored entry of the last good one.
        Remember(Key(record->Name, kPathKeySuffix), path);
        Remember(Key(record->Name, kHashKeySuffix), hash);
        // LoadBundle does nothing for a bundle that is already loaded, so the old one must go
        // before the new file can be loaded. Passing false leaves assets already taken from it in
        // use.
        if (record->HasBundle())
            record->Unload(false);
        record->LocalPath = path;
        record->LocalHash = hash;
        record->State = BundleRecord::kStateReady;
    }
    // In batch mode no routine is waiting for the states, so the callback itself moves on to the
    // loads.
    if (BatchDownload)
        LoadReadyBundles(false);
}

void BundleStore::OnAssetsLoadFailed(Ref<Names> listA, Ref<Names> listB)
{
    for (const Ref<Names>& list : {listA, listB})
        for (int32_t i = 0; list && i < list->get_Count(); ++i)
            if (Ref<BundleRecord> record = RecordOfFile(list->get_Item(i), false))
                record->State = BundleRecord::kStateDownloadFailed;
    if (BatchDownload)
        LoadReadyBundles(false);
}

void BundleStore::OnAssetsProgress(Ref<Names> listA, Ref<Names> listB, double total, double done)
{
    for (int32_t i = 0; listB && i < listB->get_Count(); ++i)
        if (Ref<BundleRecord> record = RecordOfFile(listB->get_Item(i), true))
            record->Progress = total > 0 ? static_cast<float>(done / total) : 0.0f;
    // The service reports the total first, while the progress object is given the amount done
    // first.
    RaiseProgress(managed::New<BundleProgress>(done, total, listA, listB, FileCount, FileIndex));
}

// Settles every record's state, then loads the preload bundles. Unless forced, one record still
// being checked or downloaded stops it before any load, and it must be called again later. Force
// is used for local-only runs, where no answer will come.
void BundleStore::LoadReadyBundles(bool force)
{
    if (!Records)
        return;
    bool pending = false;
    bool missing = false;
    for (const auto& [name, record] : *Records)
    {
        if (record->State == BundleRecord::kStateReady)
            continue;
        if (!force && (record->State == BundleRecord::kStateDownloadNeeded || record->State == BundleRecord::kStateChecking))
        {
            pending = true;
            continue;
        }
        // A failed check or download is not fatal while a local copy exists: the record becomes
        // ready with that older copy. Only a record without any path counts as missing.
        if (managed::IsNullOrEmpty(record->LocalPath))
            missing = true;
        else
            record->State = BundleRecord::kStateReady;
    }
    if (pending)
        return;
    bool preloadNotReady = false;
    bool loadStarted = false;
    const Ref<ReadyHandler> checkAll = ReadyHandler::FromFunction(&BundleStore::CheckAllLoaded);
    for (const auto& [name, record] : *Records)
    {
        if (!record->Preload)
            continue;
        // This decides which pop-up appears: a preload bundle that isn't ready offers the retry,
        // while a gap only among the other bundles offers to go on without them.
        preloadNotReady |= record->State != BundleRecord::kStateReady;
        LoadBundle(name, checkAll);
        loadStarted = true;
    }
    if (missing)
    {
        StartCoroutine(ShowMissingContent(preloadNotReady));
        // Returning here leaves Busy set until SkipMissing clears it or a retry gets through.
        return;
    }
    Busy = false;
    // With no preload bundle there is no load to call CheckAllLoaded, so a forced run sets the
    // flag itself.
    if (!loadStarted && force)
        AllBundlesLoaded = true;
}

managed::IEnumerator BundleStore::ShowMissingContent(bool retryPossible)
{
    Ref<BundleStore> self(this);
    // Several files can time out in one run, and LoadReadyBundles may ask as well; only the first
    // request makes a pop-up until a button closes it.
    if (PopupShown)
        co_return;
    PopupShown = true;
    const Ref<String> path = String::FromUtf8(retryPossible ? kPopupWithRetry : kPopupWithoutRetry);
    Ref<ZelvoEngine::GameObject> prefab = managed::As<ZelvoEngine::GameObject>(
        ZelvoEngine::Resources::Load(path, managed::TypeObjectOf<ZelvoEngine::GameObject>()));
    // Without the prefab an empty object named after the path takes its place, so the code below
    // still has an object to search.
    Popup = prefab ? managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Object::Instantiate(prefab.Get()))
                   : ZelvoEngine::GameObject::Create(path);
    // RetrySync and SkipMissing clear the Popup field, so the code after the yields works on its
    // own reference.
    Ref<ZelvoEngine::GameObject> popup = Popup;
    if (Ref<PushButton> button = popup->GetComponentInChildren<PushButton>())
    {
        button->set_BindTarget(get_gameObject());
        button->set_BindComponent(String::FromUtf8("BundleStore"));
        // The button finds its target by these texts, so renaming the class, RetrySync or
        // SkipMissing means changing them too.
        button->set_BindMethod(String::FromUtf8(retryPossible ? "RetrySync" : "SkipMissing"));
    }
    auto renderers = popup->GetComponentsInChildren<ZelvoEngine::Renderer>(false);
    // The renderers stay hidden over the two yields, so the text is not seen before it has been
    // wrapped below.
    for (int32_t i = 0; i < renderers->GetLength(); ++i)
        (*renderers)[i]->set_enabled(false);
    co_yield Ref<managed::Object>();
    co_yield Ref<managed::Object>();
    if (!popup)
        co_return;
    // Languages that wrap by character get half the line width, 16 instead of 32.
    const int32_t width = TextMeshUtil::IsCharacterWrapLanguage() ? 16 : 32;
    for (int32_t i = 0; i < renderers->GetLength(); ++i)
    {
        Ref<ZelvoEngine::Renderer> renderer = (*renderers)[i];
        if (!renderer)
            continue;
        renderer->set_enabled(true);
        if (Ref<ZelvoEngine::TextMesh> text = renderer->GetComponent<ZelvoEngine::TextMesh>())
            TextMeshUtil::SetFormattedText(text, width);
    }
}

void BundleStore::RetrySync()
{
    // Cleared before the new run starts, or that run could not show a pop-up if content is still
    // missing.
    PopupShown = false;
    if (Popup)
        ZelvoEngine::Object::Destroy(Popup.Get());
    Popup = nullptr;
    StartCoroutine(SyncRoutine(false));
}

void BundleStore::SkipMissing()
{
    PopupShown = false;
    if (Popup)
        ZelvoEngine::Object::Destroy(Popup.Get());
    Popup = nullptr;
    // Clears what LoadReadyBundles left set when it found content missing, so the game goes on
    // with the bundles it has.
    Busy = false;
    AllBundlesLoaded = true;
}
}  // namespace Game
