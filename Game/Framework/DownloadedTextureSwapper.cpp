/*
 * Puts downloaded textures on a list of materials, once per object. Start either runs Apply
 * directly or leaves it to the store's event, and Apply ends by destroying the game object, so the
 * component does its work and goes.
 */
#include "Game/Framework/DownloadedTextureSwapper.h"

#include "Game/Framework/GameScripts.h"
#include "Platform/Managed/Collector.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Platform/Application.h"
#include "ScriptApi/Rendering/Resources.h"
#include "ScriptApi/Rendering/Texture.h"

MANAGED_REGISTER(Game::MaterialTextureChoice, Game::kGameImage, "", "MaterialTextureChoice")
{
    builder.Serializable().Sealed();
    MANAGED_FIELD(material);
    MANAGED_FIELD(texture);
}

MANAGED_REGISTER(Game::DownloadedTextureSwapper, Game::kGameImage, "", "DownloadedTextureSwapper")
{
    MANAGED_FIELD(entries);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(Apply);
}

namespace Game
{
using managed::Ref;

void DownloadedTextureSwapper::Construct()
{
    MonoBehaviour::Construct();
    entries = managed::New<ChoiceList>();
}

Ref<BundleStore::ReadyHandler> DownloadedTextureSwapper::Listener()
{
    // Start and OnDestroy both build their handler here, so that adding and removing name the same
    // object and method.
    return BundleStore::ReadyHandler::FromMethod(Ref<DownloadedTextureSwapper>(this), &DownloadedTextureSwapper::Apply);
}

void DownloadedTextureSwapper::Start()
{
    if (BundleStore::AllBundlesLoaded)
        Apply();
    else
        BundleStore::add_BundlesLoaded(Listener());
}

void DownloadedTextureSwapper::OnDestroy()
{
    if (!ZelvoEngine::Application::get_isEditor())
        BundleStore::remove_BundlesLoaded(Listener());
}

void DownloadedTextureSwapper::Apply()
{
    // Freeing comes before the loads below, so the new textures are not added on top of memory
    // that can already go.
    managed::Collector::Collect();
    ZelvoEngine::Resources::UnloadUnusedAssets();
    for (const Ref<MaterialTextureChoice>& entry : *entries)
        entry->material->set_mainTexture(entry->texture->Load<ZelvoEngine::Texture>());
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
