#pragma once
// ZelvoEngine.AssetBundle: a bundle of assets downloaded with WWW: its main asset, its assets by name
// and type, and unloading it. Every member is an internal call.
#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class AssetBundle : public Object
{
    MANAGED_CLASS(AssetBundle, Object)
public:
    managed::Ref<Object> get_mainAsset();
    // Null when the bundle holds no asset of that name and type.
    managed::Ref<Object> Load(managed::Ref<managed::String> name, managed::Object* systemType);
    // With true the objects already loaded from the bundle are unloaded too.
    void Unload(bool unloadAllLoadedObjects);
};
}  // namespace ZelvoEngine
