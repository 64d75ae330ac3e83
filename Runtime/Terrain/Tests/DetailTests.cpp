// Detail objects: the prototypes' meshes and atlas, the patch meshes with their
// deterministic, dithered placement and vertex cap, and the renderer's patches.

#include <cmath>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Terrain/DetailObjectRenderer.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/Tests/TerrainTestEnvironment.h"
#include "Runtime/Textures/Texture2D.h"
#include "TestSupport/Terrain/TerrainObjects.h"

namespace terraintest
{
namespace
{
using proceduralterrain::HeightShape;

// Gives each test a 32 x 32 unit terrain with one textured grass prototype and 2 x 2 detail
// patches of 8 x 8 cells, so a patch is 16 units wide. The patches start without layers; tests
// fill them by hand, then build meshes from the database or through a renderer.
class DetailTest : public TerrainTest
{
protected:
    void SetUp() override
    {
        TerrainTest::SetUp();
        data = Keep(CreateTerrainData(MakeHeightmap(1, HeightShape::kRamp, 0, 16000, Vector3f(1, 4, 1))));
        const uint8_t green[4] = {0, 200, 0, 255};
        DetailPrototype grass;
        grass.prototypeTexture = PPtr<Texture2D>(Keep(CreateSolidTexture(4, green)));
        grass.renderMode = kDetailMeshGrass;
        Details().GetDetailPrototypes() = {grass};
        Details().SetPatchLayout(2, 8);
        // Makes the prototypes' meshes and the atlas, so it has to follow every change to the
        // prototype list.
        Details().RefreshPrototypes();
    }
    DetailDatabase& Details() { return data->GetDetailDatabase(); }
    // Puts prototype 0 into one layer slot with the same count in all 64 cells, which fits just
    // the 8-cell layout of SetUp. Patches are numbered z * 2 + x: patch 1 is Build(1, 0) and patch
    // 3 is Build(1, 1).
    void Fill(int patch, uint8_t count)
    {
        DetailPatch& target = Details().GetPatches()[size_t(patch)];
        target.layerIndices = {0};
        target.numberOfObjects.assign(64, count);
    }
    // The result is null when nothing is placed; the null passes through Keep, and tests compare
    // against it.
    Mesh* Build(int x, int z, float density)
    {
        return Keep(Details().BuildPatchMesh(x, z, kDetailMeshGrass, data->GetHeightmap().GetSize(), density));
    }

