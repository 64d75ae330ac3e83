#pragma once
// The generated scenery of the demo's contraption level (Data/Demo/contraption-level.json): the
// ground's terrain block with a low hill stamped between the build area and the goal (a terrain
// stamp with the noise weight only, the preset table's first noise preset and a fixed seed), and
// the fill and rim meshes of two bushes built by shape meshes, with texture coordinates that tile
// the leaves' drawing over them. The shipped description holds the
// plain meshes this writes, and the game's small terrain pieces (Data/Demo/game.json) and the other
// demo levels' grounds the grass strips it makes for their nodes; the demo's scenery test keeps them
// equal and, with DEMO_SCENERY_OUT=<file>, writes the JSON here to that file for pasting into the
// descriptions.
//
// Runs in a started game engine, on scene objects its caller made: a ground with a terrain and a
// terrain stamp, and bushes with a shape path and a shape mesh with fill and rim materials.
// Header only: its users link the game library.
#include <cstdio>
#include <string>
#include <vector>

#include "Game/Levels/Terrain2D.h"
#include "Game/Levels/TerrainFillBuilder.h"
#include "Game/Levels/TerrainPresetTable.h"
#include "Game/Levels/TerrainStamp.h"
#include "Game/Levels/TerrainSurfaceBuilder.h"
#include "Game/Utility/ShapeMesh.h"
#include "Game/Utility/ShapePath.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Rendering/Mesh.h"
#include "ScriptApi/Rendering/MeshFilter.h"

