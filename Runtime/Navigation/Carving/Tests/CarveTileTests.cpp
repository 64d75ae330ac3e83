/*
 * Runs CarveTile on small navigation meshes built in memory and checks the tile it leaves behind,
 * then exercises the clipping, filling and merging helpers on hand-made polygons. In the tile
 * tests a navtiles::TileSet is serialised and loaded by Loaded, Carve passes Box obstacles to
 * CarveTile for one slot, and the outcome is read back through tileAt or the query. A carve can
 * replace a tile's data, so whatever a test compares (data pointer, salt, reference, vertex
 * copies) has to be taken before the carve. An unchanged data pointer is how the tests recognise a
 * tile that was left alone.
 */
#include <gtest/gtest.h>

#include "Runtime/Geometry/MinMaxAABB.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Navigation/Carving/CarveClipping.h"
#include "Runtime/Navigation/Carving/CarveHull.h"
#include "Runtime/Navigation/Carving/CarveTile.h"
#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "TestSupport/Log/LogMessageCapture.h"
#include "tools/Writers/NavMeshTiles/NavTileBuilder.h"

namespace carvetiletests
{
// A mesh loaded from a set, with its query.
class Loaded
{
public:
    // The bytes are built in the initialiser list, before the body passes their address on, and
    // they outlive the destructor body, so the pointer given to loadTileSet stays good while the
    // mesh exists. The load result is stored, not checked here; a test that depends on it asserts
    // status() itself.
    explicit Loaded(const navtiles::TileSet& set) : m_Bytes(navtiles::BuildTileSet(set))
    {
        m_Mesh = dtCreateNavMesh();
        m_Status = m_Mesh->loadTileSet(m_Bytes.data(), int(m_Bytes.size()));
        m_Query = dtCreateNavMeshQuery(m_Mesh, 512);
    }
    ~Loaded()
    {
        // The query was created on the mesh, so it goes before the mesh does.
        dtDestroyNavMeshQuery(m_Query);
        dtDestroyNavMesh(m_Mesh);
    }
    dtNavMesh& mesh() { return *m_Mesh; }
    const dtNavMeshQuery& query() const { return *m_Query; }
    const dtQueryFilter& filter() const { return m_Filter; }
    dtQueryStatus status() const { return m_Status; }
    // The nearest point on the mesh within 0.25 on x-z, or null reference.
    dtPolyRef nearest(float x, float z, float* point = nullptr)
    {
        // The search box reaches 2 up and down from y = 0, where the test floors lie, but only
        // 0.25 sideways. A point farther than that from the edge of a hole therefore finds
        // nothing.
        const float centre[3] = {x, 0, z}, extents[3] = {0.25f, 2, 0.25f};
        // Starts as the null reference, so a search that finds no polygon reads as 0.
        dtPolyRef ref = 0;
        float scratch[3];
        // The scratch point lets callers that only want the reference leave the argument out.
        m_Query->findNearestPoly(centre, extents, m_Filter, &ref, point != nullptr ? point : scratch);
        return ref;
    }

private:
    std::vector<uint8_t> m_Bytes;
    dtNavMesh* m_Mesh = nullptr;
    dtNavMeshQuery* m_Query = nullptr;
    dtQueryStatus m_Status = 0;
    dtQueryFilter m_Filter;
};

// Builds a tile with a single 10 x 10 ground polygon at height 0, placed by its cell: cell 0
// covers x from 0 to 10 and cell 1 from 10 to 20, so the two meet along x = 10.
navtiles::Tile SquareTile(int cellX, float radius)
{
    navtiles::Tile tile;
    tile.cellX = cellX;
    tile.agentRadius = radius;
    tile.agentHeight = 2.0f;
    navtiles::AddGrid(tile, float(cellX) * 10.0f, 0.0f, 1, 1, 10.0f, 0.0f);
    return tile;
}

// An axis-aligned box obstacle.
struct Box
{
    Box(float cx, float cy, float cz, float ex, float ey, float ez)
    {
        shape.SetIdentity();
        // Elements 12 to 14 are the translation column of the column-major matrix; the rest stays
        // identity, so the box has no turn or scale.
        shape[12] = cx;
        shape[13] = cy;
        shape[14] = cz;
        extents = Vector3f(ex, ey, ez);
        // The bounds follow from the same centre and half extents as the shape: Box(5, 0, 5, 1, 1,
        // 1) spans 4 to 6 on x and z. They are fixed here, so a test that edits the shape later
        // keeps the old bounds.
        bounds = MinMaxAABB(Vector3f(cx - ex, cy - ey, cz - ez), Vector3f(cx + ex, cy + ey, cz + ez));
    }
    Matrix4x4f shape;
    Vector3f extents;
    MinMaxAABB bounds;
};

// CarveTile takes three parallel arrays, so entry i of each must describe the same box. The
// vectors live until the call returns.
void Carve(Loaded& loaded, int slot, const std::vector<Box>& boxes)
{
    std::vector<Matrix4x4f> shapes;
    std::vector<Vector3f> extents;
    std::vector<MinMaxAABB> bounds;
    for (const Box& box : boxes)
    {
        shapes.push_back(box.shape);
        extents.push_back(box.extents);
        bounds.push_back(box.bounds);
    }
    CarveTile(slot, loaded.mesh(), int(boxes.size()), shapes.data(), extents.data(), bounds.data());
}

TEST(CarveTileTest, AHullThatMissesEveryPolygonLeavesTheTileAsItWas)
{
    navtiles::TileSet set;
    set.tiles.push_back(SquareTile(0, 0.5f));
    Loaded loaded(set);
    const uint8_t* before = loaded.mesh().tileAt(0)->data;
    const uint32_t salt = loaded.mesh().tileAt(0)->salt;
    // This box spans 29 to 31 on x and z while the tile ends at 10, so even grown by the radius of
    // 0.5 it stays clear.
    Carve(loaded, 0, {Box(30, 0, 30, 1, 1, 1)});
    // Below the floor: the box grows downward only.
    Carve(loaded, 0, {Box(5, -5, 5, 1, 1, 1)});
    EXPECT_EQ(loaded.mesh().tileAt(0)->data, before);
    EXPECT_EQ(loaded.mesh().tileAt(0)->salt, salt);
    // A degenerate box cuts nothing either.
    Box flat(5, 0, 5, 1, 1, 1);
    // Zeroing the x axis leaves a matrix without an inverse. The bounds still overlap the floor,
    // so it is the shape and not the bounds that keeps this box from cutting.
    flat.shape[0] = 0.0f;
    Carve(loaded, 0, {flat});
    EXPECT_EQ(loaded.mesh().tileAt(0)->data, before);
}

TEST(CarveTileTest, ABoxCutsAHoleGrownByTheAgentRadiusAndKeepsTheBorderLinks)
{
    navtiles::TileSet set;
    set.tiles.push_back(SquareTile(0, 0.5f));
    set.tiles.push_back(SquareTile(1, 0.5f));
    Loaded loaded(set);
    ASSERT_EQ(loaded.status(), kStatusSucceeded);
    // Taken as a plain value before the carve, so it can be compared with the reference worked out
    // from the tile afterwards.
    const dtPolyRef tileRef = loaded.mesh().tileRefOf(loaded.mesh().tileAt(0));
    Carve(loaded, 0, {Box(5, 0, 5, 1, 1, 1)});
    const dtMeshTile* tile = loaded.mesh().tileAt(0);
    // The header is read right below, so a slot left without a tile must end the test here.
    ASSERT_NE(tile->header, nullptr);
    // A square with a hole in its middle cannot be one convex polygon, so the single ground
    // polygon has to become several.
    EXPECT_GT(tile->header->polygonCount, 1);
    EXPECT_EQ(tile->boundsTree, nullptr);
    // The same slot and salt: references into the tile keep their tile.
    EXPECT_EQ(loaded.mesh().tileRefOf(tile), tileRef);
    // Inside the box grown by 0.5 there is no mesh; just outside there is.
    EXPECT_EQ(loaded.nearest(5, 5), 0u);
    // The hole ends at 5 + 1 + 0.5 = 6.5. From 6.2 the search reaches 6.45, still inside the hole;
    // from 6.8 it reaches down to 6.55, which is on the mesh.
    EXPECT_EQ(loaded.nearest(6.2f, 5), 0u);
    EXPECT_NE(loaded.nearest(6.8f, 5), 0u);
    EXPECT_NE(loaded.nearest(1, 1), 0u);
    // The carved polygons along x = 10 still reach the neighbour tile.
    int external = 0;
    // Side 0 is the border towards +x. Side 4, counted on the neighbour below, is the opposite
    // one, towards -x.
    for (int p = 0; p < tile->header->polygonCount; ++p)
        for (uint32_t l = tile->polygons[p].firstLink; l != kNullLink; l = tile->links[l].next)
            external += tile->links[l].side == 0 ? 1 : 0;
    EXPECT_GE(external, 1);
    // The neighbour links back to the carved tile.
    const dtMeshTile* right = loaded.mesh().tileAt(1);
    // The neighbour was not carved itself, so links from its only polygon show that replacing tile
    // 0 joined the border in both directions.
    int back = 0;
    for (uint32_t l = right->polygons[0].firstLink; l != kNullLink; l = right->links[l].next)
        back += right->links[l].side == 4 ? 1 : 0;
    EXPECT_GE(back, 1);
}

TEST(CarveTileTest, ATileKeepsBothOfItsConnectionsWithTheirFourEndVertices)
{
    navtiles::Tile tile = SquareTile(0, 0.25f);
    // The connections run along z at x = 1 and x = 9. The hole covers 5 - 1.25 to 5 + 1.25, that
    // is 3.75 to 6.25, so it takes no ground from under their ends.
    tile.connections.push_back({{1, 0, 1}, {1, 0, 9}, 0.5f, true, 0, -1.0f, 0});
    tile.connections.push_back({{9, 0, 1}, {9, 0, 9}, 0.5f, false, 0, -1.0f, 0});
    navtiles::TileSet set;
    set.tiles.push_back(tile);
    Loaded loaded(set);
    const dtMeshTile* before = loaded.mesh().tileAt(0);
    // The last four vertices belong to the connections, two each. They are copied out because the
    // carve puts other data in the slot.
    std::vector<float> ends(before->vertices + (before->header->vertexCount - 4) * 3,
                            before->vertices + before->header->vertexCount * 3);
    Carve(loaded, 0, {Box(5, 0, 5, 1, 1, 1)});
    const dtMeshTile* after = loaded.mesh().tileAt(0);
    ASSERT_EQ(after->header->connectionCount, 2);
    // Connection polygons come after all ground polygons, so this index is also the number of
    // ground polygons, and the total must be n + 2.
    const int n = after->header->firstConnectionPolygon;
    EXPECT_EQ(after->header->polygonCount, n + 2);
    for (int i = 0; i < 2; ++i)
    {
        const dtTilePolygon& polygon = after->polygons[n + i];
        EXPECT_EQ(polygon.type(), kPolygonOffMeshConnection);
        EXPECT_EQ(after->connections[i].polygon, n + i);
        // The saved ends lie in connection order, so end e of connection i starts at float (i * 2
        // + e) * 3: end 1 of connection 1 is floats 9 to 11.
        for (int e = 0; e < 2; ++e)
            for (int k = 0; k < 3; ++k)
                EXPECT_NEAR(after->vertices[polygon.vertices[e] * 3 + k], ends[size_t((i * 2 + e) * 3 + k)], 1e-3f);
    }
    // Both are linked at their ends again.
    EXPECT_NE(after->polygons[n].firstLink, kNullLink);
    EXPECT_NE(after->polygons[n + 1].firstLink, kNullLink);
}

// A connection's ends are joined by links, not edges: the carved tile gives its polygon no edge
// codes, whatever the baked one held, so no wall of any polygon names one the tile lacks.
TEST(CarveTileTest, TheCarvedTilesWallsNameOnlyItsOwnPolygons)
{
    // Nine ground squares and one connection make ten polygons, enough for the carve to leave
    // clearly fewer.
    navtiles::Tile tile;
    tile.agentRadius = 0.25f;
    tile.agentHeight = 2.0f;
    navtiles::AddGrid(tile, 0.0f, 0.0f, 3, 3, 10.0f / 3.0f, 0.0f);
    tile.connections.push_back({{1, 0, 9}, {9, 0, 9}, 0.5f, true, 0, -1.0f, 0});
    navtiles::TileSet set;
    set.tiles.push_back(tile);
    Loaded loaded(set);
    ASSERT_EQ(loaded.status(), kStatusSucceeded);
    dtMeshTile* baked = loaded.mesh().tileAt(0);
    const uint8_t* bakedData = baked->data;
    const int bakedCount = baked->header->polygonCount;
    // Codes the baked tile holds on its connection: its own last polygon and a border.
    dtTilePolygon& connection = baked->polygons[baked->header->firstConnectionPolygon];
    // Neighbour codes are the polygon index plus one, with 0 for none, so bakedCount names the
    // last polygon of the baked tile. In a tile with fewer polygons the same code would point past
    // the end.
    connection.neighbours[0] = uint16_t(bakedCount);
    connection.neighbours[1] = uint16_t(kBorderEdge | 2);

    // A band over all but the top row leaves fewer polygons than the baked tile had.
    Carve(loaded, 0, {Box(5, 0, 3.5f, 8, 1, 4.5f)});
    // The band covers z from -1 to 8, grown by 0.25 to 8.25, and more than the full width in x.
    // Only the strip from 8.25 to 10 remains, and the connection at z = 9 stands on it.
    const dtMeshTile* carved = loaded.mesh().tileAt(0);
    // Had the carve not taken effect, the checks below would read the baked tile with the codes
    // written above.
    ASSERT_NE(carved->data, bakedData) << "the carved tile went in";
    ASSERT_LT(carved->header->polygonCount, bakedCount);
    const dtTilePolygon& carvedConnection = carved->polygons[carved->header->firstConnectionPolygon];
    EXPECT_EQ(carvedConnection.neighbours[0], 0);
    EXPECT_EQ(carvedConnection.neighbours[1], 0);
    // The tile's own reference has polygon index 0 in its low bits, so or-ing in p gives the
    // reference of polygon p.
    const dtPolyRef base = loaded.mesh().tileRefOf(carved);
    for (int p = 0; p < carved->header->polygonCount; ++p)
    {
        // A wall takes six floats, its start and its end point, and both arrays have room for the
        // 32 walls passed as the limit.
        float walls[32 * 6];
        dtPolyRef named[32];
        int count = 0;
        loaded.query().polygonWallSegments(base | uint32_t(p), loaded.filter(), walls, named, &count, 32);
        // A wall either has no polygon behind it, which reads as 0, or names one that must exist
        // in the mesh as it is now.
        for (int k = 0; k < count; ++k)
            EXPECT_TRUE(named[k] == 0 || loaded.mesh().isPolyRefValid(named[k])) << "polygon " << p << " wall " << k;
    }
}

TEST(CarveTileTest, ARefusedCarvedTileLeavesTheUncarvedTileAndLogsTheFailure)
{
    // Two polygon fields: one ground polygon and one connection. A band across the polygon leaves
    // two pieces, which with the connection no longer fit the references.
    navtiles::Tile tile = SquareTile(0, 0.1f);
    tile.connections.push_back({{1, 0, 1}, {1, 0, 9}, 0.5f, true, 0, -1.0f, 0});
    navtiles::TileSet set;
    set.maxPolygons = 2;
    set.tiles.push_back(tile);
    Loaded loaded(set);
    ASSERT_EQ(loaded.status(), kStatusSucceeded);
    const uint8_t* before = loaded.mesh().tileAt(0)->data;
    // Capturing starts after the load, so the messages seen come from the carve.
    LogMessageCapture log;
    // The box spans z from -15 to 25, right across the tile, and x from 3.9 to 6.1 with the
    // radius. Two strips remain, and with the connection they make three polygons against a limit
    // of two.
    Carve(loaded, 0, {Box(5, 0, 5, 1, 1, 20)});
    EXPECT_TRUE(log.Contains("NavMesh carving failed. The carved tile was refused")) << log.Count();
    const dtMeshTile* after = loaded.mesh().tileAt(0);
    ASSERT_NE(after->header, nullptr);
    EXPECT_EQ(after->data, before);
    EXPECT_EQ(after->header->polygonCount, 2);
    // Mesh at the centre of the box shows that the uncarved polygon is the one in use.
    EXPECT_NE(loaded.nearest(5, 5), 0u);
    // Polygon 1 is the connection. It must still be linked, not merely present, or no path could
    // use it.
    EXPECT_NE(after->polygons[1].firstLink, kNullLink);
}

// Here the ground pieces alone exceed the limit, and the message gives their count. In the test
// above the two ground pieces fit a limit of two and only the connection took the tile over it,
// which gives the other message.
TEST(CarveTileTest, TooManyPolygonsForTheReferencesKeepTheTileAndReportTheCount)
{
    navtiles::Tile tile = SquareTile(0, 0.1f);
    navtiles::TileSet set;
    set.maxPolygons = 1;
    set.tiles.push_back(tile);
    Loaded loaded(set);
    ASSERT_EQ(loaded.status(), kStatusSucceeded);
    const uint8_t* before = loaded.mesh().tileAt(0)->data;
    LogMessageCapture log;
    // The hole from 3.9 to 6.1 is closed on all sides, so what surrounds it cannot fit in the one
    // polygon allowed.
    Carve(loaded, 0, {Box(5, 0, 5, 1, 1, 1)});
    EXPECT_TRUE(log.Contains("NavMesh carving failed. Too many polygons created (")) << log.Count();
    EXPECT_TRUE(log.Contains("where maximum is 1)"));
    EXPECT_EQ(loaded.mesh().tileAt(0)->data, before);
}

TEST(CarveTileTest, AHoleOfOneVertexReFansThePolygonFromIt)
{
    const Vector3f square[4] = {Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, 0)};
    // A hole shrunk to a single point, lying exactly on corner 2 of the square.
    ClipPolygon hole;
    hole.count = 1;
    hole.points[0] = square[2];
    hole.tags[0] = 2;
    CarveHull hull;
    std::vector<CarvePiece> pieces;
    FillAroundHole(square, 4, hole, hull, 1.0f / 1024.0f, pieces);
    // Edges 0 and 1 give triangles; edge 2 is the hole's own, edge 3 ends at the hole: degenerate.
    ASSERT_EQ(pieces.size(), 2u);
    // Two edges of the square touch the hole's corner and would give triangles without area. Each
    // of the other two forms a triangle with it, and that triangle starts at the hole's point.
    for (const CarvePiece& piece : pieces)
    {
        EXPECT_EQ(piece.count, 3);
        EXPECT_EQ(piece.points[0], square[2]);
    }
    MergeConvexPieces(pieces);
    // The triangles share the diagonal between corners 0 and 2. Merging drops the two doubled
    // corners, 3 + 3 - 2 = 4, which gives the square back.
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].count, 4);
}

