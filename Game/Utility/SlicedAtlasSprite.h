#pragma once
// SlicedAtlasSprite: stretches the sprite of the AtlasSprite on its object nine-slice fashion into a
// grid of columns x rows cells: the corners keep their third of the sprite, the edge and middle
// cells repeat the middle thirds.
#include "Game/Utility/AtlasSprite.h"

namespace Game
{
class SlicedAtlasSprite : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SlicedAtlasSprite, ZelvoEngine::MonoBehaviour)
public:
    int32_t get_Columns() { return columns; }
    // A count above 0 that differs from the current one rebuilds the grid.
    void SetColumns(int32_t count);
    void Rebuild(managed::Ref<SpriteDef> sprite);

    void Start();
    void OnDestroy();
    void RefreshInEditor();

    int32_t columns = 5;
    int32_t rows = 3;
    int32_t builtWidth = 0;
    int32_t builtHeight = 0;
    ZelvoEngine::Rect cachedUv;
    managed::Ref<SpriteAtlas> atlasCache;
    managed::Ref<SpriteDef> sprite;

private:
    void BuildGrid(int32_t cellWidth, int32_t cellHeight);
};
}  // namespace Game
