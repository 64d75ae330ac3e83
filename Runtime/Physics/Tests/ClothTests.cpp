// Interactive cloth on the recording kit: settings and their messages, the
// buffers and descriptor of a new cloth, the shared random acceleration,
// pausing, tearing hand-over and stored data from level files.

#include <cmath>
#include <cstring>

#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GlobalCallbacks.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/InteractiveCloth.h"
#include "Runtime/Physics/PhysicsKit.h"
#include "Runtime/Physics/Tests/PhysicsTestEnvironment.h"

namespace
{
using physics3d::ClothDesc;
using physics3d::FakeCloth;
using physics3d::Vec3;
// Drives InteractiveCloth on the fake kit and compares what the component reports for rendering
// with what its FakeCloth received. Grid supplies the mesh, ClothOver puts a cloth on it, and Kit
// reaches the fake behind the component. The kit cloth comes into being when a usable mesh is set,
// so settings made earlier end up in its descriptor and later ones act on a live cloth. Recorded
// calls and log lines pile up until cleared, which is why tests clear them just before the action
// they count.
class ClothTest : public FakeKitTest
{
protected:
    // A flat grid of columns × rows quads in the xy plane, with normals and uv.
    Mesh& Grid(int columns, int rows, bool normals = true)
    {
        std::vector<Vector3f> positions;
        std::vector<Vector3f> normalList;
        std::vector<Vector2f> uv;
        // Vertices go row by row with y falling from 0 to -rows, (columns + 1) x (rows + 1) in
        // all. Grid(2, 2) has 9, and the last one, index 8, is (2, -2, 0).
        for (int y = 0; y <= rows; ++y)
            for (int x = 0; x <= columns; ++x)
            {
                positions.push_back(Vector3f(float(x), float(-y), 0));
                normalList.push_back(Vector3f(0, 0, -1));
                // The uv run from 0 to 1 across the whole grid. Both counts must be at least 1,
                // since each is a divisor here.
                uv.push_back(Vector2f(float(x) / columns, float(y) / rows));
            }
        std::vector<uint16_t> indices;
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns; ++x)
            {
                // a is the quad's top left corner, b its right neighbour, and c and d lie one row
                // below. In Grid(2, 2), the quad x = 1, y = 1 gives a = 1 x 3 + 1 = 4, b = 5, c =
                // 7, d = 8. Indices are 16 bits wide, so a grid must stay below 65536 vertices.
                const uint16_t a = uint16_t(y * (columns + 1) + x), b = uint16_t(a + 1);
                const uint16_t c = uint16_t(a + columns + 1), d = uint16_t(c + 1);
                // Both triangles wind the same way: (b - a) x (c - a) is (1, 0, 0) x (0, -1, 0) =
                // (0, 0, -1), which agrees with the normals stored above.
                indices.insert(indices.end(), {a, b, c, c, b, d});
            }
        Mesh& mesh = MakeMesh(positions, indices);
        if (normals)
            mesh.SetNormals(normalList.data(), normalList.size());
        mesh.SetUV(0, uv.data(), uv.size());
        return mesh;
    }

    // The tear factor goes in before the mesh, so the kit cloth is made once with its final
    // tearability. The returned component may have no kit cloth if the mesh was refused.
    InteractiveCloth& ClothOver(Mesh& mesh, float tearFactor = 0.0f)
    {
        GameObject& gameObject = Create("banner", {"InteractiveCloth"});
        InteractiveCloth& cloth = Get<InteractiveCloth>(gameObject);
        cloth.SetTearFactor(tearFactor);
        cloth.SetMesh(&mesh);
        return cloth;
    }

    // The cast and the dereference are unchecked, so the cloth must have a kit cloth. Call this
    // again after anything that re-creates the cloth, because an earlier reference belongs to the
    // replaced one.
    FakeCloth& Kit(InteractiveCloth& cloth) { return *static_cast<FakeCloth*>(cloth.GetKitCloth()); }
};

