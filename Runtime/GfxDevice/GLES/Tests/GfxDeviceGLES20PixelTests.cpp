/*
 * Draws flat-coloured quads and triangles through the device and reads single pixels back, so that
 * blend, depth, stencil, raster and scissor states are judged by their effect on the image. SetUp
 * gives each test the same start: black colour, depth 1, stencil 0, and no depth test, culling or
 * blending. A test then sets a state, draws, and compares pixels with ExpectRGB. Device state and
 * buffer contents carry over from one draw to the next within a test, so the order of its steps
 * matters.
 */
#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace gles20pixeltests
{
using glestests::MesaDeviceTest;
using glestests::TestProgram;

// The device's state, pixels read back from the offscreen framebuffer.
class GLES20Pixels : public MesaDeviceTest
{
protected:
    void SetUp() override
    {
        MesaDeviceTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so it has to be asked for
        // here before the device is used.
        if (IsSkipped())
            return;
        m_Program = std::make_unique<TestProgram>(glestests::kFlatColorProgram);
        ASSERT_TRUE(m_Program->program && m_Program->program->IsSupported());
        m_Device->Clear(kClearAll, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
        SetDepth(kFuncDisabled, false);
        GfxRasterState noCulling;
        noCulling.cullMode = kCullOff;
        m_Device->SetRasterState(m_Device->CreateRasterState(noCulling));
        m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
    }
    void TearDown() override
    {
        // TearDown runs after a skipped SetUp too, when this pointer is still empty. The program
        // is released while the base fixture is still up.
        m_Program.reset();
        MesaDeviceTest::TearDown();
    }

    void SetDepth(int function, bool write)
    {
        GfxDepthState depth;
        depth.depthFunc = uint8_t(function);
        depth.depthWrite = write;
        m_Device->SetDepthState(m_Device->CreateDepthState(depth));
    }

    // Fills the clip rectangle at depth z with a flat colour.
    void Fill(float x0, float y0, float x1, float y1, float z, const Vector4f& color)
    {
        // The colour must be in the sheet before Values reads it for the program, and the render
        // targets must be applied before the draw, because the device binds them lazily.
        m_Sheet.SetVector(Tintforge::GetPropertyID("_Color"), color);
        m_Device->ApplyRenderTargets();
        m_Program->program->ApplyGpuProgramGLES(m_Program->Params(), m_Program->Values(m_Sheet));
        glestests::DrawPositions(glestests::Rectangle(x0, y0, x1, y1, z));
    }

    // Compares red, green and blue only; alpha is not looked at. Blended halves need a tolerance
    // of 1, since 0.5 * 255 = 127.5 can be stored as 127 or 128.
    void ExpectRGB(int x, int y, int r, int g, int b, const char* what, int tolerance = 0)
    {
        const std::vector<uint8_t> pixel = Pixel(x, y);
        EXPECT_NEAR(pixel[0], r, tolerance) << what << " at " << x << "," << y;
        EXPECT_NEAR(pixel[1], g, tolerance) << what << " at " << x << "," << y;
        EXPECT_NEAR(pixel[2], b, tolerance) << what << " at " << x << "," << y;
    }

    std::unique_ptr<TestProgram> m_Program;
    Tintforge::PropertySheet m_Sheet;
};

TEST_F(GLES20Pixels, ClearInsideAScissorRectangle)
{
    m_Device->Clear(kClearColor, ColorRGBA(0, 0, 1, 1), 1.0f, 0);
    m_Device->SetScissorRect(8, 8, 8, 8);
    m_Device->Clear(kClearColor, ColorRGBA(1, 0, 0, 1), 1.0f, 0);
    m_Device->DisableScissor();
    // An 8 by 8 rectangle starting at 8,8 covers pixels 8 to 15 on both axes, so these four probes
    // sit directly on either side of its edges.
    ExpectRGB(8, 8, 255, 0, 0, "inside");
    ExpectRGB(15, 15, 255, 0, 0, "inside");
    ExpectRGB(7, 8, 0, 0, 255, "outside");
    ExpectRGB(16, 15, 0, 0, 255, "outside");

    // Depth cleared to 0.25 inside the rectangle only: a quad at depth 0 (window 0.5) shows outside it.
    m_Device->Clear(kClearDepth, ColorRGBA(), 1.0f, 0);
    m_Device->SetScissorRect(0, 0, 16, 32);
    m_Device->Clear(kClearDepth | kClearStencil, ColorRGBA(), 0.25f, 1);
    m_Device->DisableScissor();
    SetDepth(kFuncLess, false);
    // On the right 0.5 is less than 1, so green is drawn; on the left 0.5 is not less than 0.25,
    // so the blue stays.
    Fill(-1, -1, 1, 1, 0.0f, Vector4f(0, 1, 0, 1));
    ExpectRGB(4, 20, 0, 0, 255, "behind the cleared depth");
    ExpectRGB(24, 20, 0, 255, 0, "in front of depth 1");

    // Stencil cleared to 1 on the left half: an equal-to-1 test draws there only.
    SetDepth(kFuncDisabled, false);
    // The depth test has to be off by now, or the 0.25 still in the left half would reject the
    // white quad whatever the stencil says.
    GfxStencilState equalOne;
    equalOne.stencilEnable = 1;
    equalOne.stencilFuncFront = equalOne.stencilFuncBack = kFuncEqual;
    m_Device->SetStencilState(m_Device->CreateStencilState(equalOne), 1);
    Fill(-1, -1, 1, 1, 0.0f, Vector4f(1, 1, 1, 1));
    ExpectRGB(4, 4, 255, 255, 255, "stencil 1");
    ExpectRGB(28, 4, 0, 255, 0, "stencil 0");
}

TEST_F(GLES20Pixels, BlendStatesAndColourMasks)
{
    Fill(-1, -1, 1, 1, 0.0f, Vector4f(1, 0, 0, 1));
    GfxBlendState alpha;
    alpha.srcBlend = alpha.srcBlendAlpha = kBlendSrcAlpha;
    alpha.dstBlend = alpha.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    m_Device->SetBlendState(m_Device->CreateBlendState(alpha), 0.0f);
    Fill(-1, -1, 0, 1, 0.0f, Vector4f(0, 0, 1, 0.5f));
    // Source alpha 0.5 gives red 1 * (1 - 0.5) and blue 1 * 0.5, both about 128.
    ExpectRGB(4, 16, 128, 0, 128, "half blue over red", 1);
    ExpectRGB(28, 16, 255, 0, 0, "untouched");

    GfxBlendState additive;
    // The source factor keeps its default of one, so source and destination are simply added: red
    // 1 + 0 and green 0 + 0.5.
    additive.dstBlend = additive.dstBlendAlpha = kBlendOne;
    m_Device->SetBlendState(m_Device->CreateBlendState(additive), 0.0f);
    Fill(0, -1, 1, 1, 0.0f, Vector4f(0, 0.5f, 0, 1));
    ExpectRGB(28, 16, 255, 128, 0, "red plus half green", 1);

    GfxBlendState greenOnly;
    greenOnly.renderTargetWriteMask = kColorWriteG;
    m_Device->SetBlendState(m_Device->CreateBlendState(greenOnly), 0.0f);
    Fill(-1, -1, 1, 1, 0.0f, Vector4f(1, 1, 1, 1));
    // Red and blue keep the 128 left by the first blend, which shows that the mask holds back the
    // other channels.
    ExpectRGB(4, 16, 128, 255, 128, "only green written", 1);
}

TEST_F(GLES20Pixels, DepthStatesTestAndWrite)
{
    SetDepth(kFuncLessEqual, true);
    // Clip depth -0.5 becomes window depth 0.25 and is written; the green quad's 0.75 then fails
    // less-or-equal.
    Fill(-1, -1, 1, 1, -0.5f, Vector4f(1, 0, 0, 1));
    Fill(-1, -1, 1, 1, 0.5f, Vector4f(0, 1, 0, 1));
    ExpectRGB(16, 16, 255, 0, 0, "the far quad is hidden");
    SetDepth(kFuncAlways, false);
    Fill(-1, -1, 0, 1, 0.5f, Vector4f(0, 0, 1, 1));
    ExpectRGB(4, 16, 0, 0, 255, "always passes");
    SetDepth(kFuncLessEqual, false);
    Fill(-1, -1, 1, 1, 0.0f, Vector4f(1, 1, 0, 1));
    ExpectRGB(28, 16, 255, 0, 0, "the blue quad wrote no depth; depth 0 is behind -0.5");
    SetDepth(kFuncGreater, false);
    // The red quad's 0.25 is still stored on the right half, and 0.5 is greater than it, so the
    // quad that failed with less-or-equal now passes.
    Fill(-1, -1, 1, 1, 0.0f, Vector4f(1, 1, 1, 1));
    ExpectRGB(28, 16, 255, 255, 255, "greater than the near quad's depth");
}

TEST_F(GLES20Pixels, StencilStatesMarkAndTest)
{
    GfxStencilState mark;
    mark.stencilEnable = 1;
    mark.stencilPassOpFront = mark.stencilPassOpBack = kStencilOpReplace;
    m_Device->SetStencilState(m_Device->CreateStencilState(mark), 5);
    // Black on black: this quad changes nothing visible and leaves its mark in the stencil buffer
    // alone. With no depth test, a passed stencil test runs the pass operation, which writes the
    // reference 5.
    Fill(-1, -1, 0, 1, 0.0f, Vector4f(0, 0, 0, 1));

    GfxStencilState test;
    test.stencilEnable = 1;
    test.stencilFuncFront = test.stencilFuncBack = kFuncEqual;
    m_Device->SetStencilState(m_Device->CreateStencilState(test), 5);
    Fill(-1, -1, 1, 1, 0.0f, Vector4f(0, 1, 1, 1));
    ExpectRGB(4, 16, 0, 255, 255, "marked half");
    ExpectRGB(28, 16, 0, 0, 0, "unmarked half");

    m_Device->SetStencilState(m_Device->CreateStencilState(GfxStencilState()), 0);
    Fill(-1, -1, 1, 1, 0.0f, Vector4f(1, 1, 1, 1));
    ExpectRGB(28, 16, 255, 255, 255, "stencil off");
}

TEST_F(GLES20Pixels, RasterStatesCullAndBias)
{
    // Counter-clockwise on screen, which is the back face under the device's front-face rule.
    const std::vector<float> counterClockwise = { -1, -1, 0, 1, 1, -1, 0, 1, 1, 1, 0, 1 };
    // Four floats per vertex. This triangle fills the upper left half and the other one the lower
    // right, so pixels 4,28 and 28,4 each belong to just one of them.
    const std::vector<float> clockwise = { -1, -1, 0, 1, -1, 1, 0, 1, 1, 1, 0, 1 };
    auto draw = [&](const std::vector<float>& triangle, const Vector4f& color) {
        m_Sheet.SetVector(Tintforge::GetPropertyID("_Color"), color);
        m_Device->ApplyRenderTargets();
        m_Program->program->ApplyGpuProgramGLES(m_Program->Params(), m_Program->Values(m_Sheet));
        glestests::DrawPositions(triangle);
    };
    GfxRasterState back;
    back.cullMode = kCullBack;
    m_Device->SetRasterState(m_Device->CreateRasterState(back));
    draw(counterClockwise, Vector4f(1, 0, 0, 1));
    draw(clockwise, Vector4f(0, 1, 0, 1));
    ExpectRGB(28, 4, 0, 0, 0, "back face culled");
    ExpectRGB(4, 28, 0, 255, 0, "front face drawn");

    GfxRasterState front;
    front.cullMode = kCullFront;
    m_Device->SetRasterState(m_Device->CreateRasterState(front));
    draw(counterClockwise, Vector4f(1, 0, 0, 1));
    draw(clockwise, Vector4f(0, 0, 1, 1));
    ExpectRGB(28, 4, 255, 0, 0, "back face drawn");
    // The blue triangle is culled, so the green from the previous round is still there.
    ExpectRGB(4, 28, 0, 255, 0, "front face culled");

    // A biased quad lands behind an unbiased one at the same depth.
    GfxRasterState off;
    off.cullMode = kCullOff;
    m_Device->SetRasterState(m_Device->CreateRasterState(off));
    // Less-or-equal lets a second quad at exactly the same depth pass, so only the bias can make
    // it fail. The triangles above were drawn without depth writes, so the buffer still holds 1.
    SetDepth(kFuncLessEqual, true);
    Fill(-1, -1, 1, 1, 0.0f, Vector4f(1, 1, 1, 1));
    GfxRasterState biased = off;
    biased.depthBias = 100.0f;
    m_Device->SetRasterState(m_Device->CreateRasterState(biased));
    Fill(-1, -1, 1, 1, 0.0f, Vector4f(1, 0, 1, 1));
    ExpectRGB(16, 16, 255, 255, 255, "the biased quad fails the depth test");
    m_Device->SetRasterState(m_Device->CreateRasterState(off));
    Fill(-1, -1, 1, 1, 0.0f, Vector4f(1, 0, 1, 1));
    ExpectRGB(16, 16, 255, 0, 255, "without bias it passes");
}
}
