#include "Game/Levels/CloudContentFile.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Services/OnlineServices.h"
#include "Platform/Managed/IO/Path.h"
#include "Platform/Managed/Exception.h"
#include "Platform/Managed/StandardExceptions.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/Debug.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::CloudContentFile, Game::kGameImage, "", "CloudContentFile")
{
    builder.Sealed();
    MANAGED_FIELD(fileName);
    MANAGED_FIELD(reader);
    MANAGED_FIELD(table);
    MANAGED_FIELD(state);
    MANAGED_FIELD(callback);
    MANAGED_FIELD(secondCallback);
    MANAGED_FIELD(subscribed);
    MANAGED_METHOD(Begin);
    MANAGED_METHOD(Load);
    MANAGED_METHOD(GetState);
    MANAGED_METHOD(HandleFileList);
    MANAGED_METHOD(ReadFiles);
    MANAGED_METHOD(LocalPath);
    MANAGED_METHOD(Unsubscribe);
    MANAGED_METHOD(OnAssetsLoaded);
    MANAGED_METHOD(OnAssetsFailed);
    MANAGED_METHOD(OnLoginSucceeded);
    MANAGED_METHOD(OnLoginFailed);
}

namespace Game
{
using managed::Ref;
using managed::String;

Ref<String> (*CloudContentFile::contentFolder)() = &ZelvoEngine::Application::get_streamingAssetsPath;

namespace
{
Ref<OnlineServices::LoginSucceededHandler> SucceededHandlerOf(CloudContentFile* file)
{
    return OnlineServices::LoginSucceededHandler::FromMethod(Ref<CloudContentFile>(file), &CloudContentFile::OnLoginSucceeded);
}

Ref<OnlineServices::LoginFailedHandler> FailedHandlerOf(CloudContentFile* file)
{
    return OnlineServices::LoginFailedHandler::FromMethod(Ref<CloudContentFile>(file), &CloudContentFile::OnLoginFailed);
}
}  // namespace

CloudContentFile::CloudContentFile(Ref<String> name, Ref<String> password)
    : fileName(std::move(name)), reader(managed::New<ProtectedTextFile>(password))
{
}

CloudContentFile::~CloudContentFile() { Unsubscribe(); }

void CloudContentFile::Begin()
{
    if (OnlineServices::IsReady() && OnlineServices::get_Identity())
    {
        Load(false);
        return;
    }
    subscribed = true;
    OnlineServices::LoginSucceeded = OnlineServices::LoginSucceededHandler::Combine(OnlineServices::LoginSucceeded, SucceededHandlerOf(this));
    OnlineServices::LoginFailed = OnlineServices::LoginFailedHandler::Combine(OnlineServices::LoginFailed, FailedHandlerOf(this));
}

void CloudContentFile::Unsubscribe()
{
    if (!subscribed)
        return;
    subscribed = false;
    OnlineServices::LoginSucceeded = OnlineServices::LoginSucceededHandler::Remove(OnlineServices::LoginSucceeded, SucceededHandlerOf(this));
    OnlineServices::LoginFailed = OnlineServices::LoginFailedHandler::Remove(OnlineServices::LoginFailed, FailedHandlerOf(this));
}

void CloudContentFile::OnLoginSucceeded() { Load(false); }

void CloudContentFile::OnLoginFailed(int32_t, Ref<String>) { Load(true); }

void CloudContentFile::Load(bool forceLocal)
{
    state = 0;
    if (!table)
        table = managed::New<Table>();
    else
        table->Clear();
    Ref<ClientAssetsService> assets = OnlineServices::get_Assets();
    if (forceLocal || !assets)
    {
        LoadLocal();
        return;
    }
    Ref<ClientAssetsService::Names> names = managed::New<ClientAssetsService::Names>();
    names->Add(fileName);
    assets->Load(names, ClientAssetsService::LoadSuccess::FromMethod(Ref<CloudContentFile>(this), &CloudContentFile::OnAssetsLoaded),
                 ClientAssetsService::LoadFailure::FromMethod(Ref<CloudContentFile>(this), &CloudContentFile::OnAssetsFailed));
}

void CloudContentFile::LoadLocal() { HandleFileList(nullptr, -1, String::FromUtf8(kLocalMarker)); }

void CloudContentFile::OnAssetsLoaded(Ref<ClientAssetsService::Paths> paths)
{
    Ref<String> downloaded;
    if (!paths || !paths->TryGetValue(fileName, downloaded) || !downloaded)
        return;
    Ref<Files> files = managed::New<Files>();
    files->set_Item(fileName, downloaded);
    ReadFiles(files);
}

void CloudContentFile::OnAssetsFailed(Ref<ClientAssetsService::Names>, int32_t, Ref<String>) { LoadLocal(); }

void CloudContentFile::HandleFileList(Ref<ClientAssetsService::Names> list, int32_t status, Ref<String> message)
{
    const bool local = status == -1 && message && message->View() == String::FromUtf8(kLocalMarker)->View();
    if (!local)
    {
        // A failure without a message, or an answer that does not list the file.
        if (status == -1 && !message)
            ZelvoEngine::Debug::LogError(String::FromUtf8("The content file list failed without a reason."));
        bool listed = false;
        if (list)
            for (const Ref<String>& name : *list)
                listed = listed || (name && fileName && name->View() == fileName->View());
        if (!listed)
            return;
    }
    Ref<Files> files = managed::New<Files>();
    files->set_Item(fileName, LocalPath());
    ReadFiles(files);
}

Ref<String> CloudContentFile::LocalPath() const
{
    return managed::Path::Combine(contentFolder(), managed::Concat(String::FromUtf8(kPathPrefix), fileName));
}

Ref<String> CloudContentFile::ReadOrEmpty(const Ref<String>& path)
{
    try
    {
        return reader->ReadText(path);
    }
    catch (const managed::ManagedException&)
    {
        ZelvoEngine::Debug::LogError(managed::Concat(String::FromUtf8("The content file does not decrypt: "), path));
        return String::Empty();
    }
}

void CloudContentFile::ReadFiles(Ref<Files> files)
{
    if (!files)
        return;
    const Ref<String> local = LocalPath();
    for (auto entry : *files)
    {
        Ref<String> text = ReadOrEmpty(entry.Value);
        if (text->get_Length() == 0)
        {
            // A downloaded copy that reads empty: the shipped one instead, once.
            if (entry.Value && entry.Value->View() != local->View())
                LoadLocal();
            continue;
        }
        if (callback)
            callback->Invoke(text);
    }
}
}  // namespace Game
