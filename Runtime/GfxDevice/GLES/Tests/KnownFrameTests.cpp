/*
 * Draws one small frame that mixes scissor, culling, depth test, blending and fog, then compares
 * each pixel with a colour worked out by hand. It runs once per device version, 2 and 3, with
 * shader texts to match. ExpectedPixel holds the answer as ranges of pixel coordinates, so a
 * change to a rectangle, a depth or a colour in the test must be carried over there.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/PatchShaderFog.h"
#include "Runtime/Shaders/FastPropertyName.h"

namespace knownframetests
{
using glestests::MesaDeviceTestByVersion;
using glestests::TestProgram;

const char kTintedProgram[] =
    "!!GLES\n"
    "varying lowp vec4 vTint;\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "uniform lowp vec4 _Tint;\n"
    "void main() { vTint = _Tint; gl_Position = _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "void main() { gl_FragColor = vTint; }\n"
    "#endif\n";

// The same two programs as version-300 texts for the OpenGL ES 3.0 device.
const char kFlatColorProgram3[] =
    "!!GLES3\n"
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 _glesVertex;\n"
    "void main() { gl_Position = _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "uniform lowp vec4 _Color;\n"
    "out lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = _Color; }\n"
    "#endif\n";

// Version 300 has no varying keyword: the value is "out" in one stage and "in" in the other, so it
// can't be shared above the blocks as in the older text. The fragment output has to be declared as
// well.
const char kTintedProgram3[] =
    "!!GLES3\n"
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in highp vec4 _glesVertex;\n"
    "uniform lowp vec4 _Tint;\n"
    "out lowp vec4 vTint;\n"
    "void main() { vTint = _Tint; gl_Position = _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "in lowp vec4 vTint;\n"
    "out lowp vec4 _glesFragColor;\n"
    "void main() { _glesFragColor = vTint; }\n"
    "#endif\n";

// Clockwise on screen: the front face under the device's front-face rule.
std::vector<float> FrontRectangle(float x0, float y0, float x1, float y1, float z)
{
    // Six vertices of x, y, z, w. Both triangles wind the same way; if one were reversed, culling
    // would remove half of the rectangle.
    return { x0, y0, z, 1, x1, y1, z, 1, x1, y0, z, 1, x0, y0, z, 1, x0, y1, z, 1, x1, y1, z, 1 };
}

struct RGB
{
    int r, g, b;
};

// The frame by hand: a blue scissored left half, a red front-facing rectangle
// in front, a culled back-facing green quad, and a half-transparent fogged
// rectangle (green fogged towards blue by 3/4) behind the red one.
RGB ExpectedPixel(int x, int y)
{
    // The order of the tests stands for depth: red at z 0 hides the tinted rectangle at 0.25 where
    // they overlap. Clip x 0.5 on 32 pixels is (0.5 + 1) / 2 x 32 = 24, so red ends at column 23.
    if (x <= 23 && y <= 15)
        return { 255, 0, 0 };
    if (x >= 16 && y >= 8)
        return { 0, 96, 32 }; // 0.5 x (0, 0.75, 0.25) over black
    if (x < 16)
        return { 0, 0, 255 };
    return { 0, 0, 0 };
}

class KnownFrame : public MesaDeviceTestByVersion
{
protected:
    // Values are read from the sheet at each draw. A fogged draw must pass the variant's parameter
    // set; otherwise the program's own set is used.
    void Draw(TestProgram& program, const char* property, const Vector4f& value, const std::vector<float>& triangles,
              ProgramParamSet* params = nullptr)
    {
        m_Sheet.SetVector(Tintforge::GetPropertyID(property), value);
        m_Device->ApplyRenderTargets();
        program.program->ApplyGpuProgramGLES(params != nullptr ? *params : program.Params(), program.Values(m_Sheet));
        glestests::DrawPositions(triangles);
    }
    Tintforge::PropertySheet m_Sheet;
};

TEST_P(KnownFrame, MatchesTheImageComputedByHand)
{
    TestProgram flat(GetParam() == 3 ? kFlatColorProgram3 : glestests::kFlatColorProgram);
    TestProgram tinted(GetParam() == 3 ? kTintedProgram3 : kTintedProgram);
    ASSERT_TRUE(flat.program && flat.program->IsSupported() && tinted.program && tinted.program->IsSupported());
    ProgramParamSet fogParams;
    ASSERT_EQ(tinted.program->CreateFogVariant(kFogLinear, fogParams, *tinted.result.channels), kFogLinear);

    m_Device->BeginFrame();
    m_Device->Clear(kClearColor | kClearDepth, ColorRGBA(0, 0, 0, 1), 1.0f, 0);
    // Only the left 16 columns turn blue, and depth keeps its 1.0. The scissor must be off again
    // before drawing, or the right half would stay black.
    m_Device->SetScissorRect(0, 0, kSize / 2, kSize);
    m_Device->Clear(kClearColor, ColorRGBA(0, 0, 1, 1), 1.0f, 0);
    m_Device->DisableScissor();

    GfxRasterState cullBack;
    cullBack.cullMode = kCullBack;
    m_Device->SetRasterState(m_Device->CreateRasterState(cullBack));
    GfxDepthState depth;
    depth.depthFunc = kFuncLessEqual;
    depth.depthWrite = true;
    m_Device->SetDepthState(m_Device->CreateDepthState(depth));
    m_Device->SetBlendState(m_Device->CreateBlendState(GfxBlendState()), 0.0f);
    Draw(flat, "_Color", Vector4f(1, 0, 0, 1), FrontRectangle(-1, -1, 0.5f, 0, 0.0f));
    // At z -0.9 this quad is nearer than the red one and covers the screen, so a failure to cull
    // it would turn the picture green.
    Draw(flat, "_Color", Vector4f(0, 1, 0, 1), glestests::Rectangle(-1, -1, 1, 1, -0.9f)); // back-facing

    GfxBlendState alpha;
    alpha.srcBlend = alpha.srcBlendAlpha = kBlendSrcAlpha;
    alpha.dstBlend = alpha.dstBlendAlpha = kBlendOneMinusSrcAlpha;
    m_Device->SetBlendState(m_Device->CreateBlendState(alpha), 0.0f);
    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.color = ColorRGBA(0, 0, 1, 1);
    fog.start = 0.0f;
    fog.end = 1.0f;
    // Fog is switched on only after the opaque draws, which use the plain program and must keep
    // pure colours.
    m_Device->SetFog(fog);
    Draw(tinted, "_Tint", Vector4f(0, 1, 0, 0.5f), FrontRectangle(0, -0.5f, 1, 1, 0.25f), &fogParams);
    m_Device->DisableFog();
    m_Device->EndFrame();

    const std::vector<uint8_t> frame = m_Context->ReadPixels(0, 0, kSize, kSize);
    int mismatches = 0;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
        {
            const uint8_t* pixel = &frame[(size_t(y) * kSize + size_t(x)) * 4];
            const RGB expected = ExpectedPixel(x, y);
            // Cleared and opaque areas must match exactly. Only the blended area, with green 96,
            // may differ by 1 for rounding.
            const bool flatColour = expected.g == 0 || expected.g == 255;
            const int tolerance = flatColour ? 0 : 1;
            if (std::abs(pixel[0] - expected.r) > tolerance || std::abs(pixel[1] - expected.g) > tolerance
                || std::abs(pixel[2] - expected.b) > tolerance)
            {
                // Prints the first five bad pixels but counts them all, so a wholly wrong frame
                // doesn't flood the output.
                if (++mismatches <= 5)
                    ADD_FAILURE() << "pixel " << x << "," << y << " is " << int(pixel[0]) << "," << int(pixel[1])
                                  << "," << int(pixel[2]) << ", expected " << expected.r << "," << expected.g
                                  << "," << expected.b;
            }
        }
    EXPECT_EQ(mismatches, 0);
}

INSTANTIATE_TEST_SUITE_P(Devices, KnownFrame, ::testing::Values(2, 3), glestests::VersionName);
}
