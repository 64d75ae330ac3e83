/*
 * Writes single entries into a MeshData's triangle-index and parent-index buffers through one
 * shared helper, which takes the entry width from the mesh's flags.
 */
#include "Platform/Physics3D/MeshDataIndices.h"

#include <cstring>

#include "Platform/Physics3D/Cloth.h"

namespace physics3d
{
namespace
{
void StoreIndexAt(void* begin, uint32_t stride, uint32_t flags, uint32_t slot, uint32_t value)
{
    // The stride counts bytes, and memcpy keeps the write valid at unaligned addresses.
    uint8_t* bytes = static_cast<uint8_t*>(begin) + size_t(slot) * stride;
    if (flags & kMeshData16BitIndices)
    {
        // Keeps the low 16 bits, so 65537 would be stored as 1.
        const uint16_t narrow = static_cast<uint16_t>(value);
        std::memcpy(bytes, &narrow, sizeof narrow);
    }
    else
        std::memcpy(bytes, &value, sizeof value);
}
}

void StoreMeshIndex(const MeshData& data, uint32_t slot, uint32_t index)
{
    StoreIndexAt(data.indicesBegin, data.indicesByteStride, data.flags, slot, index);
}

void StoreMeshParentIndex(const MeshData& data, uint32_t slot, uint32_t parent)
{
    StoreIndexAt(data.parentIndicesBegin, data.parentIndicesByteStride, data.flags, slot, parent);
}
}
