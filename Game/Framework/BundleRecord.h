#pragma once
// BundleRecord: one of the game's downloadable asset bundles: its name, where its file is, its state
// and, once loaded, the engine's bundle.
#include "ScriptApi/Rendering/AssetBundle.h"

namespace Game
{
class BundleRecord final : public managed::Object
{
    MANAGED_CLASS(BundleRecord, managed::Object)
public:
    // Values of State: no usable file (or the last load failed); a current file known (set again
    // after a load); the server's copy differs; its download failed; awaiting the server's answer;
    // the server could not describe the file; a load from the local file running.
    static constexpr int32_t kStateUnavailable = 0;
    static constexpr int32_t kStateReady = 1;
    static constexpr int32_t kStateDownloadNeeded = 2;
    static constexpr int32_t kStateDownloadFailed = 3;
    static constexpr int32_t kStateChecking = 4;
    static constexpr int32_t kStateInfoFailed = 5;
    static constexpr int32_t kStateLoading = 6;
    // Between the name and the extension in a file name.
    static constexpr const char* kSeparator = ".";

    BundleRecord() = default;
    BundleRecord(managed::Ref<managed::String> name, managed::Ref<managed::String> extension, bool preload,
                 managed::Ref<managed::String> localPath);

    // Name, separator and extension.
    managed::Ref<managed::String> GetFileName();
    bool HasBundle() { return static_cast<bool>(Bundle); }
    // Unloads the engine's bundle, when there is one, and forgets it.
    void Unload(bool unloadAll);

    managed::Ref<managed::String> Name;
    managed::Ref<managed::String> Extension;
    managed::Ref<managed::String> LocalPath;
    managed::Ref<managed::String> LocalHash;
    int32_t State = 0;
    bool Preload = false;
    managed::Ref<ZelvoEngine::AssetBundle> Bundle;
    float Progress = 0;
};
}  // namespace Game
