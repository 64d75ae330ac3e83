#pragma once
// TerrainTextureLayer: one texture of the terrain's surface strip with its size along and across
// the node line and the two values its material receives.
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Vector2.h"

namespace Game
{
class TerrainTextureLayer final : public managed::Object
{
    MANAGED_CLASS(TerrainTextureLayer, managed::Object)
public:
    TerrainTextureLayer() = default;
    explicit TerrainTextureLayer(managed::Ref<ZelvoEngine::Object> texture_) : texture(std::move(texture_)) {}

    managed::Ref<ZelvoEngine::Object> texture;
    ZelvoEngine::Vector2 size{1, 1};
    bool shaderFlag = false;
    float shaderValue = 0.3f;
};
}  // namespace Game