TEST_F(ClothTest, OutOfRangeSettingsLogAndStoreTheirReplacement)
{
    InteractiveCloth& cloth = Get<InteractiveCloth>(Create("banner", {"InteractiveCloth"}));
    // Pointers to members let one loop run every setter with its own getter, so a new setting
    // needs just a new row.
    struct Case
    {
        void (InteractiveCloth::*set)(float);
        float (InteractiveCloth::*get)() const;
        float value;
        const char* message;
        float stored;
    };
    const Case cases[] = {
        {&InteractiveCloth::SetBendingStiffness, &InteractiveCloth::GetBendingStiffness, -1.0f,
         "value must be greater than or equal to 0", 0.0f},
        {&InteractiveCloth::SetBendingStiffness, &InteractiveCloth::GetBendingStiffness, 1.5f,
         "value must be smaller than or equal to 1", 1.0f},
        {&InteractiveCloth::SetDamping, &InteractiveCloth::GetDamping, 2.0f, "value must be smaller than or equal to 1",
         1.0f},
        {&InteractiveCloth::SetFriction, &InteractiveCloth::GetFriction, -0.5f,
         "value must be greater than or equal to 0", 0.0f},
        {&InteractiveCloth::SetPressure, &InteractiveCloth::GetPressure, -3.0f,
         "value must be greater than or equal to 0", 0.0f},
        {&InteractiveCloth::SetStretchingStiffness, &InteractiveCloth::GetStretchingStiffness, 1.5f,
         "value must be smaller than or equal to 1", 1.0f},
    };
    for (const Case& c : cases)
    {
        // Several rows expect the same message, so without clearing, an earlier row's line would
        // satisfy a later check.
        m_Log.Clear();
        (cloth.*c.set)(c.value);
        EXPECT_TRUE(m_Log.Contains(c.message)) << c.value;
        // The replacement is the bound that was crossed, for example -1 becomes 0 and 1.5 becomes
        // 1, so an exact comparison is fine.
        EXPECT_EQ((cloth.*c.get)(), c.stored) << c.value;
    }
    // Values that must be above 0 keep a small positive value.
    typedef void (InteractiveCloth::*Setter)(float);
    // Stretching stiffness is in both tables because its range excludes 0 but includes 1.
    const Setter positiveSetters[] = {&InteractiveCloth::SetThickness, &InteractiveCloth::SetStretchingStiffness,
                                      &InteractiveCloth::SetDensity};
    for (Setter set : positiveSetters)
    {
        m_Log.Clear();
        (cloth.*set)(0.0f);
        EXPECT_TRUE(m_Log.Contains("value must be greater than 0"));
    }
    // The exact replacement is left open here; what matters is that 0 itself is not stored.
    EXPECT_GT(cloth.GetThickness(), 0.0f);
    EXPECT_GT(cloth.GetStretchingStiffness(), 0.0f);
    EXPECT_GT(cloth.GetDensity(), 0.0f);
}

