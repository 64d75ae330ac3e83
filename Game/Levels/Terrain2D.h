#pragma once
// Terrain2D: a polyline of nodes made into the visible and solid ground of a level: the fill (the
// area between the line and the edge of the bounds), the surface strip and the collider band, each
// the mesh of a child object. At start-up a terrain whose fill is stored only refreshes its control
// textures; otherwise it runs the rebuild sequence ValidateNodes, FitBounds, RebuildMaterials,
// RebuildMeshes, which the level-building code also runs after changing nodes.
#include "Game/Levels/TerrainBoundsHelper.h"
#include "Game/Levels/TerrainColliderBuilder.h"
#include "Game/Levels/TerrainConstants.h"
#include "Game/Levels/TerrainFillBuilder.h"
#include "Game/Levels/TerrainSurfaceBuilder.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Rect.h"

namespace Game
{
class Terrain2D final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(Terrain2D, ZelvoEngine::MonoBehaviour)
public:
    using Vector2 = ZelvoEngine::Vector2;

    void Construct();

    managed::Ref<managed::List<managed::Ref<TerrainNode>>> nodes;
    ZelvoEngine::Rect bounds;
    managed::Ref<ZelvoEngine::Object> fillTexture;
    Vector2 fillTextureSize = TerrainConstants::defaultFillTextureSize;
    Vector2 fillTextureOffset = TerrainConstants::defaultFillTextureOffset;
    bool closed = TerrainConstants::defaultClosed;
    bool skipCollider = TerrainConstants::defaultSkipCollider;
    managed::Ref<managed::List<managed::Ref<TerrainTextureLayer>>> layers;
    managed::Ref<TerrainFillBuilder> fillBuilder;
    managed::Ref<TerrainSurfaceBuilder> surfaceBuilder;
    managed::Ref<TerrainColliderBuilder> colliderBuilder;
    managed::Ref<TerrainBoundsHelper> boundsHelper;
    bool isSelfIntersecting = false;

    managed::Ref<TerrainFillBuilder> get_FillBuilder() { return fillBuilder; }
    managed::Ref<TerrainSurfaceBuilder> get_SurfaceBuilder() { return surfaceBuilder; }
    managed::Ref<TerrainColliderBuilder> get_ColliderBuilder() { return colliderBuilder; }
    managed::Ref<TerrainBoundsHelper> get_BoundsHelper() { return boundsHelper; }
    bool get_IsSelfIntersecting() const { return isSelfIntersecting; }

    void Awake();
    void OnDestroy();

    bool HasEnoughNodes();
    // Repairs coordinates that are not numbers; moves an open terrain's repeated last node halfway
    // back; closes a closed one.
    void ValidateNodes();
    void FitBounds();
    void RebuildMaterials();
    void RebuildMeshes();
    // Whether s-t crosses a node segment (i, i + 1) for first <= i < end.
    bool IntersectsPath(int32_t first, int32_t end, Vector2 s, Vector2 t);

    // Point editing (Terrain2DEditing.cpp). Each edit but the coordinate copy refreshes the control textures.
    // No nodes, bounds (0, 0, 0, 0), and the builders' meshes cleared.
    void ClearTerrain();
    // A node at (x, y) inserted at index, with the layer of the node before it (or, at 0, of the
    // node it displaces). An index outside 0 to the count changes nothing.
    void AddNode(int32_t index, float x, float y);
    // With closeGap the nodes after it move back by the removed segment. An index outside the
    // list changes nothing.
    void RemoveNode(int32_t index, bool closeGap);
    // The y (vertical) or x of source copied to target; indices outside the list change nothing.
    void CopyCoordinate(int32_t target, int32_t source, bool vertical);
    // Nodes first to last replaced by new nodes at the positions (last = first - 1 inserts).
    // Refused without change when the result would exceed maxNodes or the range is not one of
    // the list. True when done.
    bool ReplaceNodes(const managed::Ref<managed::Array<Vector2>>& positions, int32_t first, int32_t last);

    // The four helpers, bound to this terrain.
    void MakeHelpers();
};
}  // namespace Game
