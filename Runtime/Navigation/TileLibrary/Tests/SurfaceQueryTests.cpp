/*
 * Exercises the queries that travel over the surface from a given polygon: pulling a corridor into
 * corners, sliding, casting rays, listing wall segments and gathering polygons within a radius.
 * Corners and Pull bundle the output arrays of a pull, so that two runs can be compared field by
 * field. The prefix and memo tests rest on this: each holds a pull with an optional argument
 * against a plain pull of the same path. Several tests repeat a call with a smaller capacity to
 * pin when the output-full detail is set.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Navigation/TileLibrary/NavVector.h"
#include "Runtime/Navigation/TileLibrary/Tests/TileLibraryTestMesh.h"

using namespace tilelibrarytest;

namespace surfacequerytests
{
struct Corners
{
    // Three floats a corner, so corner i starts at i * 3.
    std::vector<float> points;
    std::vector<uint8_t> flags;
    std::vector<dtPolyRef> refs;
    // Entries from here up to the capacity hold no corner; the arrays are not trimmed to the
    // count.
    int count = 0;
    dtQueryStatus status = 0;
};

// Sizes the arrays to the capacity before the call, because the query writes through raw pointers.
// The vectors start zeroed and keep their full size, so two results of equal capacity can be
// compared as whole vectors.
Corners Pull(TestMesh& mesh, const float* start, const float* end, const std::vector<dtPolyRef>& path, int capacity)
{
    Corners c;
    c.points.resize(size_t(capacity) * 3);
    c.flags.resize(size_t(capacity));
    c.refs.resize(size_t(capacity));
    c.status = mesh.query().pullStringPath(start, end, path.data(), int(path.size()), c.points.data(), c.flags.data(),
                                           c.refs.data(), &c.count, capacity);
    return c;
}

TEST(SurfaceQueryTest, OnePolygonGivesTheStartAndTheGoalAndAGoalAtTheStartOnlyTheGoal)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 1, 1, 10.0f)));
    const float start[3] = {1, 0, 1}, end[3] = {8, 0, 8};
    Corners c = Pull(mesh, start, end, {mesh.ref(0, 0)}, 4);
    EXPECT_EQ(c.status, kStatusSucceeded);
    ASSERT_EQ(c.count, 2);
    EXPECT_EQ(c.flags[0], kCornerStart);
    EXPECT_EQ(c.refs[0], mesh.ref(0, 0));
    EXPECT_EQ(c.flags[1], kCornerEnd);
    // The end corner carries reference 0, while the start corner names the polygon it lies in.
    EXPECT_EQ(c.refs[1], 0u);
    EXPECT_EQ(c.points[3], 8.0f);
    // A start that is also the goal gives one corner, flagged as the end and not as the start.
    c = Pull(mesh, start, start, {mesh.ref(0, 0)}, 4);
    ASSERT_EQ(c.count, 1);
    EXPECT_EQ(c.flags[0], kCornerEnd);
    // A path of no polygons is an argument error, not an empty result.
    EXPECT_EQ(mesh.query().pullStringPath(start, end, nullptr, 0, c.points.data(), nullptr, nullptr, &c.count, 4),
              kStatusFailed | kDetailBadArgument);
}

TEST(SurfaceQueryTest, AroundACornerTheFunnelKeepsTheInnerCorner)
{
    // An L: three squares along x, then two up along z from the last one.
    navtiles::Tile tile = GridTile(0, 0, 3, 3, 2.0f);
    navtiles::Tile l;
    // The kept squares are renumbered 0 to 4 in this order, so ref(0, 3) is the old square 5 and
    // ref(0, 4) the old square 8.
    for (int keep : {0, 1, 2, 5, 8})
        l.polygons.push_back(tile.polygons[size_t(keep)]);
    TestMesh mesh(OneTileSet(l));
    const float start[3] = {1, 0, 1}, end[3] = {5, 0, 5};
    const std::vector<dtPolyRef> path = {mesh.ref(0, 0), mesh.ref(0, 1), mesh.ref(0, 2), mesh.ref(0, 3), mesh.ref(0, 4)};
    Corners c = Pull(mesh, start, end, path, 8);
    EXPECT_EQ(c.status, kStatusSucceeded);
    ASSERT_EQ(c.count, 3);
    // The straight line from (1, 1) to (5, 5) would leave the L, so the path bends at its inner
    // corner (4, 2). That is the second corner, whose x and z are floats 3 and 5.
    EXPECT_FLOAT_EQ(c.points[3], 4.0f);
    EXPECT_FLOAT_EQ(c.points[5], 2.0f);
    // An ordinary turn carries no flag; only the start, the end and connection entries are marked.
    EXPECT_EQ(c.flags[1], 0);
    // A capacity equal to the corners returns them all, marked full.
    Corners full = Pull(mesh, start, end, path, 3);
    EXPECT_EQ(full.status, kStatusSucceeded | kDetailOutputFull);
    EXPECT_EQ(full.count, 3);
    // A path that does not connect ends at the boundary point nearest the goal.
    Corners broken = Pull(mesh, start, end, {mesh.ref(0, 0), mesh.ref(0, 4)}, 8);
    EXPECT_EQ(broken.status, kStatusSucceeded | kDetailPartialPath);
    ASSERT_EQ(broken.count, 2);
    EXPECT_FLOAT_EQ(broken.points[3], 2.0f);
    EXPECT_FLOAT_EQ(broken.points[5], 2.0f);
}

TEST(SurfaceQueryTest, AnOffMeshConnectionGivesACornerAtItsEntry)
{
    // Two islands joined by a baked connection.
    navtiles::Tile tile = GridTile(0, 0, 5, 1, 2.0f);
    // Without the square from x 4 to 6 the islands span 0 to 4 and 6 to 10, and the last two
    // squares become polygons 2 and 3.
    tile.polygons.erase(tile.polygons.begin() + 2);
    tile.connections.push_back({{3.5f, 0, 1}, {6.5f, 0, 1}, 0.5f, true, 0, -1.0f, 0});
    TestMesh mesh(OneTileSet(tile));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    const dtPolyRef connection = mesh.mesh().tileConnectionRef(0, 0);
    const float start[3] = {1, 0, 1}, end[3] = {9, 0, 1};
    dtPolyRef path[8];
    int count = 0;
    dtQueryStatus status = mesh.query().beginPathSearch(mesh.ref(0, 0), mesh.ref(0, 3), start, end, &mesh.filter());
    while (dtStatusRunning(status))
        status = mesh.query().stepPathSearch(4, nullptr);
    ASSERT_EQ(mesh.query().finishPathSearch(path, &count, 8), kStatusSucceeded);
    // Two squares, the connection and two more squares, so the connection stands at index 2.
    ASSERT_EQ(count, 5);
    EXPECT_EQ(path[2], connection);
    Corners c = Pull(mesh, start, end, std::vector<dtPolyRef>(path, path + count), 8);
    ASSERT_GE(c.count, 3);
    EXPECT_EQ(c.flags[1], kCornerOffMeshConnection);
    EXPECT_EQ(c.refs[1], connection);
    EXPECT_FLOAT_EQ(c.points[3], 3.5f);
    // The end is looked up from the back, because the number of corners after the connection's
    // entry is not fixed here.
    EXPECT_EQ(c.flags[size_t(c.count) - 1], kCornerEnd);
}

TEST(SurfaceQueryTest, APullNotesWhatEverySmallerCapacityWouldHaveReturned)
{
    // A snake of 2 m squares: four along x, up two, four back along x, with one wall gap skipped
    // by the broken path.
    navtiles::Tile tile = GridTile(0, 0, 4, 3, 2.0f);
    TestMesh mesh(OneTileSet(tile));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    // Polygons are numbered along x in rows of four, so at(3, 1) is polygon 7.
    auto at = [&](int x, int z) { return mesh.ref(0, z * 4 + x); };
    const std::vector<dtPolyRef> snake = {at(0, 0), at(1, 0), at(2, 0), at(3, 0), at(3, 1),
                                          at(3, 2), at(2, 2), at(1, 2), at(0, 2)};
    struct Case
    {
        const char* name;
        std::vector<dtPolyRef> path;
        float end[3];
    };
    // The whole snake bends at (6, 2) and (6, 4), which makes four corners with start and end. Of
    // the smaller capacities tried, 2 and 3 cut it short, 4 holds it exactly and is marked full,
    // and 5 leaves a spare slot.
    const Case cases[] = {
        {"the whole snake", snake, {1, 0, 5}},
        // The goal on an inner corner: the corner found there is later replaced by the end.
        {"a goal on a turn", {at(0, 0), at(1, 0), at(2, 0), at(3, 0), at(3, 1)}, {6, 0, 2}},
        {"a goal on the start", {at(0, 0)}, {1, 0, 1}},
        {"a broken path", {at(0, 0), at(1, 0), at(3, 1), at(3, 2)}, {7, 0, 5}},
        {"two polygons", {at(0, 0), at(1, 0)}, {3, 0, 1.5f}},
    };
    const float start[3] = {1, 0, 1};
    constexpr int kCapacity = 6;
    for (const Case& c : cases)
        for (int smaller = 2; smaller < kCapacity; ++smaller)
        {
            SCOPED_TRACE(testing::Message() << c.name << ", capacity " << smaller);
            Corners big;
            big.points.resize(kCapacity * 3);
            big.flags.resize(kCapacity);
            big.refs.resize(kCapacity);
            // The capacity goes in and the rest comes out: the large pull fills in the count, the
            // status and the last corner that a pull of this smaller capacity would have given. A
            // real pull of that size is the measure.
            dtPullPrefix prefix{};
            prefix.capacity = smaller;
            big.status = mesh.query().pullStringPath(start, c.end, c.path.data(), int(c.path.size()),
                                                     big.points.data(), big.flags.data(), big.refs.data(), &big.count,
                                                     kCapacity, &prefix);
            const Corners alone = Pull(mesh, start, c.end, c.path, smaller);
            ASSERT_EQ(prefix.count, alone.count);
            EXPECT_EQ(prefix.status, alone.status);
            // All corners but the last must already stand in the large pull's arrays. The last is
            // compared through the prefix, because the large pull may hold another corner in that
            // slot.
            for (int i = 0; i + 1 < alone.count; ++i)
            {
                EXPECT_EQ(big.flags[size_t(i)], alone.flags[size_t(i)]);
                EXPECT_EQ(big.refs[size_t(i)], alone.refs[size_t(i)]);
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(big.points[size_t(i * 3 + k)], alone.points[size_t(i * 3 + k)]);
            }
            // Without this, a count of 0 would make the index of the last corner wrap round.
            if (alone.count == 0)
                continue;
            const size_t last = size_t(alone.count - 1);
            EXPECT_EQ(prefix.lastFlags, alone.flags[last]);
            EXPECT_EQ(prefix.lastRef, alone.refs[last]);
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(prefix.last[k], alone.points[last * 3 + size_t(k)]);
        }
    // A smaller capacity that is not smaller is refused.
    Corners any = Pull(mesh, start, start, snake, 4);
    dtPullPrefix same{};
    // The noted capacity has to be below that of the pull itself; 4 against 4 is refused.
    same.capacity = 4;
    EXPECT_EQ(mesh.query().pullStringPath(start, start, snake.data(), int(snake.size()), any.points.data(), nullptr,
                                          nullptr, &any.count, 4, &same),
              kStatusFailed | kDetailBadArgument);
}

TEST(SurfaceQueryTest, PullsThroughOnePortalMemoFindWhatPullsWithoutOneFind)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 4, 3, 2.0f)));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    auto at = [&](int x, int z) { return mesh.ref(0, z * 4 + x); };
    const std::vector<dtPolyRef> snake = {at(0, 0), at(1, 0), at(2, 0), at(3, 0), at(3, 1),
                                          at(3, 2), at(2, 2), at(1, 2), at(0, 2)};
    struct Step
    {
        const char* name;
        std::vector<dtPolyRef> path;
        // Lies inside the first polygon of the step's path.
        float start[3];
    };
    // As a corridor's path changes from pull to pull: the same again, its start moved on, a new
    // start spliced in, polygons that no longer meet, and a path the memo never saw.
    const Step steps[] = {
        {"the snake", snake, {1, 0, 1}},
        {"the snake again", snake, {1, 0, 1}},
        {"two polygons on", std::vector<dtPolyRef>(snake.begin() + 2, snake.end()), {5, 0, 1}},
        {"another way from the start", {at(2, 0), at(2, 1), at(3, 1), at(3, 2), at(2, 2), at(1, 2), at(0, 2)}, {5, 0, 1}},
        {"a broken path", {at(2, 0), at(3, 1), at(3, 2), at(2, 2)}, {5, 0, 1}},
        {"the other way round", std::vector<dtPolyRef>(snake.rbegin(), snake.rend()), {1, 0, 5}},
    };
    const float end[3] = {1, 0, 5};
    // One memo serves all the steps and is never reset between them, so what it kept from an
    // earlier path must not leak into a later result.
    dtPortalMemo memo{};
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        const Corners alone = Pull(mesh, step.start, end, step.path, 6);
        Corners remembered;
        remembered.points.resize(6 * 3);
        remembered.flags.resize(6);
        remembered.refs.resize(6);
        remembered.status = mesh.query().pullStringPath(step.start, end, step.path.data(), int(step.path.size()),
                                                        remembered.points.data(), remembered.flags.data(),
                                                        remembered.refs.data(), &remembered.count, 6, nullptr, &memo);
        EXPECT_EQ(remembered.status, alone.status);
        ASSERT_EQ(remembered.count, alone.count);
        // Whole vectors are compared, so the two runs must agree in the slots past the count as
        // well.
        EXPECT_EQ(remembered.flags, alone.flags);
        EXPECT_EQ(remembered.refs, alone.refs);
        EXPECT_EQ(remembered.points, alone.points);
    }
}

TEST(SurfaceQueryTest, SlidingIntoANeighbourReachesTheTargetAndAgainstAWallStopsAtTheNearestEdgePoint)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 2, 1, 2.0f)));
    const float start[3] = {1, 0, 1}, inside[3] = {3, 0, 1.5f};
    float result[3];
    dtPolyRef visited[4];
    int count = 0;
    // The target is in the second square, so it is reached exactly, and visited lists the squares
    // in the order they were crossed.
    EXPECT_EQ(mesh.query().slideAlongSurface(mesh.ref(0, 0), start, inside, mesh.filter(), result, visited, &count, 4),
              kStatusSucceeded);
    EXPECT_EQ(result[0], 3.0f);
    EXPECT_EQ(result[2], 1.5f);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(visited[0], mesh.ref(0, 0));
    EXPECT_EQ(visited[1], mesh.ref(0, 1));

    // One metre beyond the wall at z 2; the nearest point on the edge is (1, 2).
    const float beyond[3] = {1, 0, 3};
    EXPECT_EQ(mesh.query().slideAlongSurface(mesh.ref(0, 0), start, beyond, mesh.filter(), result, visited, &count, 4),
              kStatusSucceeded);
    EXPECT_FLOAT_EQ(result[0], 1.0f);
    EXPECT_FLOAT_EQ(result[2], 2.0f);
    ASSERT_GE(count, 1);
    EXPECT_EQ(visited[0], mesh.ref(0, 0));
    dtQueryFilter none;
    // This mask lets no polygon pass, not even the start, and the slide fails without a detail.
    none.includeFlags = 0;
    EXPECT_EQ(mesh.query().slideAlongSurface(mesh.ref(0, 0), start, beyond, none, result, visited, &count, 4),
              kStatusFailed);
}

TEST(SurfaceQueryTest, ACostRayIntoAnExcludedPolygonStopsWhereItEntersIt)
{
    navtiles::Tile tile = GridTile(0, 0, 3, 1, 2.0f);
    tile.polygons[1].hasFlags = true;
    // The middle square carries only flag 2 while the filter asks for 1, so the ray may not enter
    // it.
    tile.polygons[1].flags = 2;
    TestMesh mesh(OneTileSet(tile));
    dtQueryFilter filter;
    filter.includeFlags = 1;
    const float start[3] = {1, 0, 1}, end[3] = {5, 0, 1};
    // The height starts at -1 so that the 0 expected below shows it was written.
    float fraction = 0, cost = 0, height = -1, normal[3];
    uint32_t flags = 0;
    ASSERT_EQ(mesh.query().traceCostRay(mesh.ref(0, 0), start, end, filter, &fraction, normal, &flags, &cost, &height),
              kStatusSucceeded);
    // The ray is 4 m long and meets the middle square after 1 m, at x 2.
    EXPECT_FLOAT_EQ(fraction, 0.25f);
    // A blocked ray has no finite cost and reports the largest float. The flags it returns are
    // those of the polygon that stopped it.
    EXPECT_EQ(cost, 3.4028235e38f);
    EXPECT_EQ(flags, 2u);
    // Only the size is checked, so either direction along x passes.
    EXPECT_FLOAT_EQ(std::fabs(normal[0]), 1.0f);
    EXPECT_EQ(height, 0.0f);
    // With the middle allowed, the ray reaches its end at cost 4 (one per metre).
    ASSERT_EQ(mesh.query().traceCostRay(mesh.ref(0, 0), start, end, mesh.filter(), &fraction, normal, &flags, &cost,
                                        nullptr),
              kStatusSucceeded);
    EXPECT_EQ(fraction, 1.0f);
    EXPECT_FLOAT_EQ(cost, 4.0f);
    // Nothing was hit, so the normal is zeroed and does not keep the value of the blocked ray.
    EXPECT_EQ(normal[0], 0.0f);
}

TEST(SurfaceQueryTest, RaysReportWallsAndAnEndInsideTheStartPolygon)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 2, 1, 2.0f)));
    const float start[3] = {1, 0, 1}, near[3] = {1.5f, 0, 1.5f};
    float fraction = 0, hit[3] = {7, 7, 7}, normal[3];
    dtPolyRef visited[4];
    int count = 0;
    ASSERT_EQ(mesh.query().castRay(mesh.ref(0, 0), start, near, mesh.filter(), &fraction, hit, normal, visited, &count, 4),
              kStatusSucceeded);
    // Here the largest float means that no wall was hit; traceCostRay reports the same outcome as
    // fraction 1. Callers must not mix up the two conventions.
    EXPECT_EQ(fraction, 3.4028235e38f);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(visited[0], mesh.ref(0, 0));

    const float through[3] = {1, 0, 5};
    ASSERT_EQ(mesh.query().castRay(mesh.ref(0, 0), start, through, mesh.filter(), &fraction, hit, normal, visited, &count, 4),
              kStatusSucceeded);
    // From z 1 to 5 the wall at z 2 is a quarter of the way, and the normal points back into the
    // mesh.
    EXPECT_FLOAT_EQ(fraction, 0.25f);
    EXPECT_FLOAT_EQ(hit[2], 2.0f);
    EXPECT_FLOAT_EQ(normal[2], -1.0f);
    const float across[3] = {4, 0, 1};
    ASSERT_EQ(mesh.query().castRay(mesh.ref(0, 0), start, across, mesh.filter(), &fraction, hit, normal, visited, &count, 4),
              kStatusSucceeded);
    // The end lies exactly on the outer edge at x 4, which counts as reached and not as a hit.
    EXPECT_EQ(fraction, 3.4028235e38f);
    EXPECT_EQ(count, 2);
    // The ray crosses two squares, so one visited slot is too few. The call still succeeds and
    // only adds the full detail.
    ASSERT_EQ(mesh.query().castRay(mesh.ref(0, 0), start, across, mesh.filter(), &fraction, hit, normal, visited, &count, 1),
              kStatusSucceeded | kDetailOutputFull);
}

TEST(SurfaceQueryTest, ABorderEdgeWhoseNeighbourCoversItsMiddleThirdHasTwoWallsAndOnePortal)
{
    navtiles::TileSet set;
    set.tiles.push_back(GridTile(0, 0, 1, 1, 10.0f));
    navtiles::Tile right;
    right.cellX = 1;
    navtiles::Polygon middle;
    // Covers z 3.33 to 6.67 of the border at x 10 and leaves a third of the large square's edge
    // open on either side.
    middle.points = {{10, 0, 10.0f / 3}, {10, 0, 20.0f / 3}, {20, 0, 20.0f / 3}, {20, 0, 10.0f / 3}};
    right.polygons.push_back(middle);
    set.tiles.push_back(right);
    TestMesh mesh(set);
    float segments[16 * 6];
    dtPolyRef refs[16];
    int count = 0;
    ASSERT_EQ(mesh.query().polygonWallSegments(mesh.ref(0, 0), mesh.filter(), segments, refs, &count, 16),
              kStatusSucceeded);
    int walls = 0, portals = 0;
    for (int i = 0; i < count; ++i)
    {
        const float* s = &segments[i * 6];
        // A segment is six floats, its two end points, so this keeps the ones that lie wholly on
        // the shared border.
        if (s[0] != 10.0f || s[3] != 10.0f)
            continue;
        (refs[i] != 0 ? portals : walls)++;
        // A reference of 0 marks a wall; any other names the polygon behind the portal.
        if (refs[i] != 0)
        {
            EXPECT_EQ(refs[i], mesh.ref(1, 0));
            EXPECT_NEAR(std::fabs(s[2] - s[5]), 10.0f / 3, 0.05f);
        }
    }
    EXPECT_EQ(walls, 2);
    EXPECT_EQ(portals, 1);
    // The three other sides add one wall each: 3 + 2 + 1 = 6.
    EXPECT_EQ(count, 6);
    ASSERT_EQ(mesh.query().polygonWallSegments(mesh.ref(0, 0), mesh.filter(), segments, nullptr, &count, 16),
              kStatusSucceeded);
    // Without an array for references the portal is left out, and the five walls remain.
    EXPECT_EQ(count, 5);
    EXPECT_EQ(mesh.query().polygonWallSegments(mesh.ref(0, 0), mesh.filter(), segments, nullptr, &count, 2),
              kStatusSucceeded | kDetailOutputFull);
    EXPECT_EQ(count, 2);
}

TEST(SurfaceQueryTest, LocalPolygonsAreTheOnesWhosePortalsLieWithinTheRadius)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 3, 3, 1.0f)));
    const float centre[3] = {1.5f, 0, 1.5f};
    dtPolyRef refs[16], parents[16];
    int count = 0;
    // The centre is 0.5 from each side of its square, so radius 0.6 reaches the four side
    // neighbours. The portals into the corner squares begin at the middle square's corners, about
    // 0.71 away, and stay out until the radius grows to 2.
    ASSERT_EQ(mesh.query().gatherLocalPolygons(mesh.ref(0, 4), centre, mesh.filter(), refs, parents, &count, 16, 0.6f),
              kStatusSucceeded);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(refs[0], mesh.ref(0, 4));
    // The start has no parent. Its neighbours name it as theirs, which lets a caller walk back
    // from any entry.
    EXPECT_EQ(parents[0], 0u);
    for (int i = 1; i < count; ++i)
        EXPECT_EQ(parents[i], mesh.ref(0, 4));
    ASSERT_EQ(mesh.query().gatherLocalPolygons(mesh.ref(0, 4), centre, mesh.filter(), refs, parents, &count, 16, 2.0f),
              kStatusSucceeded);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(mesh.query().gatherLocalPolygons(mesh.ref(0, 4), centre, mesh.filter(), refs, parents, &count, 3, 2.0f),
              kStatusSucceeded | kDetailOutputFull);
    // The refs and parents arrays share one capacity; gathering stops at three and says so.
    EXPECT_EQ(count, 3);
}
}  // namespace surfacequerytests
