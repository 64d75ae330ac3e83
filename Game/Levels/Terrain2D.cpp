/*
 * Holds the terrain's node list and drives the four helpers that turn it into meshes. Awake makes
 * the helpers before anything else, because FitBounds and both rebuild steps call through them.
 * ValidateNodes repairs the nodes in place, so the helpers, which reach the same list through
 * their reference back to the terrain, work on the repaired line. IntersectsPath serves the
 * self-intersection test here and the bounds helper's choice of a side.
 */
#include "Game/Levels/Terrain2D.h"

#include <cmath>

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/TerrainGeometry.h"

MANAGED_REGISTER(Game::Terrain2D, Game::kGameImage, "", "Terrain2D")
{
    MANAGED_FIELD(nodes);
    MANAGED_FIELD(bounds);
    MANAGED_FIELD(fillTexture);
    MANAGED_FIELD(fillTextureSize);
    MANAGED_FIELD(fillTextureOffset);
    MANAGED_FIELD(closed);
    MANAGED_FIELD(skipCollider);
    MANAGED_FIELD(layers);
    MANAGED_FIELD(fillBuilder).Private();
    MANAGED_FIELD(surfaceBuilder).Private();
    MANAGED_FIELD(colliderBuilder).Private();
    MANAGED_FIELD(boundsHelper).Private();
    MANAGED_FIELD(isSelfIntersecting).Private();
    MANAGED_METHOD(get_FillBuilder);
    MANAGED_METHOD(get_SurfaceBuilder);
    MANAGED_METHOD(get_ColliderBuilder);
    MANAGED_METHOD(get_BoundsHelper);
    MANAGED_METHOD(get_IsSelfIntersecting);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(HasEnoughNodes);
    MANAGED_METHOD(ValidateNodes);
    MANAGED_METHOD(FitBounds);
    MANAGED_METHOD(RebuildMaterials);
    MANAGED_METHOD(RebuildMeshes);
    MANAGED_METHOD(IntersectsPath);
    MANAGED_METHOD(ClearTerrain);
    MANAGED_METHOD(AddNode);
    MANAGED_METHOD(RemoveNode);
    MANAGED_METHOD(CopyCoordinate);
    MANAGED_METHOD(ReplaceNodes);
}

namespace Game
{
using managed::Ref;

void Terrain2D::Construct()
{
    MonoBehaviour::Construct();
    nodes = managed::New<managed::List<Ref<TerrainNode>>>();
    layers = managed::New<managed::List<Ref<TerrainTextureLayer>>>();
}

void Terrain2D::MakeHelpers()
{
    Ref<Terrain2D> self(this);
    boundsHelper = managed::New<TerrainBoundsHelper>(self);
    fillBuilder = managed::New<TerrainFillBuilder>(self);
    surfaceBuilder = managed::New<TerrainSurfaceBuilder>(self);
    colliderBuilder = managed::New<TerrainColliderBuilder>(self);
}

void Terrain2D::Awake()
{
    MakeHelpers();
    // A stored fill mesh means the terrain was built before, so the nodes, bounds and meshes are
    // left as they are.
    if (fillBuilder->HasBuiltMesh())
    {
        surfaceBuilder->UpdateControlTextures(true);
        return;
    }
    ValidateNodes();
    FitBounds();
    RebuildMaterials();
    RebuildMeshes();
}

void Terrain2D::OnDestroy()
{
    // The builder is null until MakeHelpers has run.
    if (surfaceBuilder)
        surfaceBuilder->DestroyCreatedTextures();
}

bool Terrain2D::HasEnoughNodes() { return !nodes.IsNull() && nodes->get_Count() > 1; }

void Terrain2D::ValidateNodes()
{
    const int32_t count = nodes->get_Count();
    // Runs before the comparison and arithmetic below, so that these work on numbers. The list
    // keeps its length throughout, so count stays valid.
    for (const Ref<TerrainNode>& node : *nodes)
    {
        if (std::isnan(node->x))
            node->x = 0;
        if (std::isnan(node->y))
            node->y = 0;
    }
    // An open line must not end on its own start. With the last node equal to the first at (0, 0)
    // and the one before it at (4, 0), the last moves to (2, 0). Three nodes are the least for
    // which that previous node is not the first one.
    if (count > 2 && !closed)
    {
        Ref<TerrainNode> last = nodes->get_Item(count - 1);
        if (*last == *nodes->get_Item(0))
        {
            const Vector2 previous = nodes->get_Item(count - 2)->Position();
            const Vector2 moved = last->Position() - (last->Position() - previous) * 0.5f;
            last->x = moved.x;
            last->y = moved.y;
        }
    }
    // Overwrites the last node instead of appending one, so a closed terrain's list has to include
    // a place for the closing node.
    if (count > 2 && closed)
        nodes->get_Item(count - 1)->CopyFrom(nodes->get_Item(0));
    if (TerrainConstants::checkSelfIntersection)
    {
        isSelfIntersecting = false;
        // The closing segment of a closed terrain meets the first one at the shared node, so it is
        // left out of the test.
        const int32_t limit = count - (closed ? 1 : 0);
        // Tests segment (j + 1, j + 2) against the segments before node j; segment (j, j + 1) is
        // skipped because it shares a node with it. With five open nodes, j = 2 tests 3-4 against
        // 0-1 and 1-2.
        for (int32_t j = 1; j + 2 < limit; ++j)
            if (IntersectsPath(0, j, nodes->get_Item(j + 1)->Position(), nodes->get_Item(j + 2)->Position()))
                isSelfIntersecting = true;
    }
}

void Terrain2D::FitBounds() { boundsHelper->FitToNodes(); }

void Terrain2D::RebuildMaterials()
{
    fillBuilder->SetupMaterial();
    surfaceBuilder->UpdateControlTextures(true);
    surfaceBuilder->SetupMaterials();
}

void Terrain2D::RebuildMeshes()
{
    fillBuilder->Build();
    surfaceBuilder->Build();
    // Clearing, rather than just not building, removes a collider mesh left from an earlier build.
    if (skipCollider)
        colliderBuilder->ClearMesh();
    else
        colliderBuilder->Build();
}

// Reads node i + 1, so end must be below the node count; an empty range gives false.
bool Terrain2D::IntersectsPath(int32_t first, int32_t end, Vector2 s, Vector2 t)
{
    for (int32_t i = first; i < end; ++i)
        if (TerrainGeometry::SegmentsCross(nodes->get_Item(i)->Position(), nodes->get_Item(i + 1)->Position(), s, t))
            return true;
    return false;
}
}  // namespace Game
