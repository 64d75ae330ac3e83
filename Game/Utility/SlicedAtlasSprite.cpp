/*
 * Builds a grid mesh that shows one atlas sprite in nine-slice fashion. Start in play mode and
 * RefreshInEditor outside it look up the sprite and pass it to Rebuild, which works out the cell
 * size and calls BuildGrid only when the size or the atlas rectangle has changed. SetColumns goes
 * the same way with the sprite looked up last, so the lookup has to come first.
 */
#include "Game/Utility/SlicedAtlasSprite.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/RendererMaterials.h"
#include "Game/Utility/SpriteQuad.h"
#include "ScriptApi/Platform/Application.h"

MANAGED_REGISTER(Game::SlicedAtlasSprite, Game::kGameImage, "", "SlicedAtlasSprite")
{
    MANAGED_FIELD(columns);
    MANAGED_FIELD(rows);
    MANAGED_FIELD(builtWidth).Private();
    MANAGED_FIELD(builtHeight).Private();
    MANAGED_FIELD(cachedUv).Private();
    MANAGED_FIELD(atlasCache).Private();
    MANAGED_FIELD(sprite).Private();
    MANAGED_METHOD(get_Columns);
    MANAGED_METHOD(SetColumns);
    MANAGED_METHOD(Rebuild);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(RefreshInEditor);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

void SlicedAtlasSprite::SetColumns(int32_t count)
{
    if (count <= 0 || count == columns)
        return;
    columns = count;
    Rebuild(sprite);
}

void SlicedAtlasSprite::Rebuild(Ref<SpriteDef> sprite_)
{
    Ref<AtlasSprite> atlasSprite = GetComponent<AtlasSprite>();
    // A cell is a third of the scaled sprite, cut to whole pixels before it is multiplied: a width
    // of 100 at scale 1 gives 33, and five columns give 165.
    const int32_t cellWidth = SpriteQuad::Truncate(atlasSprite->scaleX * static_cast<float>(sprite_->width) / 3);
    const int32_t cellHeight = SpriteQuad::Truncate(atlasSprite->scaleY * static_cast<float>(sprite_->height) / 3);
    // The product is formed in 64 bits, so it cannot overflow before Wrap brings it back to 32.
    const int32_t width = SpriteQuad::Wrap(int64_t{cellWidth} * columns);
    const int32_t height = SpriteQuad::Wrap(int64_t{cellHeight} * rows);
    if (width == builtWidth && height == builtHeight && sprite_->uvRect == cachedUv)
        return;
    // BuildGrid reads these three fields for the mesh name and texture coordinates, so they are
    // stored before the call.
    builtWidth = width;
    builtHeight = height;
    cachedUv = sprite_->uvRect;
    BuildGrid(cellWidth, cellHeight);
}

void SlicedAtlasSprite::BuildGrid(int32_t cellWidth, int32_t cellHeight)
{
    const float k = SpriteQuad::kUnitsPerPixel;
    const float cellW = static_cast<float>(cellWidth) * k, cellH = static_cast<float>(cellHeight) * k;
    const int32_t cells = columns * rows;
    // Cells share no vertices, because neighbours need different texture coordinates at the same
    // corner. A 5 x 3 grid has 60 vertices and 90 indices.
    Ref<managed::Array<Vector3>> vertices = managed::Array<Vector3>::New(4 * cells);
    Ref<managed::Array<Vector2>> uvs = managed::Array<Vector2>::New(4 * cells);
    Ref<managed::Array<int32_t>> triangles = managed::Array<int32_t>::New(6 * cells);
    const ZelvoEngine::Rect& uv = cachedUv;
    const float thirdW = uv.width / 3, thirdH = uv.height / 3;
    for (int32_t j = 0; j < rows; ++j)
    {
        for (int32_t i = 0; i < columns; ++i)
        {
            const int32_t n = j * columns + i;
            // Centres the grid on the object. The halves are taken in float: five columns start at
            // -2.5 cells and end at 2.5, where an integer half would shift them.
            const float x0 = (static_cast<float>(i) - static_cast<float>(columns) / 2) * cellW;
            const float y0 = (static_cast<float>(j) - static_cast<float>(rows) / 2) * cellH;
            (*vertices)[4 * n] = Vector3(x0, y0, 0);
            (*vertices)[4 * n + 1] = Vector3(x0, y0 + cellH, 0);
            (*vertices)[4 * n + 2] = Vector3(x0 + cellW, y0 + cellH, 0);
            (*vertices)[4 * n + 3] = Vector3(x0 + cellW, y0, 0);
            // The first column takes the left third, the last the right third and those between
            // the middle one. With uv.x = 0 and a width of 0.3, five columns start at 0, 0.1, 0.1,
            // 0.1 and 0.2. A single column counts as the first.
            const float u = i == 0 ? uv.x : i == columns - 1 ? uv.x + 2 * uv.width / 3 : uv.x + thirdW;
            const float v = j == 0 ? uv.y : j == rows - 1 ? uv.y + 2 * uv.height / 3 : uv.y + thirdH;
            (*uvs)[4 * n] = Vector2(u, v);
            (*uvs)[4 * n + 1] = Vector2(u, v + thirdH);
            (*uvs)[4 * n + 2] = Vector2(u + thirdW, v + thirdH);
            (*uvs)[4 * n + 3] = Vector2(u + thirdW, v);
            // Both triangles run clockwise in x and y and share the diagonal from corner 0 to
            // corner 2, so the cell faces one way.
            const int32_t quad[6] = {4 * n, 4 * n + 1, 4 * n + 2, 4 * n + 2, 4 * n + 3, 4 * n};
            for (int32_t t = 0; t < 6; ++t)
                (*triangles)[6 * n + t] = quad[t];
        }
    }
    Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
    mesh->set_name(SpriteQuad::MeshName(SpriteQuad::kGridPrefix, builtWidth, builtHeight));
    SpriteQuad::MarkEditorMesh(mesh);
    mesh->set_vertices(vertices);
    mesh->set_uv(uvs);
    mesh->set_triangles(triangles);
    GetComponent<ZelvoEngine::MeshFilter>()->set_sharedMesh(mesh);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
}

void SlicedAtlasSprite::Start()
{
    if (!ZelvoEngine::Application::get_isPlaying())
        return;
    sprite = AtlasSprite::LoadAtlasPrefab()->GetSprite(GetComponent<AtlasSprite>()->spriteId);
    Rebuild(sprite);
}

// The mesh was created by BuildGrid and not loaded as an asset, so it is handed over for
// destruction with the component.
void SlicedAtlasSprite::OnDestroy() { SpriteQuad::DestroySharedMesh(GetComponent<ZelvoEngine::MeshFilter>()); }

void SlicedAtlasSprite::RefreshInEditor()
{
    if (ZelvoEngine::Application::get_isPlaying() || !GetComponent<ZelvoEngine::MeshFilter>())
        return;
    RendererMaterials& materials = RendererMaterials::Get();
    Ref<ZelvoEngine::Object> material = materials.GetSharedMaterial(get_renderer());
    // Without a material that has a main texture there is nothing to show, so the atlas is not
    // even loaded.
    if (!material || !materials.GetMainTexture(material))
        return;
    // The atlas is kept after the first successful load, so later refreshes skip it; a failed load
    // is tried again next time.
    if (!atlasCache)
        atlasCache = AtlasSprite::LoadAtlasPrefab();
    if (!atlasCache)
        return;
    sprite = atlasCache->GetSprite(GetComponent<AtlasSprite>()->spriteId);
    // When no sprite is found, the grid built before stays.
    if (sprite)
        Rebuild(sprite);
}
}  // namespace Game
