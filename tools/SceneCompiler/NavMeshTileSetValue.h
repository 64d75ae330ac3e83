#pragma once
// The description's form of a navigation tile set: {"navMeshTileSet": description} anywhere a value
// is given is replaced by the bytes of the tile set (as hexadecimal digits) that
// tools/Writers/NavMeshTiles builds, so that a NavMesh's "m_MeshData" can hold it. The description
// is an object in the form tools/NavTool/README.md gives, or that form's JSON text (as
// {"textFile": path} makes it).
#include <string>

#include "tools/SceneCompiler/SceneValue.h"

// False with "source:line: message" for a malformed description.
bool ResolveNavMeshTileSets(SceneValue& root, const std::string& sourceName, std::string& error);
