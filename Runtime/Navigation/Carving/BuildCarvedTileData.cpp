// The tile block of a carved soup: the soup's polygons with the source tile's header, detail and
// off-mesh connections.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstring>
#include <vector>

#include "Runtime/Navigation/Carving/CarvePolyMesh.h"
#include "Runtime/Navigation/Carving/CarveTile.h"
#include "Runtime/Navigation/TileLibrary/NavMemory.h"
#include "Runtime/Navigation/TileLibrary/NavMeshTileBlock.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshTypes.h"

namespace buildcarvedtiledata_detail
{
constexpr float kBorderTolerance = 0.01f;

bool Near(float a, float b)
{
    return std::fabs(a - b) <= kBorderTolerance;
}

// The border code of a wall edge a -> b on the tile's bounds, or 0.
uint16_t BorderCode(const float* a, const float* b, const NavMeshTileHeader& header)
{
    const float* lo = header.boundsMin;
    const float* hi = header.boundsMax;
    if (b[2] < a[2] && Near(a[0], hi[0]) && Near(b[0], hi[0]))
        return uint16_t(kBorderEdge | 0);
    if (b[0] > a[0] && Near(a[2], hi[2]) && Near(b[2], hi[2]))
        return uint16_t(kBorderEdge | 2);
    if (b[2] > a[2] && Near(a[0], lo[0]) && Near(b[0], lo[0]))
        return uint16_t(kBorderEdge | 4);
    if (b[0] < a[0] && Near(a[2], lo[2]) && Near(b[2], lo[2]))
        return uint16_t(kBorderEdge | 6);
    return 0;
}

struct DetailCounts
{
    int vertices = 0;
    int triangles = 0;
};
}  // namespace buildcarvedtiledata_detail

using namespace buildcarvedtiledata_detail;

