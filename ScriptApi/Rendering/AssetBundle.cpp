#include "ScriptApi/Rendering/AssetBundle.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
using ObjectResult = managed::Ref<managed::Object>;
const InternalCall<ObjectResult(managed::Object*)> s_AssetBundleGetMainAsset("ZelvoEngine.AssetBundle::get_mainAsset()");
const InternalCall<ObjectResult(managed::Object*, managed::String*, managed::Object*)> s_AssetBundleLoad(
    "ZelvoEngine.AssetBundle::Load(System.String,System.Type)");
const InternalCall<void(managed::Object*, bool)> s_AssetBundleUnload("ZelvoEngine.AssetBundle::Unload(System.Boolean)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::AssetBundle, ZelvoEngine::kEngineImage, "ZelvoEngine", "AssetBundle")
{
    builder.Sealed();
    MANAGED_METHOD(get_mainAsset);
    MANAGED_METHOD(Load);
    MANAGED_METHOD(Unload);
}

namespace ZelvoEngine
{
managed::Ref<Object> AssetBundle::get_mainAsset() { return managed::As<Object>(s_AssetBundleGetMainAsset(this)); }

managed::Ref<Object> AssetBundle::Load(managed::Ref<managed::String> name, managed::Object* systemType)
{
    return managed::As<Object>(s_AssetBundleLoad(this, name.Get(), systemType));
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) { s_AssetBundleUnload(this, unloadAllLoadedObjects); }
}  // namespace ZelvoEngine
