/*
 * Turns descriptions of navigation tiles into the binary blocks of a tile set. BuildTileBlock
 * fills one TileParts step by step: bounds, ground polygons, neighbours, detail, connections and
 * the bounds tree; then it writes the header and the sections. Later steps use the indices and
 * counts of earlier ones, so their order is fixed. BuildTileSet builds a block for each tile,
 * places it in its slot and writes the slots behind a common header with their references. AddGrid
 * and AddStrip add regular polygons to a description beforehand.
 */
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
    // Three floats a vertex, so vertex i starts at i * 3. The map covers only vertices added
    // through indexOf; AddConnections appends to the coordinates directly.
    std::vector<float> coordinates;
    std::map<std::tuple<float, float, float>, uint16_t> indices;

    // Comparison is exact, with no tolerance. Two corners that differ in the last bit become two
    // vertices, and LinkNeighbours then sees no shared edge between their polygons.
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
    // For the unit square (0,0), (0,1), (1,1), (1,0) in x and z the terms are 0, -1, -1 and 0. The
    // sum of -2 is twice the area, and its sign marks the stored winding.
    float sum = 0.0f;
    for (size_t j = 0; j < points.size(); ++j)
    {
        const Point& a = points[j];
        const Point& b = points[(j + 1) % points.size()];
        sum += a.x * b.z - b.x * a.z;
    }
    return sum;
}

// One common winding makes two neighbours run along their shared edge in opposite directions,
// which is how LinkNeighbours finds them. A polygon with zero area keeps its order.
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
    // Both ends must lie on the same side; an edge that only touches the border with one end does
    // not count. The codes are 0 for the largest x, 2 for the largest z, 4 for the smallest x and
    // 6 for the smallest z. An edge that fits two sides gets the first one tested.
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

// Copies the value's memory as it is, padding and byte order included, so T must be trivially
// copyable and its layout is the file's layout.
template <class T>
void append(std::vector<uint8_t>& bytes, const T& value)
{
    const size_t at = bytes.size();
    bytes.resize(at + sizeof(T));
    std::memcpy(bytes.data() + at, &value, sizeof(T));
}

// A ground polygon's box in quantised units, with the polygon's index so that it survives the
// sorting.
struct BoundsItem
{
    int polygon;
    uint16_t bmin[3];
    uint16_t bmax[3];
};

// Appends the subtree for items [begin, end) in depth-first order. The range must not be empty,
// since an empty one would never reach the leaf case; BuildTileBlock asks for a tree only when
// there are ground polygons. A range of n items gives 2n - 1 nodes.
void subdivide(std::vector<BoundsItem>& items, int begin, int end, std::vector<dtBoundsNode>& nodes)
{
    const int nodeIndex = int(nodes.size());
    // Reserves the node's place ahead of its children. The node itself is filled in a local and
    // stored by index at the end, because the recursive calls can reallocate the vector.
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
        // A leaf holds its polygon's index, which is 0 or more; inner nodes hold a negative
        // number, so the sign tells them apart.
        node.index = items[begin].polygon;
        nodes[nodeIndex] = node;
        return;
    }
    int axis = 0;
    int longest = -1;
    // The comparison is strict, so on a tie the earlier axis wins, and a box without extent is
    // split on x.
    for (int a = 0; a < 3; ++a)
        if (node.bmax[a] - node.bmin[a] > longest)
        {
            longest = node.bmax[a] - node.bmin[a];
            axis = a;
        }
    std::sort(items.begin() + begin, items.begin() + end, [axis](const BoundsItem& l, const BoundsItem& r) {
        // The sum of both bounds is twice the box's centre, which orders the boxes as the centre
        // would, without a division.
        return l.bmin[axis] + l.bmax[axis] < r.bmin[axis] + r.bmax[axis];
    });
    const int middle = begin + (end - begin) / 2;
    subdivide(items, begin, middle, nodes);
    subdivide(items, middle, end, nodes);
    // The negated size of the subtree, this node included: how far to move on to skip it. For
    // three items the root gets -5, its left child is a leaf at 1, and its right child at 2 gets
    // -3 with leaves at 3 and 4.
    node.index = -(int(nodes.size()) - nodeIndex);
    nodes[nodeIndex] = node;
}

