#pragma once
// ZelvoEngine.Resources: assets of the built-in resource folders by path (ASCII case ignored), built-in
// resources by name, and unloading. Every member is an internal call except the forms without a type,
// which ask for any engine object.
#include <string>

#include "ScriptApi/Core/Object.h"

namespace ZelvoEngine
{
class AsyncOperation;

class Resources final : public managed::Object
{
    MANAGED_CLASS(Resources, managed::Object)
public:
    // The first asset at the path that is of the type (or a prefab's component of it); null when none.
    static managed::Ref<ZelvoEngine::Object> Load(managed::Ref<managed::String> path, managed::Object* systemType);
    static managed::Ref<ZelvoEngine::Object> Load(managed::Ref<managed::String> path);
    // Engine code only (no script method): a path converted once by ConvertPath loads by
    // LoadConverted as Load loads the path, without converting it again on every load.
    static std::string ConvertPath(const managed::Ref<managed::String>& path);
    static managed::Ref<ZelvoEngine::Object> LoadConverted(const std::string& convertedPath, managed::Object* systemType);
    // Every such asset at the path or below it, always as an array of Object.
    static managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Object>>> LoadAll(managed::Ref<managed::String> path,
                                                                      managed::Object* systemType);
    static managed::Ref<managed::Array<managed::Ref<ZelvoEngine::Object>>> LoadAll(managed::Ref<managed::String> path);
    static managed::Ref<ZelvoEngine::Object> GetBuiltinResource(managed::Object* systemType, managed::Ref<managed::String> path);
    // Removes a loaded asset at once; the next access loads it again from its file.
    static void UnloadAsset(managed::Ref<ZelvoEngine::Object> asset);
    static managed::Ref<AsyncOperation> UnloadUnusedAssets();
};
}  // namespace ZelvoEngine
