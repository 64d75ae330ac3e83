// The temporary render-texture pool: naming, reuse across frames, ageing,
// matching rules, refused requests and releases it did not hand out.

#include "Runtime/GfxDevice/CurrentCameraSource.h"
#include "Runtime/Objects/ManagerContext.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/TemporaryRenderTexturePool.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"

namespace texturetest
{
// Drives the temporary pool through its cycle: Get reuses a matching free texture or makes a new
// one, Release moves it from the taken to the free ones, and each ReleaseStale call ages the free
// ones by a frame. This fixed 480 x 320 camera gives requests with zero or negative sizes
// something to resolve against; without a source they fail. Reuse is proved by comparing pointers,
// destruction by looking up instance IDs.
class FixedCamera : public CurrentCameraSource
{
public:
    bool GetCurrentCamera(CurrentCameraState& state) override
    {
        state.pixelRect = Rectf(0, 0, 480, 320);
        return true;
    }
    RectInt GetWindowViewport() override { return RectInt(0, 0, 480, 320); }
};

class TemporaryPool : public TextureTest
{
protected:
    void TearDown() override
    {
        // The camera is a member of the fixture, so the global source must not outlive it.
        SetCurrentCameraSource(nullptr);
        m_Pool.DestroyAll();
        TextureTest::TearDown();
    }

    // Depth and colour format are fixed and the rest has defaults, so a test can vary one property
    // at a time.
    RenderTexture* Get(int width, int height, uint32_t flags = 0, int readWrite = 0, int antiAliasing = 1)
    {
        return m_Pool.Get(width, height, kDepthFormat24, kRTFormatDefault, flags, readWrite, antiAliasing);
    }

