#include "ScriptApi/Rendering/AssetRequests.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Rendering/Resources.h"

namespace
{
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_CreateRequestGetAssetBundle(
    "ZelvoEngine.AssetBundleCreateRequest::get_assetBundle()");
const InternalCall<void(managed::Object*)> s_CreateRequestDisableCompatibilityChecks(
    "ZelvoEngine.AssetBundleCreateRequest::DisableCompatibilityChecks()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::AssetBundleCreateRequest, ZelvoEngine::kEngineImage, "ZelvoEngine",
                 "AssetBundleCreateRequest")
{
    MANAGED_METHOD(get_assetBundle);
    MANAGED_METHOD(DisableCompatibilityChecks);
}

MANAGED_REGISTER(ZelvoEngine::AssetBundleRequest, ZelvoEngine::kEngineImage, "ZelvoEngine", "AssetBundleRequest")
{
    MANAGED_FIELD(m_AssetBundle);
    MANAGED_FIELD(m_Path);
    MANAGED_FIELD(m_Type);
    MANAGED_METHOD(get_asset);
}

MANAGED_REGISTER(ZelvoEngine::ResourceRequest, ZelvoEngine::kEngineImage, "ZelvoEngine", "ResourceRequest")
{
    MANAGED_FIELD(m_Path);
    MANAGED_FIELD(m_Type);
    MANAGED_METHOD(get_asset);
}

namespace ZelvoEngine
{
managed::Ref<AssetBundle> AssetBundleCreateRequest::get_assetBundle()
{
    return managed::As<AssetBundle>(s_CreateRequestGetAssetBundle(this));
}

void AssetBundleCreateRequest::DisableCompatibilityChecks() { s_CreateRequestDisableCompatibilityChecks(this); }

managed::Ref<ZelvoEngine::Object> AssetBundleRequest::get_asset()
{
    return managed::RequireAlive(m_AssetBundle)->Load(m_Path, m_Type.Get());
}

managed::Ref<ZelvoEngine::Object> ResourceRequest::get_asset() { return Resources::Load(m_Path, m_Type.Get()); }
}  // namespace ZelvoEngine