TEST_F(ClothTest, NewClothCarriesTheSettingsFlagsAndRoomForTearing)
{
    Mesh& mesh = Grid(2, 2);
    GameObject& gameObject = Create("banner", {"InteractiveCloth"});
    InteractiveCloth& cloth = Get<InteractiveCloth>(gameObject);
    cloth.SetBendingStiffness(0.5f);
    cloth.SetDamping(0.25f);
    cloth.SetSelfCollision(true);
    cloth.SetPressure(2.0f);
    cloth.SetCollisionResponse(0.1f);
    cloth.SetTearFactor(0.3f);
    cloth.SetAttachmentTearFactor(0.5f);
    // Moved before the mesh is set, so the cloth is built at its final place.
    TransformOf(gameObject).SetPosition(Vector3f(0, 10, 0));
    cloth.SetMesh(&mesh);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    const ClothDesc& desc = Kit(cloth).Desc();
    // The kit's factors are the component's plus 1: 0.3 becomes 1.3 and 0.5 becomes 1.5.
    EXPECT_FLOAT_EQ(desc.tearFactor, 1.3f);
    EXPECT_FLOAT_EQ(desc.attachmentTearFactor, 1.5f);
    // The whole flag word is compared, so a flag too many fails as well as a missing one. Gravity
    // is expected although nothing above asks for it.
    EXPECT_EQ(desc.flags, uint32_t(physics3d::kClothBending | physics3d::kClothDamping | physics3d::kClothGravity | physics3d::kClothSelfCollision |
                                   physics3d::kClothPressure | physics3d::kClothCollisionTwoway | physics3d::kClothTearable));
    // Tearing needs the flag in two places: on the cloth and on the mesh cooked for it.
    EXPECT_EQ(desc.clothMesh->getFlags() & physics3d::kClothMeshTearable, uint32_t(physics3d::kClothMeshTearable));
    EXPECT_EQ(desc.userData, &cloth);
    EXPECT_FLOAT_EQ(desc.wakeUpCounter, 0.39999998f);
    EXPECT_EQ(desc.solverIterations, 5u);
    // Nine welded vertices and 24 indices, with room for as many again.
    EXPECT_EQ(desc.meshData.maxVertices, 18u);
    EXPECT_EQ(desc.meshData.maxIndices, 48u);
    // Parent indices are counted per vertex, so their room is 2 x 9 = 18 and not the 48 of the
    // triangle indices.
    EXPECT_EQ(desc.meshData.maxParentIndices, 18u);
    EXPECT_EQ(cloth.GetRenderVertexCount(), 9u);
    EXPECT_EQ(cloth.GetRenderIndexCount(), 24u);
    // Vertex 8 is (2, -2, 0) in the mesh, and the object stands at y = 10, so its world y is 8.
    EXPECT_FLOAT_EQ(cloth.GetRenderPositions()[8].y, 8.0f) << "positions are in world space";
    // No two grid vertices share a position, so simulation and rendering can use the same
    // numbering.
    EXPECT_FALSE(cloth.UsesSplitBuffers());
}

TEST_F(ClothTest, TearFactorSwitchRecreatesButAChangeOnlyUpdates)
{
    Mesh& mesh = Grid(1, 1);
    InteractiveCloth& cloth = ClothOver(mesh);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    ClearCalls();
    // Going from 0 to 0.3 turns tearing on, which a live cloth cannot take over; it has to be made
    // again.
    cloth.SetTearFactor(0.3f);
    EXPECT_EQ(CallsMatching(".createCloth(").size(), 1u);
    // Kit is asked anew because the cloth was just replaced.
    EXPECT_EQ(Kit(cloth).getFlags() & physics3d::kClothTearable, uint32_t(physics3d::kClothTearable));
    ClearCalls();
    cloth.SetTearFactor(0.7f);
    // Both 0.3 and 0.7 are tearable, so the change goes to the live cloth, as 1 + 0.7 = 1.7.
    EXPECT_TRUE(CallsMatching(".createCloth(").empty());
    ASSERT_EQ(CallsMatching("setTearFactor").size(), 1u);
    EXPECT_NE(CallsMatching("setTearFactor")[0].find("(1.7)"), std::string::npos);
    ClearCalls();
    cloth.SetTearFactor(0.0f);
    EXPECT_EQ(CallsMatching(".createCloth(").size(), 1u);
    EXPECT_EQ(Kit(cloth).getFlags() & physics3d::kClothTearable, 0u);
    EXPECT_EQ(FakeSDK().getNbClothMeshes(), 1u) << "the old cooked mesh is released";
}

