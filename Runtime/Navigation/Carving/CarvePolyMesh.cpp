/*
 * Keeps a tile's polygons on a grid of m_Quantum steps, cuts hulls out of them one after another,
 * then renumbers and links what is left. Polygons refer to vertices by index, and a chained hash
 * over positions lets separate pieces share a vertex; adjacency relies on those shared indices.
 * The order is LoadTile, Carve, CompactVertices, BuildAdjacency. Compacting leaves the hash with
 * old indices, so no vertex may be added or looked up after it. A full vertex table sets
 * m_Overflowed, which nothing here clears.
 */
#include "Runtime/Navigation/Carving/CarvePolyMesh.h"

#include <cmath>
#include <map>

#include "Runtime/Navigation/Carving/CarveClipping.h"
#include "Runtime/Navigation/Carving/CarveHull.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshTypes.h"

// -1 ends a chain. m_Next has a slot for each 16-bit index, so it never has to grow with the
// vertices.
CarvePolyMesh::CarvePolyMesh(float quantum)
    : m_BucketHeads(kBucketCount, int16_t(-1)), m_Next(65536, int16_t(-1)), m_Quantum(quantum)
{
}

int32_t CarvePolyMesh::Key(float c) const
{
    // Coordinates far outside any tile still give a key (they only share buckets).
    const float k = std::floor(c / m_Quantum + 0.5f);
    // 2147483520 is the largest float below 2^31, so the conversion stays in range. A NaN fails
    // the first comparison and takes the lower limit.
    return int32_t(k >= -2147483520.0f ? (k <= 2147483520.0f ? k : 2147483520.0f) : -2147483520.0f);
}

Vector3f CarvePolyMesh::Snap(const Vector3f& p) const
{
    return Vector3f(m_Quantum * std::floor(p.x / m_Quantum + 0.5f), m_Quantum * std::floor(p.y / m_Quantum + 0.5f),
                    m_Quantum * std::floor(p.z / m_Quantum + 0.5f));
}

int CarvePolyMesh::Bucket(const Vector3f& p, int32_t* keys) const
{
    keys[0] = Key(p.x);
    keys[1] = Key(p.y);
    keys[2] = Key(p.z);
    // Unsigned arithmetic lets the products wrap, and the mask works only while kBucketCount is a
    // power of two.
    const uint32_t hash = uint32_t(keys[0]) * 835u + uint32_t(keys[1]) * 2113u + uint32_t(keys[2]) * 799u;
    return int(hash & (kBucketCount - 1));
}

int CarvePolyMesh::AppendVertex(const Vector3f& snapped, int bucket)
{
    // The highest index given out is 65534, which leaves 0xFFFF free as the end mark of a chain.
    if (int(m_Vertices.size()) >= kMaxVertices)
    {
        m_Overflowed = true;
        return -1;
    }
    const int index = int(m_Vertices.size());
    m_Vertices.push_back(snapped);
    m_Next[size_t(index)] = m_BucketHeads[size_t(bucket)];
    // Indices above 32767 turn negative in int16_t; FindOrAddVertex casts them back to uint16_t.
    m_BucketHeads[size_t(bucket)] = int16_t(uint16_t(index));
    return index;
}

// Appends even when the position is already present, so that vertex i of a tile gets index i and
// the baked polygons can keep their indices.
int CarvePolyMesh::AddVertex(const Vector3f& p)
{
    int32_t keys[3];
    const int bucket = Bucket(p, keys);
    return AppendVertex(Snap(p), bucket);
}

int CarvePolyMesh::FindOrAddVertex(const Vector3f& p)
{
    int32_t keys[3];
    const int bucket = Bucket(p, keys);
    const Vector3f snapped = Snap(p);
    // Different positions can share a bucket, so the snapped position itself decides. Key and Snap
    // round alike, which puts equal positions in the same chain.
    for (uint16_t i = uint16_t(m_BucketHeads[size_t(bucket)]); i != 0xFFFF; i = uint16_t(m_Next[i]))
        if (m_Vertices[i] == snapped)
            return i;
    return AppendVertex(snapped, bucket);
}

// Takes at most 6 corners. On failure no polygon is added, but corners stored before the table
// filled up stay.
bool CarvePolyMesh::AddPolygon(const Vector3f* points, int count, int source, bool isNew)
{
    CarvePolygon polygon;
    polygon.vertexCount = uint8_t(count);
    polygon.isNew = isNew ? 1 : 0;
    for (int i = 0; i < count; ++i)
    {
        const int index = FindOrAddVertex(points[i]);
        if (index < 0)
            return false;
        polygon.vertices[i] = uint16_t(index);
    }
    m_Polygons.push_back(polygon);
    m_Sources.push_back(source);
    return true;
}

void CarvePolyMesh::AddPolygon(const uint16_t* indices, int count, int source)
{
    CarvePolygon polygon;
    polygon.vertexCount = uint8_t(count);
    for (int i = 0; i < count; ++i)
        polygon.vertices[i] = indices[i];
    m_Polygons.push_back(polygon);
    m_Sources.push_back(source);
}

