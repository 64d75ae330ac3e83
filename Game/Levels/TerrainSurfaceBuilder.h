#pragma once
// TerrainSurfaceBuilder: the textured strip along the node line. Until the four-layer surface
// shader exists its operations leave the surface child empty; it keeps the control textures that
// the level scene builder hands it.
#include "Game/Levels/TerrainBuilderBase.h"

namespace Game
{
class TerrainSurfaceBuilder final : public TerrainBuilderBase
{
    MANAGED_CLASS(TerrainSurfaceBuilder, TerrainBuilderBase)
public:
    TerrainSurfaceBuilder() = default;
    explicit TerrainSurfaceBuilder(managed::Ref<Terrain2D> terrain_);

    void Build() {}
    void UpdateControlTextures(bool force) { (void)force; }
    void SetupMaterials() {}
    // Destroys every control texture at once and empties the list.
    void DestroyCreatedTextures();

    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Object>>> controlTextures;
};
}  // namespace Game