TEST_F(ClothTest, BadMeshesLeaveNoKitClothOrSimulateWithZeroNormals)
{
    Mesh& flat = Grid(1, 1, false);
    // Missing normals are reported but not fatal: the cloth is still made and starts from zero
    // vectors.
    InteractiveCloth& withoutNormals = ClothOver(flat);
    EXPECT_TRUE(m_Log.Contains("Cloth simulation requires normals!"));
    ASSERT_NE(withoutNormals.GetKitCloth(), nullptr);
    EXPECT_EQ(withoutNormals.GetRenderNormals()[0], Vector3f(0, 0, 0));

    m_Log.Clear();
    // One NaN coordinate is enough to make cooking fail. The component survives without a kit
    // cloth, so code using GetKitCloth has to expect null.
    Mesh& broken = MakeMesh({Vector3f(NAN, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, {0, 1, 2});
    InteractiveCloth& failed = ClothOver(broken);
    EXPECT_TRUE(m_Log.Contains("Failed cooking cloth"));
    EXPECT_EQ(failed.GetKitCloth(), nullptr);

    m_Log.Clear();
    Mesh& lines = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0)}, {0, 1}, kPrimitiveLines);
    EXPECT_EQ(ClothOver(lines).GetKitCloth(), nullptr);
    EXPECT_TRUE(m_Log.Contains("non-triangle mesh"));
}

TEST_F(ClothTest, RandomAccelerationDrawsXYZFromTheSharedGenerator)
{
    Mesh& mesh = Grid(1, 1);
    InteractiveCloth& cloth = ClothOver(mesh);
    // Only z has a fixed part, so x and y show the random draws alone, while z is 1 - 0.7239351 =
    // 0.2760649.
    cloth.SetExternalAcceleration(Vector3f(0, 0, 1));
    cloth.SetRandomAcceleration(Vector3f(2, 2, 2));
    // A level load resets the generator to its start state.
    GetGlobalCallbacks().levelLoaded.Invoke();
    Step();
    // Kept as a copy, because the following steps give the cloth a new acceleration.
    const Vec3 first = Kit(cloth).getExternalAcceleration();
    EXPECT_NEAR(first.x, -1.9987383f, 1e-5f);
    EXPECT_NEAR(first.y, -1.0970507f, 1e-5f);
    EXPECT_NEAR(first.z, 1.0f - 0.7239351f, 1e-5f);
    // Without a reset, the next step goes on in the sequence instead of repeating it.
    Step();
    EXPECT_NE(Kit(cloth).getExternalAcceleration().x, first.x);
    GetGlobalCallbacks().levelLoaded.Invoke();
    Step();
    EXPECT_EQ(Kit(cloth).getExternalAcceleration().x, first.x) << "the same motion after every level load";
}

TEST_F(ClothTest, DisablingSleepsAndEnablingWakesOnlyWithoutOtherPauses)
{
    Mesh& mesh = Grid(1, 1);
    InteractiveCloth& cloth = ClothOver(mesh);
    // One reference serves the whole test because disabling and pausing change the flags of the
    // same kit cloth and do not make a new one.
    FakeCloth& kit = Kit(cloth);
    cloth.SetEnabled(false);
    EXPECT_TRUE(kit.isSleeping());
    EXPECT_EQ(kit.getFlags() & (physics3d::kClothStatic | physics3d::kClothDisableCollision), uint32_t(physics3d::kClothStatic | physics3d::kClothDisableCollision));
    // The request arrives while the cloth is disabled, so two separate reasons now hold it asleep.
    // Enabling removes one, and only withdrawing the request removes the other.
    cloth.AddPauseRequest(true);
    cloth.SetEnabled(true);
    EXPECT_TRUE(kit.isSleeping()) << "the other pause still holds";
    cloth.AddPauseRequest(false);
    EXPECT_FALSE(kit.isSleeping());
    EXPECT_EQ(kit.getFlags() & (physics3d::kClothStatic | physics3d::kClothDisableCollision), 0u);
    EXPECT_EQ(cloth.GetPauseCount(), 0);
}

