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
