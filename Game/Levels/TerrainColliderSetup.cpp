/*
 * Gives the terrain's collider child a newly built mesh when the component starts. Start gets the
 * outline from the fill builder of the Terrain2D on the same object, and BuildBandCollider passes
 * it to the collider builder's BandOf, so both routes make the same geometry. The child and its
 * collider must already exist; only the mesh is created here.
 */
#include "Game/Levels/TerrainColliderSetup.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameTags.h"
#include "Game/Levels/Terrain2D.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/LayerMask.h"
#include "ScriptApi/Physics/MeshCollider.h"
#include "ScriptApi/Rendering/Mesh.h"

MANAGED_REGISTER(Game::TerrainColliderSetup, Game::kGameImage, "", "TerrainColliderSetup")
{
    builder.Sealed();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(BuildBandCollider);
}

namespace Game
{
using managed::Ref;
using managed::String;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

void TerrainColliderSetup::Start()
{
    Ref<Terrain2D> terrain = GetComponent<Terrain2D>();
    if (!terrain || !terrain->fillBuilder)
        return;
    BuildBandCollider(get_gameObject(), terrain->fillBuilder->BuildOutline());
}

void TerrainColliderSetup::BuildBandCollider(const Ref<ZelvoEngine::GameObject>& root, const Ref<managed::List<Vector2>>& outline)
{
    if (outline.IsNull() || outline->get_Count() == 0)
        return;
    Ref<ZelvoEngine::Transform> child = root->get_transform()->Find(String::FromUtf8(TerrainConstants::colliderChildName));
    if (!child)
        return;
    Ref<ZelvoEngine::MeshCollider> collider = child->GetComponent<ZelvoEngine::MeshCollider>();
    if (!collider)
        return;
    Ref<managed::Array<Vector3>> vertices;
    Ref<managed::Array<int32_t>> triangles;
    TerrainColliderBuilder::BandOf(outline, vertices, triangles);
    Ref<ZelvoEngine::Mesh> mesh = managed::New<ZelvoEngine::Mesh>();
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    collider->set_sharedMesh(mesh);
    // Outline points are in the terrain's local space, so the child may have no offset, turn or
    // scale of its own against the root.
    child->set_localPosition(Vector3(0, 0, 0));
    child->set_localRotation(ZelvoEngine::Quaternion::get_identity());
    child->set_localScale(Vector3(1, 1, 1));
    // The layer is set on the child that holds the collider; the root keeps its own.
    collider->get_gameObject()->set_layer(ZelvoEngine::LayerMask::NameToLayer(String::FromUtf8(kGroundLayer)));
}
}  // namespace Game