// Lower bounds round down and upper bounds up, so the quantised box never shrinks inside the
// range: 12.3 becomes 12 as a lower bound and 13 as an upper one. The clamp comes before the cast,
// because converting a float that does not fit the integer type is undefined.
uint16_t quantiseDown(float value)
{
    return uint16_t(std::clamp(std::floor(value), 0.0f, 65535.0f));
}

uint16_t quantiseUp(float value)
{
    return uint16_t(std::clamp(std::ceil(value), 0.0f, 65535.0f));
}

// What a tile block holds, worked out step by step before it is written.
struct TileParts
{
    float bmin[3] = {};
    float bmax[3] = {};
    VertexTable vertices;
    // The ground polygons, then one for each off-mesh connection.
    std::vector<dtTilePolygon> polygons;
    // Polygons below this index are ground and have an entry in subMeshes and, if a tree is built,
    // a leaf in it. The connections' polygons start here.
    int groundCount = 0;
    std::vector<dtDetailSubMesh> subMeshes;
    std::vector<float> detailVertices;
    // Four values a triangle: three corner indices and a last one that is written as 0.
    std::vector<uint16_t> detailTriangles;
    std::vector<dtTileOffMeshConnection> connections;
    float quant = 0.0f;
    std::vector<dtBoundsNode> nodes;
};

// Totals over the ground polygons, from which BuildTileBlock derives the default link capacity.
struct EdgeCounts
{
    int edges = 0;
    int borderEdges = 0;
};

// The described polygons in stored winding, their corners shared by position.
std::vector<dtTilePolygon> GroundPolygons(const Tile& tile, VertexTable& vertices)
{
    // The result has one polygon for each described one, in the same order. LinkNeighbours and
    // AddDetail rely on this when they use the same index in both lists.
    std::vector<dtTilePolygon> polygons;
    for (const Polygon& described : tile.polygons)
    {
        const std::vector<Point> wound = storedWinding(described.points);
        dtTilePolygon polygon{};
        polygon.firstLink = kNullLink;
        // Corners beyond the format's maximum are dropped.
        polygon.vertexCount = uint8_t(std::min<size_t>(wound.size(), kMaxPolygonVertices));
        for (int j = 0; j < polygon.vertexCount; ++j)
            polygon.vertices[j] = vertices.indexOf(wound[j]);
        // Without flags of its own a polygon gets one bit chosen by its area, so area 3 gives 8.
        // The mask keeps the shift below 32, so area 35 picks the same bit as area 3.
        polygon.flags = described.hasFlags ? described.flags : (1u << (described.area & 31));
        polygon.setArea(described.area);
        polygon.setType(kPolygonGround);
        polygons.push_back(polygon);
    }
    return polygons;
}

