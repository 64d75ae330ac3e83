/*
 * Tests render surfaces on the Metal device: the textures a surface gets, target changes,
 * read-backs, grabs, resolves and destruction. The fixture makes surfaces through the device and
 * keeps their handles, so they are destroyed before the base fixture is torn down. Tests that
 * check pixels write known values straight into a texture, open a pass with a clear or a draw, and
 * then look at what the device hands back. The engine counts rows from the bottom and Metal from
 * the top, so engine row r of a target of height h is Metal row h - 1 - r.
 */
#include "Runtime/GfxDevice/Metal/Tests/MetalDeviceFixture.h"
#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace metaltest
{
namespace
{
class MetalSurfaceTest : public MetalDeviceTest
{
protected:
    // Runs before the base teardown, while the device is still up. A test that destroys a surface
    // itself must also take it out of m_Surfaces, or this loop would destroy it a second time.
    void TearDown() override
    {
        for (RenderSurfaceHandle& surface : m_Surfaces)
            Gfx().DestroyRenderSurface(surface);
        MetalDeviceTest::TearDown();
    }

    // The fixture keeps ownership of the surface returned. For a format without a Metal
    // counterpart the surface still exists but its texture is empty, so it is the texture that
    // needs checking.
    RenderSurfaceMetal* Color(int width, int height, int samples, int format, uint32_t flags,
                              TextureDimension dimension = kTexDim2D)
    {
        m_Surfaces.push_back(Gfx().CreateRenderColorSurface(Gfx().CreateTextureID(), width, height, samples, 0,
                                                            dimension, format, flags));
        return static_cast<RenderSurfaceMetal*>(m_Surfaces.back());
    }
    RenderSurfaceMetal* Depth(int width, int height, int samples, int depthFormat)
    {
        m_Surfaces.push_back(
            Gfx().CreateRenderDepthSurface(0, width, height, samples, kTexDim2D, depthFormat, 0));
        return static_cast<RenderSurfaceMetal*>(m_Surfaces.back());
    }
    void Target(RenderSurfaceMetal* color, RenderSurfaceMetal* depth = nullptr)
    {
        RenderSurfaceHandle colors[1] = {color};
        Gfx().SetRenderTargets(1, colors, depth, 0, 0);
    }
    // Every pixel of each row of an RGBA8 texture holds its row number in red.
    static void NumberRows(mtl::Texture texture)
    {
        // Starting from 255 leaves green, blue and alpha full, since the loop overwrites red
        // alone. The row number is cut to a byte, so rows stay distinct up to a height of 256.
        std::vector<uint8_t> pixels(texture.Width() * texture.Height() * 4, 255);
        for (uint64_t y = 0; y < texture.Height(); ++y)
            for (uint64_t x = 0; x < texture.Width(); ++x)
                pixels[(y * texture.Width() + x) * 4] = uint8_t(y);
        texture.ReplaceRegion(mtl::Region::Make2D(0, 0, texture.Width(), texture.Height()), 0, pixels.data(),
                              texture.Width() * 4);
    }

    std::vector<RenderSurfaceHandle> m_Surfaces;
};

TEST_F(MetalSurfaceTest, SurfacesGetTexturesOfTheirFormatsSamplesAndLevels)
{
    // Eight samples are asked for and four are expected: samples holds the count the surface got,
    // not the one requested.
    RenderSurfaceMetal* msaa = Color(32, 16, 8, 0, 0);
    ASSERT_TRUE(msaa->texture);
    EXPECT_EQ(msaa->samples, 4);
    EXPECT_EQ(msaa->texture.SampleCount(), 4u);
    EXPECT_EQ(msaa->texture.TextureType(), uint32_t(mtl::kTextureType2DMultisample));
    ASSERT_TRUE(msaa->secondTexture) << "a resolve texture";
    EXPECT_EQ(msaa->secondTexture.SampleCount(), 1u);
    EXPECT_EQ(msaa->secondTexture.TextureType(), uint32_t(mtl::kTextureType2D));
    EXPECT_EQ(FindMetalTextureEntry(msaa->textureID)->texture, msaa->texture) << "registered under its ID";

    const struct
    {
        int format;
        uint32_t flags;
        uint32_t pixelFormat;
        // A full chain follows the longer side: 32, 16, 8, 4, 2, 1 makes 6 levels for a 32 x 16
        // surface.
        uint64_t levels;
    } colors[] = {
        {0, kSurfaceCreateSRGB, mtl::kPixelFormatBGRA8UnormSRGB, 1},
        {2, kSurfaceCreateMipmap, mtl::kPixelFormatRGBA16Float, 6},
        {7, 0, mtl::kPixelFormatRGBA8Unorm, 1},
        {14, 0, mtl::kPixelFormatR32Float, 1},
    };
    for (const auto& c : colors)
    {
        RenderSurfaceMetal* surface = Color(32, 16, 1, c.format, c.flags);
        ASSERT_TRUE(surface->texture) << c.format;
        EXPECT_EQ(surface->texture.PixelFormat(), c.pixelFormat) << c.format;
        EXPECT_EQ(surface->texture.MipmapLevelCount(), c.levels) << c.format;
        EXPECT_FALSE(surface->secondTexture);
    }
    EXPECT_FALSE(Color(32, 16, 1, 1, 0)->texture) << "format 1 has no Metal format";
    EXPECT_EQ(Color(16, 16, 1, 0, 0, kTexDimCube)->texture.TextureType(), uint32_t(mtl::kTextureTypeCube));
    EXPECT_EQ(Color(16, 16, 1, 0, kSurfaceCreateNoBuffer)->textureID, 0u) << "a placeholder keeps no ID";

    // secondTexture has two uses: the resolve texture of a multisampled colour surface, and the
    // separate stencil texture of a depth surface whose format includes stencil, as format 2 does
    // here.
    RenderSurfaceMetal* stencil = Depth(32, 16, 1, 2);
    EXPECT_EQ(stencil->texture.PixelFormat(), uint32_t(mtl::kPixelFormatDepth32Float));
    EXPECT_EQ(stencil->secondTexture.PixelFormat(), uint32_t(mtl::kPixelFormatStencil8));
    EXPECT_FALSE(Depth(32, 16, 1, 1)->secondTexture);
    EXPECT_FALSE(Depth(32, 16, 1, 0)->texture);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MetalSurfaceTest, TargetsChangeOnlyWhenTheirRecordDiffersAndFacesStayOnTheCube)
{
    RenderSurfaceMetal* cube = Color(16, 16, 1, 0, 0, kTexDimCube);
    RenderSurfaceHandle colors[1] = {cube};
    const int before = Gfx().GetFrameStats().counters.renderTargetChanges;
    EXPECT_TRUE(Gfx().SetRenderTargets(1, colors, nullptr, 0, 7));
    EXPECT_EQ(GetMetalFrameState().targets.face, 5);
    // The face asked for is again 7 while the record holds 5, the last cube face. The call can
    // count as no change only if the face is limited before it is compared.
    EXPECT_FALSE(Gfx().SetRenderTargets(1, colors, nullptr, 0, 7));
    EXPECT_EQ(Gfx().GetFrameStats().counters.renderTargetChanges, before + 1);
    EXPECT_EQ(Gfx().GetActiveRenderColorSurface(0), cube);
}

TEST_F(MetalSurfaceTest, AReadBackTurnsTheEnginesBottomRowsIntoMetalsLastRows)
{
    RenderSurfaceMetal* target = Color(16, 100, 1, 7, 0);
    NumberRows(target->texture);
    Target(target);
    // The clear gives the read-back a pass to end. The rows checked below are still the numbered
    // ones, so in these tests a clear is recorded without changing the texture's pixels.
    Gfx().Clear(kClearColor, ColorRGBA(0, 0, 0, 0), 1.0f, 0);
    OwnedImageBuffer image(10, 10, kTexFormatRGBA32);
    ASSERT_TRUE(Gfx().ReadbackImageBuffer(image, 0, 0, 10, 10, 0, 0));
    for (int row = 0; row < 10; ++row)
        EXPECT_EQ(image.GetRow(row)[0], 99 - row) << "image row " << row << " is Metal row " << 99 - row;
    EXPECT_EQ(GetMetalFrameState().passState, kMetalPassNotBegun);
    EXPECT_TRUE(GetMetalFrameState().commandBuffer) << "a new command buffer goes on";
    EXPECT_EQ(Backend().CommittedCount(), 1u);

    OwnedImageBuffer small(4, 4, kTexFormatRGBA32);
    LogMessageCapture log;
    // Rows 98 to 101 are asked of a target 100 high. The later call fails on the other side:
    // column 2 plus a width of 4 passes an image 4 wide.
    EXPECT_FALSE(Gfx().ReadbackImageBuffer(small, 0, 98, 4, 4, 0, 0)) << "past the target's top";
    EXPECT_EQ(log.CountContaining("passes the target's edge"), 1u);
    EXPECT_FALSE(Gfx().ReadbackImageBuffer(small, 0, 0, 4, 4, 2, 0)) << "past the image";
}

TEST_F(MetalSurfaceTest, AReadBackRegeneratesTheMipsOfASurfaceThatAsksForThem)
{
    RenderSurfaceMetal* target = Color(16, 16, 1, 7, kSurfaceCreateMipmap | kSurfaceCreateAutoGenMips);
    Target(target);
    Gfx().Clear(kClearColor, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    OwnedImageBuffer image(2, 2, kTexFormatRGBA32);
    ASSERT_TRUE(Gfx().ReadbackImageBuffer(image, 0, 0, 2, 2, 0, 0));
    EXPECT_EQ(Trace().Count("generateMipmapsForTexture:"), 1u);
}

TEST_F(MetalSurfaceTest, AScreenshotReadsTheBackBufferBottomUpAndTheNextDrawOpensAPass)
{
    // The back buffer (BGRA, 64 x 32): pixel (x, y) blue = x, green = y.
    std::vector<uint8_t> pixels(64 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
        {
            pixels[size_t(y * 64 + x) * 4] = uint8_t(x);
            pixels[size_t(y * 64 + x) * 4 + 1] = uint8_t(y);
            pixels[size_t(y * 64 + x) * 4 + 3] = 255;
        }
    m_Color.ReplaceRegion(mtl::Region::Make2D(0, 0, 64, 32), 0, pixels.data(), 256);
    VBO* vbo = MakeQuadVBO(Gfx());
    BindFlatColor(kRed);
    vbo->DrawVBO(PositionOnly(), 0, 6, kPrimitiveTriangles, 0, 4);
    uint8_t rgba[3 * 2 * 4];
    // Starts at engine pixel (5, 0), which is Metal row 31, so the first pixel out has blue 5 and
    // green 31. The output is RGBA though the back buffer is BGRA, so red and blue change places.
    // The second row starts at byte 3 * 4 = 12 and has green 30.
    ASSERT_TRUE(Gfx().ReadbackImage(5, 0, 3, 2, rgba));
    EXPECT_EQ(rgba[0], 0) << "red";
    EXPECT_EQ(rgba[1], 31) << "the first row out is the bottom one";
    EXPECT_EQ(rgba[2], 5) << "blue";
    EXPECT_EQ(rgba[3 * 4 + 1], 30);
    // ReadbackImageBuffer leaves kMetalPassNotBegun, but this path leaves the pass ended. A draw
    // has to open a new encoder from this state as well.
    EXPECT_EQ(GetMetalFrameState().passState, kMetalPassEnded);

    const size_t encoders = Trace().Count("renderCommandEncoderWithDescriptor:");
    BindFlatColor(kRed);
    vbo->DrawVBO(PositionOnly(), 0, 6, kPrimitiveTriangles, 0, 4);
    EXPECT_EQ(Trace().Count("renderCommandEncoderWithDescriptor:"), encoders + 1) << "the draw is not lost";
    EXPECT_EQ(CommandCount(mtl::CommandKind::DrawIndexedPrimitives), 1u);
    const mtl::Command* pass = LastCommand(mtl::CommandKind::BeginRenderPass);
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->pass->colors[0].loadAction, uint32_t(mtl::kLoadActionLoad)) << "what was drawn stays";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
    Gfx().DeleteVBO(vbo);
}

TEST_F(MetalSurfaceTest, GrabsCopyFromAnOpenPassOnly)
{
    RenderSurfaceMetal* same = Color(8, 8, 1, 0, 0);
    Gfx().GrabIntoRenderTexture(same, nullptr, 0, 0, 8, 8);
    EXPECT_EQ(Trace().Count("blitCommandEncoder"), 0u) << "no encoder is open";

    Gfx().Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    Gfx().GrabIntoRenderTexture(same, nullptr, 4, 2, 8, 8);
    EXPECT_EQ(CommandCount(mtl::CommandKind::CopyTexture), 1u) << "the same format is copied on the GPU";
    EXPECT_EQ(GetMetalFrameState().passState, kMetalPassNotBegun);

    // Another format goes through a read-back converted to the destination's.
    std::vector<uint8_t> pixels(64 * 32 * 4, 0);
    pixels[((31 - 1) * 64 + 2) * 4 + 2] = 200;  // red of back-buffer pixel (2, 30): the engine's (2, 1)
    m_Color.ReplaceRegion(mtl::Region::Make2D(0, 0, 64, 32), 0, pixels.data(), 256);
    RenderSurfaceMetal* other = Color(4, 4, 1, 7, 0);
    // The grab before this one left no pass begun, so another clear is needed or this grab would
    // do nothing.
    Gfx().Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    Gfx().GrabIntoRenderTexture(other, nullptr, 2, 1, 4, 4);
    std::vector<uint8_t> grabbed(4 * 4 * 4);
    other->texture.GetBytes(grabbed.data(), 16, mtl::Region::Make2D(0, 0, 4, 4), 0);
    // The grab starts at engine pixel (2, 1), so the marked pixel lands in column 0 of the lowest
    // row, which is row 3 of 4 in Metal's order. Its red is byte 48.
    EXPECT_EQ(grabbed[(3 * 4 + 0) * 4], 200) << "RGBA rows top-down, the engine's row 1 at the bottom";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MetalSurfaceTest, ResolvesAndDestructionGoThroughTheTextureIDs)
{
    RenderSurfaceMetal* msaa = Color(8, 8, 4, 0, 0);
    RenderSurfaceMetal* plain = Color(8, 8, 1, 0, 0);
    // The resolve hands over the resolve texture itself: plain and its ID's entry then refer to
    // the same object as msaa->secondTexture.
    Gfx().ResolveColorSurface(msaa, plain);
    EXPECT_EQ(plain->texture, msaa->secondTexture);
    EXPECT_EQ(FindMetalTextureEntry(plain->textureID)->texture, msaa->secondTexture);

    const TextureID id = plain->textureID;
    // DestroyRenderSurface clears the handle it is given, so a copy is passed and plain keeps its
    // value for the search in m_Surfaces below.
    RenderSurfaceHandle handle = plain;
    Gfx().DestroyRenderSurface(handle);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(FindMetalTextureEntry(id), nullptr);
    m_Surfaces.erase(std::find(m_Surfaces.begin(), m_Surfaces.end(), plain));

    RenderSurfaceHandle back = Gfx().GetBackBufferColorSurface();
    Gfx().DestroyRenderSurface(back);
    EXPECT_EQ(back, Gfx().GetBackBufferColorSurface()) << "the back buffer stays";
}
}  // namespace
}  // namespace metaltest
