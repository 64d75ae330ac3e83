/*
 * Tests dtAgentCorridor, the polygon path between an agent's position and its target, on small
 * meshes. A test usually resets the corridor onto its first polygon, sets a path with SetPath or
 * assignPath, makes one call and compares the path, position or validity that results. The
 * splicing rules are plain functions on arrays, so they run without a mesh on made-up references.
 * Cached corners and staleness rest on stamps, which are taken before a change and compared after
 * it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Navigation/Crowd/dtAgentCorridor.h"
#include "Runtime/Navigation/TileLibrary/Tests/TileLibraryTestMesh.h"

using namespace tilelibrarytest;

namespace corridortests
{
// The corridor's path as a list.
std::vector<dtPolyRef> PathOf(const dtAgentCorridor& corridor)
{
    return std::vector<dtPolyRef>(corridor.path, corridor.path + corridor.count);
}

class Corridor
{
public:
    explicit Corridor(const dtNavMesh* mesh, int capacity = 256)
    {
        // The corridor is cleared before init, and the destructor releases what init set up. The
        // check is an EXPECT because a fatal assertion cannot be used in a constructor.
        corridor.clear();
        EXPECT_TRUE(corridor.init(mesh, capacity));
    }
    ~Corridor() { corridor.release(); }
    // Writes straight into the corridor's own buffer, so the path must not be longer than the
    // capacity given to init. Position and target stay as they were.
    void SetPath(const std::vector<dtPolyRef>& path)
    {
        for (size_t i = 0; i < path.size(); ++i)
            corridor.path[i] = path[i];
        corridor.count = int(path.size());
    }
    dtAgentCorridor corridor;
};

// Polygon references stand for themselves in the splicing rules.
constexpr dtPolyRef A = 1, B = 2, C = 3, D = 4, E = 5, X = 6, Y = 7, Z = 8;

struct SpliceCase
{
    const char* name;
    // The arguments are the path, its length, its capacity, the visited polygons and their number.
    // The rule edits the path in place and returns the new length.
    int (*rule)(dtPolyRef*, int, int, const dtPolyRef*, int);
    std::vector<dtPolyRef> path;
    std::vector<dtPolyRef> visited;
    int capacity;
    std::vector<dtPolyRef> expected;
};

TEST(CorridorTest, TheSplicingRulesTakeInTheVisitedPolygons)
{
    // A start splice finds the farthest path polygon that was also visited and puts the polygons
    // visited after it in front, in reverse. For path A B D E and visited A B X the match is B,
    // giving X B D E. An end splice appends the later visited polygons in their own order. A
    // shortcut replaces the path up to the match with the visited way, so A B C D and A X D give A
    // X D. Without a match the path stays.
    const SpliceCase cases[] = {
        {"a slide along the path", spliceVisitedAtStart, {A, B, C}, {A, B}, 8, {B, C}},
        {"a slide that left the path", spliceVisitedAtStart, {A, B, D, E}, {A, B, X}, 8, {X, B, D, E}},
        {"a slide off every polygon", spliceVisitedAtStart, {A, B, C}, {D, E}, 8, {A, B, C}},
        {"a start splice cut to the capacity", spliceVisitedAtStart, {A, B, C, D}, {A, X, Y, Z}, 5, {Z, Y, X, A, B}},
        {"the target back in the previous polygon", spliceVisitedAtEnd, {A, B, C}, {C, B}, 8, {A, B}},
        {"the target onwards", spliceVisitedAtEnd, {A, B}, {B, C, D}, 8, {A, B, C, D}},
        {"an end splice cut to the capacity", spliceVisitedAtEnd, {A, B}, {B, C, D}, 3, {A, B, C}},
        {"a shortcut past two polygons", spliceShortcutAtStart, {A, B, C, D}, {A, X, D}, 8, {A, X, D}},
        {"a shortcut that meets the path at its start", spliceShortcutAtStart, {A, B, C}, {A}, 8, {A, B, C}},
        {"the lowest visited index counts", spliceVisitedAtStart, {A, B, C}, {B, X, B}, 8, {B, X, B, C}},
    };
    for (const SpliceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<dtPolyRef> path = c.path;
        // The array gets spare entries behind the capacity, but the rule is told only the
        // capacity, so a cut shows in the length it returns.
        path.resize(size_t(c.capacity) + 4, 0);
        // The path length comes from the case, since the working copy has been resized.
        const int count = c.rule(path.data(), int(c.path.size()), c.capacity, c.visited.data(), int(c.visited.size()));
        EXPECT_EQ(std::vector<dtPolyRef>(path.begin(), path.begin() + count), c.expected);
    }
}

TEST(CorridorTest, AdvancingTheStartToTheSameXZPointChangesNothingNotEvenTheHeight)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 3, 1, 2.0f)));
    Corridor c(&mesh.mesh());
    const float start[3] = {1, 0, 1};
    c.corridor.reset(mesh.ref(0, 0), start);
    // reset leaves just the first polygon, so the other two are written in afterwards.
    c.SetPath({mesh.ref(0, 0), mesh.ref(0, 1), mesh.ref(0, 2)});
    // Only the height differs from the current position. Movement is judged on x and z, so the
    // corridor keeps its old height of 0.
    const float above[3] = {1, 5, 1};
    c.corridor.advanceStart(above, mesh.query(), mesh.filter());
    EXPECT_EQ(c.corridor.position[1], 0.0f);
    EXPECT_EQ(c.corridor.count, 3);

    // Walking into the next square drops the first one.
    const float onwards[3] = {3, 0, 1};
    // x = 3 lies in the second square, which covers 2 to 4. The move visits squares 0 and 1, and
    // splicing them in at the start leaves 1 and 2.
    c.corridor.advanceStart(onwards, mesh.query(), mesh.filter());
    EXPECT_EQ(PathOf(c.corridor), (std::vector<dtPolyRef>{mesh.ref(0, 1), mesh.ref(0, 2)}));
    EXPECT_EQ(c.corridor.position[0], 3.0f);
    EXPECT_TRUE(c.corridor.isValid());
}

TEST(CorridorTest, EnteringAnOffMeshLinkTrimsThePathUpToTheConnection)
{
    navtiles::Tile tile = GridTile(0, 0, 5, 1, 2.0f);
    // Removing the middle square leaves a gap from x = 4 to 6 that only the connection crosses.
    // The squares behind it move up one index, so the one from 6 to 8 is now polygon 2.
    tile.polygons.erase(tile.polygons.begin() + 2);
    tile.connections.push_back({{3.5f, 0, 1}, {6.5f, 0, 1}, 0.5f, true, 0, -1.0f, 0});
    TestMesh mesh(OneTileSet(tile));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    const dtPolyRef link = mesh.mesh().tileConnectionRef(0, 0);
    const dtPolyRef before = mesh.ref(0, 1), after = mesh.ref(0, 2);
    float entry[3], exit[3];

    Corridor c(&mesh.mesh());
    c.SetPath({before, link, after});
    // The connection works both ways, so the polygon before the link decides which end is the
    // entry.
    ASSERT_TRUE(c.corridor.enterOffMeshLink(link, mesh.query(), entry, exit));
    // The link and all before it are dropped and the position moves to the exit, so the corridor
    // goes on from the far side.
    EXPECT_EQ(PathOf(c.corridor), std::vector<dtPolyRef>{after});
    EXPECT_EQ(entry[0], 3.5f);
    EXPECT_EQ(exit[0], 6.5f);
    EXPECT_EQ(c.corridor.position[0], 6.5f);

    // At the front the path stays and the end points are read without a previous polygon.
    c.SetPath({link, after});
    ASSERT_TRUE(c.corridor.enterOffMeshLink(link, mesh.query(), entry, exit));
    EXPECT_EQ(PathOf(c.corridor), (std::vector<dtPolyRef>{link, after}));

    c.SetPath({mesh.ref(0, 0), before, link});
    // A link at the end of the path has no polygon behind it to arrive on, so the call fails and
    // leaves the path whole.
    EXPECT_FALSE(c.corridor.enterOffMeshLink(link, mesh.query(), entry, exit));
    EXPECT_EQ(c.corridor.count, 3);
    c.SetPath({mesh.ref(0, 0), before});
    // The link is not on this path at all.
    EXPECT_FALSE(c.corridor.enterOffMeshLink(link, mesh.query(), entry, exit));
}

TEST(CorridorTest, CornersEndAtTheFirstOffMeshConnectionAndAClosedOneInvalidatesTheCorridor)
{
    navtiles::Tile tile = GridTile(0, 0, 5, 1, 2.0f);
    tile.polygons.erase(tile.polygons.begin() + 2);
    tile.connections.push_back({{3.5f, 0, 1}, {6.5f, 0, 1}, 0.5f, true, 0, -1.0f, 0});
    TestMesh mesh(OneTileSet(tile));
    const dtPolyRef link = mesh.mesh().tileConnectionRef(0, 0);
    Corridor c(&mesh.mesh());
    const float start[3] = {1, 0, 1}, end[3] = {9, 0, 1};
    c.corridor.reset(mesh.ref(0, 0), start);
    c.SetPath({mesh.ref(0, 0), mesh.ref(0, 1), link, mesh.ref(0, 2), mesh.ref(0, 3)});
    // Passes the corridor's own path back in, which keeps the polygons and sets the target at x =
    // 9.
    c.corridor.assignPath(end, mesh.query(), c.corridor.path, c.corridor.count, false);

    float points[12];
    uint8_t flags[4];
    dtPolyRef refs[4];
    int count = 0;
    EXPECT_EQ(c.corridor.collectCorners(mesh.query(), 4, points, flags, refs, &count), kStatusSucceeded);
    // There is room for four corners and the target lies beyond the gap, yet the list ends at the
    // entry of the connection, since walking ends there.
    ASSERT_EQ(count, 1);
    EXPECT_EQ(flags[0], kCornerOffMeshConnection);
    EXPECT_EQ(refs[0], link);
    EXPECT_EQ(points[0], 3.5f);

    c.corridor.checkValidity(mesh.query(), mesh.filter(), refs[0]);
    EXPECT_TRUE(c.corridor.isValid());
    // Switching the connection off changes none of the corridor's references, so the validity
    // check has to look at the connection's state as well.
    ASSERT_EQ(mesh.mesh().setConnectionActive(link, false), kStatusSucceeded);
    c.corridor.checkValidity(mesh.query(), mesh.filter(), refs[0]);
    EXPECT_FALSE(c.corridor.isValid());
}

TEST(CorridorTest, CornersKeptFromAPullServeOnlyWhileTheCorridorAndItsMeshStayAsTheyWere)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 4, 3, 2.0f)));
    ASSERT_EQ(mesh.status(), kStatusSucceeded);
    // Squares are numbered row by row, four to a row: at(3, 1) is polygon 1 * 4 + 3 = 7.
    auto at = [&](int x, int z) { return mesh.ref(0, z * 4 + x); };
    const float start[3] = {1, 0, 1}, end[3] = {1, 0, 5};
    // The path runs along the first row, up the last column and back along the third row. It goes
    // round the rest of the middle row, so pulling it tight gives corners before the target.
    const std::vector<dtPolyRef> snake = {at(0, 0), at(1, 0), at(2, 0), at(3, 0), at(3, 1),
                                          at(3, 2), at(2, 2), at(1, 2), at(0, 2)};
    struct Change
    {
        const char* name;
        // A plain function pointer, so the loop can tell the "none" case by comparing it with the
        // first entry.
        void (*apply)(dtAgentCorridor& corridor, TestMesh& mesh);
    };
    const Change changes[] = {
        {"none", [](dtAgentCorridor&, TestMesh&) {}},
        {"a step", [](dtAgentCorridor& c, TestMesh& m) {
             const float to[3] = {2.5f, 0, 1};
             c.advanceStart(to, m.query(), m.filter());
         }},
        {"a moved target", [](dtAgentCorridor& c, TestMesh& m) {
             // The new target lies in the same polygon as the old one, so only the point differs.
             const float to[3] = {1.5f, 0, 5};
             c.advanceTarget(to, m.query(), m.filter());
         }},
        {"a new path of the same length", [](dtAgentCorridor& c, TestMesh& m) {
             std::vector<dtPolyRef> same(c.path, c.path + c.count);
             // The polygons and the target are the same as before, yet assigning a path must end
             // the match.
             c.assignPath(c.target, m.query(), same.data(), int(same.size()), false);
         }},
        {"a position written in place", [](dtAgentCorridor& c, TestMesh&) { c.position[0] += 0.25f; }},
        {"the tile reloaded", [](dtAgentCorridor&, TestMesh& m) {
             // The tile is loaded again from the same bytes. This case stands last because all
             // cases share the mesh, and the references in the path were read before the reload.
             m.mesh().reloadTileFromSet(m.setBytes().data(), int(m.setBytes().size()), 0);
         }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.name);
        Corridor c(&mesh.mesh());
        c.corridor.reset(snake[0], start);
        c.corridor.assignPath(end, mesh.query(), snake.data(), int(snake.size()), false);
        float points[12];
        uint8_t flags[4];
        dtPolyRef refs[4];
        int count = 0;
        dtPulledCorners fewer{};
        // Pulls up to four corners and also stores in fewer what a pull limited to three would
        // give, so that a later request for three needs no new pull.
        c.corridor.collectCorners(mesh.query(), 4, points, flags, refs, &count, 3, &fewer);
        // The stamp has to be taken before the change, as it records the state the corners belong
        // to.
        const dtCorridorStamp stamp = c.corridor.stamp(&mesh.mesh());
        change.apply(c.corridor, mesh);
        const bool unchanged = change.apply == changes[0].apply;
        EXPECT_EQ(c.corridor.matches(stamp, &mesh.mesh()), unchanged);
        if (!unchanged)
            continue;
        float kept[12], fresh[12];
        uint8_t keptFlags[4], freshFlags[4];
        dtPolyRef keptRefs[4], freshRefs[4];
        int keptCount = 0, freshCount = 0;
        // The kept corners must equal a fresh pull with the limit of three, in status, flags,
        // references and exact x and z.
        EXPECT_EQ(c.corridor.collectPulledCorners(fewer, kept, keptFlags, keptRefs, &keptCount),
                  c.corridor.collectCorners(mesh.query(), 3, fresh, freshFlags, freshRefs, &freshCount));
        ASSERT_EQ(keptCount, freshCount);
        // With a single corner the comparison would say little about the order or the later
        // entries.
        ASSERT_GT(keptCount, 1);
        for (int i = 0; i < keptCount; ++i)
        {
            EXPECT_EQ(keptFlags[i], freshFlags[i]);
            EXPECT_EQ(keptRefs[i], freshRefs[i]);
            EXPECT_EQ(kept[i * 3], fresh[i * 3]);
            EXPECT_EQ(kept[i * 3 + 2], fresh[i * 3 + 2]);
        }
        // Another mesh at the same counters is not the one the corners were pulled on.
        TestMesh other(OneTileSet(GridTile(0, 0, 4, 3, 2.0f)));
        // The second mesh is built from an equal set, so only its identity tells it from the
        // first; the stamp has to cover that too.
        EXPECT_FALSE(c.corridor.matches(stamp, &other.mesh()));
    }
}

TEST(CorridorTest, TheSearchShortcutGivesUpAfterEightIterationsAndCutsAShorterWayOtherwise)
{
    // A strip of twenty squares: a search from its first to its last square needs twenty iterations.
    navtiles::Tile strip;
    navtiles::AddStrip(strip, {0, 0, 0}, {1, 0, 0}, {0, 0, 1}, 20);
    navtiles::TileSet set;
    // The strip is 20 long, so the tile is made wide enough to hold it.
    set.tileWidth = 30.0f;
    set.tiles.push_back(strip);
    TestMesh stripMesh(set);
    Corridor c(&stripMesh.mesh());
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {19.5f, 0, 0.5f};
    c.corridor.reset(stripMesh.ref(0, 0), start);
    std::vector<dtPolyRef> path;
    for (int i = 0; i < 20; ++i)
        path.push_back(stripMesh.ref(0, i));
    c.SetPath(path);
    c.corridor.assignPath(end, stripMesh.query(), c.corridor.path, c.corridor.count, false);
    // Eight iterations do not reach the twentieth square, and a search that was cut off must not
    // touch the path.
    EXPECT_FALSE(c.corridor.shortcutBySearch(stripMesh.query(), stripMesh.filter()));
    EXPECT_EQ(PathOf(c.corridor), path);

    // Around three sides of a 2 x 2 square block to the square beside the start.
    TestMesh block(OneTileSet(GridTile(0, 0, 2, 2, 2.0f)));
    // The references are looked up at the square centres, so the test does not depend on the order
    // of the polygons.
    const dtPolyRef p00 = block.nearest(1, 0, 1), p10 = block.nearest(3, 0, 1), p11 = block.nearest(3, 0, 3),
                    p01 = block.nearest(1, 0, 3);
    Corridor around(&block.mesh());
    around.corridor.reset(p00, start);
    around.SetPath({p00, p10, p11, p01});
    const float target[3] = {1, 0, 3};
    around.corridor.assignPath(target, block.query(), around.corridor.path, around.corridor.count, false);
    // The first and last squares share an edge, so the search ends within its limit and the direct
    // way of two polygons replaces the four.
    EXPECT_TRUE(around.corridor.shortcutBySearch(block.query(), block.filter()));
    EXPECT_EQ(PathOf(around.corridor), (std::vector<dtPolyRef>{p00, p01}));
}

TEST(CorridorTest, StaleMeansAnUnsetStampOrAChangedMesh)
{
    TestMesh mesh(OneTileSet(GridTile(0, 0, 1, 1, 2.0f)));
    Corridor c(&mesh.mesh());
    const float point[3] = {1, 0, 1};
    c.corridor.reset(mesh.ref(0, 0), point);
    EXPECT_FALSE(c.corridor.isStale());
    // Marking unsets the stamp, and unmarking stamps the corridor with the mesh's present state.
    c.corridor.markStale(true);
    EXPECT_TRUE(c.corridor.isStale());
    c.corridor.markStale(false);
    EXPECT_FALSE(c.corridor.isStale());
    const float a[3] = {0.5f, 0, 0.5f}, b[3] = {1.5f, 0, 1.5f};
    // Adding a connection changes the mesh but not the corridor, whose stamp no longer agrees with
    // it.
    ASSERT_NE(mesh.mesh().addDynamicConnection(a, b, 0, 1, 0), 0u);
    EXPECT_TRUE(c.corridor.isStale());
}
}  // namespace corridortests
