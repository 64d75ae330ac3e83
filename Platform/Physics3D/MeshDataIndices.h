#pragma once
// Writing one entry of a MeshData's index buffers, 16-bit or 32-bit as its
// flags say: every backend's cloth fills the user's buffers this way.

#include <cstdint>

namespace physics3d
{
struct MeshData;

// The triangle index at slot (no bounds check: the caller keeps within maxIndices).
void StoreMeshIndex(const MeshData& data, uint32_t slot, uint32_t index);
// The vertex that the vertex at slot was torn from (within maxParentIndices).
void StoreMeshParentIndex(const MeshData& data, uint32_t slot, uint32_t parent);
}
