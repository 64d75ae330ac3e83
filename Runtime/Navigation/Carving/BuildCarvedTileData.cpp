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
    int linkCapacity = 0;
};

// Where each section of the new block starts.
struct CarvedSections
{
    float* vertices;
    dtTilePolygon* polygons;
    dtDetailSubMesh* subMeshes;
    float* detailVertices;
    uint16_t* detailTriangles;
    dtTileOffMeshConnection* connections;
};

bool UsesHeightMesh(const dtMeshTile& source)
{
    return (source.header->flags & kTileUsesHeightMesh) != 0;
}

// A polygon the soup made itself gets a fan of triangles instead of its source's detail (with a
// height mesh every polygon keeps its source's detail).
bool TakesFan(const CarvePolygon& polygon, bool heightMesh)
{
    return !heightMesh && polygon.isNew;
}

// The detail a soup polygon takes from its source polygon.
const dtDetailSubMesh* SourceDetail(const CarvePolyMesh& soup, const dtMeshTile& source, int i)
{
    const int from = soup.Sources()[size_t(i)];
    return from < source.header->detailSubMeshCount ? &source.detailSubMeshes[from] : nullptr;
}

DetailCounts CountDetail(const CarvePolyMesh& soup, const dtMeshTile& source)
{
    const bool heightMesh = UsesHeightMesh(source);
    const std::vector<CarvePolygon>& polygons = soup.Polygons();
    DetailCounts counts;
    counts.linkCapacity = 4 * source.header->connectionCount;
    for (int i = 0; i < int(polygons.size()); ++i)
    {
        counts.linkCapacity += polygons[size_t(i)].vertexCount;
        if (TakesFan(polygons[size_t(i)], heightMesh))
            counts.triangles += polygons[size_t(i)].vertexCount - 2;
        else if (const dtDetailSubMesh* detail = SourceDetail(soup, source, i))
        {
            counts.vertices += detail->vertexCount;
            counts.triangles += detail->triangleCount;
        }
    }
    return counts;
}

// The source tile's header with the soup's counts; the off-mesh connections' polygons follow the
// soup's, each with its two end vertices after the soup's vertices.
NavMeshTileHeader CarvedHeader(const CarvePolyMesh& soup, const NavMeshTileHeader& sourceHeader, const DetailCounts& counts)
{
    const int n = int(soup.Polygons().size());
    const int g = int(soup.Vertices().size());
    const int c = sourceHeader.connectionCount;
    NavMeshTileHeader header = sourceHeader;
    header.polygonCount = n + c;
    header.vertexCount = g + 2 * c;
    header.linkCapacity = counts.linkCapacity;
    header.detailSubMeshCount = n;
    header.detailVertexCount = counts.vertices;
    header.detailTriangleCount = counts.triangles;
    header.boundsNodeCount = 0;
    header.connectionCount = c;
    header.firstConnectionPolygon = n;
    return header;
}

CarvedSections SectionsOf(uint8_t* block, const dtTileSections& sections)
{
    return {reinterpret_cast<float*>(block + sections.vertices),
            reinterpret_cast<dtTilePolygon*>(block + sections.polygons),
            reinterpret_cast<dtDetailSubMesh*>(block + sections.detailSubMeshes),
            reinterpret_cast<float*>(block + sections.detailVertices),
            reinterpret_cast<uint16_t*>(block + sections.detailTriangles),
            reinterpret_cast<dtTileOffMeshConnection*>(block + sections.connections)};
}

void WriteVertices(const CarvePolyMesh& soup, const Vector3f& tileCentre, float* vertices)
{
    for (size_t i = 0; i < soup.Vertices().size(); ++i)
    {
        const Vector3f v = soup.Vertices()[i] + tileCentre;
        vertices[i * 3] = v.x;
        vertices[i * 3 + 1] = v.y;
        vertices[i * 3 + 2] = v.z;
    }
}

// The soup's polygons with their source's area; an open edge on the tile's bounds gets its border code.
void WritePolygons(const CarvePolyMesh& soup, const dtMeshTile& source, const NavMeshTileHeader& header,
                   const CarvedSections& out)
{
    const std::vector<CarvePolygon>& polygons = soup.Polygons();
    for (size_t i = 0; i < polygons.size(); ++i)
    {
        const CarvePolygon& from = polygons[i];
        dtTilePolygon& polygon = out.polygons[i];
        const uint8_t area = source.polygons[soup.Sources()[i]].area();
        polygon.firstLink = kNullLink;
        polygon.vertexCount = from.vertexCount;
        polygon.flags = 1u << area;
        polygon.areaAndType = area;
        for (int j = 0; j < from.vertexCount; ++j)
        {
            polygon.vertices[j] = from.vertices[j];
            polygon.neighbours[j] = from.neighbours[j];
            if (from.neighbours[j] == 0)
                polygon.neighbours[j] = BorderCode(&out.vertices[from.vertices[j] * 3],
                                                   &out.vertices[from.vertices[(j + 1) % from.vertexCount] * 3], header);
        }
    }
}

// The fan of a polygon's outline from its first vertex; returns its triangle count.
int WriteFan(const CarvePolygon& polygon, uint16_t* detailTriangles, uint32_t triangleBase)
{
    const int triangles = polygon.vertexCount - 2;
    for (int k = 0; k < triangles; ++k)
    {
        uint16_t* t = &detailTriangles[(triangleBase + uint32_t(k)) * kDetailTriangleStride];
        t[0] = 0;
        t[1] = uint16_t(k + 1);
        t[2] = uint16_t(k + 2);
        // Edge flags: the outline's edges of the fan.
        t[3] = uint16_t((k == 0 ? 1 : 0) | 4 | (k == triangles - 1 ? 16 : 0));
    }
    return triangles;
}

