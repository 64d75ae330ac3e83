// The vertices and indices of the terrain's patches, and the height samples
// that cross into neighbouring terrains so that shared edges get equal normals.

#include "Runtime/Terrain/Heightmap.h"

#include <cstring>

#include "Runtime/Core/MemoryManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainPatchRenderer.h"

namespace heightmappatchmesh_detail
{
constexpr int kVertexCount = Heightmap::kPatchVertices * Heightmap::kPatchVertices;
constexpr uint32_t kPatchChannels = kPositionChannelMask | kNormalChannelMask | kTexCoord0ChannelMask |
                                    kTexCoord1ChannelMask;

// SetPatchLayout repeats this member order as byte offsets 0, 12 and 24. Reordering members of
// this struct means changing them too, and the size assertion would not notice.
struct PatchVertex
{
    float position[3];
    float normal[3];
    float uv[2];
};
static_assert(sizeof(PatchVertex) == 32, "one 32-byte stream");

// The neighbour's heightmap when its terrain data resolves.
const Heightmap* NeighborHeightmap(const TerrainPatchRenderer* renderer, int side,
                                   const TerrainPatchRenderer*& neighbor)
{
    // The neighbour is handed out even when its terrain data is missing, so callers use it only if
    // the returned heightmap is not null.
    neighbor = renderer != nullptr ? renderer->GetNeighbor(side) : nullptr;
    TerrainData* data = neighbor != nullptr ? neighbor->GetTerrainData() : nullptr;
    return data != nullptr ? &data->GetHeightmap() : nullptr;
}

// Both texture coordinate channels point at offset 24 and so share the one stored uv pair.
// Channels not listed in the layout are not written.
void SetPatchLayout(ChannelInfo channels[kVertexChannelCount], StreamInfo streams[kMaxVertexStreams])
{
    const struct
    {
        int channel;
        uint8_t offset;
        uint8_t dimension;
    } layout[] = {{kVertexChannelVertex, 0, 3},
                  {kVertexChannelNormal, 12, 3},
                  {kVertexChannelTexCoord0, 24, 2},
                  {kVertexChannelTexCoord1, 24, 2}};
    for (const auto& entry : layout)
    {
        channels[entry.channel].stream = 0;
        channels[entry.channel].offset = entry.offset;
        channels[entry.channel].format = kChannelFormatFloat;
        channels[entry.channel].dimension = entry.dimension;
    }
    streams[0].channelMask = kPatchChannels;
    streams[0].offset = 0;
    streams[0].stride = sizeof(PatchVertex);
}
}  // namespace heightmappatchmesh_detail

using namespace heightmappatchmesh_detail;

// Crosses at most one terrain along x and then one along y, starting the second step from the
// terrain the first one reached; a point beyond a corner thereby finds the diagonal terrain. Where
// there is no neighbour the coordinate stays off the grid and the final GetHeight clamps it.
float Heightmap::GetHeightAcrossNeighbors(int x, int y, const TerrainPatchRenderer* renderer) const
{
    const Heightmap* heightmap = this;
    const TerrainPatchRenderer* current = renderer;
    const TerrainPatchRenderer* neighbor = nullptr;
    if (x < 0)
        if (const Heightmap* next = NeighborHeightmap(current, kNeighborMinusX, neighbor))
        {
            // Adjoining grids share their edge samples, hence the width less 1: with a neighbour
            // 33 wide, x = -1 becomes 31, the column before the shared column 32.
            x += next->m_Width - 1;
            heightmap = next;
            current = neighbor;
        }
    if (x >= heightmap->m_Width)
        if (const Heightmap* next = NeighborHeightmap(current, kNeighborPlusX, neighbor))
        {
            // Uses the width of the terrain being left, so it has to run before heightmap is
            // reassigned. From a grid 33 wide, x = 33 becomes 1, since the neighbour's column 0 is
            // the shared one.
            x += 1 - heightmap->m_Width;
            heightmap = next;
            current = neighbor;
        }
    if (y < 0)
        if (const Heightmap* next = NeighborHeightmap(current, kNeighborMinusZ, neighbor))
        {
            y += next->m_Height - 1;
            heightmap = next;
            current = neighbor;
        }
    if (y >= heightmap->m_Height)
        if (const Heightmap* next = NeighborHeightmap(current, kNeighborPlusZ, neighbor))
        {
            y += 1 - heightmap->m_Height;
            heightmap = next;
        }
    return heightmap->GetHeight(x, y);
}