// Internal neighbours through shared edges, border codes on the bounds, or the described ones.
EdgeCounts LinkNeighbours(const Tile& tile, TileParts& parts)
{
    std::vector<dtTilePolygon>& polygons = parts.polygons;
    // Maps each directed edge to its polygon. It is filled completely before any lookup, so that a
    // polygon also finds neighbours that come after it. If two polygons have the same directed
    // edge, the later one is kept.
    std::map<std::pair<uint16_t, uint16_t>, int> edgeOwner;
    for (size_t i = 0; i < polygons.size(); ++i)
        for (int j = 0; j < polygons[i].vertexCount; ++j)
            edgeOwner[{polygons[i].vertices[j], polygons[i].vertices[(j + 1) % polygons[i].vertexCount]}] = int(i);
    EdgeCounts counts;
    for (size_t i = 0; i < polygons.size(); ++i)
    {
        dtTilePolygon& polygon = polygons[i];
        const std::vector<uint16_t>& given = tile.polygons[i].neighbours;
        counts.edges += polygon.vertexCount;
        for (int j = 0; j < polygon.vertexCount; ++j)
        {
            const uint16_t a = polygon.vertices[j], b = polygon.vertices[(j + 1) % polygon.vertexCount];
            // A list of given neighbours replaces all detection for this polygon, and edges beyond
            // its end get 0. The entries count edges in stored winding, which runs the other way
            // if storedWinding reversed the corners.
            if (!given.empty())
            {
                polygon.neighbours[j] = j < int(given.size()) ? given[j] : 0;
                counts.borderEdges += (polygon.neighbours[j] & kBorderEdge) != 0 ? 1 : 0;
                continue;
            }
            const auto shared = edgeOwner.find({b, a});
            if (shared != edgeOwner.end())
            {
                // Stored one higher than the index, because 0 means no neighbour: polygon 4 is
                // written as 5.
                polygon.neighbours[j] = uint16_t(shared->second + 1);
                continue;
            }
            const std::vector<float>& xyz = parts.vertices.coordinates;
            // Only an edge without a neighbour is tested against the bounds. If it lies on none of
            // them, its entry stays 0 and it is a wall inside the tile.
            const int side = borderSide(&xyz[a * 3], &xyz[b * 3], parts.bmin, parts.bmax);
            if (side >= 0)
            {
                polygon.neighbours[j] = uint16_t(kBorderEdge | side);
                counts.borderEdges++;
            }
        }
    }
    return counts;
}

// A polygon's own detail, appended as given.
void AddOwnDetail(const Polygon& described, TileParts& parts, dtDetailSubMesh& subMesh)
{
    for (const Point& p : described.detailVertices)
        parts.detailVertices.insert(parts.detailVertices.end(), {p.x, p.y, p.z});
    // A triangle with fewer than three indices is filled up with 0, and indices after the third
    // are ignored.
    for (const std::vector<uint16_t>& triangle : described.detailTriangles)
        parts.detailTriangles.insert(parts.detailTriangles.end(),
                                     {triangle.size() > 0 ? triangle[0] : uint16_t(0),
                                      triangle.size() > 1 ? triangle[1] : uint16_t(0),
                                      triangle.size() > 2 ? triangle[2] : uint16_t(0), 0});
    subMesh.vertexCount = uint16_t(described.detailVertices.size());
    subMesh.triangleCount = uint16_t(described.detailTriangles.size());
}

// A fan over the polygon's corners; a height mesh names its own vertices, so it gets copies of them.
void AddFanDetail(const dtTilePolygon& polygon, bool heightMesh, TileParts& parts, dtDetailSubMesh& subMesh)
{
    const int corners = polygon.vertexCount;
    // Indices below the corner count mean the polygon's own corners, and those from it on mean the
    // detail vertices. A quad therefore gets (0,1,2) and (0,2,3) without a height mesh, but
    // (4,5,6) and (4,6,7) with one.
    const uint16_t base = heightMesh ? uint16_t(corners) : 0;
    if (heightMesh)
    {
        for (int k = 0; k < corners; ++k)
        {
            const float* v = &parts.vertices.coordinates[polygon.vertices[k] * 3];
            parts.detailVertices.insert(parts.detailVertices.end(), {v[0], v[1], v[2]});
        }
        subMesh.vertexCount = uint16_t(corners);
    }
    // The test k + 2 < corners yields no triangles for fewer than three corners, which the max
    // below matches in the count.
    for (int k = 0; k + 2 < corners; ++k)
        parts.detailTriangles.insert(parts.detailTriangles.end(),
                                     {base, uint16_t(base + k + 1), uint16_t(base + k + 2), 0});
    subMesh.triangleCount = uint16_t(std::max(0, corners - 2));
}

// Detail: a fan over the corners unless the polygon gives its own.
void AddDetail(const Tile& tile, TileParts& parts)
{
    for (size_t i = 0; i < parts.polygons.size(); ++i)
    {
        const Polygon& described = tile.polygons[i];
        dtDetailSubMesh subMesh{};
        // Both bases are taken before the detail is appended, so they point at this polygon's
        // first vertex and first triangle.
        subMesh.vertexBase = uint32_t(parts.detailVertices.size() / 3);
        subMesh.triangleBase = uint32_t(parts.detailTriangles.size() / kDetailTriangleStride);
        if (described.hasDetail)
            AddOwnDetail(described, parts, subMesh);
        else
            AddFanDetail(parts.polygons[i], tile.heightMesh, parts, subMesh);
        parts.subMeshes.push_back(subMesh);
    }
}

