#pragma once
// Engine objects of the terrain tests, made from code: terrain data from a
// procedural heightmap, textures of one colour and alpha maps, shaders of the
// terrain test shader texts, a box mesh, and tree and detail prototype game
// objects. Every object is registered; the caller destroys what it keeps.

#include <cstdint>
#include <string>

#include "Runtime/Math/Vector3f.h"
#include "tools/Writers/Terrain/ProceduralTerrain.h"

class GameObject;
class Material;
class Mesh;
class Shader;
class TerrainData;
class Texture2D;

namespace terraintest
{
// Terrain data with the fixture's heightmap (and its patch errors) and nothing else.
TerrainData* CreateTerrainData(const proceduralterrain::HeightmapData& heightmap, const char* name = "Terrain");
void SetHeightmap(TerrainData& terrainData, const proceduralterrain::HeightmapData& heightmap);
proceduralterrain::HeightmapData MakeHeightmap(int levels, proceduralterrain::HeightShape shape, int16_t low,
                                             int16_t high, const Vector3f& scale);

// A readable size x size texture of one colour (RGBA32, or ARGB32 when argb is set), with mip maps.
Texture2D* CreateSolidTexture(int size, const uint8_t rgba[4], bool argb = false);
// An ARGB32 alpha map (as the splat database makes them) of the spec's weights.
Texture2D* CreateAlphaMap(const proceduralterrain::AlphaMapSpec& spec);

// A shader of one of the terrain test shader texts, or of the given text.
Shader* CreateTerrainTestShader(const std::string& name);
Shader* CreateShaderFromText(const std::string& text);

// A box of the given bounds, one submesh of twelve triangles.
Mesh* CreateBoxMesh(const Vector3f& center, const Vector3f& extents);

// A game object (not active in any scene) with a mesh filter of the mesh and a mesh renderer of
// the material; a capsule collider of that radius and height when radius > 0.
GameObject* CreatePrefab(const char* name, Mesh* mesh, Material* material, float capsuleRadius = 0.0f,
                         float capsuleHeight = 0.0f);
// Destroys the prefab with its components.
void DestroyPrefab(GameObject* prefab);
}  // namespace terraintest
