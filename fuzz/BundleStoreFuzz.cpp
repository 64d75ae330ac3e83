// Arbitrary bytes handed to the bundle store as a downloaded bundle, with arbitrary texts as the
// server's hash and as the stored path and hash keys, through a synchronisation run. Nothing may
// crash or throw; a download replaces the copy only when the server's hash is a digest that matches
// the file, which lies in the data folders; otherwise the copy and its keys stay as they were; a
// stored path outside the data folders is never used.
//
// Input: one byte of flags, then three texts, each a length byte and that many bytes (the stored
// path, the stored hash, the server's hash), then the bundle's bytes. Flag 1: the server's hash is
// the bundle's real digest; flag 2: the download is handed over at the stored path text; flag 4:
// the stored path names an earlier download in the data folder.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Game/Framework/BundleStore.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/Services/AssetService.h"
#include "Platform/Managed/Exception.h"
#include "Runtime/Files/ApplicationFolders.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"

namespace
{
using Game::BundleStore;
using Game::ProgressStore;
using managed::Ref;
using managed::String;

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

// Answers at once: every file is described with the given hash and handed over at the given path.
class InputAssetService final : public Game::AssetService
{
    MANAGED_CLASS(InputAssetService, Game::AssetService)
public:
    std::string serverHash;
    std::string downloadPath;

    void fetchAssetInfo(Ref<Names> fileNames, Ref<InfoHandler> onInfo, Ref<ErrorHandler>) override
    {
        Ref<Texts> hashes = managed::New<Texts>();
        for (int32_t i = 0; i < fileNames->get_Count(); ++i)
            hashes->set_Item(fileNames->get_Item(i), String::FromUtf8(serverHash));
        onInfo->Invoke(hashes);
    }
    void load(Ref<Names> fileNames, Ref<LoadedHandler> onLoaded, Ref<ErrorHandler>, Ref<ProgressHandler>) override
    {
        Ref<Texts> paths = managed::New<Texts>();
        for (int32_t i = 0; i < fileNames->get_Count(); ++i)
            paths->set_Item(fileNames->get_Item(i), String::FromUtf8(downloadPath));
        onLoaded->Invoke(paths);
    }
};

const std::string& Root()
{
    static const std::string root = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                                    "/bundle-store-fuzz-" + std::to_string(getpid());
    return root;
}

void Start()
{
    static const bool s_Started = [] {
        StartRenderingTestEngine();
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
        SetApplicationBundlePath(Root() + "/Game.app");
        SetUserFoldersRoot(Root() + "/user");
        ProgressStore::Store = managed::New<Game::SaveFileStore>(String::FromUtf8("/nonexistent/bundles.xml"), false, String::Empty());
        return true;
    }();
    (void)s_Started;
}

std::string TextOf(const uint8_t*& data, size_t& size)
{
    if (size == 0)
        return {};
    const size_t length = std::min<size_t>(data[0], size - 1);
    std::string text(reinterpret_cast<const char*>(data + 1), length);
    data += 1 + length;
    size -= 1 + length;
    return text;
}

void WriteFile(const std::string& path, const uint8_t* data, size_t size)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string Stored(const char* key)
{
    return ProgressStore::GetString(String::FromUtf8(key), String::FromUtf8("(none)"), ProgressStore::LocalStore, nullptr)->ToUtf8();
}
}  // namespace

MANAGED_REGISTER(InputAssetService, "BundleStoreFuzz", "", "InputAssetService")
{
    MANAGED_NATIVE_FIELD(serverHash);
    MANAGED_NATIVE_FIELD(downloadPath);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Start();
    const uint8_t flags = size > 0 ? data[0] : 0;
    if (size > 0)
    {
        ++data;
        --size;
    }
    std::string storedPath = TextOf(data, size);
    const std::string storedHash = TextOf(data, size);
    std::string serverHash = TextOf(data, size);

    const std::string cache = ZelvoEngine::Application::get_temporaryCachePath()->ToUtf8();
    const std::string persistent = ZelvoEngine::Application::get_persistentDataPath()->ToUtf8();
    std::error_code made;
    std::filesystem::create_directories(cache, made);
    std::filesystem::create_directories(persistent, made);
    const std::string download = cache + "/sounds.bundle";
    WriteFile(download, data, size);
    if (flags & 4)
    {
        storedPath = persistent + "/sounds-earlier.bundle";
        const uint8_t earlier[] = {'e', 'a', 'r', 'l', 'i', 'e', 'r'};
        WriteFile(storedPath, earlier, sizeof earlier);
    }
    if (flags & 1)
        serverHash = BundleStore::FileMD5(String::FromUtf8(download))->ToUtf8();

    ProgressStore::Store->entries->Clear();
    ProgressStore::SetString(String::FromUtf8("sounds_bundlePath"), String::FromUtf8(storedPath), ProgressStore::LocalStore);
    ProgressStore::SetString(String::FromUtf8("sounds_bundleHash"), String::FromUtf8(storedHash), ProgressStore::LocalStore);
    Ref<InputAssetService> service = managed::New<InputAssetService>();
    service->serverHash = serverHash;
    service->downloadPath = (flags & 2) ? storedPath : download;
    Game::AssetService::Install(service);

    Ref<ZelvoEngine::GameObject> host = ZelvoEngine::GameObject::Create(String::FromUtf8("Store"));
    Ref<BundleStore> store = host->AddComponent<BundleStore>();
    store->Bundles->Add(managed::New<Game::BundleEntry>(String::FromUtf8("sounds"), false));
    const std::string pathBefore = Stored("sounds_bundlePath");
    try
    {
        managed::IEnumerator sync = store->SyncRoutine(false);
        sync->MoveNext();
    }
    catch (const managed::ManagedException&)
    {
        Check(false);
    }
    Ref<Game::BundleRecord> record = BundleStore::Records->get_Item(String::FromUtf8("sounds"));
    const std::string localPath = record->LocalPath->ToUtf8();
    Check(localPath.empty() || BundleStore::IsInDataFolder(record->LocalPath));
    const std::string pathAfter = Stored("sounds_bundlePath");
    if (pathAfter != pathBefore && pathAfter != "(none)")
    {
        // A download was taken: it must be the server's version, whole, in place.
        Check(pathAfter == service->downloadPath && localPath == pathAfter);
        Check(BundleStore::IsDigestText(String::FromUtf8(serverHash)));
        const std::string digest = BundleStore::FileMD5(record->LocalPath)->ToUtf8();
        Check(Stored("sounds_bundleHash") == digest && BundleStore::IsDigestText(record->LocalHash));
        Check(BundleStore::IsInDataFolder(record->LocalPath));
    }

    if (store->Popup)
        ZelvoEngine::Object::DestroyImmediate(store->Popup.Get());
    ZelvoEngine::Object::DestroyImmediate(host.Get());
    BundleStore::Instance = nullptr;
    BundleStore::Records = nullptr;
    Game::AssetService::Install(nullptr);
    return 0;
}
