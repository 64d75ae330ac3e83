#pragma once
// Asset bundle streams for the game's tests, written through the engine's own transfer and the
// bundle fixture writer. Each bundle's serialized file is named after the bundle, so several can be
// loaded at once.
#include <cstdint>
#include <string>
#include <vector>

#include "ScriptApi/Rendering/TextAsset.h"

namespace gametest
{
// A bundle holding one text asset of that name and text.
std::vector<uint8_t> TextAssetBundle(const std::string& bundleName, const std::string& assetName, const std::string& text);
// A bundle holding one prefab of that name: a game object with a transform and a silent audio source.
std::vector<uint8_t> SoundPrefabBundle(const std::string& bundleName, const std::string& prefabName);
// A text asset of that text in the running engine's resources under the path, loaded.
managed::Ref<ZelvoEngine::TextAsset> ResourceTextAsset(const std::string& path, const std::string& text);
}  // namespace gametest
