/*
 * Forwards asset loading and unloading from the managed Resources class to the engine's internal
 * calls. References go down as raw pointers, and the loosely typed results are converted to the
 * types the methods declare. The forms without a type run through the typed forms, so they need no
 * internal call of their own. Engine code that loads one path repeatedly calls ConvertPath once
 * and then passes the result to LoadConverted.
 */
#include "ScriptApi/Rendering/Resources.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/YieldInstructions.h"

namespace
{
using ObjectResult = managed::Ref<managed::Object>;
using LoadWithType = managed::Ref<ZelvoEngine::Object> (*)(managed::Ref<managed::String>, managed::Object*);
using LoadAny = managed::Ref<ZelvoEngine::Object> (*)(managed::Ref<managed::String>);
using LoadAllWithType = managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Object>>> (*)(
    managed::Ref<managed::String>, managed::Object*);
using LoadAllAny = managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Object>>> (*)(managed::Ref<managed::String>);

const InternalCall<ObjectResult(managed::String*, managed::Object*)> s_ResourcesLoad(
    "ZelvoEngine.Resources::Load(System.String,System.Type)");
const InternalCall<std::string(managed::String*)> s_ResourcesConvertPath("ZelvoEngine.Resources::ConvertPath");
// Takes a C++ string by address instead of a managed string, so a repeated load needs no managed
// path object.
const InternalCall<ObjectResult(const std::string*, managed::Object*)> s_ResourcesLoadConverted(
    "ZelvoEngine.Resources::LoadConverted");
const InternalCall<managed::Ref<managed::ArrayBase>(managed::String*, managed::Object*)> s_ResourcesLoadAll(
    "ZelvoEngine.Resources::LoadAll(System.String,System.Type)");
const InternalCall<ObjectResult(managed::Object*, managed::String*)> s_ResourcesGetBuiltinResource(
    "ZelvoEngine.Resources::GetBuiltinResource(System.Type,System.String)");
const InternalCall<void(managed::Object*)> s_ResourcesUnloadAsset("ZelvoEngine.Resources::UnloadAsset(ZelvoEngine.Object)");
const InternalCall<ObjectResult()> s_ResourcesUnloadUnusedAssets("ZelvoEngine.Resources::UnloadUnusedAssets()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Resources, ZelvoEngine::kEngineImage, "ZelvoEngine", "Resources")
{
    builder.Sealed();
    // The name Load stands for two functions, so the function pointer type picks one: LoadWithType
    // matches (path, type) and LoadAny matches (path). A changed parameter list has to be changed
    // in the alias as well.
    MANAGED_METHOD_OVERLOAD(Load, LoadWithType);
    MANAGED_METHOD_OVERLOAD(Load, LoadAny);
    MANAGED_METHOD_OVERLOAD(LoadAll, LoadAllWithType);
    MANAGED_METHOD_OVERLOAD(LoadAll, LoadAllAny);
    MANAGED_METHOD(GetBuiltinResource);
    MANAGED_METHOD(UnloadAsset);
    MANAGED_METHOD(UnloadUnusedAssets);
}

namespace ZelvoEngine
{
managed::Ref<ZelvoEngine::Object> Resources::Load(managed::Ref<managed::String> path, managed::Object* systemType)
{
    return managed::As<ZelvoEngine::Object>(s_ResourcesLoad(path.Get(), systemType));
}

managed::Ref<ZelvoEngine::Object> Resources::Load(managed::Ref<managed::String> path)
{
    // The path is not used again here, so its reference is moved into the typed form.
    return Load(std::move(path), managed::TypeObjectOf<ZelvoEngine::Object>());
}

std::string Resources::ConvertPath(const managed::Ref<managed::String>& path) { return s_ResourcesConvertPath(path.Get()); }

managed::Ref<ZelvoEngine::Object> Resources::LoadConverted(const std::string& convertedPath, managed::Object* systemType)
{
    // Only the address is passed, so convertedPath must stay alive until the call returns.
    return managed::As<ZelvoEngine::Object>(s_ResourcesLoadConverted(&convertedPath, systemType));
}

managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Object>>> Resources::LoadAll(managed::Ref<managed::String> path,
                                                                      managed::Object* systemType)
{
    // The call returns an array without a static element type; the cast gives it the declared one,
    // which is Object even if systemType asks for a narrower type.
    return CastArray<ZelvoEngine::Object>(s_ResourcesLoadAll(path.Get(), systemType));
}

managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Object>>> Resources::LoadAll(managed::Ref<managed::String> path)
{
    return LoadAll(std::move(path), managed::TypeObjectOf<ZelvoEngine::Object>());
}

managed::Ref<ZelvoEngine::Object> Resources::GetBuiltinResource(managed::Object* systemType, managed::Ref<managed::String> path)
{
    // The type comes first and the path second, the reverse of Load, in the order that the
    // internal call's name lists them.
    return managed::As<ZelvoEngine::Object>(s_ResourcesGetBuiltinResource(systemType, path.Get()));
}

void Resources::UnloadAsset(managed::Ref<ZelvoEngine::Object> asset) { s_ResourcesUnloadAsset(asset.Get()); }

managed::Ref<AsyncOperation> Resources::UnloadUnusedAssets()
{
    return managed::As<AsyncOperation>(s_ResourcesUnloadUnusedAssets());
}
}  // namespace ZelvoEngine