// The source polygon's detail vertices and triangles; a height mesh's triangles index past the
// polygon's own vertices, so they move by the change in its vertex count.
void CopySourceDetail(const dtMeshTile& source, const dtTilePolygon& sourcePolygon, const CarvePolygon& polygon,
                      const dtDetailSubMesh& detail, const CarvedSections& out, uint32_t vertexBase, uint32_t triangleBase)
{
    const bool heightMesh = UsesHeightMesh(source);
    std::memcpy(&out.detailVertices[vertexBase * 3], &source.detailVertices[detail.vertexBase * 3],
                size_t(detail.vertexCount) * 3 * sizeof(float));
    for (int t = 0; t < detail.triangleCount; ++t)
    {
        const uint16_t* in = &source.detailTriangles[(detail.triangleBase + uint32_t(t)) * kDetailTriangleStride];
        uint16_t* to = &out.detailTriangles[(triangleBase + uint32_t(t)) * kDetailTriangleStride];
        if (heightMesh)
        {
            const int shift = int(polygon.vertexCount) - int(sourcePolygon.vertexCount);
            for (int k = 0; k < 3; ++k)
                to[k] = uint16_t(int(in[k]) + shift);
            to[3] = 0;
        }
        else
            std::memcpy(to, in, kDetailTriangleStride * sizeof(uint16_t));
    }
}

void WriteDetail(const CarvePolyMesh& soup, const dtMeshTile& source, const CarvedSections& out)
{
    const bool heightMesh = UsesHeightMesh(source);
    const std::vector<CarvePolygon>& polygons = soup.Polygons();
    uint32_t vertexBase = 0, triangleBase = 0;
    for (int i = 0; i < int(polygons.size()); ++i)
    {
        const CarvePolygon& from = polygons[size_t(i)];
        dtDetailSubMesh& subMesh = out.subMeshes[i];
        subMesh.vertexBase = vertexBase;
        subMesh.triangleBase = triangleBase;
        if (TakesFan(from, heightMesh))
        {
            const int triangles = WriteFan(from, out.detailTriangles, triangleBase);
            subMesh.triangleCount = uint16_t(triangles);
            triangleBase += uint32_t(triangles);
            continue;
        }
        const dtDetailSubMesh* detail = SourceDetail(soup, source, i);
        if (detail == nullptr)
            continue;
        CopySourceDetail(source, source.polygons[soup.Sources()[size_t(i)]], from, *detail, out, vertexBase, triangleBase);
        subMesh.vertexCount = detail->vertexCount;
        subMesh.triangleCount = detail->triangleCount;
        vertexBase += detail->vertexCount;
        triangleBase += detail->triangleCount;
    }
}

// Off-mesh connections keep their polygons, records and end vertices, after the soup's.
void WriteConnections(const CarvePolyMesh& soup, const dtMeshTile& source, const CarvedSections& out)
{
    const int n = int(soup.Polygons().size());
    const int g = int(soup.Vertices().size());
    const int c = source.header->connectionCount;
    const int sourceVertexCount = source.header->vertexCount;
    for (int i = 0; i < c; ++i)
    {
        const dtTileOffMeshConnection& record = source.connections[i];
        dtTilePolygon& polygon = out.polygons[n + i];
        polygon = source.polygons[record.polygon];
        polygon.firstLink = kNullLink;
        // Its ends are joined by links; codes of the baked tile would name polygons this one lacks.
        std::fill(std::begin(polygon.neighbours), std::end(polygon.neighbours), uint16_t(0));
        polygon.vertices[0] = uint16_t(g + 2 * i);
        polygon.vertices[1] = uint16_t(g + 2 * i + 1);
        out.connections[i] = record;
        out.connections[i].polygon = uint16_t(n + i);
    }
    if (c > 0 && sourceVertexCount >= 2 * c)
        std::memcpy(&out.vertices[g * 3], &source.vertices[(sourceVertexCount - 2 * c) * 3],
                    size_t(2 * c) * 3 * sizeof(float));
}
}  // namespace buildcarvedtiledata_detail

using namespace buildcarvedtiledata_detail;

uint8_t* BuildCarvedTileData(const CarvePolyMesh& soup, const dtMeshTile& source, const Vector3f& tileCentre, int& size)
{
    const NavMeshTileHeader& sourceHeader = *source.header;
    const int n = int(soup.Polygons().size());
    const int g = int(soup.Vertices().size());
    const int c = sourceHeader.connectionCount;
    // Vertex and polygon indices are 16-bit.
    if (g + 2 * c > 0xFFFF || n + c > 0xFFFF)
        return nullptr;

    const NavMeshTileHeader header = CarvedHeader(soup, sourceHeader, CountDetail(soup, source));
    dtTileSections sections;
    if (!dtComputeTileSections(header, sections) || sections.end > size_t(0x7FFFFFFF))
        return nullptr;
    auto* block = static_cast<uint8_t*>(navAllocate(sections.end));
    if (block == nullptr)
        return nullptr;
    std::memset(block, 0, sections.end);
    std::memcpy(block, &header, sizeof(header));
    const CarvedSections out = SectionsOf(block, sections);
    WriteVertices(soup, tileCentre, out.vertices);
    WritePolygons(soup, source, header, out);
    WriteDetail(soup, source, out);
    WriteConnections(soup, source, out);
    size = int(sections.end);
    return block;
}