    TerrainData* data = nullptr;
};

TEST_F(DetailTest, ATexturePrototypeIsAQuadFadingOutAtItsFoot)
{
    const DetailPrototype& grass = Details().GetDetailPrototypes()[0];
    ASSERT_EQ(grass.vertices.size(), 4u);
    // Corner 2 is a top corner, one unit up and half a unit to the side of the root. Corner 0 is
    // at the foot with alpha 0, corner 1 at the top with full alpha.
    EXPECT_EQ(grass.vertices[2], Vector3f(0.5f, 1, 0));
    EXPECT_EQ(grass.colors[0], ColorRGBA32(160, 160, 160, 0));
    EXPECT_EQ(grass.colors[1], ColorRGBA32(255, 255, 255, 255));
    EXPECT_EQ(grass.triangles, (std::vector<uint16_t>{0, 1, 2, 2, 3, 0}));
    ASSERT_NE(Details().GetAtlas(), nullptr);
    EXPECT_LE(grass.uvs[2].x, 1.0f) << "the quad's corners lie in the atlas";
}

TEST_F(DetailTest, AMeshPrototypeWithTwoMaterialsContributesNothing)
{
    GameObject* prefab = MakeTreePrefab(Vector3f(0, 1, 0), Vector3f(1, 1, 1));
    static_cast<Renderer*>(prefab->QueryComponentDerivedFrom(kRendererClassID))->SetMaterialCount(2);
    DetailPrototype rock;
    rock.prototype = PPtr<GameObject>(prefab);
    rock.usePrototypeMesh = 1;
    rock.renderMode = kDetailMeshLit;
    Details().GetDetailPrototypes().push_back(rock);
    Details().RefreshPrototypes();
    // The rejected prototype keeps its place in the list with no vertices, so the indices stored
    // in the patches' layers still match.
    EXPECT_TRUE(Details().GetDetailPrototypes()[1].vertices.empty());
}

TEST_F(DetailTest, EmptyCellsOrNoDensityMakeNoMeshAndFullDensityPlacesEveryObject)
{
    EXPECT_EQ(Build(0, 0, 1.0f), nullptr) << "no layers";
    Fill(0, 0);
    EXPECT_EQ(Build(0, 0, 1.0f), nullptr) << "every count 0";
    Fill(0, 2);
    EXPECT_EQ(Build(0, 0, 0.0f), nullptr) << "density 0";
    Mesh* mesh = Build(0, 0, 1.0f);
    ASSERT_NE(mesh, nullptr);
    // 64 cells with 2 objects each and 4 vertices per quad make 512 vertices.
    EXPECT_EQ(mesh->GetVertexCount(), 64u * 2 * 4);
    EXPECT_EQ(mesh->GetHideFlags(), 13);
}

TEST_F(DetailTest, HalfDensityPlacesOneObjectInHalfOfEveryEightByEightBlock)
{
    Fill(1, 1);
    Mesh* mesh = Build(1, 0, 0.5f);
    ASSERT_NE(mesh, nullptr);
    // 32 of the 64 cells receive their single object: 32 quads of 4 vertices, 128 in all.
    EXPECT_EQ(mesh->GetVertexCount(), 32u * 4);
    std::vector<Vector2f> cells;
    mesh->GetUV(1, cells);
    // Each instance's second UV falls in its cell: the cells whose dither value is above 32.
    const int dither[8][8] = {{1, 49, 13, 61, 4, 52, 16, 64},  {33, 17, 45, 29, 36, 20, 48, 32},
                              {9, 57, 5, 53, 12, 60, 8, 56},   {41, 25, 37, 21, 44, 28, 40, 24},
                              {3, 51, 15, 63, 2, 50, 14, 62},  {35, 19, 47, 31, 34, 18, 46, 30},
                              {11, 59, 7, 55, 10, 58, 6, 54}, {43, 27, 39, 23, 42, 26, 38, 22}};
    // Steps by one quad, as its four vertices share a cell. Half of the table's 64 values are
    // above 32, which agrees with the 32 quads counted above.
    for (size_t v = 0; v < cells.size(); v += 4)
    {
        // The second UVs span all 16 x 16 cells of the terrain, and patch 1 begins at x = 0.5. An
        // x of 0.65 gives (0.65 - 0.5) * 16 = 2.4, so column 2. The row needs no offset because
        // the patch begins at 0 there.
        const int column = int((cells[v].x - 0.5f) * 16.0f);
        const int row = int(cells[v].y * 16.0f);
        EXPECT_GT(dither[column][row], 32) << "cell " << column << ", " << row;
    }
}

TEST_F(DetailTest, APatchBuiltTwiceIsTheSame)
{
    Fill(3, 3);
    Mesh* first = Build(1, 1, 1.0f);
    Mesh* second = Build(1, 1, 1.0f);
    std::vector<Vector3f> a, b;
    first->GetVertices(a);
    second->GetVertices(b);
    // Two empty lists would compare equal, so the mesh must first be shown to have vertices.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(DetailTest, PlacementStopsAtTheVertexCap)
{
    Details().SetPatchLayout(1, 128);
    // Taken after SetPatchLayout, which changes the number of patches.
    DetailPatch& patch = Details().GetPatches()[0];
    patch.layerIndices = {0, 0};
    // Two slots of 16384 cells at 255 ask for 8,355,840 quads, or 33,423,360 vertices.
    patch.numberOfObjects.assign(2 * 128 * 128, 255);
    int vertices = 0, indices = 0;
    Details().ComputePatchMeshSize(patch, kDetailMeshGrass, 1.0f, vertices, indices);
    EXPECT_LE(vertices, DetailDatabase::kMaxPatchVertices);
    Mesh* mesh = Build(0, 0, 1.0f);
    ASSERT_NE(mesh, nullptr);
    // The sizing pass and the build must stop at the same object: the mesh has exactly the
    // vertices and indices that were counted, with none unfilled or left over.
    EXPECT_EQ(int(mesh->GetVertexCount()), vertices);
    EXPECT_EQ(int(mesh->GetTotalIndexCount()), indices);
}

TEST_F(DetailTest, TheRendererDrawsVisiblePatchesAndForgetsUnvisitedOnes)
{
    Fill(0, 1);
    Fill(3, 1);
    DetailObjectRenderer renderer(data->GetInstanceID(), Vector3f(), -1);
    Camera& camera = MakeCamera(Vector3f(8, 5, 8), Vector3f(90, 0, 0));
    renderer.Render(camera, 0, true, 12, 1.0f);
    EXPECT_EQ(renderer.GetFrameCount(), 1);
    EXPECT_GT(renderer.GetWindTime(), -1.0f);
    // Patch 3 starts at (16, 16), about 11.3 units across from the camera at (8, 8) and so inside
    // the distance of 12. Both filled patches get an entry, though just one is queued for drawing.
    ASSERT_EQ(renderer.GetPatches(kDetailMeshGrass).size(), 2u);
    EXPECT_EQ(QueuedCount(camera), 1) << "only the patch within the distance and the view";
    ClearQueued(camera);
    renderer.Render(camera, 0, false, 12, 1.0f);
    EXPECT_EQ(renderer.GetPatches(kDetailMeshGrass).size(), 2u) << "every patch is built without collecting";
    renderer.ClearPatches();
    EXPECT_TRUE(renderer.GetPatches(kDetailMeshGrass).empty());

    Details().SetPatchLayout(0, 8);
    DetailObjectRenderer none(data->GetInstanceID(), Vector3f(), -1);
    none.Render(camera, 0, true, 12, 1.0f);
    EXPECT_EQ(none.GetFrameCount(), 1) << "no patches: the frame still counts";
}
// A patch is now 16 * 1e-30 = 1.6e-29 wide, so the camera's x of 8 comes to 5e29 patches, far
// beyond an int. The column range has to be limited before it becomes an integer for both patches
// to be found. In z a patch is still 16 deep, and 8 plus or minus 12 touches both rows.
TEST_F(DetailTest, ATerrainOfAlmostNoWidthHasEveryColumnWithinTheDetailDistance)
{
    Fill(0, 1);
    Fill(3, 1);
    // 32 samples of 1e-30: the camera lies some 1e30 patches away across.
    SetHeightmap(*data, MakeHeightmap(1, HeightShape::kRamp, 0, 16000, Vector3f(1e-30f, 4, 1)));
    DetailObjectRenderer renderer(data->GetInstanceID(), Vector3f(), -1);
    Camera& camera = MakeCamera(Vector3f(8, 5, 8), Vector3f(90, 0, 0));
    renderer.Render(camera, 0, true, 12, 1.0f);
    EXPECT_EQ(renderer.GetFrameCount(), 1);
    EXPECT_EQ(renderer.GetPatches(kDetailMeshGrass).size(), 2u);
}
// Twice the screen area of the patch mesh's triangles, in clip units, seen by the camera.
float ProjectedArea(Mesh& mesh, Camera& camera)
{
    std::vector<Vector3f> positions;
    std::vector<uint32_t> triangles;
    mesh.GetVertices(positions);
    mesh.GetTriangles(triangles, 0);
    // No object matrix is applied: the mesh's positions are taken as world positions.
    const Matrix4x4f& toClip = camera.GetWorldToClipMatrix();
    float area = 0.0f;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
    {
        Vector3f p[3];
        for (int k = 0; k < 3; ++k)
            toClip.PerspectiveMultiplyPoint3(positions[triangles[t + size_t(k)]], p[k]);
        // The cross product of two edges is twice the triangle's area. The absolute value keeps
        // triangles of opposite winding from cancelling out.
        area += std::fabs((p[1].x - p[0].x) * (p[2].y - p[0].y) - (p[2].x - p[0].x) * (p[1].y - p[0].y));
    }
    return area;
}

TEST_F(DetailTest, GrassSeenFromStraightAboveIsEdgeOn)
{
    Fill(0, 1);
    DetailObjectRenderer renderer(data->GetInstanceID(), Vector3f(), -1);
    Camera& above = MakeCamera(Vector3f(4, 30, 4), Vector3f(90, 0, 0), true, 8.0f);
    renderer.Render(above, 0, true, 80, 1.0f);
    EXPECT_EQ(QueuedCount(above), 1) << "the patch is drawn";
    ASSERT_EQ(renderer.GetPatches(kDetailMeshGrass).size(), 1u);
    // Measures the very mesh the renderer made and queued, not one built separately.
    Mesh* mesh = renderer.GetPatches(kDetailMeshGrass).begin()->second.mesh;
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->GetVertexCount(), 64u * 4);
    // Upright quads, each turned about y: from straight above every one is a line, covering no pixel.
    EXPECT_LT(ProjectedArea(*mesh, above), 1e-4f);
    // From 30 up and 30 back, looking down at 45 degrees, this camera faces the same ground point
    // (4, 0, 4). The area it sees shows that the near-zero result above comes from the view
    // direction and not from collapsed quads.
    Camera& oblique = MakeCamera(Vector3f(4, 30, -26), Vector3f(45, 0, 0), true, 8.0f);
    EXPECT_GT(ProjectedArea(*mesh, oblique), 0.1f) << "seen at an angle the quads have area";
}
}  // namespace
}  // namespace terraintest
