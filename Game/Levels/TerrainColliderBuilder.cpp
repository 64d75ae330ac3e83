/*
 * Keeps the collider child's mesh in step with the terrain's nodes. Build takes its outline from
 * the terrain's fill builder, so collider and fill share one shape, and BandOf turns that outline
 * into arrays without touching the terrain. ClearMesh empties the mesh but keeps it, while Clear
 * destroys it, so EnsureComponents has to run before the mesh is used again.
 */
#include "Game/Levels/TerrainColliderBuilder.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/Terrain2D.h"

MANAGED_REGISTER(Game::TerrainColliderBuilder, Game::kGameImage, "", "TerrainColliderBuilder")
{
    builder.Sealed();
    MANAGED_METHOD(Build);
    MANAGED_METHOD(ClearMesh);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(GetCollider);
    MANAGED_METHOD(GetGameObject);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

void TerrainColliderBuilder::BandOf(const Ref<managed::List<Vector2>>& outline, Ref<managed::Array<Vector3>>& vertices,
                                    Ref<managed::Array<int32_t>>& triangles)
{
    const int32_t count = outline->get_Count();
    const int32_t vertexCount = 2 * count;
    const float halfDepth = TerrainConstants::colliderDepth / 2;
    vertices = managed::Array<Vector3>::New(vertexCount);
    triangles = managed::Array<int32_t>::New(6 * count);
    for (int32_t k = 0; k < count; ++k)
    {
        const Vector2 point = outline->get_Item(k);
        (*vertices)[2 * k] = Vector3(point.x, point.y, -halfDepth);
        (*vertices)[2 * k + 1] = Vector3(point.x, point.y, halfDepth);
        // The modulo joins the last quad to the first: 3 points give 6 vertices, and k = 2 yields
        // 4, 5, 6, 6, 5, 7, stored as 4, 5, 0, 0, 5, 1.
        const int32_t quad[6] = {2 * k, 2 * k + 1, 2 * k + 2, 2 * k + 2, 2 * k + 1, 2 * k + 3};
        for (int32_t i = 0; i < 6; ++i)
            (*triangles)[6 * k + i] = quad[i] % vertexCount;
    }
}

void TerrainColliderBuilder::Build()
{
    if (!terrain->HasEnoughNodes() || terrain->isSelfIntersecting)
    {
        Clear();
        return;
    }
    // Supplies the child, collider and mesh that the lines below use unchecked, so it must come
    // first.
    EnsureComponents();
    Ref<managed::Array<Vector3>> vertices;
    Ref<managed::Array<int32_t>> triangles;
    BandOf(terrain->fillBuilder->BuildOutline(), vertices, triangles);
    Ref<ZelvoEngine::Mesh> mesh = GetCollider()->get_sharedMesh();
    // Emptying first keeps old triangles from pointing past the end of a shorter vertex array.
    mesh->Clear();
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    // The collider takes the changed mesh again.
    GetCollider()->set_sharedMesh(mesh);
    ResetChildTransforms();
}

void TerrainColliderBuilder::ClearMesh()
{
    EnsureComponents();
    GetCollider()->get_sharedMesh()->Clear();
    ResetChildTransforms();
}

void TerrainColliderBuilder::Clear()
{
    // Ensures the child but not its components, so the collider and mesh are each tested below.
    EnsureChildren();
    if (Ref<ZelvoEngine::MeshCollider> collider = GetGameObject()->GetComponent<ZelvoEngine::MeshCollider>())
        if (Ref<ZelvoEngine::Mesh> mesh = collider->get_sharedMesh())
            ZelvoEngine::Object::DestroyImmediate(mesh.Get());
}

Ref<ZelvoEngine::MeshCollider> TerrainColliderBuilder::GetCollider()
{
    return GetGameObject()->GetComponent<ZelvoEngine::MeshCollider>();
}

Ref<ZelvoEngine::GameObject> TerrainColliderBuilder::GetGameObject() { return FindChild(TerrainConstants::colliderChildName); }
}  // namespace Game
