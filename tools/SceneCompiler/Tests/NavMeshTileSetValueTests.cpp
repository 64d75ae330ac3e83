/*
 * Compiles a navigation mesh described by grids and strips, loads it back through the persistent
 * manager and counts the polygons of each tile. A second description with an empty grid checks the
 * wording of the refusal. There is no fixture, so the test itself sets the working directory
 * before it makes the manager, and undoes both at its end.
 */
#include <gtest/gtest.h>

#include "Runtime/Files/WorkingDirectory.h"
#include "Runtime/Navigation/NavMesh.h"
#include "Runtime/Navigation/TileLibrary/dtNavMesh.h"
#include "Runtime/Persistent/PersistentManager.h"
#include "TestSupport/TempDirectory.h"
#include "tools/SceneCompiler/SceneCompiler.h"
#include "tools/SceneCompiler/Tests/SceneCompilerTestSupport.h"

namespace navmeshtilesetvaluetests
{
TEST(NavMeshTileSetValueTest, ANavMeshTakesTheTileSetItsDescriptionBuilds)
{
    scenecompilertest::StartSceneClasses();
    testsupport::TempDirectory folder;
    // The grid gives 2 x 2 = 4 polygons and the strip gives 5. The grid is 2 x 5 = 10 wide, so the
    // strip of the next cell starts at x = 10, where the first tile ends.
    const std::string description = R"({"mainData": {"objects": [{"class": "NavMesh", "localID": 4, "fields": {
        "m_Name": "Floor", "m_MeshData": {"navMeshTileSet": {"tiles": [
            {"cell": [0, 0], "grids": [{"origin": [0, 0], "cells": [2, 2], "cellSize": 5}]},
            {"cell": [1, 0], "boundsTree": true, "strips": [{"start": [10, 0, 0], "step": [2, 0, 0],
                                                             "across": [0, 0, 10], "count": 5}]}]}}}}]}})";
    std::string error;
    ASSERT_TRUE(CompileScene(description, "navmesh.json", folder.Path(), error)) << error;
    // The file is looked up below by the bare name "mainData", so the working directory has to be
    // the compiled folder.
    SetWorkingDirectory(folder.Path());
    CreatePersistentManager();
    auto* navMesh = dynamic_cast<NavMesh*>(
        LoadObjectByInstanceID(GetPersistentManager()->InstanceIDForPathAndLocalID("mainData", 4)));
    ASSERT_NE(navMesh, nullptr);
    ASSERT_NE(navMesh->GetTileMesh(), nullptr);
    EXPECT_EQ(navMesh->GetTileMesh()->tileCount(), 2);
    EXPECT_EQ(navMesh->GetTileMesh()->tileAt(0)->header->polygonCount, 4);
    EXPECT_EQ(navMesh->GetTileMesh()->tileAt(1)->header->polygonCount, 5);
    // Only the second tile asks for a bounds tree.
    EXPECT_NE(navMesh->GetTileMesh()->tileAt(1)->boundsTree, nullptr);
    // The object goes before the manager it was loaded through, and the working directory is reset
    // last.
    DestroySingleObject(navMesh);
    DestroyPersistentManager();
    ResetWorkingDirectory();

    const std::string bad = R"({"mainData": {"objects": [{"class": "NavMesh", "fields": {
        "m_MeshData": {"navMeshTileSet": {"tiles": [{"grids": [{"origin": [0, 0], "cells": [0, 1]}]}]}}}}]}})";
    EXPECT_FALSE(CompileScene(bad, "navmesh.json", folder.Path(), error));
    EXPECT_EQ(error, "navmesh.json:2: navigation tile set: tiles[0].grids[0].cells: expected [columns, rows], at most "
                     "65536 cells");
}
}  // namespace navmeshtilesetvaluetests
