// Flares: the fade per frame and what stops it, slot reuse and the quads drawn.

#include <cmath>

#include "Runtime/Modules/IRaycast.h"
#include "Runtime/Modules/ModuleInterfaces.h"
#include "Runtime/RenderLoop/FlareAsset.h"
#include "Runtime/RenderLoop/FlareManager.h"
#include "Runtime/RenderLoop/Tests/FlareAndHaloTestFixture.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "Runtime/Textures/Texture2D.h"

using namespace renderlooptest;

namespace
{
// Hits everything; notes the mask it was asked with.
class BlockingRaycast : public IRaycast
{
public:
    size_t CastSegments(const RaycastSegment*, size_t, std::vector<RaycastSegmentHit>&, uint32_t, bool) override
    {
        return 0;
    }
    // The hit record is left unfilled, so a caller can rely on nothing but the returned true.
    bool Raycast(const ::Ray&, float, uint32_t layerMask, RaycastServiceHit&) override
    {
        lastMask = layerMask;
        return true;
    }
    // Starts at 0, which differs from the mask the test expects, so a raycast that was never asked
    // for fails there too.
    uint32_t lastMask = 0;
};

// The flares live in the manager behind GetFlareManager(), not in the fixture, so each handle is
// noted and given back in TearDown.
class FlareTest : public FlareAndHaloTest
{
protected:
    void SetUp() override
    {
        FlareAndHaloTest::SetUp();
        // With no raycast service nothing can hide a flare unless a test installs one.
        SetIRaycast(nullptr);
        m_Layer = AddComponent(camera->GetGameObject(), kFlareLayerClassID, nullptr, nullptr);
    }
    void TearDown() override
    {
        // A test's raycast is a local of its body and is gone by now, so the pointer is dropped
        // first.
        SetIRaycast(nullptr);
        // A handle may already be free or be listed twice here, since the slot reuse test deletes
        // one itself and may get the same number back.
        for (int handle : m_Handles)
            GetFlareManager().DeleteFlare(handle);
        FlareAndHaloTest::TearDown();
    }

    // Asset 0 is enough for the fade tests; the drawing test passes a real one. The 6 sets bits 1
    // and 2, the layers a raycast leaves out, and the last value, 3, is the fade speed per second.
    int AddFlare(const Vector3f& position, bool directional = false, uint32_t layers = 1, int32_t asset = 0)
    {
        FlareManager& manager = GetFlareManager();
        const int handle = manager.AddFlare();
        m_Handles.push_back(handle);
        manager.UpdateFlare(handle, asset, position, directional, ColorRGBA(1, 0.5f, 1, 1), layers, 6, 1.0f, 3.0f);
        return handle;
    }

    // Brightness is kept per camera and indexed by the flare's handle.
    float Brightness(int handle) const
    {
        return (*GetFlareManager().GetBrightness(*camera))[static_cast<size_t>(handle)];
    }