void CarvePolyMesh::LoadTile(const dtMeshTile& tile, const Vector3f& centre)
{
    const int vertexCount = tile.header->vertexCount;
    for (int i = 0; i < vertexCount; ++i)
    {
        const float* v = &tile.vertices[i * 3];
        if (AddVertex(Vector3f(v[0], v[1], v[2]) - centre) < 0)
            return;
    }
    // The source recorded for each polygon is its index in the tile, not its place in this list,
    // since other polygon types are skipped.
    for (int i = 0; i < tile.header->polygonCount; ++i)
        if (tile.polygons[i].type() == kPolygonGround)
            AddPolygon(tile.polygons[i].vertices, tile.polygons[i].vertexCount, i);
}

bool CarvePolyMesh::CutPolygon(int index, const CarveHull& hull)
{
    // Copied, because AddPolygon below can reallocate m_Polygons.
    const CarvePolygon polygon = m_Polygons[size_t(index)];
    Vector3f points[6];
    for (int i = 0; i < polygon.vertexCount; ++i)
        points[i] = m_Vertices[polygon.vertices[i]];
    ClipPolygon hole;
    IntersectPolygonWithHull(points, polygon.vertexCount, hull, m_Quantum, hole);
    if (hole.count == 0)
        return false;
    std::vector<CarvePiece> pieces;
    FillAroundHole(points, polygon.vertexCount, hole, hull, m_Quantum, pieces);
    MergeConvexPieces(pieces);
    const int source = m_Sources[size_t(index)];
    // A polygon wholly inside the hull yields no pieces and still counts as cut, so it disappears.
    // An overflow also returns true; Carve then stops on m_Overflowed.
    for (const CarvePiece& piece : pieces)
        if (!AddPolygon(piece.points, piece.count, source, true))
            return true;
    return true;
}

bool CarvePolyMesh::Carve(const CarveHull* hulls, int hullCount)
{
    bool cutAny = false;
    for (int h = 0; h < hullCount && !m_Overflowed; ++h)
    {
        // Only polygons present before this hull are tested. Their pieces are appended behind them
        // and first meet the next hull.
        const int existing = int(m_Polygons.size());
        std::vector<bool> dropped(size_t(existing), false);
        bool cut = false;
        for (int i = 0; i < existing && !m_Overflowed; ++i)
            if (CutPolygon(i, hulls[h]))
            {
                dropped[size_t(i)] = true;
                cut = true;
            }
        if (!cut)
            continue;
        cutAny = true;
        // Dropped slots go, once per hull; the others keep their order.
        size_t kept = 0;
        // With polygons 0, 1, 2 and number 1 cut into pieces 3 and 4, the list becomes 0, 2, 3, 4.
        // Sources move along, as both lists share their index.
        for (size_t i = 0; i < m_Polygons.size(); ++i)
        {
            if (i < dropped.size() && dropped[i])
                continue;
            m_Polygons[kept] = m_Polygons[i];
            m_Sources[kept] = m_Sources[i];
            kept++;
        }
        m_Polygons.resize(kept);
        m_Sources.resize(kept);
    }
    return cutAny;
}

// Numbers vertices by first use and drops those that no polygon refers to, such as corners of
// polygons that were cut away.
void CarvePolyMesh::CompactVertices()
{
    std::vector<int32_t> remap(m_Vertices.size(), -1);
    std::vector<Vector3f> used;
    for (CarvePolygon& polygon : m_Polygons)
        for (int i = 0; i < polygon.vertexCount; ++i)
        {
            int32_t& target = remap[polygon.vertices[i]];
            if (target < 0)
            {
                target = int32_t(used.size());
                used.push_back(m_Vertices[polygon.vertices[i]]);
            }
            polygon.vertices[i] = uint16_t(target);
        }
    m_Vertices.swap(used);
}

void CarvePolyMesh::BuildAdjacency()
{
    struct EdgeEnd
    {
        int polygon;
        int edge;
    };
    // Each edge a -> b with a < b once; which polygon wins a shared edge is the last one listed.
    std::map<std::pair<uint16_t, uint16_t>, EdgeEnd> edges;
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        const CarvePolygon& polygon = m_Polygons[p];
        for (int j = 0; j < polygon.vertexCount; ++j)
        {
            const uint16_t a = polygon.vertices[j], b = polygon.vertices[(j + 1) % polygon.vertexCount];
            if (a < b)
                edges[{a, b}] = {int(p), j};
        }
    }
    for (size_t p = 0; p < m_Polygons.size(); ++p)
    {
        CarvePolygon& polygon = m_Polygons[p];
        for (int j = 0; j < polygon.vertexCount; ++j)
        {
            const uint16_t a = polygon.vertices[j], b = polygon.vertices[(j + 1) % polygon.vertexCount];
            // The edge a -> b of one polygon is b -> a in its neighbour, so this pass looks up the
            // reverse. If polygon 0 has 2 -> 5 and polygon 3 has 5 -> 2, polygon 3 stores 1 and
            // polygon 0 stores 4. Edges without a partner keep 0.
            if (a <= b)
                continue;
            const auto found = edges.find({b, a});
            if (found == edges.end())
                continue;
            CarvePolygon& other = m_Polygons[size_t(found->second.polygon)];
            polygon.neighbours[j] = uint16_t(found->second.polygon + 1);
            other.neighbours[found->second.edge] = uint16_t(p + 1);
        }
    }
}
