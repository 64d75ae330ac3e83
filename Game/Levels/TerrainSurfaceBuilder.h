#pragma once
// TerrainSurfaceBuilder: the textured strip along the node line, reaching each node's layer width
// to the right of the direction of travel. Every node picks a texture layer; one material blends up
// to four layers, told which by a control texture of one pixel per node (channel = layer mod 4).
// The builder makes the strip, the control textures (run-time only) and the materials, and keeps
// the nodes' layer indices in line when layers come and go.
#include "Game/Levels/TerrainBuilderBase.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/MeshRenderer.h"
#include "ScriptApi/Rendering/Texture2D.h"

namespace Game
{
class TerrainSurfaceBuilder final : public TerrainBuilderBase
{
    MANAGED_CLASS(TerrainSurfaceBuilder, TerrainBuilderBase)
public:
    using Vector2 = ZelvoEngine::Vector2;
    using Vector3 = ZelvoEngine::Vector3;
    using LayerList = managed::List<managed::Ref<TerrainTextureLayer>>;

    TerrainSurfaceBuilder() = default;
    explicit TerrainSurfaceBuilder(managed::Ref<Terrain2D> terrain_);

    // Vertex 2j is node j, 2j + 1 its outer-edge point; u is the line's length up to the node, v
    // the node's index; red 1 on the line, 0 on the outer edge. Cleared for fewer than two nodes.
    void Build();
    void Clear();
    // A strip's texture coordinates and colours from its vertex pairs (node, outer point). The
    // second coordinates are (length, 1 on the line and 0 outside), the red of the colours as a
    // coordinate across the strip for shaders that cannot read colours as coordinates. A lone last
    // vertex (an odd count) keeps (0, 0) in both.
    static void StripAttributes(const managed::Ref<managed::Array<Vector3>>& vertices,
                                managed::Ref<managed::Array<Vector2>>& uvs, managed::Ref<managed::Array<Vector2>>& across,
                                managed::Ref<managed::Array<ZelvoEngine::Color>>& colours);
    // One new material per control texture, each with its up to four layers.
    void SetupMaterials();
    // Control textures in line with the layers (count) and nodes (width and pixels); without force
    // a texture of the right width is kept and only rewritten.
    void UpdateControlTextures(bool force);
    void RefreshControlTextures() { UpdateControlTextures(false); }
    // The level data's control texture in place of the created ones, then SetupMaterials. It is
    // kept by updates without force, whatever its width: the level data stores no nodes to size it.
    void UseLoadedControlTexture(const managed::Ref<ZelvoEngine::Texture2D>& control);
    int32_t ControlTextureCount();
    // The node count rounded up to a power of two; 1 for no nodes.
    int32_t ControlTextureWidth();
    managed::Ref<ZelvoEngine::Texture2D> CreateControlTexture(ZelvoEngine::Color colour);
    // A terrain without layers gets the default one and a single red control texture.
    void EnsureDefaultLayer();
    static managed::Ref<TerrainTextureLayer> CreateDefaultLayer();
    void AddLayer();
    // Nodes on the removed layer go to layer 0, nodes above it move down one.
    void RemoveLayer(int32_t index);
    // Destroys every control texture at once and empties the list.
    void DestroyCreatedTextures();
    bool HasNoMaterial();
    float NodeWidth(int32_t index);
    managed::Ref<ZelvoEngine::MeshRenderer> GetRenderer();
    managed::Ref<ZelvoEngine::GameObject> GetGameObject();

    // One point per node at its layer's width, a crossing part collapsed onto the crossing point.
    managed::Ref<managed::List<Vector3>> ComputeOuterEdge();
    Vector3 InnerOuterPoint(int32_t index);
    Vector3 StartOuterPoint();
    Vector3 EndOuterPoint();

    managed::Ref<managed::List<managed::Ref<ZelvoEngine::Object>>> controlTextures;
    managed::Ref<managed::List<Vector3>> outerEdge;

private:
    managed::Ref<ZelvoEngine::Texture2D> loadedControl;

    // The end node's outer point: the node itself when it lies on the side it snaps to, else where
    // the ray towards that side meets the line parallel to the end segment at the layer's width.
    Vector3 EndPoint(int32_t node, int32_t neighbour, Vector2 snapped);
    void ApplyControlTexture(const managed::Ref<ZelvoEngine::Object>& material, const managed::Ref<ZelvoEngine::Texture2D>& control);
    void FillControlTexture(const managed::Ref<ZelvoEngine::Texture2D>& control, int32_t index);
};
}  // namespace Game
