#include "tools/Writers/NavMeshTiles/NavTileBuilder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "Runtime/Navigation/TileLibrary/NavGeometry.h"
#include "Runtime/Navigation/TileLibrary/NavMeshTileFormat.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"

namespace navtiles
{
namespace navtilebuilder_detail
{
constexpr float kBorderTolerance = 0.001f;

// The tile's vertices, shared by exact position, with each polygon's indices in stored winding.
struct VertexTable
{
    std::vector<float> coordinates;
    std::map<std::tuple<float, float, float>, uint16_t> indices;

    uint16_t indexOf(const Point& p)
    {
        const auto key = std::make_tuple(p.x, p.y, p.z);
        const auto found = indices.find(key);
        if (found != indices.end())
            return found->second;
        const uint16_t index = uint16_t(coordinates.size() / 3);
        coordinates.insert(coordinates.end(), {p.x, p.y, p.z});
        indices.emplace(key, index);
        return index;
    }
};

// Twice the signed area on x-z; the stored winding has it negative.
float signedArea(const std::vector<Point>& points)
{
    float sum = 0.0f;
    for (size_t j = 0; j < points.size(); ++j)
    {
        const Point& a = points[j];
        const Point& b = points[(j + 1) % points.size()];
        sum += a.x * b.z - b.x * a.z;
    }
    return sum;
}

std::vector<Point> storedWinding(const std::vector<Point>& points)
{
    std::vector<Point> result = points;
    if (signedArea(result) > 0.0f)
        std::reverse(result.begin(), result.end());
    return result;
}

// The border side of edge a->b, or -1.
int borderSide(const float* a, const float* b, const float* bmin, const float* bmax)
{
    auto near = [](float v, float w) { return std::fabs(v - w) <= kBorderTolerance; };
    if (near(a[0], bmax[0]) && near(b[0], bmax[0]))
        return 0;
    if (near(a[2], bmax[2]) && near(b[2], bmax[2]))
        return 2;
    if (near(a[0], bmin[0]) && near(b[0], bmin[0]))
        return 4;
    if (near(a[2], bmin[2]) && near(b[2], bmin[2]))
        return 6;
    return -1;
}

template <class T>
void append(std::vector<uint8_t>& bytes, const T& value)
{
    const size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

struct BoundsItem
{
    int polygon;
    uint16_t bmin[3];
    uint16_t bmax[3];
};

void subdivide(std::vector<BoundsItem>& items, int begin, int end, std::vector<dtBoundsNode>& nodes)
{
    const int nodeIndex = int(nodes.size());
    nodes.emplace_back();
    dtBoundsNode node{};
    for (int axis = 0; axis < 3; ++axis)
    {
        node.bmin[axis] = 0xFFFF;
        node.bmax[axis] = 0;
    }
    for (int i = begin; i < end; ++i)
        for (int axis = 0; axis < 3; ++axis)
        {
            node.bmin[axis] = std::min(node.bmin[axis], items[i].bmin[axis]);
            node.bmax[axis] = std::max(node.bmax[axis], items[i].bmax[axis]);
        }
    if (end - begin == 1)
    {
        node.index = items[begin].polygon;
        nodes[nodeIndex] = node;
        return;
    }
    int axis = 0;
    int longest = -1;
    for (int a = 0; a < 3; ++a)
        if (node.bmax[a] - node.bmin[a] > longest)
        {
            longest = node.bmax[a] - node.bmin[a];
            axis = a;
        }
    std::sort(items.begin() + begin, items.begin() + end, [axis](const BoundsItem& l, const BoundsItem& r) {
        return l.bmin[axis] + l.bmax[axis] < r.bmin[axis] + r.bmax[axis];
    });
    const int middle = begin + (end - begin) / 2;
    subdivide(items, begin, middle, nodes);
    subdivide(items, middle, end, nodes);
    node.index = -(int(nodes.size()) - nodeIndex);
    nodes[nodeIndex] = node;
}

uint16_t quantiseDown(float value)
{
    return uint16_t(std::clamp(std::floor(value), 0.0f, 65535.0f));
}

uint16_t quantiseUp(float value)
{
    return uint16_t(std::clamp(std::ceil(value), 0.0f, 65535.0f));
}
}  // namespace navtilebuilder_detail

using namespace navtilebuilder_detail;

void AddGrid(Tile& tile, float minX, float minZ, int columns, int rows, float cellSize, float y,
             const std::vector<std::pair<int, int>>& skip, uint8_t area)
{
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            if (std::find(skip.begin(), skip.end(), std::make_pair(column, row)) != skip.end())
                continue;
            const float x0 = minX + float(column) * cellSize, x1 = minX + float(column + 1) * cellSize;
            const float z0 = minZ + float(row) * cellSize, z1 = minZ + float(row + 1) * cellSize;
            Polygon polygon;
            polygon.area = area;
            polygon.points = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
            tile.polygons.push_back(polygon);
        }
}

void AddStrip(Tile& tile, const Point& start, const Point& step, const Point& across, int count, uint8_t area)
{
    for (int k = 0; k < count; ++k)
    {
        const Point p0{start.x + step.x * float(k), start.y + step.y * float(k), start.z + step.z * float(k)};
        const Point p1{p0.x + step.x, p0.y + step.y, p0.z + step.z};
        const Point p2{p1.x + across.x, p1.y + across.y, p1.z + across.z};
        const Point p3{p0.x + across.x, p0.y + across.y, p0.z + across.z};
        Polygon polygon;
        polygon.area = area;
        polygon.points = {p0, p1, p2, p3};
        tile.polygons.push_back(polygon);
    }
}

void TileBounds(const Tile& tile, const TileSet& set, float* boundsMin, float* boundsMax)
{
    if (tile.hasBounds)
    {
        navVset(boundsMin, tile.boundsMin.x, tile.boundsMin.y, tile.boundsMin.z);
        navVset(boundsMax, tile.boundsMax.x, tile.boundsMax.y, tile.boundsMax.z);
        return;
    }
    float minY = 0.0f, maxY = 0.0f;
    bool first = true;
    for (const Polygon& polygon : tile.polygons)
        for (const Point& p : polygon.points)
        {
            minY = first ? p.y : std::min(minY, p.y);
            maxY = first ? p.y : std::max(maxY, p.y);
            first = false;
        }
    boundsMin[0] = set.origin.x + float(tile.cellX) * set.tileWidth;
    boundsMin[1] = minY;
    boundsMin[2] = set.origin.z + float(tile.cellY) * set.tileDepth;
    boundsMax[0] = boundsMin[0] + set.tileWidth;
    boundsMax[1] = maxY;
    boundsMax[2] = boundsMin[2] + set.tileDepth;
}

std::vector<uint8_t> BuildTileBlock(const Tile& tile, const TileSet& set)
{
    float bmin[3], bmax[3];
    TileBounds(tile, set, bmin, bmax);

    VertexTable vertices;
    std::vector<dtTilePolygon> polygons;
    std::vector<std::vector<Point>> wound;
    for (const Polygon& described : tile.polygons)
    {
        wound.push_back(storedWinding(described.points));
        dtTilePolygon polygon{};
        polygon.firstLink = kNullLink;
        polygon.vertexCount = uint8_t(std::min<size_t>(wound.back().size(), kMaxPolygonVertices));
        for (int j = 0; j < polygon.vertexCount; ++j)
            polygon.vertices[j] = vertices.indexOf(wound.back()[j]);
        polygon.flags = described.hasFlags ? described.flags : (1u << (described.area & 31));
        polygon.setArea(described.area);
        polygon.setType(kPolygonGround);
        polygons.push_back(polygon);
    }

    // Internal neighbours through shared edges, border codes on the bounds.
    std::map<std::pair<uint16_t, uint16_t>, int> edgeOwner;
    for (size_t i = 0; i < polygons.size(); ++i)
        for (int j = 0; j < polygons[i].vertexCount; ++j)
            edgeOwner[{polygons[i].vertices[j], polygons[i].vertices[(j + 1) % polygons[i].vertexCount]}] = int(i);
    int borderEdges = 0;
    int edgeCount = 0;
    for (size_t i = 0; i < polygons.size(); ++i)
    {
        dtTilePolygon& polygon = polygons[i];
        edgeCount += polygon.vertexCount;
        for (int j = 0; j < polygon.vertexCount; ++j)
        {
            const uint16_t a = polygon.vertices[j], b = polygon.vertices[(j + 1) % polygon.vertexCount];
            if (!tile.polygons[i].neighbours.empty())
            {
                polygon.neighbours[j] = j < int(tile.polygons[i].neighbours.size()) ? tile.polygons[i].neighbours[j] : 0;
                borderEdges += (polygon.neighbours[j] & kBorderEdge) != 0 ? 1 : 0;
                continue;
            }
            const auto shared = edgeOwner.find({b, a});
            if (shared != edgeOwner.end())
            {
                polygon.neighbours[j] = uint16_t(shared->second + 1);
                continue;
            }
            const int side = borderSide(&vertices.coordinates[a * 3], &vertices.coordinates[b * 3], bmin, bmax);
            if (side >= 0)
            {
                polygon.neighbours[j] = uint16_t(kBorderEdge | side);
                borderEdges++;
            }
        }
    }

    // Detail: a fan over the corners unless the polygon gives its own.
    std::vector<dtDetailSubMesh> subMeshes;
    std::vector<float> detailVertices;
    std::vector<uint16_t> detailTriangles;
    for (size_t i = 0; i < polygons.size(); ++i)
    {
        const Polygon& described = tile.polygons[i];
        dtDetailSubMesh subMesh{};
        subMesh.vertexBase = uint32_t(detailVertices.size() / 3);
        subMesh.triangleBase = uint32_t(detailTriangles.size() / kDetailTriangleStride);
        if (described.hasDetail)
        {
            for (const Point& p : described.detailVertices)
                detailVertices.insert(detailVertices.end(), {p.x, p.y, p.z});
            for (const std::vector<uint16_t>& triangle : described.detailTriangles)
                detailTriangles.insert(detailTriangles.end(), {triangle.size() > 0 ? triangle[0] : uint16_t(0),
                                                               triangle.size() > 1 ? triangle[1] : uint16_t(0),
                                                               triangle.size() > 2 ? triangle[2] : uint16_t(0), 0});
            subMesh.vertexCount = uint16_t(described.detailVertices.size());
            subMesh.triangleCount = uint16_t(described.detailTriangles.size());
        }
        else if (tile.heightMesh)
        {
            // A height mesh names its own vertices: the corners, copied.
            const int corners = polygons[i].vertexCount;
            for (int k = 0; k < corners; ++k)
            {
                const float* v = &vertices.coordinates[polygons[i].vertices[k] * 3];
                detailVertices.insert(detailVertices.end(), {v[0], v[1], v[2]});
            }
            for (int k = 0; k + 2 < corners; ++k)
                detailTriangles.insert(detailTriangles.end(),
                                       {uint16_t(corners), uint16_t(corners + k + 1), uint16_t(corners + k + 2), 0});
            subMesh.vertexCount = uint16_t(corners);
            subMesh.triangleCount = uint16_t(std::max(0, corners - 2));
        }
        else
        {
            for (int k = 0; k + 2 < polygons[i].vertexCount; ++k)
                detailTriangles.insert(detailTriangles.end(), {0, uint16_t(k + 1), uint16_t(k + 2), 0});
            subMesh.triangleCount = uint16_t(std::max(0, polygons[i].vertexCount - 2));
        }
        subMeshes.push_back(subMesh);
    }

    // Off-mesh connections: two-vertex polygons after the ground ones, their ends as vertices.
    const int groundCount = int(polygons.size());
    std::vector<dtTileOffMeshConnection> connections;
    for (const Connection& described : tile.connections)
    {
        dtTilePolygon polygon{};
        polygon.firstLink = kNullLink;
        polygon.vertexCount = 2;
        polygon.vertices[0] = uint16_t(vertices.coordinates.size() / 3);
        vertices.coordinates.insert(vertices.coordinates.end(), {described.start.x, described.start.y, described.start.z});
        polygon.vertices[1] = uint16_t(vertices.coordinates.size() / 3);
        vertices.coordinates.insert(vertices.coordinates.end(), {described.end.x, described.end.y, described.end.z});
        polygon.flags = 1u << (described.area & 31);
        polygon.setArea(described.area);
        polygon.setType(kPolygonOffMeshConnection);
        dtTileOffMeshConnection connection{};
        navVset(connection.start, described.start.x, described.start.y, described.start.z);
        navVset(connection.end, described.end.x, described.end.y, described.end.z);
        connection.radius = described.radius;
        connection.costOverride = described.cost;
        connection.polygon = uint16_t(polygons.size());
        connection.flags = described.bidirectional ? kConnectionBidirectional : 0;
        connection.side = neighbourDirectionOf(connection.end, bmin, bmax);
        connection.userId = described.userId;
        polygons.push_back(polygon);
        connections.push_back(connection);
    }

    // Bounds tree over the ground polygons.
    float quant = tile.quantFactor;
    if (quant <= 0.0f)
    {
        const float extent = std::max({bmax[0] - bmin[0], bmax[1] - bmin[1], bmax[2] - bmin[2], 1e-3f});
        quant = std::min(100.0f, 60000.0f / extent);
    }
    std::vector<dtBoundsNode> nodes;
    if (tile.boundsTree && groundCount > 0)
    {
        std::vector<BoundsItem> items;
        for (int i = 0; i < groundCount; ++i)
        {
            BoundsItem item{i, {0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0}};
            for (int j = 0; j < polygons[i].vertexCount; ++j)
            {
                const float* v = &vertices.coordinates[polygons[i].vertices[j] * 3];
                for (int axis = 0; axis < 3; ++axis)
                {
                    item.bmin[axis] = std::min(item.bmin[axis], quantiseDown((v[axis] - bmin[axis]) * quant));
                    item.bmax[axis] = std::max(item.bmax[axis], quantiseUp((v[axis] - bmin[axis]) * quant));
                }
            }
            items.push_back(item);
        }
        subdivide(items, 0, int(items.size()), nodes);
    }

    const int connectionCount = int(connections.size());
    const int linkCapacity =
        tile.linkCapacity >= 0 ? tile.linkCapacity : edgeCount + 3 * borderEdges + 4 * connectionCount + 8;

    NavMeshTileHeader header{};
    header.magic = kTileMagic;
    header.version = kTileVersion;
    header.x = tile.cellX;
    header.y = tile.cellY;
    header.layer = tile.layer;
    header.polygonCount = int32_t(polygons.size());
    header.vertexCount = int32_t(vertices.coordinates.size() / 3);
    header.linkCapacity = linkCapacity;
    header.detailSubMeshCount = int32_t(subMeshes.size());
    header.detailVertexCount = int32_t(detailVertices.size() / 3);
    header.detailTriangleCount = int32_t(detailTriangles.size() / kDetailTriangleStride);
    header.boundsNodeCount = int32_t(nodes.size());
    header.connectionCount = connectionCount;
    header.firstConnectionPolygon = groundCount;
    header.flags = tile.heightMesh ? kTileUsesHeightMesh : 0;
    header.agentHeight = tile.agentHeight;
    header.agentRadius = tile.agentRadius;
    header.maxClimb = tile.maxClimb;
    navVcopy(header.boundsMin, bmin);
    navVcopy(header.boundsMax, bmax);
    header.quantFactor = quant;

    std::vector<uint8_t> bytes;
    append(bytes, header);
    for (float v : vertices.coordinates)
        append(bytes, v);
    for (const dtTilePolygon& polygon : polygons)
        append(bytes, polygon);
    for (int i = 0; i < linkCapacity; ++i)
        append(bytes, dtPolygonLink{});
    for (const dtDetailSubMesh& subMesh : subMeshes)
        append(bytes, subMesh);
    for (float v : detailVertices)
        append(bytes, v);
    for (uint16_t index : detailTriangles)
        append(bytes, index);
    for (const dtBoundsNode& node : nodes)
        append(bytes, node);
    for (const dtTileOffMeshConnection& connection : connections)
        append(bytes, connection);
    return bytes;
}

void TileSetMaxima(const TileSet& set, int& maxTiles, int& maxPolygons)
{
    maxTiles = set.maxTiles;
    if (maxTiles <= 0)
    {
        maxTiles = int(set.tiles.size());
        for (size_t i = 0; i < set.tiles.size(); ++i)
            maxTiles = std::max(maxTiles, set.tiles[i].slot + 1);
        maxTiles = std::max(maxTiles, 1);
    }
    maxPolygons = set.maxPolygons;
    if (maxPolygons <= 0)
    {
        size_t largest = 0;
        for (const Tile& tile : set.tiles)
            largest = std::max(largest, tile.polygons.size() + tile.connections.size());
        maxPolygons = int(std::max<uint32_t>(64, navNextPow2(uint32_t(largest * 2))));
    }
}

std::vector<uint8_t> BuildTileSet(const TileSet& set)
{
    int maxTiles = 0, maxPolygons = 0;
    TileSetMaxima(set, maxTiles, maxPolygons);
    int tileBits = 0, polygonBits = 0, saltBits = 0;
    dtReferenceBits(maxTiles, maxPolygons, tileBits, polygonBits, saltBits);

    NavMeshTileSetHeader header{};
    header.magic = kTileSetMagic;
    header.version = kTileSetVersion;
    header.tileCount = int32_t(set.tiles.size());
    navVset(header.params.origin, set.origin.x, set.origin.y, set.origin.z);
    header.params.tileWidth = set.tileWidth;
    header.params.tileDepth = set.tileDepth;
    header.params.maxTiles = maxTiles;
    header.params.maxPolygons = maxPolygons;
    // The set names one slot per entry: as many entries as slots.
    int slots = int(set.tiles.size());
    for (const Tile& tile : set.tiles)
        slots = std::max(slots, tile.slot + 1);
    header.tileCount = slots;

    std::vector<std::vector<uint8_t>> blocks(static_cast<size_t>(slots));
    std::vector<uint32_t> refs(size_t(slots), 0);
    for (size_t i = 0; i < set.tiles.size(); ++i)
    {
        const Tile& tile = set.tiles[i];
        const int slot = tile.slot >= 0 ? tile.slot : int(i);
        blocks[size_t(slot)] = BuildTileBlock(tile, set);
        refs[size_t(slot)] = (tile.salt << (polygonBits + tileBits)) | (uint32_t(slot) << polygonBits);
    }
    std::vector<uint8_t> bytes;
    append(bytes, header);
    for (int slot = 0; slot < slots; ++slot)
    {
        append(bytes, refs[size_t(slot)]);
        append(bytes, int32_t(blocks[size_t(slot)].size()));
        bytes.insert(bytes.end(), blocks[size_t(slot)].begin(), blocks[size_t(slot)].end());
    }
    return bytes;
}
}  // namespace navtiles
