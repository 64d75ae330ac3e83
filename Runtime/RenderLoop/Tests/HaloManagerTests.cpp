// Halos: handles, the fade towards the camera, culling masks and replacement shaders.

#include "Runtime/RenderLoop/Tests/FlareAndHaloTestFixture.h"

using namespace renderlooptest;

namespace
{
// Drives a HaloManager by hand: records go in through AddHalo and UpdateHalo, RenderRenderable
// draws them for the camera described by output, and the result is read back from the draw counts
// and vertices that chunks.vbo keeps. The manager is created after the base fixture is up and
// destroyed before that goes down.
class HaloTest : public FlareAndHaloTest
{
protected:
    void SetUp() override
    {
        FlareAndHaloTest::SetUp();
        halos = static_cast<HaloManager*>(CreateManagerFromCode(kHaloManagerClassID));
    }
    void TearDown() override
    {
        DestroySingleObject(halos);
        FlareAndHaloTest::TearDown();
    }

    HaloManager* halos = nullptr;
};

TEST_F(HaloTest, HandlesFollowTheLastRecord)
{
    EXPECT_EQ(halos->AddHalo(), 1);
    EXPECT_EQ(halos->AddHalo(), 2);
    EXPECT_EQ(halos->AddHalo(), 3);
    // A new handle is the last record's plus one, not a count of records. Without 3 the last is 2,
    // so 3 is given again; without 2 the last is still 3, so the next is 4.
    halos->DeleteHalo(3);
    EXPECT_EQ(halos->AddHalo(), 3);
    halos->DeleteHalo(2);
    EXPECT_EQ(halos->AddHalo(), 4);
    // No record has handle 42, so neither call may change anything: 1, 3 and 4 remain, and the
    // first keeps the colour it was added with.
    halos->DeleteHalo(42);
    halos->UpdateHalo(42, ColorRGBA32(1, 2, 3, 4), 1, Vector3f(1, 1, 1), 2);
    ASSERT_EQ(halos->GetHalos().size(), 3u);
    EXPECT_EQ(halos->GetHalos()[0].color, ColorRGBA32(0, 0, 0, 255));
}

TEST_F(HaloTest, HalosFadeInFromOneToTwoSizesAwayAndHidBehindOne)
{
    // With size 1 a depth is also the distance in sizes: 1.5 is halfway through the fade, 2.5 is
    // past it and 0.5 is too near to be drawn.
    const float depths[] = {1.5f, 2.5f, 0.5f};
    for (float depth : depths)
        halos->UpdateHalo(halos->AddHalo(), ColorRGBA32(200, 100, 255, 255), 1, Vector3f(0, 0, depth), 1.0f);
    const int hidden = halos->AddHalo();
    // Bit 9 is the one layer the camera's mask below leaves out. At depth 5 this halo would
    // otherwise be drawn at full strength.
    halos->UpdateHalo(hidden, ColorRGBA32(255, 255, 255, 255), 1 << 9, Vector3f(0, 0, 5), 1.0f);
    camera->SetCullingMask(~(1u << 9));
    halos->RenderRenderable(output);
    ASSERT_EQ(chunks.vbo.draws, 1);
    EXPECT_EQ(chunks.vbo.mode, kDrawTriangleStrip);
    // Two halos of 21 vertices each, so the second one starts at vertex 21.
    EXPECT_EQ(chunks.vbo.releasedVertices, 42u);
    // Mirrors the layout of the vertices in the chunk. The cast below checks nothing, so a change
    // to the halo's vertex format has to be repeated here.
    struct Vertex
    {
        Vector3f position;
        uint32_t color;
        float u, v;
    };
    const Vertex* v = reinterpret_cast<const Vertex*>(chunks.vbo.vertices.data());
    // 1.5 sizes away: each channel × 129 / 256.
    EXPECT_EQ(ColorRGBA32::FromUInt32(v[0].color), ColorRGBA32(200 * 129 / 256, 100 * 129 / 256, 255 * 129 / 256, 255 * 129 / 256));
    EXPECT_EQ(ColorRGBA32::FromUInt32(v[21].color), ColorRGBA32(200, 100, 255, 255));
    // The centre is pulled a third of the size toward the camera; the rim keeps the depth.
    EXPECT_NEAR(v[0].position.z, -1.5f + 0.333f, 1e-5f);
    EXPECT_NEAR(v[2].position.z, -1.5f, 1e-5f);
    EXPECT_NEAR(v[2].position.x, -1.0f, 1e-5f);
    EXPECT_EQ(v[4].u, 0.0f);
    EXPECT_EQ(v[20].u, 0.5f);
}

TEST_F(HaloTest, ACameraWithAReplacementShaderDrawsNone)
{
    halos->UpdateHalo(halos->AddHalo(), ColorRGBA32(255, 255, 255, 255), 1, Vector3f(0, 0, 5), 1.0f);
    // The halo itself can be drawn, as the second call shows; the shader ID is all that differs
    // between the two.
    output.replacementShader = 77;
    halos->RenderRenderable(output);
    EXPECT_EQ(chunks.vbo.draws, 0);
    output.replacementShader = 0;
    halos->RenderRenderable(output);
    EXPECT_EQ(chunks.vbo.draws, 1);
}

TEST_F(HaloTest, ALoadedManagerJoinsTheCustomRenderablesAtQueue3000UntilItDies)
{
    halos->AwakeFromLoad(kCreatedAwakeFromLoad);
    const CameraManager::CustomRenderables& renderables = GetCameraManager()->GetCustomRenderables();
    ASSERT_EQ(renderables.count(HaloManager::kRenderQueue), 1u);
    EXPECT_EQ(renderables.find(HaloManager::kRenderQueue)->second, static_cast<CustomRenderable*>(halos));
    DestroySingleObject(halos);
    halos = nullptr;
    EXPECT_EQ(GetCameraManager()->GetCustomRenderables().count(HaloManager::kRenderQueue), 0u);
    // TearDown destroys what halos points to, so a new manager takes the place of the dead one.
    halos = static_cast<HaloManager*>(CreateManagerFromCode(kHaloManagerClassID));
}
}  // namespace