// Off-mesh connections: two-vertex polygons after the ground ones, their ends as vertices.
void AddConnections(const Tile& tile, TileParts& parts)
{
    std::vector<float>& xyz = parts.vertices.coordinates;
    for (const Connection& described : tile.connections)
    {
        dtTilePolygon polygon{};
        polygon.firstLink = kNullLink;
        polygon.vertexCount = 2;
        // The ends bypass indexOf, so each gets a vertex of its own even where it coincides with a
        // ground corner.
        polygon.vertices[0] = uint16_t(xyz.size() / 3);
        xyz.insert(xyz.end(), {described.start.x, described.start.y, described.start.z});
        polygon.vertices[1] = uint16_t(xyz.size() / 3);
        xyz.insert(xyz.end(), {described.end.x, described.end.y, described.end.z});
        polygon.flags = 1u << (described.area & 31);
        polygon.setArea(described.area);
        polygon.setType(kPolygonOffMeshConnection);
        dtTileOffMeshConnection connection{};
        navVset(connection.start, described.start.x, described.start.y, described.start.z);
        navVset(connection.end, described.end.x, described.end.y, described.end.z);
        connection.radius = described.radius;
        connection.costOverride = described.cost;
        // Read before the push_back below, so it is the index that this connection's polygon is
        // about to take.
        connection.polygon = uint16_t(parts.polygons.size());
        connection.flags = described.bidirectional ? kConnectionBidirectional : 0;
        connection.side = neighbourDirectionOf(connection.end, parts.bmin, parts.bmax);
        connection.userId = described.userId;
        parts.polygons.push_back(polygon);
        parts.connections.push_back(connection);
    }
}

// The described factor, or as fine as the bounds allow, at most 100 units per metre.
float QuantFactor(const Tile& tile, const float* bmin, const float* bmax)
{
    if (tile.quantFactor > 0.0f)
        return tile.quantFactor;
    // The lower limit keeps the division from meeting a zero extent. Aiming at 60000 leaves room
    // under the 16-bit limit of 65535: an extent of 1200 gives a factor of 50, while anything up
    // to 600 gets the cap of 100.
    const float extent = std::max({bmax[0] - bmin[0], bmax[1] - bmin[1], bmax[2] - bmin[2], 1e-3f});
    return std::min(100.0f, 60000.0f / extent);
}

// The bounds tree over the ground polygons, in quantised units from the tile's lower corner.
std::vector<dtBoundsNode> BoundsTree(const TileParts& parts)
{
    std::vector<BoundsItem> items;
    for (int i = 0; i < parts.groundCount; ++i)
    {
        const dtTilePolygon& polygon = parts.polygons[i];
        // Starts inverted, so the first corner sets both bounds.
        BoundsItem item{i, {0xFFFF, 0xFFFF, 0xFFFF}, {0, 0, 0}};
        for (int j = 0; j < polygon.vertexCount; ++j)
        {
            const float* v = &parts.vertices.coordinates[polygon.vertices[j] * 3];
            for (int axis = 0; axis < 3; ++axis)
            {
                const float at = (v[axis] - parts.bmin[axis]) * parts.quant;
                item.bmin[axis] = std::min(item.bmin[axis], quantiseDown(at));
                item.bmax[axis] = std::max(item.bmax[axis], quantiseUp(at));
            }
        }
        items.push_back(item);
    }
    std::vector<dtBoundsNode> nodes;
    subdivide(items, 0, int(items.size()), nodes);
    return nodes;
}

