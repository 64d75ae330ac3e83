/*
 * Checks how clears, render passes and the frame's command buffer behave by reading back what the
 * device recorded. A pass opens lazily, through a clear or EnsureRenderPassMTL, so a test opens
 * one before it reads load or store actions. Once a pass has begun its load actions are fixed,
 * which is why the order of clears, discards and pass ends matters throughout. The quad-clear
 * callback and its counter are global state, so a scoped object installs and removes them.
 */
#include "Runtime/GfxDevice/Metal/Tests/MetalDeviceFixture.h"

namespace metaltest
{
namespace
{
int g_QuadClears = 0;

void CountQuadClear(int, const ColorRGBA&)
{
    ++g_QuadClears;
    // The quad is a draw: it opens a pass when none is open.
    EnsureRenderPassMTL();
}

// Searches backwards, so it finds the newest pass of the current command buffer, open or already
// ended, and null when none has begun. It needs a current command buffer. The description belongs
// to the recorded command, so the pointer is good only as long as that command is.
const mtl::RenderPassDescription* LastPass()
{
    auto* buffer = mtl::As<mtl::CommandBufferObject>(GetMetalFrameState().commandBuffer);
    for (auto it = buffer->commands.rbegin(); it != buffer->commands.rend(); ++it)
        if (it->kind == mtl::CommandKind::BeginRenderPass)
            return it->pass.get();
    return nullptr;
}

// The destructor takes the callback out even when a failed ASSERT leaves the test early, so later
// tests never reach this counter by accident.
struct QuadClearCounter
{
    QuadClearCounter()
    {
        g_QuadClears = 0;
        SetMetalQuadClear(&CountQuadClear);
    }
    ~QuadClearCounter() { SetMetalQuadClear(nullptr); }
};
}  // namespace

TEST_F(MetalDeviceTest, AClearRightAfterNewTargetsIsTheLoadActionAndLaterClearsDrawQuads)
{
    QuadClearCounter quads;
    // The fixture has set the targets but no pass is open, so the clear can become the pass's load
    // action and needs no quad.
    Gfx().Clear(kClearColor | kClearDepth, ColorRGBA(0.5f, 0, 0, 1), 1.0f, 0);
    const mtl::RenderPassDescription* pass = LastPass();
    ASSERT_NE(pass, nullptr);
    EXPECT_EQ(pass->colors[0].loadAction, uint32_t(mtl::kLoadActionClear));
    EXPECT_EQ(pass->colors[0].clearColor.red, 0.5);
    EXPECT_EQ(pass->depth.loadAction, uint32_t(mtl::kLoadActionClear));
    EXPECT_EQ(g_QuadClears, 0);
    // The pass is open by now and its load action can't change, so this clear has to be drawn
    // inside it: one quad, still one pass.
    Gfx().Clear(kClearColor, ColorRGBA(0, 1, 0, 1), 1.0f, 0);
    EXPECT_EQ(g_QuadClears, 1);
    EXPECT_EQ(CommandCount(mtl::CommandKind::BeginRenderPass), 1u);

    // After the pass ends the targets stay: a clear draws a quad, which opens a pass that loads.
    EndRenderPassMTL();
    EndRenderPassMTL();
    EXPECT_EQ(CommandCount(mtl::CommandKind::EndRenderPass), 1u) << "no pass open: nothing ends";
    Gfx().Clear(kClearColor, ColorRGBA(0, 0, 1, 1), 1.0f, 0);
    EXPECT_EQ(g_QuadClears, 2);
    // Fetched again, because the earlier pointer describes the first pass and the quad has opened
    // a second.
    pass = LastPass();
    ASSERT_EQ(CommandCount(mtl::CommandKind::BeginRenderPass), 2u);
    EXPECT_EQ(pass->colors[0].loadAction, uint32_t(mtl::kLoadActionLoad));
    EXPECT_EQ(pass->colors[0].texture, m_Color.GetRef()) << "the next pass reopens on the same targets";
    EXPECT_EQ(pass->depth.texture, m_Depth.GetRef());
    int scissor[4] = {};
    Gfx().SetScissorRect(1, 2, 3, 4);
    EXPECT_TRUE(Gfx().IsScissorEnabled());
    // Disabling sends the full target size to the encoder but keeps the stored rectangle: index 2
    // is the width, still 3 in the device while the encoder gets 64.
    Gfx().DisableScissor();
    EXPECT_FALSE(Gfx().IsScissorEnabled());
    Gfx().GetScissorRect(scissor);
    EXPECT_EQ(scissor[2], 3) << "the stored rectangle stays";
    EXPECT_EQ(Trace().Last("setScissorRect:")->values[2], 64u) << "the whole of colour target 0";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MetalDeviceTest, BackBufferContentsLoadAfterTheFrameStartAndDiscardedSurfacesLoadWithDontCareOnce)
{
    // The frame start does not keep the back buffer's old contents.
    EnsureRenderPassMTL();
    EXPECT_EQ(LastPass()->colors[0].loadAction, uint32_t(mtl::kLoadActionDontCare));
    EndRenderPassMTL();
    // The first pass has drawn to the targets, so a second pass on them must load what is there.
    EnsureRenderPassMTL();
    EXPECT_EQ(LastPass()->colors[0].loadAction, uint32_t(mtl::kLoadActionLoad));
    EndRenderPassMTL();
    // The discard marks the colour surface alone, so depth still loads. The next pass uses the
    // mark up, and the one after it loads colour again.
    Gfx().DiscardContents(Gfx().GetActiveRenderColorSurface(0));
    EnsureRenderPassMTL();
    EXPECT_EQ(LastPass()->colors[0].loadAction, uint32_t(mtl::kLoadActionDontCare));
    EXPECT_EQ(LastPass()->depth.loadAction, uint32_t(mtl::kLoadActionLoad));
    EndRenderPassMTL();
    EnsureRenderPassMTL();
    EXPECT_EQ(LastPass()->colors[0].loadAction, uint32_t(mtl::kLoadActionLoad));
}

TEST_F(MetalDeviceTest, MultisampledTargetsResolveAndMipLevelsScaleTheViewport)
{
    mtl::Class textures = mtl::Bundle::Framework().ClassNamed("MTLTextureDescriptor");
    mtl::TextureDescriptor msaa = mtl::TextureDescriptor::Texture2D(textures, mtl::kPixelFormatBGRA8Unorm, 64, 32, false);
    msaa.SetTextureType(mtl::kTextureType2DMultisample);
    msaa.SetSampleCount(4);
    // The surface pairs a 4-sample texture to draw into with a single-sample one in secondTexture,
    // which receives the resolve when the pass stores.
    RenderSurfaceMetal color;
    color.texture = s_Device.NewTexture(msaa);
    color.secondTexture = s_Device.NewTexture(
        mtl::TextureDescriptor::Texture2D(textures, mtl::kPixelFormatBGRA8Unorm, 64, 32, false));
    color.width = 64;
    color.height = 32;
    color.samples = 4;
    RenderSurfaceHandle colors[1] = {&color};
    // The return value tells whether the targets changed, so the identical second call gives
    // false.
    EXPECT_TRUE(Gfx().SetRenderTargets(1, colors, nullptr, 0, 0));
    EXPECT_FALSE(Gfx().SetRenderTargets(1, colors, nullptr, 0, 0)) << "the same targets change nothing";
    EnsureRenderPassMTL();
    EXPECT_EQ(LastPass()->colors[0].storeAction, uint32_t(mtl::kStoreActionMultisampleResolve));
    EXPECT_EQ(LastPass()->colors[0].resolveTexture, color.secondTexture.GetRef());

    RenderSurfaceMetal mipmapped;
    mipmapped.texture = s_Device.NewTexture(
        mtl::TextureDescriptor::Texture2D(textures, mtl::kPixelFormatBGRA8Unorm, 64, 32, true));
    mipmapped.width = 64;
    mipmapped.height = 32;
    colors[0] = &mipmapped;
    // Face 7 is past a cube's six faces, 0 to 5, and is stored as 5.
    Gfx().SetRenderTargets(1, colors, nullptr, 2, 7);
    EXPECT_EQ(GetMetalFrameState().targets.face, 5);
    // Level 2 halves each side twice, so 64 x 32 becomes a viewport of 16 x 8.
    Gfx().SetRenderTargets(1, colors, nullptr, 2, 0);
    EnsureRenderPassMTL();
    const mtl::TraceEntry* viewport = Trace().Last("setViewport:");
    ASSERT_NE(viewport, nullptr);
    EXPECT_EQ(viewport->values[2], 16u);
    EXPECT_EQ(viewport->values[3], 8u);
    EXPECT_EQ(LastPass()->colors[0].level, 2u);
    EndRenderPassMTL();
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(MetalDeviceTest, TheFrameIsCommittedWithAHandlerThatReportsItsNumber)
{
    // As the shell runs a frame: the buffer exists before the loop; the device starts its frame.
    int startedFrames = 0;
    // The hook's lambda captures nothing and reaches the local counter through this static
    // pointer, which is aimed anew on each run.
    static int* started = nullptr;
    started = &startedFrames;
    MetalShellHooks hooks = GetMetalShellHooks();
    hooks.startFrameRendering = [] { ++*started; };
    SetMetalShellHooks(hooks);
    mtl::CommandBuffer frameBuffer = GetCurrentCommandBufferMTL();
    ASSERT_TRUE(frameBuffer);
    StartFrameMTL(&m_ColorRecord, &m_DepthRecord, 7);
    EXPECT_EQ(GetCurrentCommandBufferMTL(), frameBuffer) << "one command buffer per frame";
    Gfx().BeginFrame();
    Gfx().BeginFrame();
    EXPECT_EQ(startedFrames, 1) << "the display starts each frame number once";
    Gfx().Clear(kClearColor, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    Gfx().EndFrame();
    Gfx().PresentFrame();
    // Taking the buffer leaves the frame state without one, so the getter then returns an empty
    // buffer.
    mtl::CommandBuffer taken = TakeCommandBufferMTL();
    EXPECT_FALSE(GetCurrentCommandBufferMTL());
    // The number is copied into the handler, which runs later, when currentFrame may already
    // belong to another frame.
    const int32_t frame = GetMetalFrameState().currentFrame;
    taken.AddCompletedHandler([frame](mtl::CommandBuffer&) { FrameCompletedMTL(frame); });
    taken.Commit();
    // Committing is not completing: the recording backend holds the handlers back until
    // CompleteAll, so completedFrame goes from -1 to 7 only there.
    EXPECT_EQ(GetMetalFrameState().completedFrame.load(), -1);
    Backend().CompleteAll();
    EXPECT_EQ(GetMetalFrameState().completedFrame.load(), 7);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}
}  // namespace metaltest
