#pragma once
// The collision data of a mesh: its positions welded by exact equality and
// the 16-bit triangle indices of its triangle-list and strip submeshes.

#include <cstdint>
#include <vector>

#include "Runtime/Math/Vector3f.h"

class Mesh;

// False without vertices (silently), and with an error for a mesh that is
// not readable, has other topologies, more vertices than 16-bit indices
// address or indices past its vertices. The weld map gives each source
// vertex its welded number. Safe on any thread while the mesh is not edited.
bool ExtractCollisionData(const Mesh& mesh, std::vector<Vector3f>& positions, std::vector<uint16_t>& indices,
                          std::vector<uint16_t>& weldMap);
