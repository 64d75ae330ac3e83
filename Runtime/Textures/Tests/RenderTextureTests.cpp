// Render textures: creation with its checks and messages, the setters that
// refuse once created, binding render targets, resolve, grab and the memory
// estimate.

#include <cstring>

#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/Tests/TextureTestEnvironment.h"

namespace texturetest
{
class RenderTextureTest : public TextureTest
{
protected:
    // Only describes the texture; its surfaces come later, from Create or SetActive. The order
    // matters because the setters refuse once the texture is created. Dimension 2 is a flat
    // texture and 4 a cube map.
    RenderTexture* MakeRT(int width, int height, int colorFormat = 0, int depthFormat = 2, int dimension = 2)
    {
        RenderTexture* texture = Make<RenderTexture>();
        texture->SetWidth(width);
        texture->SetHeight(height);
        texture->SetColorFormat(colorFormat);
        texture->SetDepthFormat(depthFormat);
        texture->SetDimension(dimension);
        return texture;
    }
};

TEST_F(RenderTextureTest, CreationChecksTheRequestAgainstTheDevice)
{
    // Low enough for small sizes to exceed it. 300 x 200 is refused outright, while the 512 x 512
    // texture further down is a power of two and gets reduced instead.
    GetDeviceCaps().maxRenderBufferSize = 256;
    struct Case
    {
        int width, height, dimension;
        bool formatSupported;
        const char* message;
    } refused[] = {
        {300, 200, 2, true, "RenderTexture.Create failed: requested size is too large."},
        {0, 16, 2, true, "RenderTexture.Create failed: width & height must be larger than 0"},
        {128, 64, 4, true,
         "RenderTexture.Create failed: cube maps must be power of two and width must match height"},
        {64, 64, 2, false, "RenderTexture.Create failed: format unsupported."},
    };
    for (const Case& c : refused)
    {
        RenderTexture* texture = MakeRT(c.width, c.height, 0, 2, c.dimension);
        // Index 0 is the colour format that MakeRT is given in this loop. It is set for each row,
        // and put back after the loop because the last row switches it off.
        GetDeviceCaps().renderTargetFormatSupported[0] = c.formatSupported;
        log.Clear();
        EXPECT_FALSE(texture->Create()) << c.message;
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
        EXPECT_FALSE(texture->IsCreated()) << c.message;
    }
    GetDeviceCaps().renderTargetFormatSupported[0] = true;

    // A power-of-two size above the maximum is halved until the device takes it.
    RenderTexture* large = MakeRT(512, 512);
    // One halving is enough here: 512 becomes 256, which equals the maximum. The surface requested
    // from the device must have the reduced size as well.
    ASSERT_TRUE(large->Create());
    EXPECT_EQ(large->GetDataWidth(), 256);
    EXPECT_EQ(large->GetDataHeight(), 256);
    EXPECT_EQ(device.CallsNamed("CreateRenderColorSurface").back().ints[1], 256);

    // Loading makes a cube map square before creation.
    RenderTexture* cube = MakeRT(128, 64, 0, 2, 4);
    // The same 128 x 64 request is refused by Create in the table above. Loading raises the height
    // to the width instead, giving 128 x 128.
    cube->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(cube->GetDataHeight(), 128);
}

TEST_F(RenderTextureTest, AntiAliasingThreeIsKeptWhenLoadedAndRefusedBySetter)
{
    RenderTexture* source = Make<RenderTexture>();
    std::vector<uint8_t> bytes;
    // Writes an untouched texture only to get valid bytes to patch, since the setter would not let
    // a 3 through.
    ASSERT_TRUE(WriteObjectToVector(*source, bytes, 0));
    // Empty name (4 bytes), then width, height and anti-aliasing.
    const int32_t three = 3;
    // The offset 12 skips the name, the width and the height, 4 bytes each. memcpy avoids writing
    // an int through a byte pointer.
    std::memcpy(bytes.data() + 12, &three, 4);
    RenderTexture* loaded = Make<RenderTexture>();
    ASSERT_TRUE(ReadObjectFromVector(*loaded, bytes, 0));
    loaded->AwakeFromLoad(kDefaultAwakeFromLoad);
    EXPECT_EQ(loaded->GetAntiAliasing(), 3);

    RenderTexture* texture = Make<RenderTexture>();
    // The setter logs and keeps the old value 1, whereas the loaded texture above keeps its 3.
    texture->SetAntiAliasing(3);
    EXPECT_TRUE(log.Contains("Invalid antiAliasing value (must be 1, 2, 4 or 8)"));
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    texture->SetAntiAliasing(4);
    EXPECT_EQ(texture->GetAntiAliasing(), 4);
}

TEST_F(RenderTextureTest, NativeDepthWithoutADepthBufferGetsSixteenBits)
{
    // Both capabilities are switched on so that creation gets as far as replacing the missing
    // depth buffer.
    GetDeviceCaps().hasDepthTexture = true;
    GetDeviceCaps().renderTargetFormatSupported[kRTFormatDepth] = true;
    RenderTexture* depth = MakeRT(64, 32, kRTFormatDepth, kDepthFormatNone);
    depth->AwakeFromLoad(kDefaultAwakeFromLoad);
    ASSERT_TRUE(depth->Create());
    EXPECT_TRUE(log.Contains("RenderTexture.Create: Depth|ShadowMap RenderTexture requested without a depth buffer. "
                             "Changing to a 16 bit depth buffer."));
    EXPECT_EQ(depth->GetDepthFormat(), kDepthFormat16);
    // 64 x 32 pixels at 2 bytes each, 4096 bytes: only the 16-bit depth counts, and the colour
    // surface adds nothing.
    EXPECT_EQ(depth->GetRuntimeMemorySize(), size_t(64 * 32 * 2));
    // The depth surface carries the texture; the colour surface none.
    EXPECT_EQ(device.CallsNamed("CreateRenderDepthSurface").back().ints[0], int(depth->GetTextureID()));
    EXPECT_EQ(device.CallsNamed("CreateRenderColorSurface").back().ints[0], 0);
}

TEST_F(RenderTextureTest, SettersRefuseOnceCreatedEvenUnchangedValues)
{
    RenderTexture* texture = MakeRT(64, 64);
    ASSERT_TRUE(texture->Create());
    // Each row pairs a setter call with its message; the lambdas capture nothing and so convert to
    // plain function pointers. Width 64, depth format 2 and colour format 0 repeat the current
    // values, which shows that these setters refuse before comparing.
    struct Case
    {
        void (*set)(RenderTexture&);
        const char* message;
    } cases[] = {
        {[](RenderTexture& t) { t.SetWidth(64); }, "Resizing of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetHeight(32); }, "Resizing of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetDepthFormat(2); }, "Setting depth of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetColorFormat(0); },
         "Changing format of render texture that is loaded not supported!"},
        {[](RenderTexture& t) { t.SetDimension(4); },
         "Setting dimension of already created render texture is not supported!"},
        {[](RenderTexture& t) { t.SetAntiAliasing(2); },
         "Setting anti-aliasing of already created render texture is not supported!"},
        {[](RenderTexture& t) { t.SetSRGBReadWrite(false); },
         "Changing srgb mode of render texture that is loaded not supported!"},
    };
    for (const Case& c : cases)
    {
        log.Clear();
        c.set(*texture);
        EXPECT_TRUE(log.Contains(c.message)) << c.message;
    }
    // The refused calls asked for height 32, dimension 4 and anti-aliasing 2; none of them may
    // have taken effect.
    EXPECT_EQ(texture->GetDataHeight(), 64);
    EXPECT_EQ(texture->GetDimension(), 2);
    EXPECT_EQ(texture->GetAntiAliasing(), 1);
    // Dimension compares first: an unchanged one is silent.
    log.Clear();
    texture->SetDimension(2);
    EXPECT_FALSE(log.Contains("dimension"));
}

