#pragma once
// DownloadedTextureSwapper: once the game's downloaded bundles are ready, gives each listed
// material its texture from them and removes its own object.
#include "Game/Framework/AssetRef.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/Material.h"

namespace Game
{
// A material and the downloaded texture it takes.
class MaterialTextureChoice final : public managed::Object
{
    MANAGED_CLASS(MaterialTextureChoice, managed::Object)
public:
    managed::Ref<ZelvoEngine::Material> material;
    managed::Ref<AssetRef> texture;
};

class DownloadedTextureSwapper : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DownloadedTextureSwapper, ZelvoEngine::MonoBehaviour)
public:
    using ChoiceList = managed::List<managed::Ref<MaterialTextureChoice>>;

    void Construct();
    // Start: at once when the bundles are ready, else when they become so.
    void Start();
    // OnDestroy: stops waiting (in the editor the listener stays).
    void OnDestroy();
    // Frees what is unused, sets each material's main texture (none when no loaded bundle holds
    // it) and destroys this object.
    void Apply();

    managed::Ref<ChoiceList> entries;

private:
    managed::Ref<BundleStore::ReadyHandler> Listener();
};
}  // namespace Game