// Same filter as ComputeSobelNormal, and the same result when the renderer is null. Slopes are
// divided by this heightmap's scale even where samples come from a neighbour.
Vector3f Heightmap::ComputeSobelNormalAcrossNeighbors(int x, int y, const TerrainPatchRenderer* renderer) const
{
    auto h = [&](int dx, int dy) { return GetHeightAcrossNeighbors(x + dx, y + dy, renderer); };
    const float dX = ((h(1, -1) + 2.0f * h(1, 0) + h(1, 1)) - (h(-1, -1) + 2.0f * h(-1, 0) + h(-1, 1))) / m_Scale.x;
    const float dZ = ((h(-1, 1) + 2.0f * h(0, 1) + h(1, 1)) - (h(-1, -1) + 2.0f * h(0, -1) + h(1, -1))) / m_Scale.z;
    return Normalize(Vector3f(-dX, 8.0f, -dZ));
}

void Heightmap::UpdatePatchMesh(VBO& buffer, PatchDrawRecord& record, int x, int y, int level,
                                const TerrainPatchRenderer* renderer) const
{
    // Temporary storage that the view below only points to, so it is freed after UpdateVertexData.
    PatchVertex* vertices =
        static_cast<PatchVertex*>(AllocateWithLabel(sizeof(PatchVertex) * kVertexCount, 32, kMemTerrain));
    const int step = 1 << level;
    const float toU = 1.0f / float(m_Width - 1);
    const float toV = 1.0f / float(m_Height - 1);
    PatchVertex* vertex = vertices;
    // With j running fastest, vertex (i, j) gets number 17 * i + j, which is the numbering the
    // shared index strips are built with; both must change together.
    for (int i = 0; i < kPatchVertices; ++i)
        for (int j = 0; j < kPatchVertices; ++j, ++vertex)
        {
            // The patch must exist at this level, since RawHeight does not clamp. For x = 1, level
            // = 2 and i = 3 the sample is (16 + 3) * 4 = 76.
            const int sampleX = (kPatchSteps * x + i) * step;
            const int sampleZ = (kPatchSteps * y + j) * step;
            vertex->position[0] = float(sampleX) * m_Scale.x;
            vertex->position[1] = RawHeight(sampleX, sampleZ);
            vertex->position[2] = float(sampleZ) * m_Scale.z;
            // The filter reads directly adjacent samples whatever the level, so a vertex keeps its
            // normal when a patch of another level shares it.
            const Vector3f normal = ComputeSobelNormalAcrossNeighbors(sampleX, sampleZ, renderer);
            std::memcpy(vertex->normal, normal.GetPtr(), sizeof(vertex->normal));
            // The uv spans 0 to 1 over the whole terrain, not the patch: with m_Width = 65, x = 1,
            // level = 1 and i = 4, u is 32 / 64 + 8 / 64 = 0.625.
            vertex->uv[0] = float(kPatchSteps * x * step) * toU + float(i * step) * toU;
            vertex->uv[1] = float(kPatchSteps * y * step) * toV + float(j * step) * toV;
        }
    ChannelInfo channels[kVertexChannelCount];
    StreamInfo streams[kMaxVertexStreams];
    SetPatchLayout(channels, streams);
    VertexData view;
    view.SetView(channels, streams, kVertexCount, reinterpret_cast<const uint8_t*>(vertices));
    buffer.UpdateVertexData(view);
    record.vertexCount = kVertexCount;
    // Taken from the stored height range, so the patch should have been recomputed before its mesh
    // is built.
    record.localBounds = GetPatchBounds(x, y, level);
    FreeWithLabel(vertices, kMemTerrain);
}

void Heightmap::UpdatePatchIndices(VBO& buffer, PatchDrawRecord& record, int stitchMask) const
{
    const uint16_t* indices = nullptr;
    int count = 0;
    // The strip belongs to a static table that builds each mask on first use, so nothing is freed
    // here. Only the low four bits of the mask count, one for each edge.
    TerrainPatchRenderer::GetPatchIndexStrip(stitchMask & 15, indices, count);
    IndexBufferData data;
    data.indices = indices;
    data.count = count;
    buffer.UpdateIndexData(data);
    record.indexCount = uint32_t(count);
    record.topology = kPrimitiveTriangleStrip;
}