TEST_F(ClothTest, TornVerticesAreTakenOverAndPressureStaysOff)
{
    Mesh& mesh = Grid(1, 1);
    InteractiveCloth& cloth = ClothOver(mesh, 0.5f);
    cloth.SetPressure(1.0f);
    FakeCloth& kit = Kit(cloth);
    // Shows that pressure was on before the tear; without this, the final check would prove
    // nothing.
    ASSERT_EQ(kit.getFlags() & physics3d::kClothPressure, uint32_t(physics3d::kClothPressure));
    // Vertex 3 is doubled and a triangle of the copy with 1 and 2 is added, so 4 vertices become 5
    // and 6 indices become 9.
    ASSERT_TRUE(kit.TearForTest(3, 1, 2));
    // The tear happened in the kit alone. The component's buffers grow, and IsTorn is expected to
    // hold, after this call.
    cloth.UpdateTornVertices();
    EXPECT_TRUE(cloth.IsTorn());
    EXPECT_EQ(cloth.GetRenderVertexCount(), 5u);
    EXPECT_EQ(cloth.GetRenderIndexCount(), 9u);
    EXPECT_EQ(cloth.GetUV()[4].x, cloth.GetUV()[3].x) << "a torn vertex takes its parent's uv";
    EXPECT_EQ(cloth.GetUV()[4].y, cloth.GetUV()[3].y);
    // A new pressure would normally set the flag, but a torn cloth must keep it off.
    cloth.SetPressure(2.0f);
    EXPECT_EQ(kit.getFlags() & physics3d::kClothPressure, 0u);
}

TEST_F(ClothTest, DuplicatedPositionsWithOtherUVSplitTheBuffersInOneNumbering)
{
    // Two quads sharing an edge whose vertices are duplicated with other uv.
    std::vector<Vector3f> positions = {Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0),
                                       Vector3f(1, 0, 0), Vector3f(2, 0, 0), Vector3f(1, 1, 0), Vector3f(2, 1, 0)};
    std::vector<Vector2f> uv = {Vector2f(0, 0), Vector2f(0.5f, 0), Vector2f(0, 1), Vector2f(0.5f, 1),
                                Vector2f(0.9f, 0), Vector2f(1, 0), Vector2f(0.9f, 1), Vector2f(1, 1)};
    // Sources 4 and 6 repeat the positions of 1 and 3, so welding leaves 6 simulation vertices.
    // Sources 0 to 7 map to 0, 1, 2, 3, 1, 4, 3, 5.
    Mesh& mesh = MakeMesh(positions, {0, 1, 2, 2, 1, 3, 4, 5, 6, 6, 5, 7});
    mesh.SetNormals(std::vector<Vector3f>(8, Vector3f(0, 0, 1)).data(), 8);
    mesh.SetUV(0, uv.data(), uv.size());
    InteractiveCloth& cloth = ClothOver(mesh, 0.5f);
    ASSERT_NE(cloth.GetKitCloth(), nullptr);
    // Asserted, since the checks below index the buffers as if they were split.
    ASSERT_TRUE(cloth.UsesSplitBuffers());
    EXPECT_EQ(Kit(cloth).getClothMesh()->getNbVertices(), 6u);
    EXPECT_EQ(cloth.GetRenderVertexCount(), 8u);
    EXPECT_EQ(cloth.GetUV()[4].x, 0.9f) << "render vertices keep the source uv";
    EXPECT_EQ(cloth.GetRenderPositions()[6], Vector3f(1, 1, 0));

    // Simulation vertex 5 (source 7) tears; its copy and a new triangle must
    // show the source's data, in render numbering.
    ASSERT_TRUE(Kit(cloth).TearForTest(5, 4, 3));
    cloth.UpdateTornVertices();
    // The copy is appended after the 8 render vertices as number 8, although the simulation, with
    // its 6 vertices, numbers it 6.
    EXPECT_EQ(cloth.GetRenderVertexCount(), 9u);
    EXPECT_EQ(cloth.GetUV()[8].x, 1.0f);
    // Sources 5 and 7 both have u = 1, so only v tells a correct mapping from a simulation number
    // used as a source number.
    EXPECT_EQ(cloth.GetUV()[8].y, 1.0f) << "the uv of source 7, not of source 5";
    EXPECT_EQ(cloth.GetRenderPositions()[8], Vector3f(2, 1, 0));
    // The 12 original indices stay in front, so the new triangle occupies 12 to 14.
    ASSERT_EQ(cloth.GetRenderIndexCount(), 15u);
    const uint16_t* indices = cloth.GetRenderIndices();
    EXPECT_EQ(indices[12], 8u);
    EXPECT_EQ(indices[13], 5u) << "simulation vertex 4 is first produced by source vertex 5";
    // Simulation vertex 3 comes first from source 3, so that corner has the same number either
    // way; this corner shows that the mapping is applied.
    EXPECT_EQ(indices[14], 3u);
}

