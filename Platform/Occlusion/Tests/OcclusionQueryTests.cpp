/*
 * Runs the occlusion queries on a small tome of two rooms joined by one gate, with cameras whose
 * matrices are built by hand. The fixture owns the query's storage and keeps the last answer, so a
 * test can query first and then ask about boxes, cells or lights. Gate states, camera position and
 * buffer capacities are varied in turn to see what is hidden and what must stay shown.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Platform/Occlusion/OcclusionQuery.h"
#include "Platform/Occlusion/Tome.h"
#include "tools/OcclusionTome/TomeWriter.h"

namespace occlusionquerytests
{
using namespace occlusion;
using occlusiontome::MakeBox;

// A camera at (x, y, z) looking along +x (direction 1) or −x (direction −1): a symmetric
// perspective frustum from 0.1 to 100 with a 90-degree field of view, column-major.
Camera LookAlongX(float x, float y, float z, float direction = 1)
{
    Camera camera;
    const float n = 0.1f, f = 100.0f;
    // Maps the near plane to −w and the far plane to w. At view z = −0.1, a · z + b is about
    // 0.1002 − 0.2002 = −0.1, and w is 0.1.
    const float a = (f + n) / (n - f), b = 2 * f * n / (n - f);
    // View x = direction · (world z − z), view y = world y − y, view z = −direction · (world x − x).
    const float view[16] = {0, 0, -direction, 0, 0, 1, 0, 0, direction, 0, 0, 0, -direction * z, -y, direction * x, 1};
    const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, a, -1, 0, 0, b, 0};
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row)
        {
            float sum = 0;
            // Projection times view, in that order, with both stored by columns: element (row, k)
            // sits at row + 4 · k.
            for (int k = 0; k < 4; ++k)
                sum += projection[row + 4 * k] * view[k + 4 * column];
            camera.worldToClip[row + 4 * column] = sum;
        }
    camera.position[0] = x;
    camera.position[1] = y;
    camera.position[2] = z;
    return camera;
}

// Rooms 0 and 1 joined by a gate at x = 10; an object in each and one behind the camera.
std::unique_ptr<Tome> TwoRooms()
{
    occlusiontome::TomeDescription description;
    description.cells.push_back({MakeBox(0, 0, 0, 10, 5, 10)});
    description.cells.push_back({MakeBox(10, 0, 0, 20, 5, 10)});
    description.objects.push_back({0, 0, MakeBox(6, 1, 4, 7, 2, 5)});
    description.objects.push_back({1, 1, MakeBox(15, 1, 4, 16, 2, 5)});
    description.objects.push_back({2, 0, MakeBox(0.5f, 1, 4, 1, 2, 5)});
    // The gate is a flat box at x = 10, spanning y 0 to 4 and z 3 to 7. Seen from x = 2 it lies 8
    // ahead, well within the 90-degree view.
    description.gates.push_back({3, 0, 1, MakeBox(10, 0, 3, 10, 4, 7)});
    const std::vector<uint8_t> bytes = occlusiontome::WriteTome(description);
    return std::unique_ptr<Tome>(Tome::Load(bytes.data(), bytes.size()));
}

struct QueryFixture
{
    explicit QueryFixture(const Tome& tome)
    {
        storage.reset(new uint8_t[kQueryStorageSize + 16]);
        query = Query::Create(storage.get(), kQueryStorageSize, &tome);
    }
    // The destructor body runs before the members are destroyed, so the query ends while its
    // storage still exists.
    ~QueryFixture() { Query::Destroy(query); }

    // Runs one portal query and returns the visible object indices. Each call replaces the stored
    // answer, so references to the previous one must not be kept across it.
    std::vector<int32_t> Visible(const Camera& camera, int* error = nullptr)
    {
        int32_t objects[8] = {};
        int32_t cells[8] = {};
        visibility = std::make_unique<Visibility>(objects, 8, cells, 8);
        const int result = query->QueryPortalVisibility(2, *visibility, camera);
        if (error != nullptr)
            *error = result;
        // The indices are copied because both arrays end with this call. Afterwards only the
        // counts and box tests of the stored answer may be used, as these do not read the arrays.
        return std::vector<int32_t>(objects, objects + visibility->GetObjectCount());
    }

    std::unique_ptr<uint8_t[]> storage;
    Query* query = nullptr;
    std::unique_ptr<Visibility> visibility;
};

TEST(OcclusionQueryTest, TheWalkPassesOpenGatesInViewAndStopsAtClosedOnes)
{
    std::unique_ptr<Tome> tome = TwoRooms();
    ASSERT_NE(tome, nullptr);
    QueryFixture fixture(*tome);
    ASSERT_NE(fixture.query, nullptr);
    const Camera camera = LookAlongX(2, 1.5f, 5);
    // No gate states: every gate is open. Object 2 lies behind the camera.
    EXPECT_EQ(fixture.Visible(camera), (std::vector<int32_t>{0, 1}));
    uint8_t states[1] = {0};
    fixture.query->SetGateStates(states, sizeof states);
    // Object 1 is still in front of the camera, but with the gate closed its room is not reached.
    EXPECT_EQ(fixture.Visible(camera), std::vector<int32_t>{0});
    EXPECT_EQ(fixture.visibility->GetCellCount(), 1);
    // Changing the byte is enough: the query kept a pointer to the array, so SetGateStates need
    // not be called again.
    states[0] = 1;
    EXPECT_EQ(fixture.Visible(camera), (std::vector<int32_t>{0, 1}));
    // Turned away, the gate is out of view: the other room stays unreached.
    EXPECT_EQ(fixture.Visible(LookAlongX(2, 1.5f, 5, -1)), std::vector<int32_t>{2});
    EXPECT_EQ(fixture.visibility->GetCellCount(), 1);
}

TEST(OcclusionQueryTest, ACameraInNoCellFailsAndBoxTestsShowEverythingUntilAnswered)
{
    std::unique_ptr<Tome> tome = TwoRooms();
    QueryFixture fixture(*tome);
    int error = 0;
    // The rooms begin at x = 0, so x = −5 lies in neither of them.
    fixture.Visible(LookAlongX(-5, 1.5f, 5), &error);
    EXPECT_EQ(error, kQueryFailed);
    EXPECT_FALSE(fixture.visibility->HasResult());
    EXPECT_TRUE(fixture.visibility->IsBoxVisible(MakeBox(15, 1, 4, 16, 2, 5)));
}

TEST(OcclusionQueryTest, BoxesAndLightsAreHiddenOnlyInsideOneUnreachedCell)
{
    std::unique_ptr<Tome> tome = TwoRooms();
    QueryFixture fixture(*tome);
    uint8_t closed[1] = {0};
    fixture.query->SetGateStates(closed, 1);
    fixture.Visible(LookAlongX(2, 1.5f, 5));
    // Bound after the query, since running Visible again would replace the object behind this
    // reference.
    const Visibility& visibility = *fixture.visibility;
    EXPECT_TRUE(visibility.IsBoxVisible(MakeBox(5, 1, 4, 6, 2, 5)));    // in the camera's room
    EXPECT_FALSE(visibility.IsBoxVisible(MakeBox(15, 1, 4, 16, 2, 5))); // in the closed room
    EXPECT_TRUE(visibility.IsBoxVisible(MakeBox(9, 1, 4, 11, 2, 5)));   // across the wall
    EXPECT_TRUE(visibility.IsBoxVisible(MakeBox(30, 1, 4, 31, 2, 5)));  // outside every cell
    EXPECT_FALSE(visibility.IsBoxVisible(MakeBox(-5, 1, 4, -4, 2, 5))); // behind the camera

    Sphere spheres[4];
    // One light for each outcome with radius 1: in the reached room, wholly inside the closed room
    // (x 14 to 16), outside both rooms, and far behind the camera. The first and third stay. The
    // second is held by an unreached cell and the fourth fails the planes.
    const float centers[4][3] = {{5, 2, 5}, {15, 2, 5}, {30, 2, 5}, {-50, 2, 5}};
    for (int i = 0; i < 4; ++i)
    {
        std::copy(centers[i], centers[i] + 3, spheres[i].center);
        spheres[i].radius = 1;
    }
    int32_t lights[4] = {0, 1, 2, 3};
    int32_t count = 4;
    fixture.query->FilterLights(lights, count, spheres);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(lights[0], 0);
    EXPECT_EQ(lights[1], 2);
}

TEST(OcclusionQueryTest, CountsStayWithinTheCallersCapacities)
{
    std::unique_ptr<Tome> tome = TwoRooms();
    QueryFixture fixture(*tome);
    int32_t objects[1] = {-1};
    int32_t cells[1] = {-1};
    // Both rooms are reached and objects 0 and 1 are visible, but each buffer has one slot, so
    // only the lowest index is written and counted.
    Visibility visibility(objects, 1, cells, 1);
    ASSERT_EQ(fixture.query->QueryPortalVisibility(2, visibility, LookAlongX(2, 1.5f, 5)), 0);
    EXPECT_EQ(visibility.GetObjectCount(), 1);
    EXPECT_EQ(visibility.GetCellCount(), 1);
    EXPECT_EQ(objects[0], 0);

    alignas(16) static uint8_t cullerStorage[kShadowCullerStorageSize];
    ShadowCuller* culler = ShadowCuller::Create(cullerStorage, sizeof cullerStorage, tome.get(), 5);
    ASSERT_NE(culler, nullptr);
    int32_t output[8] = {};
    int32_t count = -1;
    // The count starts at −1 to show that the call sets it and does not read it. The tome's three
    // objects are cut to two here, and all come back with room for eight.
    culler->StaticCasters(output, 2, count);
    EXPECT_EQ(count, 2);
    culler->StaticCasters(output, 8, count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(output[2], 2);
    culler->DynamicCasters(output, 8, count, 5);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(output[4], 4);
    // Five boxes are asked for and five were declared at creation, so the capacity of three
    // decides.
    culler->DynamicCasters(output, 3, count, 5);
    EXPECT_EQ(count, 3);
    ShadowCuller::Destroy(culler);

    // The size is checked before anything is constructed, so the fixture's live query in this same
    // block is left intact.
    EXPECT_EQ(Query::Create(fixture.storage.get(), 1000, tome.get()), nullptr);
}
} // namespace occlusionquerytests