// The counts are read off the finished parts, so this must come after every step that adds to
// them. TileBytes has to be given the same linkCapacity, or the sections after the links would not
// lie where the header's counts put them.
NavMeshTileHeader TileHeader(const Tile& tile, const TileParts& parts, int linkCapacity)
{
    NavMeshTileHeader header{};
    header.magic = kTileMagic;
    header.version = kTileVersion;
    header.x = tile.cellX;
    header.y = tile.cellY;
    header.layer = tile.layer;
    header.polygonCount = int32_t(parts.polygons.size());
    header.vertexCount = int32_t(parts.vertices.coordinates.size() / 3);
    header.linkCapacity = linkCapacity;
    header.detailSubMeshCount = int32_t(parts.subMeshes.size());
    header.detailVertexCount = int32_t(parts.detailVertices.size() / 3);
    header.detailTriangleCount = int32_t(parts.detailTriangles.size() / kDetailTriangleStride);
    header.boundsNodeCount = int32_t(parts.nodes.size());
    header.connectionCount = int32_t(parts.connections.size());
    header.firstConnectionPolygon = parts.groundCount;
    header.flags = tile.heightMesh ? kTileUsesHeightMesh : 0;
    header.agentHeight = tile.agentHeight;
    header.agentRadius = tile.agentRadius;
    header.maxClimb = tile.maxClimb;
    navVcopy(header.boundsMin, parts.bmin);
    navVcopy(header.boundsMax, parts.bmax);
    header.quantFactor = parts.quant;
    return header;
}

// The block: the header, then each section in the order the reader takes them.
std::vector<uint8_t> TileBytes(const NavMeshTileHeader& header, const TileParts& parts, int linkCapacity)
{
    std::vector<uint8_t> bytes;
    append(bytes, header);
    for (float v : parts.vertices.coordinates)
        append(bytes, v);
    for (const dtTilePolygon& polygon : parts.polygons)
        append(bytes, polygon);
    // Room for links, written as value-initialised records; the polygons' firstLink is kNullLink,
    // so none is in use yet.
    for (int i = 0; i < linkCapacity; ++i)
        append(bytes, dtPolygonLink{});
    for (const dtDetailSubMesh& subMesh : parts.subMeshes)
        append(bytes, subMesh);
    for (float v : parts.detailVertices)
        append(bytes, v);
    for (uint16_t index : parts.detailTriangles)
        append(bytes, index);
    for (const dtBoundsNode& node : parts.nodes)
        append(bytes, node);
    for (const dtTileOffMeshConnection& connection : parts.connections)
        append(bytes, connection);
    return bytes;
}
}  // namespace navtilebuilder_detail

using namespace navtilebuilder_detail;

void AddGrid(Tile& tile, float minX, float minZ, int columns, int rows, float cellSize, float y,
             const std::vector<std::pair<int, int>>& skip, uint8_t area)
{
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            // Skipped cells are named as (column, row), counted from the corner at minX and minZ.
            if (std::find(skip.begin(), skip.end(), std::make_pair(column, row)) != skip.end())
                continue;
            // A cell's far side is computed by the same expression as the next cell's near side,
            // so the shared corners are equal to the last bit, as indexOf needs.
            const float x0 = minX + float(column) * cellSize, x1 = minX + float(column + 1) * cellSize;
            const float z0 = minZ + float(row) * cellSize, z1 = minZ + float(row + 1) * cellSize;
            Polygon polygon;
            polygon.area = area;
            polygon.points = {{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}};
            tile.polygons.push_back(polygon);
        }
}

// Lays count quads one after another along step, each as wide as across. With a step of (0, 0.5,
// 1) the quad at k = 2 starts 1 higher and 2 further along z than the first. The winding may come
// out either way, as storedWinding settles it later.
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
    // The height range comes from the polygons' points alone, not from detail vertices or
    // connections. A tile without polygons gets 0 for both.
    float minY = 0.0f, maxY = 0.0f;
    bool first = true;
    for (const Polygon& polygon : tile.polygons)
        for (const Point& p : polygon.points)
        {
            minY = first ? p.y : std::min(minY, p.y);
            maxY = first ? p.y : std::max(maxY, p.y);
            first = false;
        }
    // In x and z the tile fills its grid cell: with the origin at 10, a width of 32 and cell 2, x
    // runs from 74 to 106.
    boundsMin[0] = set.origin.x + float(tile.cellX) * set.tileWidth;
    boundsMin[1] = minY;
    boundsMin[2] = set.origin.z + float(tile.cellY) * set.tileDepth;
    boundsMax[0] = boundsMin[0] + set.tileWidth;
    boundsMax[1] = maxY;
    boundsMax[2] = boundsMin[2] + set.tileDepth;
}

