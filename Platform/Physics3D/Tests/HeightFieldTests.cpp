// Height fields in both backends: made from a description and reloaded in
// place, refused while a shape uses them; in Bullet the shape's surface is
// the grid split along each quad's (x, z) to (x + 1, z + 1) diagonal, sample
// (0, 0) at height 0 on the shape's origin.

#include <gtest/gtest.h>

#include <vector>

#include "Platform/Physics3D/Actor.h"
#include "Platform/Physics3D/Bullet/BulletPhysics.h"
#include "Platform/Physics3D/Fake/FakePhysics.h"
#include "Platform/Physics3D/HeightField.h"
#include "Platform/Physics3D/PhysicsSDK.h"
#include "Platform/Physics3D/Scene.h"
#include "Platform/Physics3D/SceneDesc.h"
#include "Platform/Physics3D/Shape.h"

using namespace physics3d;

namespace
{
// The height passes through uint16_t so that a negative one does not spread its sign into the
// upper bits: -1 fills just the low 16. The material goes in twice, at bits 16 and 24, and has to
// stay below 128 to keep clear of bit 23. Height 201 with material 3 gives 0x038300C9.
uint32_t HeightSample(int16_t height, uint32_t material = 0)
{
    return uint32_t(uint16_t(height)) | (material << 16) | (1u << 23) | (material << 24);
}

// rows x columns samples of height row * 100 + column.
std::vector<uint32_t> SampleGrid(uint32_t rows, uint32_t columns)
{
    // Columns run fastest, so sample (r, c) is at r * columns + c: in a 3 x 4 grid (2, 1) is entry
    // 9 with height 201. Heights have to fit int16_t, which limits the rows to a few hundred.
    std::vector<uint32_t> samples;
    for (uint32_t r = 0; r < rows; ++r)
        for (uint32_t c = 0; c < columns; ++c)
            samples.push_back(HeightSample(int16_t(r * 100 + c), 3));
    return samples;
}

// Points at the vector's data without copying it; the vector must stay alive and unresized while
// the description is in use. The row and column counts are not checked against its size.
HeightFieldDesc HeightFieldDescOf(const std::vector<uint32_t>& samples, uint32_t rows, uint32_t columns)
{
    HeightFieldDesc desc;
    desc.nbRows = rows;
    desc.nbColumns = columns;
    desc.samples = samples.data();
    return desc;
}

struct HeightFieldBackend
{
    const char* name;
    PhysicsSDKFactory factory;
};

class HeightFieldKit : public ::testing::TestWithParam<HeightFieldBackend>
{
protected:
    void SetUp() override
    {
        sdk = GetParam().factory(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        ASSERT_NE(sdk, nullptr);
        scene = sdk->createScene(SceneDesc());
        ASSERT_NE(scene, nullptr);
    }
    void TearDown() override { sdk->release(); }

    // Makes a static actor, as no body is given. The shape description is a local, needed just
    // until createActor returns; the field itself must outlive the shape.
    Actor* StaticShapeOver(HeightField& field, const Vec3& position, float heightScale = 1.0f)
    {
        HeightFieldShapeDesc shape;
        shape.heightField = &field;
        shape.heightScale = heightScale;
        ActorDesc desc;
        desc.globalPose.t = position;
        desc.shapes.push_back(&shape);
        return scene->createActor(desc);
    }

    PhysicsSDK* sdk = nullptr;
    Scene* scene = nullptr;
};

TEST_P(HeightFieldKit, KeepsACopyOfTheSamplesAndRefusesInvalidDescriptions)
{
    std::vector<uint32_t> samples = SampleGrid(3, 4);
    HeightField* field = sdk->createHeightField(HeightFieldDescOf(samples, 3, 4));
    ASSERT_NE(field, nullptr);
    // Wiping the source makes the checks below fail if the field had kept the pointer instead of a
    // copy.
    samples.assign(samples.size(), 0);  // the caller frees its array once the kit has it
    EXPECT_EQ(field->getNbRows(), 3u);
    EXPECT_EQ(field->getNbColumns(), 4u);
    EXPECT_EQ(HeightFieldSampleHeight(field->getSample(2, 1)), 201);
    EXPECT_EQ(HeightFieldSampleMaterial1(field->getSample(2, 1)), 3u);
    // Row 3 is past the last one, 2. The 0 is telling, because HeightSample sets bit 23 and so no
    // stored sample of this grid is 0.
    EXPECT_EQ(field->getSample(3, 0), 0u);

    // Each description has one fault: a single row, which leaves no quad, a null sample pointer,
    // or another format. The vector still holds 12 entries, enough for each size named here.
    HeightFieldDesc oneRow = HeightFieldDescOf(samples, 1, 4);
    HeightFieldDesc noSamples = HeightFieldDescOf(samples, 3, 4);
    noSamples.samples = nullptr;
    HeightFieldDesc otherFormat = HeightFieldDescOf(samples, 3, 4);
    otherFormat.format = 2;
    for (const HeightFieldDesc* invalid : {&oneRow, &noSamples, &otherFormat})
        EXPECT_EQ(sdk->createHeightField(*invalid), nullptr);
    EXPECT_EQ(sdk->getNbHeightFields(), 1u);
}

TEST_P(HeightFieldKit, ReloadsInPlaceAndIsReleasedOnlyOnceNoShapeUsesIt)
{
    std::vector<uint32_t> samples = SampleGrid(2, 2);
    HeightField* field = sdk->createHeightField(HeightFieldDescOf(samples, 2, 2));
    ASSERT_NE(field, nullptr);
    Actor* actor = StaticShapeOver(*field, Vec3(0, 0, 0));
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->getShapes()[0]->getHeightField(), field);
    EXPECT_EQ(field->getReferenceCount(), 1u);