uint8_t* BuildCarvedTileData(const CarvePolyMesh& soup, const dtMeshTile& source, const Vector3f& tileCentre, int& size)
{
    const NavMeshTileHeader& sourceHeader = *source.header;
    const bool heightMesh = (sourceHeader.flags & kTileUsesHeightMesh) != 0;
    const std::vector<CarvePolygon>& polygons = soup.Polygons();
    const std::vector<int32_t>& sources = soup.Sources();
    const int n = int(polygons.size());
    const int g = int(soup.Vertices().size());
    const int c = sourceHeader.connectionCount;
    // Vertex and polygon indices are 16-bit.
    if (g + 2 * c > 0xFFFF || n + c > 0xFFFF)
        return nullptr;

    // The detail a soup polygon takes from its source polygon.
    auto sourceDetail = [&](int i) -> const dtDetailSubMesh* {
        const int from = sources[size_t(i)];
        return from < sourceHeader.detailSubMeshCount ? &source.detailSubMeshes[from] : nullptr;
    };
    DetailCounts counts;
    int linkCapacity = 4 * c;
    for (int i = 0; i < n; ++i)
    {
        linkCapacity += polygons[size_t(i)].vertexCount;
        if (!heightMesh && polygons[size_t(i)].isNew)
            counts.triangles += polygons[size_t(i)].vertexCount - 2;
        else if (const dtDetailSubMesh* detail = sourceDetail(i))
        {
            counts.vertices += detail->vertexCount;
            counts.triangles += detail->triangleCount;
        }
    }

    NavMeshTileHeader header = sourceHeader;
    header.polygonCount = n + c;
    header.vertexCount = g + 2 * c;
    header.linkCapacity = linkCapacity;
    header.detailSubMeshCount = n;
    header.detailVertexCount = counts.vertices;
    header.detailTriangleCount = counts.triangles;
    header.boundsNodeCount = 0;
    header.connectionCount = c;
    header.firstConnectionPolygon = n;
    dtTileSections sections;
    if (!dtComputeTileSections(header, sections) || sections.end > size_t(0x7FFFFFFF))
        return nullptr;
    auto* block = static_cast<uint8_t*>(navAllocate(sections.end));
    if (block == nullptr)
        return nullptr;
    std::memset(block, 0, sections.end);
    std::memcpy(block, &header, sizeof(header));
    auto* vertices = reinterpret_cast<float*>(block + sections.vertices);
    auto* tilePolygons = reinterpret_cast<dtTilePolygon*>(block + sections.polygons);
    auto* subMeshes = reinterpret_cast<dtDetailSubMesh*>(block + sections.detailSubMeshes);
    auto* detailVertices = reinterpret_cast<float*>(block + sections.detailVertices);
    auto* detailTriangles = reinterpret_cast<uint16_t*>(block + sections.detailTriangles);
    auto* connections = reinterpret_cast<dtTileOffMeshConnection*>(block + sections.connections);

    for (int i = 0; i < g; ++i)
    {
        const Vector3f v = soup.Vertices()[size_t(i)] + tileCentre;
        vertices[i * 3] = v.x;
        vertices[i * 3 + 1] = v.y;
        vertices[i * 3 + 2] = v.z;
    }

    for (int i = 0; i < n; ++i)
    {
        const CarvePolygon& from = polygons[size_t(i)];
        dtTilePolygon& polygon = tilePolygons[i];
        const uint8_t area = source.polygons[sources[size_t(i)]].area();
        polygon.firstLink = kNullLink;
        polygon.vertexCount = from.vertexCount;
        polygon.flags = 1u << area;
        polygon.areaAndType = area;
        for (int j = 0; j < from.vertexCount; ++j)
        {
            polygon.vertices[j] = from.vertices[j];
            polygon.neighbours[j] = from.neighbours[j];
            if (from.neighbours[j] == 0)
                polygon.neighbours[j] = BorderCode(&vertices[from.vertices[j] * 3],
                                                   &vertices[from.vertices[(j + 1) % from.vertexCount] * 3], header);
        }
    }

    uint32_t vertexBase = 0, triangleBase = 0;
    for (int i = 0; i < n; ++i)
    {
        const CarvePolygon& from = polygons[size_t(i)];
        dtDetailSubMesh& subMesh = subMeshes[i];
        subMesh.vertexBase = vertexBase;
        subMesh.triangleBase = triangleBase;
        if (!heightMesh && from.isNew)
        {
            const int triangles = from.vertexCount - 2;
            for (int k = 0; k < triangles; ++k)
            {
                uint16_t* t = &detailTriangles[(triangleBase + uint32_t(k)) * kDetailTriangleStride];
                t[0] = 0;
                t[1] = uint16_t(k + 1);
                t[2] = uint16_t(k + 2);
                // Edge flags: the outline's edges of the fan.
                t[3] = uint16_t((k == 0 ? 1 : 0) | 4 | (k == triangles - 1 ? 16 : 0));
            }
            subMesh.triangleCount = uint16_t(triangles);
            triangleBase += uint32_t(triangles);
            continue;
        }
        const dtDetailSubMesh* detail = sourceDetail(i);
        if (detail == nullptr)
            continue;
        const dtTilePolygon& sourcePolygon = source.polygons[sources[size_t(i)]];
        std::memcpy(&detailVertices[vertexBase * 3], &source.detailVertices[detail->vertexBase * 3],
                    size_t(detail->vertexCount) * 3 * sizeof(float));
        for (int t = 0; t < detail->triangleCount; ++t)
        {
            const uint16_t* in = &source.detailTriangles[(detail->triangleBase + uint32_t(t)) * kDetailTriangleStride];
            uint16_t* out = &detailTriangles[(triangleBase + uint32_t(t)) * kDetailTriangleStride];
            if (heightMesh)
            {
                const int shift = int(from.vertexCount) - int(sourcePolygon.vertexCount);
                for (int k = 0; k < 3; ++k)
                    out[k] = uint16_t(int(in[k]) + shift);
                out[3] = 0;
            }
            else
                std::memcpy(out, in, kDetailTriangleStride * sizeof(uint16_t));
        }
        subMesh.vertexCount = detail->vertexCount;
        subMesh.triangleCount = detail->triangleCount;
        vertexBase += detail->vertexCount;
        triangleBase += detail->triangleCount;
    }

    // Off-mesh connections keep their polygons, records and end vertices, after the soup's.
    const int sourceVertexCount = sourceHeader.vertexCount;
    for (int i = 0; i < c; ++i)
    {
        const dtTileOffMeshConnection& record = source.connections[i];
        dtTilePolygon& polygon = tilePolygons[n + i];
        polygon = source.polygons[record.polygon];
        polygon.firstLink = kNullLink;
        // Its ends are joined by links; codes of the baked tile would name polygons this one lacks.
        std::fill(std::begin(polygon.neighbours), std::end(polygon.neighbours), uint16_t(0));
        polygon.vertices[0] = uint16_t(g + 2 * i);
        polygon.vertices[1] = uint16_t(g + 2 * i + 1);
        connections[i] = record;
        connections[i].polygon = uint16_t(n + i);
    }
    if (c > 0 && sourceVertexCount >= 2 * c)
        std::memcpy(&vertices[g * 3], &source.vertices[(sourceVertexCount - 2 * c) * 3], size_t(2 * c) * 3 * sizeof(float));
    size = int(sections.end);
    return block;
}
