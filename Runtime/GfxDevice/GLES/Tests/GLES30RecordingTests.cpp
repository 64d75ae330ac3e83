/*
 * Checks the OpenGL ES 3.0 device by the GL calls it makes, so nothing here looks at pixels. The
 * base fixture scripts a version-3 GL, creates the device on it and installs it as the current
 * one; the others add a buffer pool, a registered display or captures of the console and the log.
 * Most tests arrange their state, clear the recorded calls, act, and compare counts or whole call
 * texts. In those texts GL constants are decimal and pointer arguments read 0.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES30.h"
#include "Runtime/GfxDevice/GLES/DynamicGLES3VBO.h"
#include "Runtime/GfxDevice/GLES/FramebufferGLES30.h"
#include "Runtime/GfxDevice/GLES/GLES3VBO.h"
#include "Runtime/GfxDevice/GLES/GlesCaps.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES/Tests/ColoredVertex.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/Log/LogMessageCapture.h"

// The OpenGL ES 3.0 device over the recording GL: the call sequences, the
// capability cases Mesa does not have, and the pool's frame arithmetic.
namespace gles30recordingtests
{
using glestests::GfxStateGuard;
using testsupport::GLCall;
using testsupport::RecordingGL;

using glestests::ConsoleCapture;
using glestests::ScriptES3;

class GLES30Recording : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The script must be in place before the device is created, because creation reads the
        // version, the limits and the extensions.
        ScriptES3(m_GL);
        m_Device = static_cast<GfxDeviceGLES30*>(CreateGfxDeviceGLES30());
        ASSERT_NE(m_Device, nullptr);
        SetGfxDevice(m_Device);
        // Drops the calls made by creating the device, so a test counts from zero.
        m_GL.ClearCalls();
    }
    // DestroyDevice works on a GfxDevice pointer, hence the local copy. m_Device keeps its old
    // value, so nothing may use it after this.
    void TearDown() override
    {
        GfxDevice* device = m_Device;
        glestests::DestroyDevice(device);
    }
    // Returns one string per recorded call of that name, oldest first, such as
    // "glBindFramebuffer(36160, 77)". Tests use front() and back() for the first and the last call
    // since the last clear.
    std::vector<std::string> Texts(const std::string& name) const
    {
        std::vector<std::string> texts;
        for (const GLCall& call : m_GL.CallsNamed(name))
            texts.push_back(call.Text());
        return texts;
    }

    // Declared ahead of m_GL, so it is constructed before the recorder and destroyed after it.
    GfxStateGuard m_State{ 3 };
    RecordingGL m_GL;
    GfxDeviceGLES30* m_Device = nullptr;
};

TEST_F(GLES30Recording, CapabilitiesOfAVersion3Context)
{
    // Limits can be compared exactly here because they follow from the script, while the live
    // context allows ranges alone.
    const DeviceCaps& caps = GetDeviceCaps();
    EXPECT_EQ(caps.maxVertexAttribs, 11) << "16 reported, 11 recorded";
    EXPECT_EQ(caps.maxRenderTargets, 4);
    EXPECT_TRUE(caps.useUniformBlocks);
    EXPECT_EQ(caps.halfFloatType, uint32_t(GL_HALF_FLOAT));
    EXPECT_EQ(caps.maxUniformBlockSize, 16384);
    EXPECT_EQ(caps.maxVertexUniformComponents, 1024);
    EXPECT_TRUE(caps.bufferUploadFlag);
    EXPECT_TRUE(caps.skinningInfoFlag);
    EXPECT_TRUE(caps.uniformBufferSkinningAllowed);
    EXPECT_TRUE(caps.hasTexture3D);
    EXPECT_EQ(caps.maxSamples, 4);
    for (int format : { 34, 41, 45, 47 })
        EXPECT_TRUE(caps.textureFormatSupported[format]) << format;
    EXPECT_FALSE(caps.textureFormatSupported[48]) << "ASTC needs its extension";
    EXPECT_TRUE(caps.renderTargetFormatSupported[kRTFormatARGBFloat]);
    EXPECT_TRUE(caps.renderTargetFormatSupported[kRTFormatRInt]);
    EXPECT_FALSE(caps.renderTargetFormatSupported[kRTFormatARGB64]);
    EXPECT_EQ(m_Device->GetRenderer(), kGfxRendererOpenGLES30);
}

TEST(GLES30Caps, AGPUFamilyWithoutTheUniformBufferMethod)
{
    GfxStateGuard state(3);
    RecordingGL gl;
    ScriptES3(gl);
    // Has to be set before the capabilities are read, since the GPU family is recognised from this
    // string. No device is needed: SetUpCapsGLES30 queries the recorder directly.
    gl.renderer = "Adreno (TM) 330";
    SetUpCapsGLES30(GetDeviceCaps());
    const DeviceCaps& caps = GetDeviceCaps();
    EXPECT_TRUE(caps.isAdreno);
    EXPECT_FALSE(caps.uniformBufferSkinningAllowed);
    EXPECT_FALSE(caps.bufferUploadFlag) << "the buffer-upload rule follows orphaning on that family";
}

// The pool's arithmetic, with buffers made under the recording GL.
class DataBufferPoolTest : public GLES30Recording
{
protected:
    // Files a new buffer as free at once, going around Acquire so that a test can choose its exact
    // size. The pointer is for comparing and stamping; the pool decides when the buffer goes.
    DataBufferGLES30* FreeBuffer(int size, uint32_t usage)
    {
        DataBufferGLES30* buffer = NewObject<DataBufferGLES30>(kMemGfxDevice, m_Pool, size, usage);
        m_Pool.Release(buffer);
        return buffer;
    }
    // Steps frame by frame because the pool does its collecting inside AdvanceFrame; a jump would
    // miss the tenth frames. It does nothing if the pool has already reached or passed the frame.
    void AdvanceTo(uint32_t frame)
    {
        while (m_Pool.GetFrame() < frame)
            m_Pool.AdvanceFrame();
    }
    // The pool's buffers are GL objects, so they have to go while the device is still there.
    void TearDown() override
    {
        m_Pool.ReleaseAll();
        GLES30Recording::TearDown();
    }
    DataBufferPoolGLES30 m_Pool;
};

TEST_F(DataBufferPoolTest, ReuseNeedsTheSizeWithinTwice)
{
    // 1500 bytes are less than twice the 1000 asked for, so this buffer is handed out again.
    DataBufferGLES30* small = FreeBuffer(1500, kDataBufferStaticVertices);
    EXPECT_EQ(m_Pool.Acquire(1000, kDataBufferStaticVertices), small);
    m_Pool.Release(small);
    // 2000 is exactly twice 1000 and already too large: the limit is strict. The other usage keeps
    // the 1500-byte buffer, filed under static vertices, from answering this request.
    DataBufferGLES30* large = FreeBuffer(2000, kDataBufferDynamicVertices);
    DataBufferGLES30* fresh = m_Pool.Acquire(1000, kDataBufferDynamicVertices);
    EXPECT_NE(fresh, large);
    // A new buffer takes the size asked for, and its GL storage is not yet allocated.
    EXPECT_EQ(fresh->GetSize(), 1000);
    EXPECT_FALSE(fresh->HasStorage());
    m_Pool.Release(fresh);
}

TEST_F(DataBufferPoolTest, ADrawnBufferIsInFlightForTwoFrames)
{
    AdvanceTo(5);
    DataBufferGLES30* buffer = m_Pool.Acquire(64, kDataBufferDynamicIndices);
    // Stamps the buffer with frame 5. It then counts as in flight in frames 5 and 6 and is free
    // again in frame 7.
    buffer->RecordRender();
    m_Pool.Release(buffer);
    EXPECT_EQ(m_Pool.GetInFlightCount(), 1u);
    // The buffer has been released, yet Acquire must pass it over, since the GPU may still be
    // reading from it.
    EXPECT_NE(m_Pool.Acquire(64, kDataBufferDynamicIndices), buffer) << "frame f";
    AdvanceTo(6);
    EXPECT_TRUE(buffer->IsInFlight()) << "frame f + 1";
    EXPECT_EQ(m_Pool.GetInFlightCount(), 1u);
    AdvanceTo(7);
    EXPECT_FALSE(buffer->IsInFlight());
    EXPECT_EQ(m_Pool.GetInFlightCount(), 0u);
    EXPECT_EQ(m_Pool.Acquire(64, kDataBufferDynamicIndices), buffer) << "frame f + 2";
    m_Pool.Release(buffer);
}

TEST_F(DataBufferPoolTest, IdleBuffersAreCollectedEveryTenthFrameLargeOnesSooner)
{
    AdvanceTo(1);
    DataBufferGLES30* large = FreeBuffer(6000000, kDataBufferStaticVertices);
    // Idle time counts from this stamp, which is frame 1.
    large->RecordRender();
    AdvanceTo(1); // drawn in frame 1, idle for 9 frames at frame 10
    DataBufferGLES30* small = FreeBuffer(100, kDataBufferStaticIndices);
    m_GL.ClearCalls();
    // The small one last drawn in frame 12: idle 58 frames at frame 70.
    AdvanceTo(12);
    DataBufferGLES30* again = m_Pool.Acquire(100, kDataBufferStaticIndices);
    ASSERT_EQ(again, small);
    // Moves the small buffer's last use to frame 12, which is where its idle time now starts.
    small->RecordRender();
    m_Pool.Release(small);
    AdvanceTo(10);
    EXPECT_EQ(m_Pool.GetFreeCount(kDataBufferStaticVertices), 0u) << "6,000,000 bytes idle 9 frames go at frame 10";
    // One deletion so far, for the large buffer. Both buffers are free, so this also shows that
    // the small one was left alone.
    EXPECT_EQ(m_GL.Count("glDeleteBuffers"), 1u);
    AdvanceTo(70);
    EXPECT_EQ(m_Pool.GetFreeCount(kDataBufferStaticIndices), 1u) << "100 bytes idle 58 frames stay";
    // Frame 71 is no tenth frame, so nothing is collected there. At frame 80 the small buffer has
    // been idle for 80 - 12 = 68 frames and goes, so its limit lies above 58 and no higher than
    // 68.
    AdvanceTo(71);
    AdvanceTo(80);
    EXPECT_EQ(m_Pool.GetFreeCount(kDataBufferStaticIndices), 0u);
}

TEST_F(DataBufferPoolTest, AnInvalidUsageFallsBackToCopyWriteAndSaysSo)
{
    ConsoleCapture console;
    DataBufferGLES30* buffer = m_Pool.Acquire(16, 9);
    EXPECT_EQ(buffer->GetTarget(), uint32_t(GL_COPY_WRITE_BUFFER));
    // The binding target and the usage hint are looked up separately, so one bad value is reported
    // twice.
    EXPECT_EQ(console.Count("Invalid DataBufferGLES30 binding: 9"), 1u);
    EXPECT_EQ(console.Count("Invalid DataBufferGLES30 usage: 9"), 1u);
    m_Pool.Release(buffer); // deleted: it has no class to be filed under
}

TEST_F(GLES30Recording, AStreamRewrittenInFlightMovesToTheNextOfItsThreeBuffers)
{
    std::vector<glestests::Vertex> vertices(4, glestests::Vertex{ 0, 0, 0, 255, 255, 255, 255 });
    const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
    GLES3VBO* vbo = static_cast<GLES3VBO*>(m_Device->CreateVBO());
    vbo->SetVertexStreamMode(0, kStreamModeDynamic);
    vbo->UpdateVertexData(glestests::MakeVertexData(vertices));
    vbo->UpdateIndexData({ indices, 6 });
    VertexStreamMapping mapping;
    ASSERT_TRUE(vbo->MapVertexStream(mapping, 0));
    EXPECT_EQ(vbo->GetRingIndex(0), 0) << "never drawn: not in flight";
    vbo->UnmapVertexStream(0);

    vbo->DrawVBO(glestests::PositionAndColor(), 0, 6, kPrimitiveTriangles, 0, 4);
    // A draw puts the current buffer in flight, so the map that follows moves on by one: from 0 to
    // 1, to 2, and round to 0 again.
    for (int expected : { 1, 2, 0 })
    {
        vbo->DrawVBO(glestests::PositionAndColor(), 0, 6, kPrimitiveTriangles, 0, 4);
        ASSERT_TRUE(vbo->MapVertexStream(mapping, 0));
        EXPECT_EQ(vbo->GetRingIndex(0), expected);
        EXPECT_EQ(mapping.stride, 16u);
        vbo->UnmapVertexStream(0);
    }
    // One map before the first draw and three in the loop.
    EXPECT_EQ(m_GL.Count("glMapBufferRange"), 4u);
    // Four vertices of 16 bytes are 64 for each of the three ring buffers, and six 2-byte indices
    // add 12, giving 204.
    EXPECT_EQ(vbo->GetRuntimeMemorySize(), 3 * 64 + 12);

    // Indices rewritten while in flight take a new buffer too.
    DataBufferGLES30* indexBuffer = vbo->GetIndexBuffer();
    vbo->UpdateIndexData({ indices, 6 });
    EXPECT_NE(vbo->GetIndexBuffer(), indexBuffer);
    m_Device->DeleteVBO(vbo);
}

TEST_F(GLES30Recording, AfterAContextLossEveryMeshRebuildsFromItsCopies)
{
    std::vector<glestests::Vertex> vertices(8, glestests::Vertex{ 1, 2, 3, 4, 5, 6, 7 });
    const uint16_t indices[3] = { 0, 1, 2 };
    VBO* vbo = m_Device->CreateVBO();
    vbo->UpdateVertexData(glestests::MakeVertexData(vertices));
    vbo->UpdateIndexData({ indices, 3 });
    m_GL.ClearCalls();
    m_Device->ResetDynamicResources();
    // No delete may be sent: after the loss these names mean nothing, or could belong to new
    // objects.
    EXPECT_EQ(m_GL.Count("glDeleteBuffers"), 0u) << "the old names died with their context";
    const std::vector<std::string> data = Texts("glBufferData");
    // The test sends no data after the reset, so these uploads can come from the mesh's own copies
    // alone. Other buffers may be rebuilt too, hence at least two.
    ASSERT_GE(data.size(), 2u);
    // 8 vertices of 16 bytes are 128 for GL_ARRAY_BUFFER (34962), and 3 indices of 2 bytes are 6
    // for GL_ELEMENT_ARRAY_BUFFER (34963). Both are specified as GL_STATIC_DRAW (35044).
    EXPECT_NE(std::find(data.begin(), data.end(), "glBufferData(34962, 128, 0, 35044)"), data.end());
    EXPECT_NE(std::find(data.begin(), data.end(), "glBufferData(34963, 6, 0, 35044)"), data.end());
    m_Device->DeleteVBO(vbo);
}

TEST_F(GLES30Recording, SmallChunksStayInClientMemoryAndPrimitivesAreCountedByMode)
{
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(glestests::kPositionAndColorMask, 10, 10, kDrawIndexedPoints, &vertices, &indices));
    EXPECT_EQ(m_GL.Count("glMapBufferRange"), 0u) << "160 bytes of vertices stay in client memory";
    std::memset(vertices, 0, 160);
    std::memset(indices, 0, 20);
    dynamic.ReleaseChunk(10, 10);
    // Both draws below are measured against this one starting value, so the second expectation
    // includes the first.
    const int before = m_Device->GetFrameStats().counters.primitives;
    dynamic.DrawChunk(glestests::PositionAndColor());
    // Every index is a point of its own, so 10 indices count as 10 primitives.
    EXPECT_EQ(m_Device->GetFrameStats().counters.primitives - before, 10);

    ASSERT_TRUE(dynamic.GetChunk(glestests::kPositionAndColorMask, 10, 10, kDrawIndexedLines, &vertices, &indices));
    dynamic.ReleaseChunk(10, 10);
    dynamic.DrawChunk(glestests::PositionAndColor());
    // Lines take two indices each: 10 / 2 = 5, on top of the 10 points before.
    EXPECT_EQ(m_Device->GetFrameStats().counters.primitives - before, 15);

    // No indices: no index buffer and no index memory.
    indices = nullptr;
    ASSERT_TRUE(dynamic.GetChunk(glestests::kPositionAndColorMask, 100, 0, kDrawIndexedTriangles, &vertices, &indices));
    EXPECT_EQ(indices, nullptr);
    EXPECT_EQ(static_cast<DynamicGLES3VBO&>(dynamic).GetIndexBuffer(), nullptr);
    // Ends the chunk without using it, so that no GetChunk is left without its release.
    dynamic.ReleaseChunk(0, 0);
}

TEST_F(GLES30Recording, ARefusedMappingGivesNoChunk)
{
    m_GL.mapSucceeds = false;
    DynamicVBO& dynamic = m_Device->GetDynamicVBO();
    void* vertices = nullptr;
    void* indices = nullptr;
    // 1000 vertices are 16000 bytes and 3000 indices are 6000, too much for the client-memory
    // path, so a mapping is needed and the recorder refuses it.
    EXPECT_FALSE(dynamic.GetChunk(glestests::kPositionAndColorMask, 1000, 3000, kDrawIndexedTriangles, &vertices,
                                  &indices));
    EXPECT_EQ(vertices, nullptr);
    // Callers may release and draw without checking, so after a refusal both calls must do
    // nothing.
    dynamic.ReleaseChunk(0, 0);
    m_GL.ClearCalls();
    dynamic.DrawChunk(glestests::PositionAndColor());
    EXPECT_EQ(m_GL.Count("glDrawElements"), 0u);
}

// Adds a registered 64 x 64 display as back buffer, so the device has a default framebuffer to
// start from and to fall back to.
class GLES30Targets : public GLES30Recording
{
protected:
    // More than one sample means no texture name, and the surface is then a render buffer.
    RenderSurfaceHandle Color(int samples = 1)
    {
        return m_Device->CreateRenderColorSurface(samples > 1 ? 0 : m_Device->CreateTextureID(), 16, 16, samples, 0,
                                                  kTexDim2D, kRTFormatARGB32, 0);
    }
    // Texture name 0 makes this a render buffer that carries stencil as well, so it takes two
    // attachment calls.
    RenderSurfaceHandle Depth()
    {
        return m_Device->CreateRenderDepthSurface(0, 16, 16, 1, kTexDim2D, kDepthFormat24, 0);
    }
    void SetUp() override
    {
        // The device must exist before a display can be registered with it. The surfaces come
        // next, then the framebuffer that joins them, then the back buffer, and the clear last so
        // that tests start with an empty log.
        GLES30Recording::SetUp();
        m_DisplayColor = CreateDisplayColorSurfaceGLES3(nullptr, 0, 501, 64, 64, true, 1, true);
        m_DisplayDepth = CreateDisplayDepthSurfaceGLES3(nullptr, 0, 502, 64, 64, true, 1, true);
        // 77 is a made-up framebuffer name, chosen so that binds of the display can be recognised
        // in the call texts.
        RegisterDisplayFramebufferGLES3(m_DisplayColor, m_DisplayDepth, 77);
        SetBackBufferGLES3(m_DisplayColor, m_DisplayDepth, true);
        m_GL.ClearCalls();
    }
    void TearDown() override
    {
        // The device goes first, since until then it still refers to these surfaces as its back
        // buffer.
        GLES30Recording::TearDown();
        FreeDisplaySurfaceGLES3(m_DisplayColor);
        FreeDisplaySurfaceGLES3(m_DisplayDepth);
    }
    RenderSurfaceBase* m_DisplayColor = nullptr;
    RenderSurfaceBase* m_DisplayDepth = nullptr;
};

TEST_F(GLES30Targets, TheBackBufferWhileItIsActiveIssuesNoCall)
{
    ASSERT_NE(m_Device->GetDefaultFramebuffer(), nullptr);
    EXPECT_EQ(m_Device->GetDefaultFramebuffer()->name, 77u) << "the display's framebuffer entered without GL work";
    const int changes = m_Device->GetFrameStats().counters.renderTargetChanges;
    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    // False means that nothing changed. Asking for the target already in use must reach neither GL
    // nor the counter of target changes.
    EXPECT_FALSE(m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1));
    EXPECT_TRUE(m_GL.Calls().empty());
    EXPECT_EQ(m_Device->GetFrameStats().counters.renderTargetChanges, changes);
    EXPECT_EQ(back->width, 64) << "the stand-in takes the display's size";
}

TEST_F(GLES30Targets, DiscardsInvalidateAtOnceOrAtTheNextBind)
{
    RenderSurfaceHandle color = Color();
    RenderSurfaceHandle depth = Depth();
    ASSERT_TRUE(m_Device->SetRenderTargets(1, &color, depth, 0, -1));
    m_GL.ClearCalls();
    // Both surfaces are attached to the bound framebuffer, so each discard is carried out at once,
    // with one attachment per call.
    m_Device->DiscardContents(color);
    m_Device->DiscardContents(depth);
    EXPECT_EQ(Texts("glInvalidateFramebuffer"),
              (std::vector<std::string>{ "glInvalidateFramebuffer(36160, 1, 0)", "glInvalidateFramebuffer(36160, 1, 0)" }));

    RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
    // Moves away from the surfaces, so the discard that follows has no bound framebuffer to act on
    // and is kept for later.
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    m_Device->DiscardContents(color);
    m_GL.ClearCalls();
    EXPECT_EQ(m_GL.Count("glInvalidateFramebuffer"), 0u);
    ASSERT_TRUE(m_Device->SetRenderTargets(1, &color, depth, 0, -1));
    EXPECT_EQ(m_GL.Count("glInvalidateFramebuffer"), 1u) << "the deferred discard at the bind";
    m_GL.ClearCalls();
    // Leaves and returns once more. The pending discard was used up by the previous bind;
    // repeating it would throw away whatever had been drawn since.
    m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
    m_Device->SetRenderTargets(1, &color, depth, 0, -1);
    EXPECT_EQ(m_GL.Count("glInvalidateFramebuffer"), 0u) << "only once";
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(depth);
}

TEST_F(GLES30Targets, DestroyingAnAttachedSurfaceRebindsTheDefaultAndDropsItsFramebuffers)
{
    RenderSurfaceHandle color = Color();
    RenderSurfaceHandle other = Color();
    RenderSurfaceHandle depth = Depth();
    // Three binds with three different sets of attachments put three framebuffers in the cache.
    // Two of them contain the colour surface, and the last one stays active.
    m_Device->SetRenderTargets(1, &other, depth, 0, -1);
    m_Device->SetRenderTargets(1, &color, depth, 0, -1);
    m_Device->SetRenderTargets(1, &color, nullptr, 0, -1);
    FramebufferManagerGLES30& cache = m_Device->GetFramebufferManager();
    const size_t before = cache.GetFramebufferCount();
    m_GL.ClearCalls();
    // Takes the handle by reference and sets it to null, so the caller is not left with a dangling
    // pointer.
    m_Device->DestroyRenderSurface(color);
    EXPECT_EQ(color, nullptr);
    // The two framebuffers holding the destroyed surface go; the one made from the other colour
    // surface and the depth stays.
    EXPECT_EQ(cache.GetFramebufferCount(), before - 2);
    EXPECT_EQ(m_Device->GetActiveFramebuffer(), m_Device->GetDefaultFramebuffer());
    // The destroyed surface belonged to the active framebuffer, so the first bind must lead back
    // to the display.
    EXPECT_EQ(Texts("glBindFramebuffer").front(), "glBindFramebuffer(36160, 77)");
    EXPECT_EQ(m_GL.Count("glDeleteFramebuffers"), 2u);
    m_Device->DestroyRenderSurface(other);
    m_Device->DestroyRenderSurface(depth);
}

TEST_F(GLES30Targets, IncompleteFramebuffersAreLoggedWithTheirStatus)
{
    LogMessageCapture log;
    // The multisample status has no name of its own in the message and falls through to "unknown
    // error".
    const struct
    {
        GLenum status;
        const char* name;
    } cases[] = { { GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT, "INCOMPLETE_ATTACHMENT" },
                  { GL_FRAMEBUFFER_UNSUPPORTED, "UNSUPPORTED" },
                  { GL_FRAMEBUFFER_INCOMPLETE_MULTISAMPLE, "unknown error" } };
    for (const auto& c : cases)
    {
        m_GL.framebufferStatus = c.status;
        // A new surface in each round means a new set of attachments, so the cache can't answer
        // with a framebuffer it already has. The names differ too, so an earlier message can't
        // satisfy a later round.
        RenderSurfaceHandle color = Color();
        m_Device->SetRenderTargets(1, &color, nullptr, 0, -1);
        EXPECT_TRUE(log.Contains(std::string("Framebuffer is not complete: ") + c.name)) << c.name;
        m_Device->DestroyRenderSurface(color);
    }
}

TEST_F(GLES30Targets, CubeFacesAreClampedAndPackedDepthTakesTheStencilToo)
{
    RenderSurfaceHandle cube = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 16, 16, 1, 0,
                                                                  kTexDimCube, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = Depth();
    m_GL.ClearCalls();
    // Faces run from 0 to 5, so 9 is clamped to the last one, negative Z.
    m_Device->SetRenderTargets(1, &cube, depth, 0, 9);
    const std::vector<std::string> textures = Texts("glFramebufferTexture2D");
    ASSERT_EQ(textures.size(), 1u);
    // The first 37 characters cover the target and GL_COLOR_ATTACHMENT0 (36064). The face comes
    // next and is looked for separately.
    EXPECT_EQ(textures[0].substr(0, 37), "glFramebufferTexture2D(36160, 36064, ") ;
    EXPECT_NE(textures[0].find(std::to_string(GL_TEXTURE_CUBE_MAP_NEGATIVE_Z)), std::string::npos);
    const std::vector<std::string> buffers = Texts("glFramebufferRenderbuffer");
    ASSERT_EQ(buffers.size(), 2u) << "depth and stencil of GL_DEPTH24_STENCIL8";
    m_Device->DestroyRenderSurface(cube);
    m_Device->DestroyRenderSurface(depth);

    // A shadow map has a texture of its own and a depth-only format, so it can be sampled with a
    // comparison but has no stencil.
    RenderSurfaceHandle shadow = m_Device->CreateRenderDepthSurface(m_Device->CreateTextureID(), 16, 16, 1, kTexDim2D,
                                                                    kDepthFormat24, kSurfaceCreateShadowMap);
    EXPECT_EQ(static_cast<RenderSurfaceGLES30*>(shadow)->internalFormat, uint32_t(GL_DEPTH_COMPONENT24));
    const std::vector<std::string> parameters = Texts("glTexParameteri");
    // Sets GL_TEXTURE_COMPARE_MODE (34892) to GL_COMPARE_REF_TO_TEXTURE (34894), which shadow
    // samplers need to return a comparison instead of a depth.
    EXPECT_NE(std::find(parameters.begin(), parameters.end(), "glTexParameteri(3553, 34892, 34894)"), parameters.end())
        << "compare mode: reference to texture";
    RenderSurfaceHandle color = Color();
    m_GL.ClearCalls();
    m_Device->SetRenderTargets(1, &color, shadow, 0, -1);
    EXPECT_EQ(m_GL.Count("glFramebufferTexture2D"), 2u) << "colour and depth only: no stencil in DEPTH_COMPONENT24";
    m_Device->DestroyRenderSurface(color);
    m_Device->DestroyRenderSurface(shadow);
}

TEST_F(GLES30Targets, SetupsDifferingOnlyPastTheirCountShareAFramebuffer)
{
    FramebufferSetupGLES30 a, b;
    // One colour is in use, so colors[0] is all that counts. The two setups differ in colors[2],
    // which lookup must ignore, or equal targets would end up with separate framebuffers.
    a.colorCount = b.colorCount = 1;
    RenderSurfaceHandle color = Color();
    a.colors[0] = b.colors[0] = static_cast<RenderSurfaceGLES30*>(color);
    b.colors[2] = static_cast<RenderSurfaceGLES30*>(color);
    FramebufferManagerGLES30& cache = m_Device->GetFramebufferManager();
    EXPECT_EQ(cache.GetFramebuffer(a), cache.GetFramebuffer(b));
    m_Device->DestroyRenderSurface(color);
}

TEST_F(GLES30Targets, ResolvesAndGrabsBlitWithTheirMessages)
{
    LogMessageCapture log;
    RenderSurfaceHandle multisampled = Color(4);
    RenderSurfaceHandle texture = Color();
    EXPECT_EQ(multisampled->samples, 4);
    m_Device->SetRenderTargets(1, &multisampled, nullptr, 0, -1);
    m_GL.ClearCalls();
    m_Device->ResolveColorSurface(multisampled, texture);
    // Source and destination rectangles are the same, as OpenGL ES 3.0 demands of a multisampled
    // source. 16384 is GL_COLOR_BUFFER_BIT and 9728 is GL_NEAREST.
    EXPECT_EQ(Texts("glBlitFramebuffer"),
              (std::vector<std::string>{ "glBlitFramebuffer(0, 0, 16, 16, 0, 0, 16, 16, 16384, 9728)" }));
    EXPECT_EQ(Texts("glReadBuffer").front(), "glReadBuffer(36064)");

    m_GL.ClearCalls();
    // Here the multisampled surface is the destination, and a grab can't write to one, so the
    // request ends in a log message.
    m_Device->GrabIntoRenderTexture(multisampled, nullptr, 0, 0, 8, 8);
    EXPECT_TRUE(log.Contains("Grabbing to MSAA RenderSurfaces is not supported"));
    RenderSurfaceHandle integer = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 16, 16, 1, 0,
                                                                     kTexDim2D, kRTFormatARGBInt, 0);
    // Makes the integer surface the source of the next grab. GL does not convert between integer
    // and normalised colours in a blit, so the device has to turn the pair down itself.
    m_Device->SetRenderTargets(1, &integer, nullptr, 0, -1);
    m_GL.ClearCalls();
    m_Device->GrabIntoRenderTexture(texture, nullptr, 0, 0, 8, 8);
    EXPECT_TRUE(log.Contains("Conversion between integer and non-integer RenderSurfaces is not supported"));
    // Both ways of copying are counted, since a refusal must not fall through from one to the
    // other.
    EXPECT_EQ(m_GL.Count("glBlitFramebuffer") + m_GL.Count("glCopyTexSubImage2D"), 0u);
    for (RenderSurfaceHandle* surface : { &multisampled, &texture, &integer })
        m_Device->DestroyRenderSurface(*surface);
}

TEST_F(GLES30Targets, GrabsFromTheDisplayCopyIntoFewerChannelsAndBlitOtherwise)
{
    RenderSurfaceHandle red = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 16, 16, 1, 0, kTexDim2D,
                                                                 kRTFormatR8, 0);
    m_GL.ClearCalls();
    // SetUp left the display bound, so that is the source. One red channel is fewer than the
    // display has, which glCopyTexSubImage2D can handle: it writes at 0, 0 and reads 8 x 8 pixels
    // from 2, 3.
    m_Device->GrabIntoRenderTexture(red, nullptr, 2, 3, 8, 8);
    EXPECT_EQ(Texts("glCopyTexSubImage2D"), (std::vector<std::string>{ "glCopyTexSubImage2D(3553, 0, 0, 0, 2, 3, 8, 8)" }));
    EXPECT_EQ(m_GL.Count("glBlitFramebuffer"), 0u);

    // RG8 is not among the three-and-more-channel classes: the blit path.
    RenderSurfaceGLES30* redGreen = NewObject<RenderTexture2DGLES30>(kMemGfxDevice, m_Device->CreateTextureID(),
                                                                     uint32_t(GL_RG8), 16, 16, false);
    // The surface is built directly rather than through the device's create call, so it has to be
    // marked as colour by hand.
    redGreen->isColor = true;
    m_GL.ClearCalls();
    m_Device->GrabIntoRenderTexture(redGreen, nullptr, 2, 3, 8, 8);
    EXPECT_EQ(m_GL.Count("glCopyTexSubImage2D"), 0u);
    // Blit rectangles are given by corners, not sizes: 2 + 8 = 10 and 3 + 8 = 11 for the source, 0
    // to 8 for the destination.
    EXPECT_EQ(Texts("glBlitFramebuffer"),
              (std::vector<std::string>{ "glBlitFramebuffer(2, 3, 10, 11, 0, 0, 8, 8, 16384, 9728)" }));
    EXPECT_EQ(Texts("glBindFramebuffer").back(), "glBindFramebuffer(36160, 77)") << "the display bound again";
    // DestroyRenderSurface clears the handle it is given, so it needs a variable of the handle
    // type and not the derived pointer.
    RenderSurfaceHandle handle = redGreen;
    m_Device->DestroyRenderSurface(handle);
    m_Device->DestroyRenderSurface(red);
}

TEST_F(GLES30Targets, ReadbackOfAHalfFloatTargetIsRefused)
{
    LogMessageCapture log;
    RenderSurfaceHandle half = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 16, 16, 1, 0,
                                                                  kTexDim2D, kRTFormatARGBHalf, 0);
    m_Device->SetRenderTargets(1, &half, nullptr, 0, -1);
    // Room for the whole target at 4 bytes a pixel, so the refusal can't be put down to a short
    // buffer.
    std::vector<uint8_t> pixels(16 * 16 * 4);
    EXPECT_FALSE(m_Device->ReadbackImage(0, 0, 16, 16, pixels.data()));
    EXPECT_TRUE(log.Contains("Active FBO is not compatible with screenshots"));
    m_Device->DestroyRenderSurface(half);
}

TEST_F(GLES30Recording, ConstantBuffersAreMadeOncePerIndexAndSize)
{
    m_Device->RegisterConstantBuffer(0, 192);
    // The same index and size find the existing buffer. Another size at the same index makes a
    // second one, and both stay available, so lookups need the pair.
    m_Device->RegisterConstantBuffer(0, 192);
    EXPECT_EQ(m_GL.Count("glGenBuffers"), 1u);
    m_Device->RegisterConstantBuffer(0, 256);
    EXPECT_EQ(m_GL.Count("glGenBuffers"), 2u);
    EXPECT_EQ(m_Device->GetUniformBuffers().size(), 2u);
    GfxDeviceGLES30::UniformBuffer* buffer = m_Device->FindUniformBuffer(0, 192);
    ASSERT_NE(buffer, nullptr);
    const float value[4] = { 1, 2, 3, 4 };
    m_GL.ClearCalls();
    // The write goes to a copy kept by the device, and the flush sends it if it changed. The
    // second round writes the same 16 bytes at the same offset, so nothing is left to send.
    m_Device->WriteUniformBuffer(*buffer, 16, value, 16);
    m_Device->FlushUniformBuffers();
    m_Device->WriteUniformBuffer(*buffer, 16, value, 16);
    m_Device->FlushUniformBuffers();
    EXPECT_EQ(m_GL.Count("glBufferSubData"), 1u) << "unchanged values are not sent again";
    // 190 + 16 = 206 runs past the 192 bytes of the block. The flush before left the buffer
    // unmarked, so a dirty flag here could come from this write alone.
    m_Device->WriteUniformBuffer(*buffer, 190, value, 16);
    EXPECT_FALSE(buffer->dirty) << "a write past the block is refused";
}

// Listens in two places: format warnings are looked for on the console, errors and refusals in the
// log. The captures are members, so they already listen while SetUp runs.
class GLES30Uploads : public GLES30Recording
{
protected:
    std::vector<std::string> LevelUploads() const { return Texts("glTexImage2D"); }
    ConsoleCapture m_Console;
    LogMessageCapture m_Log;
};

TEST_F(GLES30Uploads, ConvertedFormatsWarnWithTheirFallback)
{
    // Four bytes a pixel, which is room enough for both formats used here.
    std::vector<uint8_t> pixels(16 * 16 * 4, 7);
    m_Device->UploadTexture2D(m_Device->CreateTextureID(), kTexDim2D, pixels.data(), int(pixels.size()), 16, 16, 5, 1,
                              0, 0, 0, 0);
    EXPECT_EQ(m_Console.Count("no native support for texture format 5, converting to 4!"), 1u);
    m_Device->UploadTexture2D(m_Device->CreateTextureID(), kTexDim2D, pixels.data(), int(pixels.size()), 16, 16, 8, 1,
                              0, 0, 0, 0);
    EXPECT_EQ(m_Console.Count("no native support for texture format 8, converting to 3!"), 1u);
    // The level texts show that the data was really converted: the internal format and the channel
    // layout both belong to the fallback, four channels for the first and three for the second.
    const std::vector<std::string> levels = LevelUploads();
    ASSERT_EQ(levels.size(), 2u);
    EXPECT_EQ(levels[0], "glTexImage2D(3553, 0, 32856, 16, 16, 0, 6408, 5121, 0)") << "RGBA8";
    EXPECT_EQ(levels[1], "glTexImage2D(3553, 0, 32849, 16, 16, 0, 6407, 5121, 0)") << "RGB8";
}

TEST_F(GLES30Uploads, UnsupportedCompressedFormatsAreDecodedWithTheirFamilyNamed)
{
    const int pvrtc = kTexFormatPVRTC_RGBA4;
    // Guards the premise: if the scripted GL supported this format, the blocks would go up as they
    // are and nothing would be decoded.
    ASSERT_FALSE(GetDeviceCaps().textureFormatSupported[pvrtc]);
    // Compressed data for two levels, 8 x 8 followed by 4 x 4.
    std::vector<uint8_t> blocks(ComputeTextureImageSize(8, 8, pvrtc) + ComputeTextureImageSize(4, 4, pvrtc), 0x55);
    m_Device->UploadTexture2D(m_Device->CreateTextureID(), kTexDim2D, blocks.data(), int(blocks.size()), 8, 8, pvrtc,
                              2, 0, 0, 0, 1);
    // One warning for two levels: it belongs to the upload and is not repeated per level.
    EXPECT_EQ(m_Console.Count("WARNING: PVRTC compressed texture format not supported, decompressing!"), 1u);
    EXPECT_EQ(LevelUploads(), (std::vector<std::string>{ "glTexImage2D(3553, 0, 35907, 8, 8, 0, 6408, 5121, 0)",
                                                         "glTexImage2D(3553, 1, 35907, 4, 4, 0, 6408, 5121, 0)" }))
        << "SRGB8_ALPHA8 levels for colour space 1";
    // 8 x 8 pixels are four blocks of 4 x 4 at 16 bytes each. This format has no family name in
    // the warning, so it is reported as UNKNOWN.
    std::vector<uint8_t> astc(16 * 4, 0);
    m_Device->UploadTexture2D(m_Device->CreateTextureID(), kTexDim2D, astc.data(), int(astc.size()), 8, 8, 48, 1, 0,
                              0, 0, 0);
    EXPECT_EQ(m_Console.Count("WARNING: UNKNOWN compressed texture format not supported"), 1u);
}

TEST_F(GLES30Uploads, ALevelThatDoesNotDecodeEndsTheUpload)
{
    // The software decoder has no DXT: its level fails, and nothing stale goes up.
    GetDeviceCaps().textureFormatSupported[kTexFormatDXT1] = false;
    std::vector<uint8_t> dxt(ComputeTextureImageSize(8, 8, kTexFormatDXT1) * 2, 0);
    m_Device->UploadTexture2D(m_Device->CreateTextureID(), kTexDim2D, dxt.data(), int(dxt.size()), 8, 8,
                              kTexFormatDXT1, 2, 0, 0, 0, 0);
    EXPECT_EQ(m_Console.Count("WARNING: DXT compressed texture format not supported, decompressing!"), 1u);
    EXPECT_TRUE(m_Log.Contains("Decompressing level 0 failed!"));
    // Two levels were asked for. The first one fails, and the second must not go up without it.
    EXPECT_TRUE(LevelUploads().empty());
}

TEST_F(GLES30Uploads, SkippedLevelsStartTheUploadLower)
{
    // Twice the top level is ample for the whole chain, because all the smaller levels together
    // add about a third.
    std::vector<uint8_t> pixels(ComputeTextureImageSize(256, 256, kTexFormatRGBA32) * 2, 0);
    const TextureID texture = m_Device->CreateTextureID();
    // 256 down to 1 makes 9 levels. Skipping one leaves 8, and the 128 x 128 level becomes level 0
    // of the GL texture.
    m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), int(pixels.size()), 256, 256, kTexFormatRGBA32, 9, 0,
                              1, 0, 0);
    const std::vector<std::string> levels = LevelUploads();
    ASSERT_EQ(levels.size(), 8u);
    EXPECT_EQ(levels[0], "glTexImage2D(3553, 0, 32856, 128, 128, 0, 6408, 5121, 0)");
    EXPECT_EQ(levels[7], "glTexImage2D(3553, 7, 32856, 1, 1, 0, 6408, 5121, 0)");
    // The last parameter set is GL_TEXTURE_MAX_LEVEL (33085). It is counted after the skip, so 8
    // levels give 7.
    EXPECT_EQ(Texts("glTexParameteri").back(), "glTexParameteri(3553, 33085, 7)");
}

TEST_F(GLES30Uploads, ACubeRegistersItsSixFaces)
{
    int faceBytes = 0;
    // 64 down to 1 is 7 levels. At 4 bytes a pixel they add up to 21844 bytes for one face.
    for (int level = 0; level < 7; ++level)
        faceBytes += int(ComputeTextureImageSize(64 >> level, 64 >> level, kTexFormatRGBA32));
    std::vector<uint8_t> pixels(size_t(faceBytes) * 6, 0);
    const TextureID texture = m_Device->CreateTextureID();
    m_Device->UploadTextureCube(texture, pixels.data(), faceBytes, 64, kTexFormatRGBA32, 7, 0, 0);
    // 6 faces with 7 levels each.
    EXPECT_EQ(LevelUploads().size(), 42u);
    RegisteredAllocation record;
    // The memory record is kept under the texture name and covers all six faces, 131064 bytes
    // here.
    ASSERT_TRUE(MemoryManager::FindRegisteredAllocation(texture, &record));
    EXPECT_EQ(record.size, size_t(faceBytes) * 6);
    m_Device->DeleteTexture(texture);
}

TEST_F(GLES30Uploads, ThreeDimensionalTextures)
{
    std::vector<uint8_t> pixels(8 * 8 * 4 * 4 * 2, 1);
    // Format 5 is converted as in the 2D case, before the four slices go up together in a single
    // glTexImage3D call.
    m_Device->UploadTexture3D(m_Device->CreateTextureID(), pixels.data(), 8, 8, 4, 5, 1, 0);
    EXPECT_EQ(m_Console.Count("converting to 4"), 1u) << "once for all slices";
    EXPECT_EQ(Texts("glTexImage3D"), (std::vector<std::string>{ "glTexImage3D(32879, 0, 32856, 8, 8, 4, 0, 6408, 5121, 0)" }));
    m_GL.ClearCalls();
    m_Device->UploadTexture3D(m_Device->CreateTextureID(), pixels.data(), 8, 8, 4, kTexFormatDXT5, 1, 0);
    EXPECT_TRUE(m_Log.Contains("Compressed 3D textures are not supported!"));
    // Neither entry point may be reached: compressed volumes are refused outright and not decoded
    // as 2D textures are.
    EXPECT_EQ(m_GL.Count("glTexImage3D") + m_GL.Count("glCompressedTexImage3D"), 0u);
}

TEST_F(GLES30Uploads, BadUploadsAreRefused)
{
    std::vector<uint8_t> pixels(64, 0);
    const TextureID texture = m_Device->CreateTextureID();
    // Each row is wrong in one respect, with 64 bytes being right for 4 x 4 pixels of 4 bytes. A 4
    // x 4 image has 3 levels (4, 2, 1), so 4 are too many. The negative width has to be caught by
    // its sign, since a negative byte count would slip past a test for too little data.
    const struct
    {
        int format, width, height, mips, skip, bytes;
    } cases[] = {
        { 99, 4, 4, 1, 0, 64 },  // unknown format
        { 0, 4, 4, 1, 0, 64 },   // a row of the table without a format
        { 4, 0, 4, 1, 0, 64 },   // no width
        { 4, 4, 4, 4, 0, 64 },   // more levels than 4 x 4 has
        { 4, 4, 4, 2, 2, 64 },   // every level skipped
        { 4, 8, 8, 1, 0, 64 },   // 256 bytes needed
        { 4, -8, 8, 1, 0, 64 },
    };
    for (const auto& c : cases)
        m_Device->UploadTexture2D(texture, kTexDim2D, pixels.data(), c.bytes, c.width, c.height, c.format, c.mips, 0,
                                  c.skip, 0, 0);
    EXPECT_EQ(m_GL.Count("glTexImage2D") + m_GL.Count("glCompressedTexImage2D"), 0u);
    // Exactly one message per row, so no bad upload passes in silence and none is reported twice.
    // The capture was already listening during SetUp, so this also needs the device to start
    // without logging.
    EXPECT_EQ(m_Log.Count(), std::size(cases));
}
}