namespace demoscenery
{
using ZelvoEngine::Vector2;
using ZelvoEngine::Vector3;

// The flat ground from the level's left edge to its right one; the stamp's rectangle lies between
// the two middle nodes, clear of the build area at 0 and ending short of the goal at 40, its far
// side in the intro's first view (x 32.5 to 47.5).
inline const std::vector<Vector2> kGroundNodes = {{-10, 0}, {23, 0}, {37, 0}, {50, 0}};
inline constexpr float kGroundBottom = -10;
inline constexpr Vector2 kHillCentre{30, 0.45f};
inline constexpr Vector2 kHillSize{12, 0.9f};
inline constexpr float kHillSpacing = 0.5f;
inline constexpr int32_t kHillSeed = 1003;
// The grass strip along the line: its texture repeats every 2 units and reaches 0.5 below the
// line. The bounds reach further left, right and up than down, so that both ends snap to the bottom
// and the strip keeps its width up to them.
inline constexpr Vector2 kGrassSize{2, 0.5f};
inline const ZelvoEngine::Rect kGroundBounds{-25, -10, 90, 22};

// Each bush a closed outline of four smooth points about its centre (on the ground line, behind it).
struct BushShape
{
    Vector3 centre;
    float halfWidth;
    float height;
};
inline const BushShape kBushes[2] = {{{34, 0.2f, 1}, 1.1f, 1.3f}, {{44.5f, 0, 1}, 0.9f, 1.0f}};
// More samples than the 300 vertices of a mesh the device's dynamic batching takes: each piece is a
// draw of its own until the static mesh batcher combines them.
inline constexpr int32_t kBushSamples = 301;
inline constexpr float kBushRimWidth = 0.08f;
// The leaves' repeating drawing covers this many units each way.
inline constexpr float kBushLeafTile = 2;

struct Mesh2D
{
    std::vector<Vector3> vertices;
    std::vector<int32_t> indices;
    std::vector<Vector2> uvs;  // none, or one a vertex
};

struct Ground
{
    std::vector<Vector2> nodes;
    Mesh2D fill;  // the outline down to the ground's bottom, clockwise as the collider band reads it
    Mesh2D edge;  // the surface builder's grass strip along the nodes
};

struct Bush
{
    Vector3 position;  // of the fill object
    Mesh2D fill;
    Vector3 rimPosition;  // of the rim object, behind the fill
    Mesh2D rim;
};

inline Mesh2D MeshOf(const managed::Ref<ZelvoEngine::GameObject>& object)
{
    Mesh2D mesh;
    managed::Ref<ZelvoEngine::Mesh> shared = object->GetComponent<ZelvoEngine::MeshFilter>()->get_sharedMesh();
    managed::Ref<managed::Array<Vector3>> vertices = shared->get_vertices();
    for (int32_t i = 0; i < vertices->GetLength(); ++i)
        mesh.vertices.push_back((*vertices)[i]);
    managed::Ref<managed::Array<int32_t>> triangles = shared->get_triangles();
    for (int32_t i = 0; i < triangles->GetLength(); ++i)
        mesh.indices.push_back((*triangles)[i]);
    return mesh;
}

// The grass strip the terrain's surface builder makes along the nodes within the bounds (grown to
// hold the nodes).
inline Mesh2D GrassStrip(const managed::Ref<Game::Terrain2D>& terrain, const std::vector<Vector2>& nodes, ZelvoEngine::Rect bounds)
{
    terrain->nodes->Clear();
    for (Vector2 node : nodes)
        terrain->nodes->Add(managed::New<Game::TerrainNode>(node.x, node.y));
    terrain->layers->Clear();
    managed::Ref<Game::TerrainTextureLayer> grass = managed::New<Game::TerrainTextureLayer>();
    grass->size = kGrassSize;
    terrain->layers->Add(grass);
    terrain->bounds = bounds;
    terrain->FitBounds();
    terrain->surfaceBuilder->Build();
    return MeshOf(terrain->surfaceBuilder->GetGameObject());
}

inline Ground StampGround(const managed::Ref<Game::Terrain2D>& terrain, const managed::Ref<Game::TerrainStamp>& stamp)
{
    terrain->nodes->Clear();
    for (Vector2 node : kGroundNodes)
        terrain->nodes->Add(managed::New<Game::TerrainNode>(node.x, node.y));
    stamp->replaceWholeCurve = false;
    stamp->centre = kHillCentre;
    stamp->size = kHillSize;
    stamp->spacing = kHillSpacing;
    stamp->angle = 0;
    stamp->noiseSettings = managed::Cast<Game::NoisePreset>(Game::TerrainPresetTable::GetDefault(0));
    stamp->generatorWeights = Game::TerrainStamp::FloatArray::New(4);
    (*stamp->generatorWeights)[0] = 1;
    ZelvoEngine::Random::set_seed(kHillSeed);
    stamp->Generate();

    Ground ground;
    for (const managed::Ref<Game::TerrainNode>& node : *terrain->nodes)
        ground.nodes.push_back(node->Position());
    auto outline = managed::New<managed::List<Vector2>>();
    outline->Add(Vector2(ground.nodes.front().x, kGroundBottom));
    for (Vector2 node : ground.nodes)
        outline->Add(node);
    outline->Add(Vector2(ground.nodes.back().x, kGroundBottom));
    for (Vector2 point : *outline)
        ground.fill.vertices.push_back(Vector3(point.x, point.y, 0));
    managed::Ref<managed::Array<int32_t>> triangles = Game::TerrainFillBuilder::FillTriangles(outline);
    for (int32_t i = 0; i < triangles->GetLength(); ++i)
        ground.fill.indices.push_back((*triangles)[i]);
    ground.edge = GrassStrip(terrain, ground.nodes, kGroundBounds);
    return ground;
}

// The path's points and its mesh built about the object's origin; the object is put at the bush's
// centre, so the fill's position is that centre and the rim's lies behind it.
inline Bush BuildBush(const managed::Ref<Game::ShapePath>& path, const managed::Ref<Game::ShapeMesh>& shape, int index)
{
    const BushShape& bush = kBushes[index];
    path->closed = true;
    path->sampleCount = kBushSamples;
    path->points = managed::New<Game::ShapePointList>();
    const float w = bush.halfWidth, h = bush.height, handle = 0.55f;
    // Clockwise as the camera sees it: bottom left, up over the top, bottom right.
    path->points->AddSmooth(Vector3(-w, 0, 0), Vector3(-0.2f * w, handle * h, 0));
    path->points->AddSmooth(Vector3(0, h, 0), Vector3(handle * w, 0, 0));
    path->points->AddSmooth(Vector3(w, 0, 0), Vector3(0.2f * w, -handle * h, 0));
    path->points->AddSmooth(Vector3(0, -0.15f * h, 0), Vector3(-handle * w, 0, 0));
    shape->outlineWidth = kBushRimWidth;
    shape->get_transform()->set_position(bush.centre);
    shape->Build();

    Bush built;
    built.position = bush.centre;
    built.fill = MeshOf(shape->fillObject);
    built.rimPosition = shape->outlineObject->get_transform()->get_position();
    built.rim = MeshOf(shape->outlineObject);
    // Both pieces' points are about the same origin: the leaves run on from the fill into the rim.
    for (Mesh2D* mesh : {&built.fill, &built.rim})
        for (const Vector3& v : mesh->vertices)
            mesh->uvs.push_back(Vector2(v.x / kBushLeafTile, v.y / kBushLeafTile));
    return built;
}

// Nine significant digits: a float read back is the same float.
inline std::string Number(float value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));
    return text;
}