std::vector<uint8_t> BuildTileBlock(const Tile& tile, const TileSet& set)
{
    TileParts parts;
    TileBounds(tile, set, parts.bmin, parts.bmax);
    parts.polygons = GroundPolygons(tile, parts.vertices);
    parts.groundCount = int(parts.polygons.size());
    const EdgeCounts edges = LinkNeighbours(tile, parts);
    AddDetail(tile, parts);
    // Must follow LinkNeighbours and AddDetail, which walk all of parts.polygons and index the
    // described polygons alongside; a connection's polygon has no counterpart there.
    AddConnections(tile, parts);
    parts.quant = QuantFactor(tile, parts.bmin, parts.bmax);
    if (tile.boundsTree && parts.groundCount > 0)
        parts.nodes = BoundsTree(parts);
    // A negative capacity asks for an estimate, while 0 is taken as given. A lone quad with four
    // border edges and no connection gets 4 + 12 + 0 + 8 = 24 links.
    const int linkCapacity = tile.linkCapacity >= 0
                                 ? tile.linkCapacity
                                 : edges.edges + 3 * edges.borderEdges + 4 * int(parts.connections.size()) + 8;
    return TileBytes(TileHeader(tile, parts, linkCapacity), parts, linkCapacity);
}

void TileSetMaxima(const TileSet& set, int& maxTiles, int& maxPolygons)
{
    maxTiles = set.maxTiles;
    if (maxTiles <= 0)
    {
        // Covers both the number of tiles and the highest slot named, and is at least 1 even for
        // an empty set.
        maxTiles = int(set.tiles.size());
        for (size_t i = 0; i < set.tiles.size(); ++i)
            maxTiles = std::max(maxTiles, set.tiles[i].slot + 1);
        maxTiles = std::max(maxTiles, 1);
    }
    maxPolygons = set.maxPolygons;
    if (maxPolygons <= 0)
    {
        // A connection takes a polygon of its own, so both are counted. If the largest tile has
        // 40, navNextPow2 is asked about 80, and the result is never below 64.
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
    // The bit widths must come from the same maxima that the header carries, since the references
    // below are packed with them.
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

    // Indexed by slot and not by tile. With two tiles in slots 0 and 3 there are four entries, and
    // slots 1 and 2 keep reference 0 and an empty block.
    std::vector<std::vector<uint8_t>> blocks(static_cast<size_t>(slots));
    std::vector<uint32_t> refs(size_t(slots), 0);
    for (size_t i = 0; i < set.tiles.size(); ++i)
    {
        const Tile& tile = set.tiles[i];
        // A negative slot means the tile's position in the list. If two tiles end up in one slot,
        // the later one replaces the earlier.
        const int slot = tile.slot >= 0 ? tile.slot : int(i);
        blocks[size_t(slot)] = BuildTileBlock(tile, set);
        // From high to low: salt, slot, polygon, with the polygon bits left at 0. With 6 polygon
        // bits and 2 tile bits, salt 1 and slot 3 give 256 + 192 = 448.
        refs[size_t(slot)] = (tile.salt << (polygonBits + tileBits)) | (uint32_t(slot) << polygonBits);
    }
    std::vector<uint8_t> bytes;
    append(bytes, header);
    for (int slot = 0; slot < slots; ++slot)
    {
        // Unused slots are written too, as a reference and a size of 0, so that an entry's
        // position in the file remains its slot number.
        append(bytes, refs[size_t(slot)]);
        append(bytes, int32_t(blocks[size_t(slot)].size()));
        bytes.insert(bytes.end(), blocks[size_t(slot)].begin(), blocks[size_t(slot)].end());
    }
    return bytes;
}
}  // namespace navtiles