    std::vector<uint32_t> raised = SampleGrid(3, 3);
    // Reloading is allowed while a shape uses the field, unlike releasing it, and may change the
    // size, here from 2 x 2 to 3 x 3.
    EXPECT_TRUE(field->loadFromDesc(HeightFieldDescOf(raised, 3, 3)));
    EXPECT_EQ(field->getNbRows(), 3u);
    EXPECT_EQ(HeightFieldSampleHeight(field->getSample(2, 2)), 202);
    // A refused reload must leave the earlier grid whole, so the row count stays 3.
    EXPECT_FALSE(field->loadFromDesc(HeightFieldDescOf(raised, 0, 3)));
    EXPECT_EQ(field->getNbRows(), 3u);

    sdk->releaseHeightField(*field);
    EXPECT_EQ(sdk->getNbHeightFields(), 1u);  // a shape still stands on it
    // The shape goes with its actor and gives up its reference; from here the field can be
    // released.
    scene->releaseActor(*actor);
    EXPECT_EQ(field->getReferenceCount(), 0u);
    sdk->releaseHeightField(*field);
    EXPECT_EQ(sdk->getNbHeightFields(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Backends, HeightFieldKit,
                         ::testing::Values(HeightFieldBackend{"Fake", &FakePhysicsSDK::Create},
                                           HeightFieldBackend{"Bullet", &CreateBulletPhysicsSDK}),
                         [](const ::testing::TestParamInfo<HeightFieldBackend>& info) { return std::string(info.param.name); });

TEST(FakeHeightField, ShapeKeepsTheDescriptionAsGiven)
{
    PhysicsSDK* sdk = FakePhysicsSDK::Create(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
    Scene* scene = sdk->createScene(SceneDesc());
    std::vector<uint32_t> samples = SampleGrid(2, 2);
    HeightField* field = sdk->createHeightField(HeightFieldDescOf(samples, 2, 2));
    HeightFieldShapeDesc shape;
    // The values differ from the defaults of 1 and 0, so a field that was not carried over shows
    // up. The scales are exact in binary, which allows comparing them with EXPECT_EQ.
    shape.heightField = field;
    shape.heightScale = 0.25f;
    shape.rowScale = 2.0f;
    shape.columnScale = 3.0f;
    shape.materialIndexHighBits = 128;
    shape.holeMaterial = 1;
    shape.meshFlags = 1;
    ActorDesc desc;
    desc.shapes.push_back(&shape);
    Actor* actor = scene->createActor(desc);
    ASSERT_NE(actor, nullptr);
    // The downcast holds because this SDK was made by FakePhysicsSDK; the shapes of another
    // backend must not be cast like this.
    const HeightFieldShapeDesc& kept = static_cast<FakeShape*>(actor->getShapes()[0])->HeightFieldDescForTest();
    EXPECT_EQ(kept.heightField, field);
    EXPECT_EQ(kept.heightScale, 0.25f);
    EXPECT_EQ(kept.rowScale, 2.0f);
    EXPECT_EQ(kept.columnScale, 3.0f);
    EXPECT_EQ(kept.materialIndexHighBits, 128);
    EXPECT_EQ(kept.holeMaterial, 1);
    EXPECT_EQ(kept.meshFlags, 1u);
    sdk->release();
}

class BulletHeightFieldSurface : public ::testing::Test
{
protected:
    void SetUp() override
    {
        sdk = CreateBulletPhysicsSDK(kSDKVersion, nullptr, nullptr, PhysicsSDKDesc());
        scene = sdk->createScene(SceneDesc());
        // One quad: (0, 0) 0, (1, 0) 10, (0, 1) 40, (1, 1) 20, heights scaled by 0.1.
        samples = {HeightSample(0), HeightSample(40), HeightSample(10), HeightSample(20)};
        // The samples run along a row first, so the second entry, 40, is sample (0, 1) and the
        // third, 10, is sample (1, 0).
        field = sdk->createHeightField(HeightFieldDescOf(samples, 2, 2));
    }
    void TearDown() override { sdk->release(); }

    // The height a downward ray meets at (x, z) of the shape.
    float HitHeight(const Vec3& origin, float x, float z)
    {
        // Starts at y = 50, above the surfaces tested here, and with a range of 100 reaches down
        // to y = -50.
        Ray ray{Vec3(origin.x + x, 50.0f, origin.z + z), Vec3(0, -1, 0)};
        RaycastHit hit;
        Shape* shape = scene->raycastClosestShape(ray, kAllShapes, hit, 0xFFFFFFFFu, 100.0f, kRaycastAll);
        EXPECT_NE(shape, nullptr);
        // ASSERT cannot be used in a function that returns a value, so a miss is recorded by
        // EXPECT and -1 returned, a height none of the callers expects.
        return shape != nullptr ? hit.worldImpact.y : -1.0f;
    }

    PhysicsSDK* sdk = nullptr;
    Scene* scene = nullptr;
    std::vector<uint32_t> samples;
    HeightField* field = nullptr;
};

// With row scale 2 and column scale 4, the point (1.5, 1) is tx = 0.75, tz = 0.25 and must lie at
// 5 + 0.75 + 0.25 = 6; the point (0.5, 3) is tx = 0.25, tz = 0.75 and must lie at 5 - 0.5 + 3 =
// 7.5. The two scales differ, so swapped axes would be noticed.
TEST_F(BulletHeightFieldSurface, RaysMeetTheTrianglesOfBothSidesOfTheDiagonal)
{
    HeightFieldShapeDesc shape;
    shape.heightField = field;
    shape.heightScale = 0.1f;
    shape.rowScale = 2.0f;
    shape.columnScale = 4.0f;
    ActorDesc desc;
    const Vec3 origin(10.0f, 5.0f, -3.0f);
    desc.globalPose.t = origin;
    desc.shapes.push_back(&shape);
    ASSERT_NE(scene->createActor(desc), nullptr);
    // Below the diagonal (tx > tz): h00 + tx (h10 - h00) + tz (h11 - h10).
    EXPECT_NEAR(HitHeight(origin, 1.5f, 1.0f), 5.0f + 0.75f * 1.0f + 0.25f * 1.0f, 1e-3f);
    // Above it (tx < tz): h00 + tx (h11 - h01) + tz (h01 - h00).
    EXPECT_NEAR(HitHeight(origin, 0.5f, 3.0f), 5.0f + 0.25f * -2.0f + 0.75f * 4.0f, 1e-3f);
}

TEST_F(BulletHeightFieldSurface, ReloadedSamplesMoveTheSurface)
{
    HeightFieldShapeDesc shape;
    shape.heightField = field;
    ActorDesc desc;
    desc.shapes.push_back(&shape);
    ASSERT_NE(scene->createActor(desc), nullptr);
    // The middle of the quad lies on the diagonal from (0, 0) to (1, 1), so its height is (0 + 20)
    // / 2 = 10. A split along the other diagonal would give (40 + 10) / 2 = 25.
    EXPECT_NEAR(HitHeight(Vec3(0, 0, 0), 0.5f, 0.5f), 10.0f, 1e-3f);
    std::vector<uint32_t> flat(4, HeightSample(7));
    // The shape is not made again: the one already in the scene has to follow the new samples,
    // which are 7 throughout.
    ASSERT_TRUE(field->loadFromDesc(HeightFieldDescOf(flat, 2, 2)));
    EXPECT_NEAR(HitHeight(Vec3(0, 0, 0), 0.5f, 0.5f), 7.0f, 1e-3f);
}
}  // namespace
