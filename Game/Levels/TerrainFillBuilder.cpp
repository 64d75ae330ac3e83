/*
 * Builds the filled body of the terrain. BuildOutline makes a polygon from the nodes,
 * FillTriangles cuts it into triangles, and Build stores both with normals and UVs in the fill
 * child's mesh. The collider code also calls BuildOutline, so a change to the outline moves the
 * collision shape too.
 */
#include "Game/Levels/TerrainFillBuilder.h"

#include <algorithm>

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/RendererMaterials.h"
#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/Triangulator.h"
#include "ScriptApi/Rendering/MeshFilter.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::TerrainFillBuilder, Game::kGameImage, "", "TerrainFillBuilder")
{
    builder.Sealed();
    MANAGED_METHOD(BuildOutline);
    MANAGED_METHOD(Build);
    MANAGED_METHOD(Clear);
    MANAGED_METHOD(SetupMaterial);
    MANAGED_METHOD(HasNoMaterial);
    MANAGED_METHOD(HasBuiltMesh);
    MANAGED_METHOD(ComputeUV);
    MANAGED_METHOD(GetRenderer);
    MANAGED_METHOD(GetGameObject);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::GameObject;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;
using Outline = managed::List<Vector2>;

Ref<Outline> TerrainFillBuilder::BuildOutline()
{
    Ref<NodeList> nodes = GetNodes();
    const int32_t count = nodes->get_Count();
    Ref<Outline> outline = managed::New<Outline>();
    Ref<managed::Array<Vector2>> corners = GetBoundsHelper()->GetCorners();
    // The list must hold at least one node, because the first and last are read without a check.
    const Vector2 first = nodes->get_Item(0)->Position();
    const Vector2 last = nodes->get_Item(count - 1)->Position();
    Vector2 start = first;
    Vector2 end = last;
    // The snap calls work on the copies; first and last keep the node positions for the
    // comparisons below.
    const int32_t startSide = GetBoundsHelper()->SnapStart(start);
    const int32_t endSide = GetBoundsHelper()->SnapEnd(end);
    if (!terrain->closed)
    {
        if (end != last)
            outline->Add(end);
        const Vector2 corner = (*corners)[endSide + 1];
        // Walking on from end reaches corner endSide + 1 first. If both ends share a side and
        // start is nearer to that corner, start lies straight ahead and no corner is needed;
        // otherwise the walk goes round the bounds.
        if ((end - corner).get_sqrMagnitude() <= (start - corner).get_sqrMagnitude() || startSide != endSide)
        {
            int32_t i = endSide;
            // The test comes last so that equal sides still make a full round: sides 2 and 2 add
            // corners 3, 4, 1, 2. Index 4 is read before the modulo turns it into 0, so the array
            // needs a fifth entry.
            do
            {
                ++i;
                outline->Add((*corners)[i]);
                i %= 4;
            } while (i != startSide);
        }
        if (start != first)
            outline->Add(start);
    }
    for (const Ref<TerrainNode>& node : *nodes)
        outline->Add(node->Position());
    // The polygon closes from its last point to its first by itself, so a repeated point would add
    // an edge of no length.
    if (outline->get_Item(outline->get_Count() - 1) == outline->get_Item(0))
        outline->RemoveAt(outline->get_Count() - 1);
    return outline;
}

Ref<managed::Array<int32_t>> TerrainFillBuilder::FillTriangles(const Ref<Outline>& outline)
{
    Ref<Triangulator> triangulator = managed::New<Triangulator>(outline->ToArray());
    Ref<managed::List<int32_t>> indices = triangulator->Triangulate();
    // Reversing the flat list flips the winding of each triangle: 0, 1, 2, 2, 3, 0 becomes 0, 3,
    // 2, 2, 1, 0.
    indices->Reverse();
    return indices->ToArray();
}

Vector2 TerrainFillBuilder::ComputeUV(Vector2 point)
{
    // With offset (1, 1) and size (2, 4), point (3, 5) maps to (1, 1). Neither size component may
    // be zero.
    return Vector2((point.x - terrain->fillTextureOffset.x) / terrain->fillTextureSize.x,
                   (point.y - terrain->fillTextureOffset.y) / terrain->fillTextureSize.y);
}

void TerrainFillBuilder::Build()
{
    if (!terrain->HasEnoughNodes() || terrain->isSelfIntersecting)
    {
        Clear();
        return;
    }
    EnsureComponents();
    ResetChildTransforms();
    Ref<Outline> outline = BuildOutline();
    Ref<managed::Array<int32_t>> triangles = FillTriangles(outline);
    const int32_t count = outline->get_Count();
    Ref<managed::Array<Vector3>> vertices = managed::Array<Vector3>::New(count);
    Ref<managed::Array<Vector3>> normals = managed::Array<Vector3>::New(count);
    Ref<managed::Array<Vector2>> uvs = managed::Array<Vector2>::New(count);
    for (int32_t i = 0; i < count; ++i)
    {
        const Vector2 point = outline->get_Item(i);
        (*vertices)[i] = Vector3(point.x, point.y, 0);
        (*normals)[i] = Vector3(0, 0, -1);
        (*uvs)[i] = ComputeUV(point);
    }
    Ref<ZelvoEngine::Mesh> mesh = GetGameObject()->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
    mesh->Clear();
    mesh->set_vertices(vertices);
    mesh->set_normals(normals);
    mesh->set_uv(uvs);
    mesh->set_triangles(triangles);
    // A material already there is kept, so Build by itself does not pick up a changed fillTexture.
    if (HasNoMaterial())
        SetupMaterial();
}

void TerrainFillBuilder::Clear()
{
    EnsureChildren();
    DestroyMeshAndMaterials(GetGameObject());
}

void TerrainFillBuilder::SetupMaterial()
{
    EnsureComponents();
    Ref<ZelvoEngine::MeshRenderer> renderer = GetRenderer();
    RendererMaterials& materials = RendererMaterials::Get();
    materials.DestroySharedMaterials(renderer);
    // The default is stored in the terrain, so once loaded it is found by later calls.
    if (!terrain->fillTexture)
        terrain->fillTexture = ZelvoEngine::Resources::Load(
            managed::String::FromUtf8(TerrainConstants::defaultFillTexturePath));
    materials.SetSharedMaterial(
        renderer, materials.CreateMaterial(managed::String::FromUtf8(TerrainConstants::fillShaderName), terrain->fillTexture));
}

bool TerrainFillBuilder::HasNoMaterial() { return !RendererMaterials::Get().GetSharedMaterial(GetRenderer()); }

// Asks without creating anything: a missing child, filter or mesh counts as not built, and so does
// a mesh emptied of vertices.
bool TerrainFillBuilder::HasBuiltMesh()
{
    Ref<GameObject> child = FindChild(TerrainConstants::fillChildName);
    if (!child)
        return false;
    Ref<ZelvoEngine::MeshFilter> filter = child->GetComponent<ZelvoEngine::MeshFilter>();
    if (!filter)
        return false;
    Ref<ZelvoEngine::Mesh> mesh = filter->get_sharedMesh();
    return mesh && mesh->get_vertexCount() > 0;
}

Ref<ZelvoEngine::MeshRenderer> TerrainFillBuilder::GetRenderer()
{
    return GetGameObject()->GetComponent<ZelvoEngine::MeshRenderer>();
}

Ref<GameObject> TerrainFillBuilder::GetGameObject() { return FindChild(TerrainConstants::fillChildName); }
}  // namespace Game