inline std::string PointsJson(const std::vector<Vector3>& points, bool withZ)
{
    std::string json = "[";
    for (size_t i = 0; i < points.size(); ++i)
        json += (i ? ", [" : "[") + Number(points[i].x) + ", " + Number(points[i].y) + (withZ ? ", " + Number(points[i].z) : "") + "]";
    return json + "]";
}

inline std::string IndicesJson(const std::vector<int32_t>& indices)
{
    std::string json = "[";
    for (size_t i = 0; i < indices.size(); ++i)
        json += (i ? ", " : "") + std::to_string(indices[i]);
    return json + "]";
}

// A terrain block's mesh member: points in x and y, and the indices.
inline std::string PlanarMeshJson(const Mesh2D& mesh)
{
    return R"({"vertices": )" + PointsJson(mesh.vertices, false) + R"(, "indices": )" + IndicesJson(mesh.indices) + "}";
}

// The "fill" and "edge" members of the ground's terrain block.
inline std::string GroundMeshesJson(const Ground& ground)
{
    return R"({"fill": )" + PlanarMeshJson(ground.fill) + R"(, "edge": )" + PlanarMeshJson(ground.edge) + "}";
}

// A Mesh asset of the description, one submesh: positions, each followed by its texture coordinates
// when the mesh has them (one stream).
inline std::string MeshAssetJson(const std::string& id, const Mesh2D& mesh)
{
    std::vector<float> flat;
    const bool withUvs = !mesh.uvs.empty();
    Vector3 lo = mesh.vertices.empty() ? Vector3() : mesh.vertices[0], hi = lo;
    for (size_t i = 0; i < mesh.vertices.size(); ++i)
    {
        const Vector3& v = mesh.vertices[i];
        flat.insert(flat.end(), {v.x, v.y, v.z});
        if (withUvs)
            flat.insert(flat.end(), {mesh.uvs[i].x, mesh.uvs[i].y});
        lo = Vector3::Min(lo, v);
        hi = Vector3::Max(hi, v);
    }
    const Vector3 centre = (lo + hi) * 0.5f, extent = (hi - lo) * 0.5f;
    const std::string aabb = R"({"m_Center": [)" + Number(centre.x) + ", " + Number(centre.y) + ", " + Number(centre.z) +
                             R"(], "m_Extent": [)" + Number(extent.x) + ", " + Number(extent.y) + ", " + Number(extent.z) + "]}";
    std::string floats = "[";
    for (size_t i = 0; i < flat.size(); ++i)
        floats += (i ? ", " : "") + Number(flat[i]);
    floats += "]";
    return R"({"class": "Mesh", "id": ")" + id + R"(", "fields": {"m_Name": ")" + id + R"(", "m_SubMeshes": [{"firstByte": 0, "indexCount": )" +
           std::to_string(mesh.indices.size()) + R"(, "topology": 0, "firstVertex": 0, "vertexCount": )" +
           std::to_string(mesh.vertices.size()) + R"(, "localAABB": )" + aabb + R"(}], "m_IndexBuffer": {"uint16": )" +
           IndicesJson(mesh.indices) + R"(}, "m_VertexData": {"m_CurrentChannels": )" + (withUvs ? "9" : "1") + R"(, "m_VertexCount": )" +
           std::to_string(mesh.vertices.size()) + R"(, "m_DataSize": {"float32": )" + floats + R"(}}, "m_LocalAABB": )" + aabb + "}}";
}

// A bush's two positions, [fill x, y, z, rim x, y, z], as the description's transforms take them.
inline std::string BushPositionsJson(const Bush& bush)
{
    return PointsJson({bush.position, bush.rimPosition}, true);
}
}  // namespace demoscenery
