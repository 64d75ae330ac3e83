/*
 * Checks navtool from building the demo tiles to the printed path and the error texts, and checks
 * that the compiled demo level gives the same path inside the engine. The tool tests work in a
 * temporary folder and read exit code and output through Tool. The last test runs the query by
 * hand on the mesh loaded through the persistent manager. It changes the process's working
 * directory and creates the manager, and undoes both in its closing lines.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "Runtime/Files/WorkingDirectory.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/NavigationEngineModule.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMeshQuery.h"
#include "Runtime/Navigation/TileLibrary/dtQueryFilter.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "Runtime/Player/PreloadData.h"
#include "TestSupport/ProgramRun.h"
#include "TestSupport/TempDirectory.h"
#include "tools/NavTool/NavTool.h"

namespace navtooltests
{
struct ToolRun
{
    int code = 0;
    std::string out;
    std::string err;
};

// Runs the command inside the test process with string streams in place of the console, so both
// outputs can be compared as text.
ToolRun Tool(const std::vector<std::string>& arguments)
{
    std::ostringstream out, err;
    ToolRun run;
    run.code = RunNavTool(arguments, out, err);
    run.out = out.str();
    run.err = err.str();
    return run;
}

// The corners from one corner of the demo floor to the other: the box (x 8 to 12, z 4 to 9,
// grown by the agent radius of 1 and closed to the floor's far edge) is passed below, round its
// near corner at (13, 3).
const char* const kDemoCorners =
    "corners 3\n"
    "  0.500 0.000 0.500 start\n"
    "  13.000 0.000 3.000\n"
    "  19.500 0.000 9.500 end\n";

TEST(NavToolTest, BuildsTheDemoTilesAndPrintsThePathAroundTheBox)
{
    testsupport::TempDirectory folder;
    const std::string set = folder.File("navigation.mset");
    ToolRun build = Tool({"build", NAVIGATION_DEMO_TILES, set});
    ASSERT_EQ(build.code, 0) << build.err;
    // Only the start of the line is compared, as the byte count and the folder's path follow it.
    EXPECT_NE(build.out.find("wrote 2 tiles"), std::string::npos);
    ToolRun path = Tool({"path", set, "0.5,0,0.5", "19.5,0,9.5"});
    ASSERT_EQ(path.code, 0) << path.err;
    // The colon straight after the number also shows that the path is complete, since " (partial)"
    // would stand between them.
    EXPECT_NE(path.out.find("polygons 4:"), std::string::npos) << path.out;
    // Matched as one block, so the order of the corners and their marks count too. The line end
    // after "end" rules out a further mark.
    EXPECT_NE(path.out.find(kDemoCorners), std::string::npos) << path.out;
    // On one polygon: the start and the goal.
    path = Tool({"path", set, "1,0,1", "2,0,8"});
    ASSERT_EQ(path.code, 0);
    EXPECT_NE(path.out.find("corners 2\n  1.000 0.000 1.000 start\n  2.000 0.000 8.000 end\n"), std::string::npos)
        << path.out;
}

TEST(NavToolTest, BadInputGivesAnErrorAndExitCodeOne)
{
    testsupport::TempDirectory folder;
    const std::string description = folder.File("bad.json");
    // One polygon with a single point: valid JSON that the description reader must refuse, naming
    // the exact place in it.
    ASSERT_TRUE(testsupport::WriteFileText(description, R"({"tiles": [{"polygons": [{"points": [[0, 0, 0]]}]}]})"));
    const std::string notASet = folder.File("not.mset");
    // Begins with the letters MSET but goes on as plain text, so the file can be read and the
    // refusal has to come from loading it.
    ASSERT_TRUE(testsupport::WriteFileText(notASet, "MSET but not really"));
    const std::string set = folder.File("demo.mset");
    // A good set is needed so that the path cases below get past loading and fail on their points
    // instead.
    ASSERT_EQ(Tool({"build", NAVIGATION_DEMO_TILES, set}).code, 0);
    struct Case
    {
        std::vector<std::string> arguments;
        const char* message;
    };
    // The second case has three arguments where path needs four, so it gets the usage text. In the
    // last, (10, 0, 6) lies inside the hole round the box, which starts at x 7 and z 3 and ends at
    // x 13: the search reaches only 2 to each side, x 8 to 12 and z 4 to 8, and meets no floor.
    const Case cases[] = {
        {{}, "usage: navtool build"},
        {{"path", set, "1,0"}, "usage:"},
        {{"build", folder.File("missing.json"), folder.File("out")}, "cannot read"},
        {{"build", description, folder.File("out")}, "tiles[0].polygons[0].points: expected a list of 3 to 6 points"},
        {{"build", NAVIGATION_DEMO_TILES, folder.File("no/such/folder/out")}, "cannot create a file beside"},
        {{"path", notASet, "0,0,0", "1,0,1"}, "is no valid tile set"},
        {{"path", set, "0,0", "1,0,1"}, "points are given as x,y,z"},
        {{"path", set, "50,0,50", "1,0,1"}, "no polygon near the start"},
        {{"path", set, "1,0,1", "10,0,6"}, "no polygon near the end"},
    };
    for (const Case& test : cases)
    {
        const ToolRun run = Tool(test.arguments);
        // The expected message is printed on failure to tell which case of the table it was.
        EXPECT_EQ(run.code, 1) << test.message;
        EXPECT_NE(run.err.find(test.message), std::string::npos) << run.err;
    }
}

TEST(NavToolTest, TheDemoLevelsNavMeshLoadsWithTheLevelAndFindsThePathAroundTheBox)
{
    testsupport::TempDirectory folder;
    const testsupport::ProgramRun compile =
        testsupport::RunProgram({SCENE_COMPILER_PROGRAM, NAVIGATION_DEMO, folder.File("Data")}, folder.Path(), {});
    ASSERT_EQ(compile.exitCode, 0) << compile.output;

    // Class registration lasts for the whole process, so it is skipped when the class is already
    // known, as when the test is repeated. The callbacks run once both classes are registered.
    if (Object::GetTypeRecord(kNavMeshClassID) == nullptr)
    {
        RegisterNavigationClasses();
        RegisterPreloadDataClass();
        CallClassRegisterCallbacks();
    }
    // Set before anything is loaded, because the shared-assets file is named below by a relative
    // path.
    SetWorkingDirectory(folder.File("Data"));
    CreatePersistentManager();
    // What the level load preloads: the objects its shared-assets file's PreloadData lists.
    auto* preload = static_cast<PreloadData*>(LoadObjectByInstanceID(
        GetPersistentManager()->InstanceIDForPathAndLocalID("sharedassets0.assets", 1)));
    ASSERT_NE(preload, nullptr);
    // Exactly one preloaded object is expected, so the first entry must be the nav mesh; the cast
    // below gives null if it is of another class.
    ASSERT_EQ(preload->m_Assets.size(), 1u);
    auto* navMesh = dynamic_cast<NavMesh*>(LoadObjectByInstanceID(preload->m_Assets[0]));
    ASSERT_NE(navMesh, nullptr);
    ASSERT_NE(navMesh->GetTileMesh(), nullptr);
    // The same two tiles that the build command reports for the demo.
    EXPECT_EQ(navMesh->GetTileMesh()->tileCount(), 2);
    EXPECT_EQ(navMesh->GetHeightQuery(), nullptr);

    dtNavMeshQuery& query = *navMesh->GetMeshQuery();
    const dtQueryFilter filter;
    // The same points and extents as the tool uses in the first test, so the corners must agree
    // with kDemoCorners.
    const float start[3] = {0.5f, 0, 0.5f}, end[3] = {19.5f, 0, 9.5f}, extents[3] = {2, 4, 2};
    dtPolyRef startRef = 0, endRef = 0;
    float from[3], to[3];
    query.findNearestPoly(start, extents, filter, &startRef, from);
    query.findNearestPoly(end, extents, filter, &endRef, to);
    dtQueryStatus status = query.beginPathSearch(startRef, endRef, from, to, &filter);
    // Takes smaller steps than the tool's 2048; the path must not depend on how the search is
    // sliced.
    while (dtStatusRunning(status))
        status = query.stepPathSearch(100, nullptr);
    dtPolyRef path[16];
    int count = 0;
    // Compared with the plain success value, so a partial path would fail here.
    ASSERT_EQ(query.finishPathSearch(path, &count, 16), kStatusSucceeded);
    EXPECT_EQ(count, 4);
    float corners[8 * 3];
    uint8_t flags[8];
    int cornerCount = 0;
    ASSERT_EQ(query.pullStringPath(from, to, path, count, corners, flags, nullptr, &cornerCount, 8), kStatusSucceeded);
    ASSERT_EQ(cornerCount, 3);
    // Three corners of x, y and z in a row: entries 3 to 5 are the turn at (13, 0, 3).
    const float expected[] = {0.5f, 0, 0.5f, 13, 0, 3, 19.5f, 0, 9.5f};
    for (int i = 0; i < 9; ++i)
        EXPECT_FLOAT_EQ(corners[i], expected[i]) << i;
    EXPECT_EQ(flags[0], kCornerStart);
    // The turn round the box is neither start, end nor off-mesh connection, so no bit may be set.
    EXPECT_EQ(flags[1], 0);
    EXPECT_EQ(flags[2], kCornerEnd);

    // The objects are destroyed before the manager that loaded them, and the working directory is
    // left before the temporary folder goes out of scope.
    DestroySingleObject(navMesh);
    DestroySingleObject(preload);
    DestroyPersistentManager();
    ResetWorkingDirectory();
}
}  // namespace navtooltests
