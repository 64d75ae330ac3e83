#pragma once
// SpriteQuad: the small meshes of the flat graphics. Pixel sizes become world units at 20/768 units
// per pixel (a 768-pixel-high layout spans 20 units).
#include "Game/Utility/SpriteDef.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/MeshFilter.h"

namespace Game
{
struct SpriteQuad
{
    static constexpr float kUnitsPerPixel = 20.0f / 768.0f;
    static constexpr const char* kQuadPrefix = "SpriteQuad_";
    static constexpr const char* kGridPrefix = "SpriteGrid_";
    static constexpr const char* kSizeSeparator = "x";
    // The atlas prefab in the resources (a game object with the SpriteAtlas component).
    static constexpr const char* kAtlasPrefabPath = "SpriteAtlasPrefab";

    // Pixel arithmetic as script code does it, for numbers as large as a sprite table holds: integer
    // sums and products wrap, and a float truncates toward zero, saturating outside the integer range
    // (not a number gives 0).
    static int32_t Wrap(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(value))); }
    static int32_t Truncate(float value);

    // A new mesh of one w x h pixel quad centred at pixel position (px, py) (negated, as the sprite
    // fields place it), set as the filter's shared mesh; vertices lower left, upper left, upper
    // right, lower right.
    static managed::Ref<ZelvoEngine::Mesh> BuildQuad(const managed::Ref<ZelvoEngine::MeshFilter>& filter, int32_t w,
                                                     int32_t h, int32_t px, int32_t py);
    // The four UVs of the rectangle in vertex order, inset by (bx, by).
    static managed::Ref<managed::Array<ZelvoEngine::Vector2>> RectUvs(ZelvoEngine::Rect rect, float bx, float by);
    // The same four UVs written to out[0..3].
    static void WriteRectUvs(ZelvoEngine::Vector2* out, ZelvoEngine::Rect rect, float bx, float by);
    // Centres and sizes the object's box collider on the mesh bounds, keeping its depth.
    static void FitCollider(const managed::Ref<ZelvoEngine::GameObject>& gameObject, const managed::Ref<ZelvoEngine::Mesh>& mesh);
    // Marks meshes made outside play mode as not saved with the scene.
    static void MarkEditorMesh(const managed::Ref<ZelvoEngine::Mesh>& mesh);
    // The name of a mesh: prefix + width + separator + height.
    static managed::Ref<managed::String> MeshName(const char* prefix, int32_t width, int32_t height);
    // Destroy the filter's shared mesh or the mesh, deferred while the game runs.
    static void DestroySharedMesh(const managed::Ref<ZelvoEngine::MeshFilter>& filter);
    static void DestroyMesh(const managed::Ref<ZelvoEngine::Mesh>& mesh);
};
}  // namespace Game
