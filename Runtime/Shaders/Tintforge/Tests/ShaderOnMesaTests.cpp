// A shader text with "!!GLES" variants converted for the OpenGL ES 2.0 device
// on a headless Mesa context: the material's keywords choose the variant that
// draws, fog modes get their own parameter sets from the device, and the
// device destroys the variants with the shader.

#include <gtest/gtest.h>

#include "Runtime/GfxDevice/GLES/Tests/ColoredVertex.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "Runtime/GfxDevice/PrimitiveType.h"
#include "Runtime/GfxDevice/Programs/SubProgram.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/Tintforge/Pass.h"
#include "Runtime/Shaders/Tintforge/Program.h"
#include "Runtime/Shaders/Tintforge/ShaderRuntimeState.h"
#include "Runtime/Shaders/Tintforge/SubShader.h"
#include "TintforgeTestSupport.h"

namespace
{
const char kShader[] = R"(Shader "Mesa/Variants" {
    Properties { _Tint ("Tint", Color) = (0, 1, 0, 1) }
    SubShader { Pass {
        ZTest Always Cull Off
        Program "vp" {
            SubProgram "gles " { Keywords { "MESA_TINT_OFF" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
void main() { gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0, 0.0, 0.0, 1.0); }
#endif
" }
            SubProgram "gles " { Keywords { "MESA_TINT_ON" } "!!GLES
varying lowp vec4 vTint;
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform lowp vec4 _Tint;
void main() { vTint = _Tint; gl_Position = _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vTint; }
#endif
" }
            SubProgram "d3d9 " { "not for this device" }
        }
    } }
})";
}

class ShaderOnMesa : public glestests::MesaDeviceTest
{
protected:
    void TearDown() override
    {
        GetGlobalShaderKeywords() = ShaderKeywordSet();
        Tintforge::ResetShaderRuntimeState();
        glestests::MesaDeviceTest::TearDown();
    }

    std::vector<uint8_t> Draw(Tintforge::Pass& pass, const Tintforge::PropertySheet& sheet)
    {
        const VertexChannelBinding* channels = pass.ApplyPass(0, &sheet, 1);
        EXPECT_NE(channels, nullptr);
        std::vector<glestests::Vertex> quad = {{-1, -1, 0, 0, 0, 0, 255}, {-1, 1, 0, 0, 0, 0, 255},
                                               {1, 1, 0, 0, 0, 0, 255}, {1, -1, 0, 0, 0, 0, 255}};
        const uint16_t indices[6] = {0, 1, 2, 0, 2, 3};
        VBO* vbo = m_Device->CreateVBO();
        vbo->UpdateVertexData(glestests::MakeVertexData(quad));
        vbo->UpdateIndexData({indices, 6});
        if (channels != nullptr)
            vbo->DrawVBO(*channels, 0, 6, kPrimitiveTriangles, 0, 4);
        m_Device->DeleteVBO(vbo);
        return Pixel(16, 16);
    }
};

TEST_F(ShaderOnMesa, KeywordsChooseTheVariantAndFogModesGetTheirOwnParameters)
{
    ShaderErrorList errors;
    auto shader = TintforgeTest::Convert(kShader, errors, nullptr, kGfxRendererOpenGLES20);
    ASSERT_NE(shader, nullptr) << (errors.Size() > 0 ? errors.GetEntries().begin()->message : "");
    EXPECT_FALSE(errors.HasErrors());
    shader->PostLoad();
    Tintforge::Pass& pass = *shader->GetSubShader(0).GetPass(0);
    Tintforge::Program* vertex = pass.renderState.GetProgram(Tintforge::kProgramTypeVertex);
    ASSERT_NE(vertex, nullptr);
    ASSERT_EQ(vertex->GetVariantCount(), 2); // the d3d9 variant is not for this device
    Tintforge::PropertySheet* sheet = shader->MakeProperties();

    GetGlobalShaderKeywords().Enable(GetShaderKeywordIndex("MESA_TINT_OFF"));
    EXPECT_EQ(Draw(pass, *sheet), (std::vector<uint8_t>{255, 0, 0, 255}));
    GetGlobalShaderKeywords() = ShaderKeywordSet();
    GetGlobalShaderKeywords().Enable(GetShaderKeywordIndex("MESA_TINT_ON"));
    EXPECT_EQ(Draw(pass, *sheet), (std::vector<uint8_t>{0, 255, 0, 255}));
    sheet->SetVector(Tintforge::GetPropertyID("_Tint"), Vector4f(0, 0, 1, 1));
    EXPECT_EQ(Draw(pass, *sheet), (std::vector<uint8_t>{0, 0, 255, 255}));

    Tintforge::SubProgram* tinted = vertex->GetVariant(GetGlobalShaderKeywords().mask, nullptr);
    ASSERT_NE(tinted, nullptr);
    EXPECT_TRUE(tinted->HasPerFogParams());
    EXPECT_FALSE(tinted->IsFogParamsFilled(1));
    Tintforge::SetGlobalFogMode(1);
    pass.renderState.fogMode = -1;
    Draw(pass, *sheet);
    EXPECT_TRUE(tinted->IsFogParamsFilled(1));
    EXPECT_NE(tinted->GetParams(1).FindValueParam(Tintforge::GetPropertyID("_Tint").index, nullptr), nullptr);
    sheet->Release();
}
