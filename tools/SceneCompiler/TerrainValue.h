#pragma once
// The description's forms of procedural terrain content, written by the procedural terrain writers of
// tools/Writers/Terrain (the README lists their members):
// {"terrainHeightmap": {...}} becomes a TerrainData's "m_Heightmap" record (samples, patch errors
// and heights, sizes, scale); {"terrainAlphamap": {...}} and {"solidImage": {...}} become the
// bytes of a Texture2D's "image data" (ARGB32 for alpha maps, RGBA32 or ARGB32 for images);
// {"terrainShader": name} becomes the text of that terrain test shader.
#include <string>

#include "tools/SceneCompiler/SceneValue.h"

// False with "source:line: message" for a malformed form.
bool ResolveTerrainValues(SceneValue& root, const std::string& sourceName, std::string& error);
