/*
 * Builds a four-corner mesh once, hands it to the object's mesh filter and maps a block of grid
 * cells onto it through texture coordinates. Start makes the quad before it applies the cell
 * fields, since SetCells can write coordinates only to a mesh that exists. Later calls of SetCells
 * change the coordinates and leave the corners alone.
 */
#include "Game/Contraption/LevelObjects/GridQuad.h"

#include <algorithm>

#include "Game/Contraption/LevelObjects/AtlasInset.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SettingCheck.h"
#include "ScriptApi/Math/Vector3.h"

MANAGED_REGISTER(Game::GridQuad, Game::kGameImage, "", "GridQuad")
{
    MANAGED_FIELD(cellX);
    MANAGED_FIELD(cellY);
    MANAGED_FIELD(cellsWide);
    MANAGED_FIELD(cellsHigh);
    MANAGED_FIELD(gridSize);
    MANAGED_FIELD(built).Private();
    MANAGED_FIELD(mesh).Private();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(GetMesh);
    MANAGED_METHOD(SetUVs);
    MANAGED_METHOD(BuildQuad);
    MANAGED_METHOD(SetCells);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

namespace
{
// Two triangles that share the diagonal from corner 1 to corner 3 and wind the same way, so both
// face the same side.
constexpr int32_t kGridTriangles[6] = {0, 1, 3, 3, 1, 2};
}  // namespace

void GridQuad::Start()
{
    BuildQuad(GetComponent<ZelvoEngine::MeshFilter>());
    SetCells(cellX, cellY, cellsWide, cellsHigh);
}

// Replaces the coordinates without touching the cell fields; the next SetCells overwrites them.
void GridQuad::SetUVs(Ref<managed::Array<Vector2>> coordinates)
{
    if (mesh)
        mesh->set_uv(coordinates);
}

void GridQuad::BuildQuad(Ref<ZelvoEngine::MeshFilter> filter)
{
    if (built || !filter)
        return;
    mesh = managed::New<ZelvoEngine::Mesh>();
    mesh->set_name(managed::String::FromUtf8("GridQuad"));
    Ref<managed::Array<Vector3>> corners = managed::Array<Vector3>::New(4);
    corners->Data()[0] = Vector3(-1, -1, 0);
    corners->Data()[1] = Vector3(-1, 1, 0);
    corners->Data()[2] = Vector3(1, 1, 0);
    corners->Data()[3] = Vector3(1, -1, 0);
    Ref<managed::Array<int32_t>> triangles = managed::Array<int32_t>::New(6);
    std::copy(std::begin(kGridTriangles), std::end(kGridTriangles), triangles->Data());
    // Vertices go in before the triangles that index them, and normals and bounds are computed
    // from both.
    mesh->set_vertices(corners);
    mesh->set_triangles(triangles);
    filter->set_sharedMesh(mesh);
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    built = true;
}

void GridQuad::SetCells(int32_t x, int32_t y, int32_t wide, int32_t high)
{
    cellX = x;
    cellY = y;
    cellsWide = wide;
    cellsHigh = high;
    gridSize = CheckSetting(gridSize, 1, kMaxGridSize, "gridSize", this);
    if (!mesh)
        return;
    // The corner signs are the mesh's own vertices.
    Ref<managed::Array<Vector3>> corners = mesh->get_vertices();
    Ref<managed::Array<Vector2>> coordinates = managed::Array<Vector2>::New(corners->GetLength());
    // Corners 0 and 1 pass -1 for x and corners 2 and 3 pass 1; for y, corners 0 and 3 pass -1 and
    // corners 1 and 2 pass 1.
    for (int32_t i = 0; i < corners->GetLength(); ++i)
        coordinates->Data()[i] = Vector2(AtlasInsetCoordinate(x, wide, gridSize, corners->Data()[i].x),
                                         AtlasInsetCoordinate(y, high, gridSize, corners->Data()[i].y));
    mesh->set_uv(coordinates);
}
}  // namespace Game