TEST(CarveTileTest, PiecesMergeOnlyIntoConvexPolygonsOfAtMostSixCorners)
{
    auto piece = [](std::initializer_list<Vector3f> points) {
        CarvePiece p;
        // Appending this way relies on a new CarvePiece starting with a count of 0.
        for (const Vector3f& v : points)
            p.points[p.count++] = v;
        return p;
    };
    // Pieces share one winding, so a common edge runs in opposite directions in the two: here from
    // (0, 0, 1) to (1, 0, 0), in the partners below from (1, 0, 0) to (0, 0, 1).
    const CarvePiece a = piece({Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 0)});
    CarvePiece merged;
    // A corner that turns by 0.02 merges; by 0.005 it does not.
    EXPECT_TRUE(MergeConvexPair(a, piece({Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0.02f, 0, 2)}), merged));
    // The corner tested is (0, 0, 1). The edge arriving there is (0, 0, 1) and the one leaving is
    // (0.02, 0, 1), so their cross product, the turn, is 0.02.
    EXPECT_EQ(merged.count, 4);
    EXPECT_FALSE(MergeConvexPair(a, piece({Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0.005f, 0, 2)}), merged));
    // A straight corner, with a turn of 0, is refused like one that turns too little.
    EXPECT_FALSE(MergeConvexPair(a, piece({Vector3f(1, 0, 0), Vector3f(0, 0, 1), Vector3f(0, 0, 2)}), merged));
    // Four and five corners would make seven.
    const CarvePiece quad = piece({Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, 0)});
    // The common edge lies between (1, 0, 0) and (1, 0, 1). Two of the nine corners would drop
    // out, and 4 + 5 - 2 = 7 is over the limit of six.
    const CarvePiece pentagon = piece({Vector3f(1, 0, 0), Vector3f(1, 0, 1), Vector3f(2, 0, 1.5f), Vector3f(3, 0, 0.5f),
                                       Vector3f(2, 0, -0.5f)});
    EXPECT_FALSE(MergeConvexPair(quad, pentagon, merged));
    // Pieces without a shared edge stay apart.
    EXPECT_FALSE(MergeConvexPair(a, piece({Vector3f(5, 0, 5), Vector3f(5, 0, 6), Vector3f(6, 0, 5)}), merged));
}

