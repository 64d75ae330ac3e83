/*
 * Draws, resolves and grabs with the OpenGL ES 3.0 device and judges the outcome by pixels read
 * back. The fixture's helpers work on whatever target is bound: Color() makes a 16 x 16 surface,
 * Target() or Display() binds one with a matching viewport, and Read() fetches a pixel from it.
 * Binding therefore has to come before a clear or a read. Tests destroy the surfaces they create.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES30.h"
#include "Runtime/GfxDevice/GLES/Tests/ColoredVertex.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Textures/Image/TextureFormat.h"
#include "TestSupport/Log/LogMessageCapture.h"

// The OpenGL ES 3.0 device on Mesa's version-3 context: what the live context
// reports, and targets drawn, resolved, grabbed and read back for real.
namespace gles30mesatests
{
class GLES30Mesa : public glestests::MesaDeviceTest
{
protected:
    // Asks the base fixture for a version-3 context; the unchecked cast in Device() depends on it.
    GLES30Mesa() : MesaDeviceTest(3) {}

    GfxDeviceGLES30& Device() { return *static_cast<GfxDeviceGLES30*>(m_Device); }
    // With more than one sample the texture name is 0 and the surface becomes a render buffer;
    // otherwise it gets a texture of its own.
    RenderSurfaceHandle Color(int format, int samples = 1, uint32_t flags = 0)
    {
        return m_Device->CreateRenderColorSurface(samples > 1 ? 0 : m_Device->CreateTextureID(), 16, 16, samples, 0,
                                                  kTexDim2D, format, flags);
    }
    // The final -1 stands for no cube face. A null surface ends the helper before anything is
    // bound.
    void Target(RenderSurfaceHandle color)
    {
        ASSERT_NE(color, nullptr);
        m_Device->SetRenderTargets(1, &color, nullptr, 0, -1);
        m_Device->SetViewport(0, 0, 16, 16);
    }
    void Display()
    {
        RenderSurfaceHandle back = m_Device->GetBackBufferColorSurface();
        m_Device->SetRenderTargets(1, &back, m_Device->GetBackBufferDepthSurface(), 0, -1);
        m_Device->SetViewport(0, 0, kSize, kSize);
    }
    // RGBA of the pixel at (x, y) of the bound target, through the device.
    std::vector<uint8_t> Read(int x, int y)
    {
        // Starts at zero, so a failed readback returns zeros along with the test failure and not
        // leftover memory.
        std::vector<uint8_t> pixel(4, 0);
        EXPECT_TRUE(m_Device->ReadbackImage(x, y, 1, 1, pixel.data()));
        return pixel;
    }
};

TEST_F(GLES30Mesa, CapabilitiesFromTheLiveContext)
{
    const DeviceCaps& caps = GetDeviceCaps();
    // The two bounds together pin the value to 11: the device records no more than that, and Mesa
    // offers enough to reach it.
    EXPECT_LE(caps.maxVertexAttribs, 11);
    EXPECT_GE(caps.maxVertexAttribs, 11) << "Mesa has at least 16";
    EXPECT_TRUE(caps.useUniformBlocks);
    EXPECT_EQ(caps.halfFloatType, uint32_t(GL_HALF_FLOAT));
    EXPECT_GT(caps.maxUniformBlockSize, 0);
    EXPECT_GT(caps.maxVertexUniformComponents, 0);
    EXPECT_TRUE(caps.bufferUploadFlag);
    EXPECT_TRUE(caps.skinningInfoFlag);
    // Limits that depend on the Mesa in use are given as ranges. The upper bound of 4 is the
    // device's own.
    EXPECT_GE(caps.maxRenderTargets, 1);
    EXPECT_LE(caps.maxRenderTargets, 4);
    EXPECT_GE(caps.maxSamples, 4);
    for (int format : { 45, 46, 47, 48, 59 })
        EXPECT_TRUE(caps.textureFormatSupported[format]) << format;
    EXPECT_TRUE(caps.renderTargetFormatSupported[kRTFormatARGBFloat]);
}

TEST_F(GLES30Mesa, AMultisampledTargetResolvesByBlitAndReadsBackResolved)
{
    RenderSurfaceHandle multisampled = Color(kRTFormatARGB32, 4);
    RenderSurfaceHandle texture = Color(kRTFormatARGB32);
    EXPECT_EQ(static_cast<RenderSurfaceGLES30*>(multisampled)->surfaceType, kSurfaceRenderBuffer);
    Target(multisampled);
    m_Device->Clear(kClearColor, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    // OpenGL ES can't read pixels straight from a multisampled framebuffer, so the device has to
    // resolve first for this to succeed.
    EXPECT_EQ(Read(3, 3), (std::vector<uint8_t>{ 255, 0, 0, 255 })) << "read through a resolve";
    m_Device->ResolveColorSurface(multisampled, texture);
    Target(texture);
    // (15, 15) is the far corner of the 16 x 16 target, so a resolve that covered a smaller
    // rectangle would show here.
    EXPECT_EQ(Read(15, 15), (std::vector<uint8_t>{ 255, 0, 0, 255 }));
    m_Device->DestroyRenderSurface(multisampled);
    m_Device->DestroyRenderSurface(texture);
}

TEST_F(GLES30Mesa, HalfFloatTargetsAreNoScreenshots)
{
    LogMessageCapture log;
    RenderSurfaceHandle half = Color(kRTFormatARGBHalf);
    Target(half);
    std::vector<uint8_t> pixels(4);
    // One RGBA pixel fits the 4 bytes, so the refusal comes from the format of the target and not
    // from the size of the request.
    EXPECT_FALSE(m_Device->ReadbackImage(0, 0, 1, 1, pixels.data()));
    EXPECT_TRUE(log.Contains("Active FBO is not compatible with screenshots"));
    m_Device->DestroyRenderSurface(half);
}

TEST_F(GLES30Mesa, GrabsFromTheDisplayIntoAOneChannelTexture)
{
    Display();
    // 0.5 * 255 is 127.5, which may round to 127 or 128, hence the tolerance of 1 below. Green is
    // at full strength so that a 0 in the grabbed copy proves the channel was dropped.
    m_Device->Clear(kClearColor, ColorRGBA(0.5f, 1.0f, 0.0f, 1.0f), 1.0f, 0);
    RenderSurfaceHandle red = Color(kRTFormatR8);
    m_Device->GrabIntoRenderTexture(red, nullptr, 0, 0, 16, 16);
    // The grab reads from the bound display, so the copy has to be bound before Read() can look at
    // it.
    Target(red);
    const std::vector<uint8_t> grabbed = Read(4, 4);
    EXPECT_NEAR(grabbed[0], 128, 1);
    EXPECT_EQ(grabbed[1], 0) << "a one-channel texture";
    m_Device->DestroyRenderSurface(red);
}

TEST_F(GLES30Mesa, ACubeRenderTextureTakesEachFace)
{
    RenderSurfaceHandle cube = m_Device->CreateRenderColorSurface(m_Device->CreateTextureID(), 16, 16, 1, 0,
                                                                  kTexDimCube, kRTFormatARGB32, 0);
    RenderSurfaceHandle depth = m_Device->CreateRenderDepthSurface(0, 16, 16, 1, kTexDim2D, kDepthFormat24, 0);
    // All six faces are written before any is read, so a face that landed on another one would
    // show up. Red is face / 5: face 3 gives 0.6, which is 153 or 3 * 51.
    for (int face = 0; face < 6; ++face)
    {
        m_Device->SetRenderTargets(1, &cube, depth, 0, face);
        m_Device->SetViewport(0, 0, 16, 16);
        m_Device->Clear(kClearColor | kClearDepth, ColorRGBA(face / 5.0f, 0, 1, 1), 1.0f, 0);
    }
    for (int face = 0; face < 6; ++face)
    {
        m_Device->SetRenderTargets(1, &cube, depth, 0, face);
        EXPECT_NEAR(Read(8, 8)[0], face * 51, 1) << face;
    }
    m_Device->DestroyRenderSurface(cube);
    m_Device->DestroyRenderSurface(depth);
}

TEST_F(GLES30Mesa, AContextLossRebuildsTheDisplayTargetsFromTheShell)
{
    // After the reset the cache is gone; the display registers again as the shell does.
    Display();
    m_Device->ResetDynamicResources();
    EXPECT_EQ(Device().GetDefaultFramebuffer(), nullptr);
    // Has to come before Display(), since the reset left no default framebuffer to go back to.
    m_Display.Register(*m_Context, kSize);
    Display();
    m_Device->Clear(kClearColor, ColorRGBA(0, 0, 1, 1), 1.0f, 0);
    EXPECT_EQ(Pixel(1, 1), (std::vector<uint8_t>{ 0, 0, 255, 255 }));
}

// A version-300 program whose colour lives in a uniform block of its own.
const char kBlockColorProgram[] =
    "!!GLES3\n"
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 _glesVertex;\n"
    "void main() { gl_Position = _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "layout(std140) uniform MaterialValues { lowp vec4 _Pad; lowp vec4 _BlockColor; };\n"
    "out lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = _BlockColor; }\n"
    "#endif\n";

TEST_F(GLES30Mesa, AProgramReadsItsValuesFromAUniformBlock)
{
    glestests::TestProgram program(kBlockColorProgram);
    ASSERT_TRUE(program.program && program.program->IsSupported());
    ASSERT_EQ(program.Params().GetConstantBuffers().size(), 1u);
    // A uniform buffer is found by bind index and size together, so both come from the program's
    // own parameters.
    EXPECT_NE(Device().FindUniformBuffer(program.Params().GetConstantBuffers()[0].bindIndex,
                                         program.Params().GetConstantBuffers()[0].size),
              nullptr) << "the program announced its block";

    // The vertices are black and the program never reads their colour, so the colours checked
    // below can come from the uniform block alone.
    std::vector<glestests::Vertex> quad = { { -1, -1, 0, 0, 0, 0, 255 }, { -1, 1, 0, 0, 0, 0, 255 },
                                            { 1, 1, 0, 0, 0, 0, 255 }, { 1, -1, 0, 0, 0, 0, 255 } };
    const uint16_t indices[6] = { 0, 1, 2, 0, 2, 3 };
    VBO* vbo = m_Device->CreateVBO();
    vbo->UpdateVertexData(glestests::MakeVertexData(quad));
    vbo->UpdateIndexData({ indices, 6 });
    m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);

    // The second colour proves that a changed value reaches the block. No clear is needed in
    // between because the quad covers the whole target.
    for (const Vector4f& color : { Vector4f(0, 1, 0, 1), Vector4f(1, 0, 1, 1) })
    {
        Tintforge::PropertySheet sheet;
        // In std140 layout _BlockColor follows _Pad at byte 16. A value written without regard to
        // its offset would land in _Pad and the pixel would be wrong.
        sheet.SetVector(Tintforge::GetPropertyID("_BlockColor"), color);
        // The arrays are indexed by shader type and zeroed. Filling the vertex slot is enough
        // here, since the one program holds both stages.
        GpuProgram* programs[kShaderTypeCount] = {};
        const ProgramParamSet* params[kShaderTypeCount] = {};
        const uint8_t* buffers[kShaderTypeCount] = {};
        programs[kShaderVertex] = program.program.get();
        params[kShaderVertex] = &program.Params();
        buffers[kShaderVertex] = program.Values(sheet);
        m_Device->SetShadersThreadable(programs, params, buffers);
        vbo->DrawVBO(*program.result.channels, 0, 6, kPrimitiveTriangles, 0, 4);
        // The components are 0 or 1, so multiplying by 255 gives exact bytes and no tolerance is
        // needed.
        EXPECT_EQ(Pixel(16, 16), (std::vector<uint8_t>{ uint8_t(color.x * 255), uint8_t(color.y * 255),
                                                        uint8_t(color.z * 255), 255 }));
    }
    m_Device->DeleteVBO(vbo);
}
}