    Object* m_Layer = nullptr;
    std::vector<int> m_Handles;
};

// At speed 3 a step of 1/60 adds 0.05, and fading out takes half of that, leaving 0.025. A step of
// 0.5 would add 1.5 but stops at 1, then fading out takes 0.75 and leaves 0.25.
TEST_F(FlareTest, FlaresFadeInByTheStepAndOutAtHalfOfIt)
{
    SetFrameStep(1.0 / 60.0);
    ASSERT_NEAR(DeltaTime(), 1.0f / 60.0f, 1e-6f);
    const int handle = AddFlare(Vector3f(0, 0, 10));
    EXPECT_EQ(Brightness(handle), 0.0f);
    GetFlareManager().Update();
    EXPECT_NEAR(Brightness(handle), 0.05f, 1e-6f);
    // Off to the side: out of the viewport.
    GetFlareManager().UpdateFlare(handle, 0, Vector3f(-30, 0, 10), false, ColorRGBA(1, 1, 1, 1), 1, 6, 1, 3);
    GetFlareManager().Update();
    EXPECT_NEAR(Brightness(handle), 0.025f, 1e-6f);

    SetFrameStep(0.5);
    GetFlareManager().UpdateFlare(handle, 0, Vector3f(0, 0, 10), false, ColorRGBA(1, 1, 1, 1), 1, 6, 1, 3);
    GetFlareManager().Update();
    EXPECT_EQ(Brightness(handle), 1.0f);
    GetFlareManager().UpdateFlare(handle, 0, Vector3f(-30, 0, 10), false, ColorRGBA(1, 1, 1, 1), 1, 6, 1, 3);
    GetFlareManager().Update();
    EXPECT_EQ(Brightness(handle), 0.25f);
}

TEST_F(FlareTest, TheViewportEdgeAndTheFarPlaneCutFlaresButNotDirectionalOnes)
{
    // Half a second at speed 3 is more than a full fade, so one update leaves a visible flare at 1
    // and a hidden one at 0.
    SetFrameStep(0.5);
    const int inView = AddFlare(Vector3f(0, 0, 10));
    const int outside = AddFlare(Vector3f(-30, 0, 10));
    const int beyondFar = AddFlare(Vector3f(0, 0, 1500));
    const int directional = AddFlare(Vector3f(0, 0, 1500), true);
    // Same place as inView, but on layer bit 1 instead of bit 0; that difference alone keeps it
    // dark.
    const int ignoredLayer = AddFlare(Vector3f(0, 0, 10), false, 1u << 1);
    GetFlareManager().Update();
    EXPECT_EQ(Brightness(inView), 1.0f);
    EXPECT_EQ(Brightness(outside), 0.0f);
    EXPECT_EQ(Brightness(beyondFar), 0.0f);
    EXPECT_EQ(Brightness(directional), 1.0f);
    EXPECT_EQ(Brightness(ignoredLayer), 0.0f);
}

TEST_F(FlareTest, ARaycastHitHidesAFlareAndLayersOneAndTwoAreLeftOutOfIt)
{
    SetFrameStep(0.5);
    BlockingRaycast raycast;
    SetIRaycast(&raycast);
    const int handle = AddFlare(Vector3f(0, 0, 10));
    GetFlareManager().Update();
    EXPECT_EQ(Brightness(handle), 0.0f);
    EXPECT_EQ(raycast.lastMask, ~6u);
    // The same flare now lights up, which shows that the hit was all that held it at 0.
    SetIRaycast(nullptr);
    GetFlareManager().Update();
    EXPECT_EQ(Brightness(handle), 1.0f);
}

TEST_F(FlareTest, ADeletedSlotIsReusedAtBrightnessZero)
{
    SetFrameStep(0.5);
    const int first = AddFlare(Vector3f(0, 0, 10));
    AddFlare(Vector3f(0, 0, 10));
    GetFlareManager().Update();
    ASSERT_EQ(Brightness(first), 1.0f);
    GetFlareManager().DeleteFlare(first);
    // Earlier slots may be free as well, so the lowest free one is looked up before adding. It
    // can't lie above first, which has just been freed.
    int firstFree = -1;
    const std::vector<FlareRecord>& records = GetFlareManager().GetRecords();
    for (size_t i = 0; i < records.size() && firstFree < 0; ++i)
        if (!records[i].used)
            firstFree = static_cast<int>(i);
    const int reused = AddFlare(Vector3f(0, 0, 10));
    EXPECT_EQ(reused, firstFree);
    EXPECT_LE(reused, first);
    // The old flare had reached 1; the new one must not inherit that.
    EXPECT_EQ(Brightness(reused), 0.0f);
}

TEST_F(FlareTest, ElementsAreQuadsAlongTheLineThroughTheScreenCentre)
{
    SetFrameStep(0.5);
    auto* texture = static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
    ASSERT_TRUE(texture->InitTexture(64, 64, kTexFormatRGBA32, 0, 1, 0));
    auto* asset = NewObjectOfClass<FlareAsset>(kMemBaseObject);
    // The flare refers to its asset by instance ID, so the asset needs one before AddFlare is
    // called.
    Object::AllocateInstanceID(asset);
    asset->texture = texture->GetInstanceID();
    asset->useFog = false;
    FlareElement onLight;
    onLight.size = 10;
    FlareElement mirrored;
    mirrored.position = 2;
    mirrored.useLightColor = false;
    mirrored.color = ColorRGBA(1, 1, 1, 1);
    asset->elements = {onLight, mirrored};
    AddFlare(Vector3f(2, 1, 10), false, 1, asset->GetInstanceID());

    // The frame's fade runs first: 0 to 1 in one half-second step, then the draw.
    GetFlareManager().RenderFlares();
    ASSERT_EQ(chunks.vbo.draws, 1);
    EXPECT_EQ(chunks.vbo.mode, kDrawQuads);
    // Two elements of four vertices each, batched into the single draw.
    EXPECT_EQ(chunks.vbo.releasedVertices, 8u);
    EXPECT_EQ(asset->halfTexel[0], 0.5f / 64);
    // Must match the vertex layout the flare draw writes, 24 bytes each, because the kept chunk is
    // read through it.
    struct Vertex
    {
        Vector3f position;
        uint32_t color;
        float u, v;
    };
    const Vertex* v = reinterpret_cast<const Vertex*>(chunks.vbo.vertices.data());
    // Camera space: the light at (2, 1, −10) in front, half size 10 × −10 × 0.01 = −0.1.
    const Vector3f p = camera->GetWorldToCameraMatrix().MultiplyPoint3(Vector3f(2, 1, 10));
    // With p.z at -10 this comes to -1. It is negative because camera space looks down -z, so
    // subtracting it puts the first corner at (3, 2).
    const float h = 10 * p.z * 0.01f;
    EXPECT_NEAR(v[0].position.x, p.x - h, 1e-5f);
    EXPECT_NEAR(v[0].position.y, p.y - h, 1e-5f);
    EXPECT_EQ(v[0].position.z, p.z);
    // The light's green of 0.5 becomes 128, and full brightness leaves the colour undimmed.
    EXPECT_EQ(v[0].color, ColorRGBA32(255, 128, 255, 255).AsUInt32());
    EXPECT_EQ(v[0].u, 1 - 0.5f / 64);
    // Position 2 mirrors the light through the centre.
    EXPECT_NEAR(v[4].position.x + v[6].position.x, -2 * p.x, 1e-5f);
    // Vertices 4 and 6 are opposite corners, so their sum is twice the centre and the quad's size
    // cancels out. The centre is (-2, -1), which gives -2 here.
    EXPECT_NEAR(v[4].position.y + v[6].position.y, -2 * p.y, 1e-5f);
    // The device's matrices come back.
    EXPECT_EQ(chunks.calls.back().name, "SetWorldMatrix");

    DestroySingleObject(asset);
    DestroySingleObject(texture);
}

TEST_F(FlareTest, TextureLayoutsCutTheImagesAsTheirGridsSay)
{
    auto* asset = NewObjectOfClass<FlareAsset>(kMemBaseObject);
    // Without the half-texel inset the rectangles are exact fractions and can be compared for
    // equality.
    asset->halfTexel[0] = 0.0f;
    asset->halfTexel[1] = 0.0f;
    // Each rectangle is u from and to, then v from and to. In layout 5, image 5 is column 1 of row
    // 1 in a grid of quarters, with rows counted up from v = 0, so both ranges are 0.25 to 0.5.
    struct Case
    {
        int layout, image;
        float rect[4];
    } cases[] = {
        {0, 0, {0, 1, 0, 0.5f}},        {0, 4, {0.5f, 1, 0.75f, 1}},     {1, 2, {0, 0.5f, 0.75f, 1}},
        {1, 4, {0.75f, 1, 0.5f, 0.625f}}, {3, 3, {0.5f, 1, 0.5f, 1}},    {5, 5, {0.25f, 0.5f, 0.25f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        asset->textureLayout = c.layout;
        float rect[4];
        asset->GetImageRect(c.image, rect);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rect[i], c.rect[i]) << c.layout << " " << c.image << " " << i;
    }
    DestroySingleObject(asset);
}
}  // namespace
