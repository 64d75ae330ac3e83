#pragma once
// The asynchronous requests of asset loads: a bundle's creation, an asset of a bundle, an asset of the
// resource folders. They share the engine operation of AsyncOperation; no member of the API creates
// the last two, which carry the bundle, path and type of the load they stand for.
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Rendering/AssetBundle.h"

namespace ZelvoEngine
{
class AssetBundleCreateRequest final : public AsyncOperation
{
    MANAGED_CLASS(AssetBundleCreateRequest, AsyncOperation)
public:
    managed::Ref<AssetBundle> get_assetBundle();
    // Before the bundle completes.
    void DisableCompatibilityChecks();
};

class AssetBundleRequest final : public AsyncOperation
{
    MANAGED_CLASS(AssetBundleRequest, AsyncOperation)
public:
    managed::Ref<AssetBundle> m_AssetBundle;
    managed::Ref<managed::String> m_Path;
    managed::Ref<managed::Object> m_Type;

    // Loads from the bundle each time it is read.
    managed::Ref<ZelvoEngine::Object> get_asset();
};

class ResourceRequest final : public AsyncOperation
{
    MANAGED_CLASS(ResourceRequest, AsyncOperation)
public:
    managed::Ref<managed::String> m_Path;
    managed::Ref<managed::Object> m_Type;

    // Loads from the resource folders each time it is read.
    managed::Ref<ZelvoEngine::Object> get_asset();
};
}  // namespace ZelvoEngine