TEST(CarveTileTest, PointsWithinAQuantumOfAPlaneCountAsOnIt)
{
    ClipPolygon polygon;
    const Vector3f points[4] = {Vector3f(0, 0, 0), Vector3f(0, 0, 1), Vector3f(1, 0, 1), Vector3f(1, 0, 0)};
    for (int i = 0; i < 4; ++i)
    {
        polygon.points[i] = points[i];
        polygon.tags[i] = uint8_t(i);
    }
    polygon.count = 4;
    // The plane x = 1.0004 with a quantum of 0.001: the right edge lies on it, the square inside.
    CarvePlane plane;
    // A point's signed distance is its x plus d, and negative means inside. The right edge is at 1
    // - 1.0004 = -0.0004, within the quantum, so it counts as lying on the plane; the result is
    // "clipped" although no corner is cut off.
    plane.normal = Vector3f(1, 0, 0);
    plane.d = -1.0004f;
    // Clipping works on the polygon it is given, so each case starts from a fresh copy.
    ClipPolygon copy = polygon;
    EXPECT_EQ(ClipPolygonByPlane(copy, plane, 0, 0.001f), kClipClipped);
    EXPECT_EQ(copy.count, 4);
    // Now the right edge is at -0.01, ten quanta inside, and the polygon no longer touches the
    // plane.
    plane.d = -1.01f;
    copy = polygon;
    EXPECT_EQ(ClipPolygonByPlane(copy, plane, 0, 0.001f), kClipInside);
    // The same plane turned round: distances are 1.01 - x, from 0.01 to 1.01, so all corners lie
    // outside.
    plane.normal = Vector3f(-1, 0, 0);
    plane.d = 1.01f;
    copy = polygon;
    EXPECT_EQ(ClipPolygonByPlane(copy, plane, 0, 0.001f), kClipOutside);
}
}  // namespace carvetiletests
