#pragma once
// CloudContentFile: one protected content file that the cloud assets service may hold newer than
// the copy shipped in the streaming-assets folder. A load asks the service for the file and reads
// the downloaded copy; when the service fails, is not set up, or its copy reads empty, the shipped
// copy is read instead. A non-empty text goes to the callback. The load starts at once when the
// cloud services are set up, else when they report a login.
#include "Game/Levels/ProtectedTextFile.h"
#include "Game/Services/ClientAssetsService.h"
#include "Platform/Managed/Collections/Dictionary.h"
#include "Platform/Managed/Delegate.h"

namespace Game
{
class CloudContentFile final : public managed::Object
{
    MANAGED_CLASS(CloudContentFile, managed::Object)
public:
    using Loaded = managed::Delegate<void(managed::Ref<managed::String>)>;
    using Notice = managed::Delegate<void()>;
    using Table = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::Object>>;
    using Files = managed::Dictionary<managed::Ref<managed::String>, managed::Ref<managed::String>>;

    // The message of a load from the shipped copy.
    static constexpr const char* kLocalMarker = "local";
    // Where the shipped copies lie under the streaming-assets folder.
    static constexpr const char* kPathPrefix = "Content/";

    managed::Ref<managed::String> fileName;
    managed::Ref<ProtectedTextFile> reader;
    managed::Ref<Table> table;
    int32_t state = 0;
    managed::Ref<Loaded> callback;
    // Set by the owner; nothing here calls it.
    managed::Ref<Notice> secondCallback;
    bool subscribed = false;

    // The streaming-assets folder (tests set their own).
    static managed::Ref<managed::String> (*contentFolder)();

    CloudContentFile() = default;
    CloudContentFile(managed::Ref<managed::String> name, managed::Ref<managed::String> password);
    ~CloudContentFile() override;
    // Starts a load at once when the cloud services are set up, else when they report a login.
    void Begin();

    void Load(bool forceLocal);
    int32_t GetState() const { return state; }
    void HandleFileList(managed::Ref<ClientAssetsService::Names> list, int32_t status, managed::Ref<managed::String> message);
    void ReadFiles(managed::Ref<Files> files);
    managed::Ref<managed::String> LocalPath() const;
    // Drops the login handlers (the owner calls it when it lets the file go).
    void Unsubscribe();

    void OnAssetsLoaded(managed::Ref<ClientAssetsService::Paths> paths);
    void OnAssetsFailed(managed::Ref<ClientAssetsService::Names> failed, int32_t code, managed::Ref<managed::String> message);
    void OnLoginSucceeded();
    void OnLoginFailed(int32_t code, managed::Ref<managed::String> message);

private:
    void LoadLocal();
    managed::Ref<managed::String> ReadOrEmpty(const managed::Ref<managed::String>& path);
};
}  // namespace Game
