#pragma once
// TerrainFillBuilder: closes the node line against the edge of the terrain's bounds into the fill
// polygon and triangulates it into the fill child's mesh, with a material showing the fill texture.
#include "Game/Levels/TerrainBuilderBase.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Rendering/MeshRenderer.h"

namespace Game
{
class TerrainFillBuilder final : public TerrainBuilderBase
{
    MANAGED_CLASS(TerrainFillBuilder, TerrainBuilderBase)
public:
    using TerrainBuilderBase::TerrainBuilderBase;
    using Vector2 = ZelvoEngine::Vector2;

    // Last node, projected end, corners, projected start, first node ... (open terrain); the nodes
    // alone for a closed one; a repeated last point dropped.
    managed::Ref<managed::List<Vector2>> BuildOutline();
    void Build();
    void Clear();
    void SetupMaterial();
    bool HasNoMaterial();
    bool HasBuiltMesh();
    Vector2 ComputeUV(Vector2 point);
    managed::Ref<ZelvoEngine::MeshRenderer> GetRenderer();
    managed::Ref<ZelvoEngine::GameObject> GetGameObject();

    // The triangles of an outline as the fill mesh holds them: ear clipping, reversed.
    static managed::Ref<managed::Array<int32_t>> FillTriangles(const managed::Ref<managed::List<Vector2>>& outline);
};
}  // namespace Game
