#pragma once
// TerrainColliderBuilder: extrudes the fill outline into a closed band of quads, colliderDepth deep,
// as the shared mesh of the collider child's mesh collider.
#include "Game/Levels/TerrainBuilderBase.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Physics/MeshCollider.h"

namespace Game
{
class TerrainColliderBuilder final : public TerrainBuilderBase
{
    MANAGED_CLASS(TerrainColliderBuilder, TerrainBuilderBase)
public:
    using TerrainBuilderBase::TerrainBuilderBase;
    using Vector2 = ZelvoEngine::Vector2;

    void Build();
    void ClearMesh();
    void Clear();
    managed::Ref<ZelvoEngine::MeshCollider> GetCollider();
    managed::Ref<ZelvoEngine::GameObject> GetGameObject();

    // Two vertices per outline point (z = -depth/2 and +depth/2) and six indices per point, the
    // last quad joining the last point to the first.
    static void BandOf(const managed::Ref<managed::List<Vector2>>& outline,
                       managed::Ref<managed::Array<ZelvoEngine::Vector3>>& vertices,
                       managed::Ref<managed::Array<int32_t>>& triangles);
};
}  // namespace Game