TEST_F(ClothTest, StoredDataFromLevelFilesIsCheckedBeforeUse)
{
    Mesh& mesh = Grid(1, 1);
    GameObject& pole = Create("pole", {"BoxCollider"});
    InteractiveCloth& cloth = Get<InteractiveCloth>(Create("banner", {"InteractiveCloth"}));
    ClothAttachment attachment;
    attachment.collider = &Get<BoxCollider>(pole);
    attachment.tearable = true;
    ClothAttachment missing;
    // An instance ID that belongs to no object, as when a level refers to something that is gone.
    missing.collider.SetInstanceID(123456789);
    cloth.SetAttachments({attachment, missing});
    cloth.SetFriction(0.25f);
    std::vector<uint8_t> stored = WriteObject(cloth);
    // Emptied first, so the two attachments found afterwards must come from the stored bytes.
    cloth.SetAttachments({});
    ReadObject(cloth, stored);
    // The entry with the missing collider stays in the list; it is passed over only when shapes
    // are attached.
    ASSERT_EQ(cloth.GetAttachments().size(), 2u);
    EXPECT_EQ(cloth.GetFriction(), 0.25f);
    ClearCalls();
    // The mesh comes after reading, so the attachments are applied while the kit cloth is created.
    cloth.SetMesh(&mesh);
    EXPECT_EQ(CallsMatching("attachToShape").size(), 1u) << "the missing collider is skipped";
    EXPECT_NE(CallsMatching("attachToShape")[0].find(", 2)"), std::string::npos);

    // The attachment count sits right before the two elements (10 bytes each).
    std::vector<uint8_t> corrupt = stored;
    // 2147483632 elements, far more than the 20 bytes that follow can hold.
    const int32_t huge = 0x7FFFFFF0;
    // Two elements of 10 bytes and the 4 byte count make 24 bytes from the end.
    std::memcpy(&corrupt[corrupt.size() - 24], &huge, 4);
    m_Log.Clear();
    ReadObject(cloth, corrupt);
    // The list ends up empty instead of partly filled or left as it was.
    EXPECT_TRUE(cloth.GetAttachments().empty());
    EXPECT_GT(m_Log.Count(), 0u);

    // NaN settings fall back to their defaults with an error.
    std::vector<uint8_t> nan = stored;
    const float bad = NAN;
    // Friction lies 28 bytes before the count, so 52 from the end. Both arrays have the same
    // length, so either size can be used.
    std::memcpy(&nan[corrupt.size() - 24 - 28], &bad, 4); // m_Friction
    m_Log.Clear();
    ReadObject(cloth, nan);
    // The default replaces the bad value; the 0.25 set earlier does not survive.
    EXPECT_EQ(cloth.GetFriction(), 0.5f);
    EXPECT_TRUE(m_Log.Contains("infinity or nan"));
}
}
