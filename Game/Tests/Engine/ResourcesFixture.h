#pragma once
// The scripting engine with a resource table of its own, for tests of game classes that load from
// the resources: text assets stored at resource paths, deleted with the fixture.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "Game/Framework/GameScripts.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/Assets/ResourceManager.h"
#include "Runtime/Mono/TextAsset.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/DestroyObject.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Mono/MonoManager.h"
#include "ScriptApi/Rendering/Tests/RenderingTestEngine.h"
#include "TestSupport/Scripting/ScriptingEngine.h"

namespace gametest
{
// The engine every test of this process starts, whichever runs first.
inline void StartGameTestEngine()
{
    // Tests open bundles; their class is known before the script classes are matched.
    static const bool s_BundleClass = [] {
        if (::Object::GetTypeRecord(kAssetBundleClassID) == nullptr)
        {
            RegisterAssetBundleClass();
            RegisterBaseClassIfMissing(kAssetBundleClassID);
        }
        return true;
    }();
    (void)s_BundleClass;
    StartRenderingTestEngine();
}

// The game's script classes as components (a script manager over both assemblies), once per
// process.
inline void StartGameScripts()
{
    StartGameTestEngine();
    static const bool s_GameScripts = [] {
        SetScriptAssemblyLoader(Game::kGameAssemblyName, &OpenGameAssembly);
        CreateScriptManager({kEngineAssemblyName, Game::kGameAssemblyName});
        return true;
    }();
    (void)s_GameScripts;
}

class ResourcesFixture : public ::testing::Test
{
protected:
    ResourcesFixture()
    {
        StartGameTestEngine();
        m_Resources = static_cast<ResourceManager*>(
            ::Object::CreateByClassID(kResourceManagerClassID, 0, kMemBaseObject, kCreateObjectDefault));
        SetManagerInContext(ManagerContext::kResourceManager, m_Resources);
    }
    ~ResourcesFixture() override
    {
        SetManagerInContext(ManagerContext::kResourceManager, nullptr);
        DeleteObject(m_Resources);
        for (::Object* object : m_Made)
            DeleteObject(object);
    }
    // A text asset at the resource path (paths are found ignoring ASCII case).
    ::TextAsset& StoreText(const std::string& path, const std::string& text)
    {
        auto* asset = static_cast<::TextAsset*>(
            ::Object::CreateByClassID(kTextAssetClassID, 0, kMemBaseObject, kCreateObjectDefault));
        asset->SetScriptText(text);
        Keep(asset);
        std::string key = path;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        m_Resources->GetContainer().emplace(key, asset->GetInstanceID());
        return *asset;
    }
    // Deleted with the fixture.
    void Keep(::Object* object) { m_Made.push_back(object); }

    ResourceManager* m_Resources = nullptr;
    std::vector<::Object*> m_Made;
};
}  // namespace gametest