TEST_F(RenderTextureTest, FailedCreationBindsTheBackBuffer)
{
    // The back buffer needs surfaces of its own here, because the test compares them with what
    // ends up bound.
    device.CreateBackBufferSurfaces(320, 240);
    RenderTexture* texture = MakeRT(64, 64);
    device.failSurfaceCreation = true;
    // SetActive creates a texture that is not created yet. When that fails, the back buffer is
    // bound in its place and no render texture is active.
    RenderTexture::SetActive(texture, 0, -1, 0);
    EXPECT_TRUE(log.Contains("RenderTexture.Create failed"));
    EXPECT_EQ(GetActiveRenderTexture(), nullptr);
    const RecordingGfxDevice::Call bind = device.CallsNamed("SetRenderTargets").back();
    EXPECT_EQ(bind.pointers[0], device.GetBackBufferColorSurface());
    EXPECT_EQ(bind.pointers[1], device.GetBackBufferDepthSurface());
    // Nothing from the failed attempt may stay alive. The back buffer surfaces exist at this
    // point, so they are not part of this count.
    EXPECT_EQ(device.GetLiveSurfaceCount(), 0);
}

TEST_F(RenderTextureTest, BindingTwiceAndResolvingWhatStaysBound)
{
    // Multisampling without direct multisampled rendering to a texture is the combination in which
    // the texture needs a separate resolve surface.
    GetDeviceCaps().hasMultisample = true;
    GetDeviceCaps().hasMultisampleRenderToTexture = false;
    device.CreateBackBufferSurfaces(320, 240);
    RenderTexture* texture = MakeRT(64, 64);
    texture->SetAntiAliasing(4);
    EXPECT_TRUE(RenderTexture::SetActive(texture, 0, -1, 0));
    EXPECT_EQ(GetActiveRenderTexture(), texture);
    ASSERT_NE(texture->GetResolveSurface(), nullptr);
    EXPECT_EQ(device.CallsNamed("SetViewport").back().ints[2], 64);

    device.calls.clear();
    // The texture is already bound, so the call returns false and does not resolve.
    EXPECT_FALSE(RenderTexture::SetActive(texture, 0, -1, 0));
    EXPECT_EQ(Count("ResolveColorSurface"), 0u);
    // With the flag the samples are resolved although the binding stays as it is, and the result
    // is still false.
    EXPECT_FALSE(RenderTexture::SetActive(texture, 0, -1, kRTResolveBoundTextures));
    EXPECT_EQ(Count("ResolveColorSurface"), 1u);
    EXPECT_EQ(GetActiveRenderTexture(), texture);

    // Leaving it resolves it without the flag.
    device.calls.clear();
    EXPECT_TRUE(RenderTexture::SetActive(nullptr, 0, -1, 0));
    EXPECT_EQ(Count("ResolveColorSurface"), 1u);
    EXPECT_EQ(GetActiveRenderTexture(), nullptr);

    // Releasing the active one says so and still releases.
    RenderTexture::SetActive(texture, 0, -1, 0);
    // Release ends the active state as well as the surfaces, so no released texture remains set as
    // active.
    texture->Release();
    EXPECT_TRUE(log.Contains("Releasing render texture that is set to be RenderTexture.active!"));
    EXPECT_EQ(GetActiveRenderTexture(), nullptr);
    EXPECT_FALSE(texture->IsCreated());
}

