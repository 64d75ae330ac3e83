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
    // Values of State used so far: no usable file (or the last load failed), a file known (set
    // again after a load), and a load running.
    static constexpr int32_t kStateUnavailable = 0;
    static constexpr int32_t kStateReady = 1;
    static constexpr int32_t kStateLoading = 6;

    BundleRecord() = default;
    BundleRecord(managed::Ref<managed::String> name, managed::Ref<managed::String> extension, bool preload,
                 managed::Ref<managed::String> localPath);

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
