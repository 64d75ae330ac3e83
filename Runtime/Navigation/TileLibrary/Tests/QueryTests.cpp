/*
 * Checks the queries that answer for a single point: clamping it onto a polygon, reading the
 * height there and finding the nearest polygon. Each test builds a one-tile mesh whose answers can
 * be worked out by hand. FixedHeight is installed as a height source that reports one constant and
 * counts its calls, which shows whether a height came from the source or from the tile.
 */
#include <gtest/gtest.h>

#include "Runtime/Navigation/TileLibrary/Tests/TileLibraryTestMesh.h"
#include "Runtime/Navigation/TileLibrary/dtHeightQuery.h"

using namespace tilelibrarytest;

namespace querytests
{
class FixedHeight : public dtHeightQuery
{
public:
    explicit FixedHeight(float height) : m_Height(height) {}
    dtQueryStatus getHeight(const dtMeshTile*, const dtTilePolygon*, const float*, float* height) const override
    {
        calls++;
        *height = m_Height;
        return kStatusSucceeded;
    }
    // Mutable because getHeight is const in the interface and still has to count.
    mutable int calls = 0;

private:
    float m_Height;
};

TEST(QueryTest, APointOnAnEdgeClampsOntoTheEdge)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 2, 1, 5.0f)));
    const float onEdge[3] = {5.0f, 3.0f, 2.0f};
    float closest[3];
    for (int polygon : {0, 1})
    {
        // The point lies on the edge both squares share, so each must give back the same x and z.
        // Its y of 3 is dropped for the polygon's own height, 0.
        ASSERT_EQ(mesh.query().clampToPolygon(mesh.ref(0, polygon), onEdge, closest), kStatusSucceeded);
        EXPECT_FLOAT_EQ(closest[0], 5.0f);
        EXPECT_FLOAT_EQ(closest[2], 2.0f);
        EXPECT_FLOAT_EQ(closest[1], 0.0f);
    }
    const float outside[3] = {12.0f, 0.0f, 2.0f};
    ASSERT_EQ(mesh.query().clampToPolygon(mesh.ref(0, 1), outside, closest), kStatusSucceeded);
    EXPECT_FLOAT_EQ(closest[0], 10.0f);
    // The tile has two polygons, so index 9 names none and the call is refused.
    EXPECT_EQ(mesh.query().clampToPolygon(mesh.ref(0, 9), outside, closest), kStatusFailed | kDetailBadArgument);
}

TEST(QueryTest, WithAHeightSourceGroundHeightsComeOnlyFromIt)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 1, 1, 10.0f)));
    FixedHeight source(7.0f);
    mesh.query().setHeightSource(&source);
    const float point[3] = {3, 0, 3};
    float height = 0.0f;
    ASSERT_EQ(mesh.query().polygonHeight(mesh.ref(0, 0), point, &height), kStatusSucceeded);
    EXPECT_EQ(height, 7.0f);
    float nearest[3];
    EXPECT_EQ(mesh.nearest(3, 0, 3, nearest), mesh.ref(0, 0));
    EXPECT_EQ(nearest[1], 7.0f);
    // One call comes from polygonHeight and at least one from the nearest search; the exact number
    // is left open.
    EXPECT_GE(source.calls, 2);
    // With the source removed, the height comes from the flat tile again.
    mesh.query().setHeightSource(nullptr);
    ASSERT_EQ(mesh.query().polygonHeight(mesh.ref(0, 0), point, &height), kStatusSucceeded);
    EXPECT_EQ(height, 0.0f);
}

TEST(QueryTest, AHeightMeshTileWithoutASourceTakesItsHeightFromTheVertexFan)
{
    // A ramp rising 1 in 10 along x.
    navtiles::Tile tile;
    navtiles::Polygon ramp;
    ramp.points = {{0, 0, 0}, {0, 0, 10}, {10, 1, 10}, {10, 1, 0}};
    tile.polygons.push_back(ramp);
    tile.heightMesh = true;
    tile.maxClimb = 2.0f;
    TestMesh mesh(OneTileSet(tile));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    float height = 0.0f;
    const float point[3] = {5, 3, 5};
    // A height-mesh tile has no height to give here without a source, yet the nearest search below
    // still answers from the polygon's corners: halfway along x the ramp is at 0.5.
    EXPECT_EQ(mesh.query().polygonHeight(mesh.ref(0, 0), point, &height), kStatusFailed);
    float nearest[3];
    ASSERT_EQ(mesh.nearest(5, 0.5f, 5, nearest), mesh.ref(0, 0));
    EXPECT_FLOAT_EQ(nearest[1], 0.5f);
    const float far[3] = {20, 0, 20};
    const float extents[3] = {50, 50, 50};
    dtPolyRef ref = 0;
    mesh.query().findNearestPoly(far, extents, mesh.filter(), &ref, nearest);
    // The far point is clamped to the ramp's corner at (10, 10), where the height is 1.
    EXPECT_FLOAT_EQ(nearest[0], 10.0f);
    EXPECT_FLOAT_EQ(nearest[1], 1.0f);
}

TEST(QueryTest, HalfwayAlongAConnectionBetweenHeightsZeroAndTwoTheHeightIsOne)
{
    navtiles::Tile tile = GridTile(0, 0, 1, 1, 4.0f);
    navtiles::Polygon platform;
    platform.points = {{6, 2, 0}, {6, 2, 4}, {10, 2, 4}, {10, 2, 0}};
    tile.polygons.push_back(platform);
    tile.connections.push_back({{3.5f, 0, 2}, {6.5f, 2, 2}, 0.5f, true, 0, -1.0f, 0});
    tile.maxClimb = 0.5f;
    TestMesh mesh(OneTileSet(tile));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    const dtPolyRef connection = mesh.mesh().tileConnectionRef(0, 0);
    // x 5 is (5 - 3.5) / 3 = 0.5 of the way along, and half of the 2 m rise is 1.
    const float middle[3] = {5.0f, 1.0f, 2.0f};
    float height = -1.0f;
    ASSERT_EQ(mesh.query().polygonHeight(connection, middle, &height), kStatusSucceeded);
    EXPECT_FLOAT_EQ(height, 1.0f);
    float closest[3];
    const float nearStart[3] = {3.0f, 0, 2.0f};
    ASSERT_EQ(mesh.query().clampToPolygon(connection, nearStart, closest), kStatusSucceeded);
    // x 3 lies before the connection's start, so the result stops at that end.
    EXPECT_FLOAT_EQ(closest[0], 3.5f);
}

TEST(QueryTest, ExtentsThatReachNoTileGiveNoPolygonAndSucceed)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 1, 1, 10.0f)));
    const float centre[3] = {50, 0, 50}, extents[3] = {2, 2, 2};
    // Seeded with 99 so that the 0 below proves the query clears it when it finds nothing.
    dtPolyRef ref = 99;
    float nearest[3] = {1, 1, 1};
    EXPECT_EQ(mesh.query().findNearestPoly(centre, extents, mesh.filter(), &ref, nearest), kStatusSucceeded);
    EXPECT_EQ(ref, 0u);
    // A filter that no polygon passes finds nothing either.
    dtQueryFilter none;
    none.includeFlags = 0;
    const float inside[3] = {5, 0, 5};
    mesh.query().findNearestPoly(inside, extents, none, &ref, nearest);
    EXPECT_EQ(ref, 0u);
}
}  // namespace querytests
