#include "Game/Levels/TerrainSurfaceBuilder.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/Terrain2D.h"

MANAGED_REGISTER(Game::TerrainSurfaceBuilder, Game::kGameImage, "", "TerrainSurfaceBuilder")
{
    builder.Sealed();
    MANAGED_FIELD(controlTextures);
    MANAGED_METHOD(Build);
    MANAGED_METHOD(UpdateControlTextures);
    MANAGED_METHOD(SetupMaterials);
    MANAGED_METHOD(DestroyCreatedTextures);
}

namespace Game
{
TerrainSurfaceBuilder::TerrainSurfaceBuilder(managed::Ref<Terrain2D> terrain_)
    : TerrainBuilderBase(std::move(terrain_)), controlTextures(managed::New<managed::List<managed::Ref<ZelvoEngine::Object>>>())
{
}

void TerrainSurfaceBuilder::DestroyCreatedTextures()
{
    if (controlTextures.IsNull())
        return;
    for (const managed::Ref<ZelvoEngine::Object>& texture : *controlTextures)
        if (texture)
            ZelvoEngine::Object::DestroyImmediate(texture.Get(), true);
    controlTextures->Clear();
}
}  // namespace Game