    TemporaryRenderTexturePool m_Pool;
    FixedCamera m_Camera;
};

TEST_F(TemporaryPool, CameraSizedRequestsAreNamedAndReusedNextFrame)
{
    // No camera source is set yet, so a camera-sized request cannot be resolved.
    EXPECT_EQ(Get(-1, -1), nullptr);
    SetCurrentCameraSource(&m_Camera);
    // Set before the request, because the default format resolves to the device's choice when the
    // texture is obtained.
    device.defaultRTFormat = kRTFormatARGBHalf;
    RenderTexture* first = Get(-1, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->GetName(), "TempBuffer 1");
    EXPECT_EQ(first->GetDataWidth(), 480);
    EXPECT_EQ(first->GetDataHeight(), 320);
    EXPECT_EQ(first->GetColorFormat(), kRTFormatARGBHalf);
    EXPECT_FALSE(first->IsCreated());
    // Sizes resolve per axis: -2 gives half the camera width, 240, while 0 gives the full height,
    // 320.
    RenderTexture* half = Get(-2, 0);
    ASSERT_NE(half, nullptr);
    EXPECT_STREQ(half->GetName(), "TempBuffer 2");
    EXPECT_EQ(half->GetDataWidth(), 240);
    EXPECT_EQ(half->GetDataHeight(), 320);

    m_Pool.Release(first);
    // One frame passes, well within the limit of 15, so the texture is still there to be reused.
    m_Pool.ReleaseStale(15);
    EXPECT_EQ(Get(-1, -1), first);
    EXPECT_EQ(m_Pool.GetFreeCount(), 0u);
    EXPECT_EQ(m_Pool.GetTakenCount(), 2u);
}

TEST_F(TemporaryPool, AReleasedTextureLivesFifteenFramesAndDiesInTheSixteenth)
{
    RenderTexture* texture = Get(64, 64);
    // The ID is kept because the pointer may not be used once the texture is destroyed.
    const int id = texture->GetInstanceID();
    m_Pool.Release(texture);
    for (int frame = 0; frame < 15; ++frame)
        m_Pool.ReleaseStale(15);
    EXPECT_NE(Object::IDToPointer(id), nullptr);
    // Fifteen calls brought the age up to the limit; only this sixteenth one exceeds it.
    m_Pool.ReleaseStale(15);
    EXPECT_EQ(Object::IDToPointer(id), nullptr);
    EXPECT_EQ(m_Pool.GetFreeCount(), 0u);

    // An age of 0 clears every free texture at once.
    RenderTexture* other = Get(64, 64);
    const int otherID = other->GetInstanceID();
    m_Pool.Release(other);
    m_Pool.ReleaseStale(0);
    EXPECT_EQ(Object::IDToPointer(otherID), nullptr);
}

TEST_F(TemporaryPool, ReuseNeedsEveryPropertyToMatch)
{
    // A linear project on a device with sRGB: requests default to sRGB.
    GetDeviceCaps().hasSRGB = true;
    GetManagerContext().InitializeClassIDs();
    Object* settings = CreateManagerFromCode(kPlayerSettingsClassID);
    ASSERT_NE(settings, nullptr);
    static_cast<PlayerSettings*>(settings)->m_ActiveColorSpace = 1;
    SetManagerInContext(ManagerContext::kPlayerSettings, settings);

    RenderTexture* srgb = Get(32, 32);
    EXPECT_TRUE(srgb->GetSRGBReadWrite());
    m_Pool.Release(srgb);
    // The free sRGB texture has the same size and format, but its read-write mode differs, so a
    // new one is made.
    RenderTexture* linear = Get(32, 32, 0, kRTReadWriteLinear);
    EXPECT_NE(linear, srgb);
    EXPECT_FALSE(linear->GetSRGBReadWrite());
    m_Pool.Release(linear);
    EXPECT_EQ(Get(32, 32, 0, kRTReadWriteLinear), linear);
    RenderTexture* withOption = Get(32, 32, kTempRTDepthOption);
    EXPECT_NE(withOption, srgb);
    EXPECT_TRUE(withOption->GetDepthOption());
    // The sRGB texture stayed free through both mismatched requests and is found again by an equal
    // one.
    EXPECT_EQ(Get(32, 32), srgb);

    DeleteObject(settings);
    // The context is shared beyond this test, so its slot must not keep pointing to the deleted
    // settings.
    SetManagerInContext(ManagerContext::kPlayerSettings, nullptr);
}

TEST_F(TemporaryPool, DiscardOnReuseOnlyWithTheNoRestoreFlag)
{
    RenderTexture* texture = Get(16, 16, kTempRTNoRestore);
    // On a texture that was just made the flag leaves no hint; it takes effect on reuse.
    EXPECT_FALSE(texture->GetNoRestoreHint());
    // The texture needs real surfaces, or there would be nothing to discard later.
    ASSERT_TRUE(texture->Create());
    device.calls.clear();
    m_Pool.Release(texture);
    // Reuse without the flag keeps the contents, even though the first request carried it.
    ASSERT_EQ(Get(16, 16), texture);
    EXPECT_EQ(Count("DiscardContents"), 0u);
    m_Pool.Release(texture);
    ASSERT_EQ(Get(16, 16, kTempRTNoRestore), texture);
    EXPECT_TRUE(texture->GetNoRestoreHint());
    // Colour and depth surfaces.
    EXPECT_EQ(Count("DiscardContents"), 2u);
    EXPECT_EQ(texture->GetWrapMode(), kTexWrapClamp);
}

TEST_F(TemporaryPool, ImpossibleRequestsAndForeignReleases)
{
    // Cube maps are refused when the sides differ, when the side is no power of two, such as 48,
    // and when sized by the camera. The fourth request fails for its sample count of 3.
    EXPECT_EQ(Get(64, 32, kTempRTCubemap), nullptr);
    EXPECT_EQ(Get(48, 48, kTempRTCubemap), nullptr);
    EXPECT_EQ(Get(-1, -1, kTempRTCubemap), nullptr);
    EXPECT_EQ(Get(64, 64, 0, 0, 3), nullptr);
    RenderTexture* cube = Get(64, 64, kTempRTCubemap);
    ASSERT_NE(cube, nullptr);
    EXPECT_EQ(cube->GetDimension(), 4);

    RenderTexture* foreign = Make<RenderTexture>();
    m_Pool.Release(foreign);
    EXPECT_TRUE(log.Contains("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    EXPECT_EQ(m_Pool.GetFreeCount(), 0u);
    m_Pool.Release(cube);
    // Without this the message from the foreign texture would satisfy the next check.
    log.Clear();
    // The cube is already free, so a second release is refused. Were it added again, two callers
    // could be handed the same texture.
    m_Pool.Release(cube);
    EXPECT_TRUE(log.Contains("Attempting to release RenderTexture that were not gotten as a temp buffer"));
    EXPECT_EQ(m_Pool.GetFreeCount(), 1u);
    // Releasing null has to be tolerated.
    m_Pool.Release(nullptr);
}
}