TEST_F(RenderTextureTest, GrabClipsToTheTextureAfterTheOffsets)
{
    RenderTexture* texture = MakeRT(64, 64);
    struct Case
    {
        int x, y, width, height;
        int expected[4];
    } cases[] = {
        {-10, 5, 100, 100, {0, 5, 64, 59}},
        {60, 60, 10, 10, {60, 60, 4, 4}},
        {0, 0, 16, 8, {0, 0, 16, 8}},
    };
    for (const Case& c : cases)
    {
        device.calls.clear();
        texture->GrabPixels(c.x, c.y, c.width, c.height);
        ASSERT_EQ(Count("GrabIntoRenderTexture"), 1u);
        const RecordingGfxDevice::Call grab = device.CallsNamed("GrabIntoRenderTexture")[0];
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(grab.ints[i], c.expected[i]) << c.x << "," << c.y << " value " << i;
        EXPECT_EQ(grab.pointers[0], texture->GetColorSurface());
    }
    // Nothing left inside the texture: no grab.
    device.calls.clear();
    // x = 70 is already past the width of 64, so clipping leaves an empty width.
    texture->GrabPixels(70, 0, 10, 10);
    EXPECT_EQ(Count("GrabIntoRenderTexture"), 0u);
}

TEST_F(RenderTextureTest, MemoryEstimate)
{
    // A cube map of dimension 4: six faces at 8 bytes per pixel, but only one depth buffer at 4
    // bytes per pixel, so 3145728 + 262144 = 3407872 bytes.
    EXPECT_EQ(ComputeRenderTextureMemorySize(256, 256, 1, kRTFormatARGBHalf, kDepthFormat24, 4, false),
              int64_t(8) * 65536 * 6 + 4 * 65536);
    // Dimension 3 multiplies by the third argument: 16 x 16 x 4 slices at 4 bytes each give 4096
    // bytes, with nothing added for depth.
    EXPECT_EQ(ComputeRenderTextureMemorySize(16, 16, 4, kRTFormatARGB32, kDepthFormatNone, 3, false), 16 * 16 * 4 * 4);
}
}
