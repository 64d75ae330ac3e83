/*
 * Checks how GLSL program texts turn into GL programs: the split into stages, the choice by header
 * and renderer, attribute and uniform setup, and fog variants. The header tests use a
 * NullGfxDevice with a chosen renderer number, GlslOnMesa draws and reads pixels back, and
 * GlslUnderRecordingGL sets up the uniforms and limits the GL reports, then inspects the calls it
 * received. Drawing follows one order: create the program, fill a value buffer from a property
 * sheet, then apply the program with its parameter set and that buffer. Fog adds a step before
 * applying, CreateFogVariant, which takes a parameter set of its own.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Runtime/GfxDevice/GLES/GlslProgramText.h"
#include "Runtime/GfxDevice/PatchShaderFog.h"
#include "Runtime/GfxDevice/VertexChannels.h"
#include "Runtime/Shaders/SortedIntSet.h"
#include "Runtime/GfxDevice/GLES/Tests/GLESTestFixtures.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "TestSupport/Log/LogMessageCapture.h"

namespace glslprogramtests
{
using glestests::MesaDeviceTest;
using glestests::RecordingDeviceTest;
using glestests::TestProgram;
using testsupport::RecordingGL;

// Parameter sets and the set of collected names are searched by the integer index of a property
// name, not by its text.
int32_t ID(const char* name)
{
    return Tintforge::GetPropertyID(name).index;
}

// ExtractDefineBlock returns the text between "#ifdef NAME" and the "#endif" that matches it, and
// leaves the text without that block in its last argument. The "#endif" after "nested;" closes
// only the inner conditional; if it ended the block, "v2;" would land in the remainder.
TEST(GlslProgramText, BlocksSplitWithNestedConditionals)
{
    const std::string text = "common;\n#ifdef VERTEX\nv1;\n#if defined(X)\nnested;\n#endif\nv2;\n#endif\n"
                             "mid;\n#ifdef FRAGMENT\nf;\n#endif\ntail;\n";
    std::string rest = text;
    const std::string vertex = ExtractDefineBlock("VERTEX", text, rest);
    // The block keeps the newline after the macro name and stops just before its "#endif". The
    // newline after that "#endif" is removed with the block, so the remainder closes up from
    // "common;" to "mid;" with no blank line between them.
    EXPECT_EQ(vertex, "\nv1;\n#if defined(X)\nnested;\n#endif\nv2;\n");
    // Input and remainder are the same string here, so the function must have taken what it needs
    // from the input before it overwrites the remainder.
    const std::string fragment = ExtractDefineBlock("FRAGMENT", rest, rest);
    EXPECT_EQ(fragment, "\nf;\n");
    EXPECT_EQ(rest, "common;\nmid;\ntail;\n");

    // No block, or no matching "#endif": an empty block and the text unchanged.
    rest = "a;\n#ifdef FRAGMENT\nb;\n";
    EXPECT_EQ(ExtractDefineBlock("VERTEX", rest, rest), "");
    EXPECT_EQ(ExtractDefineBlock("FRAGMENT", rest, rest), "");
    EXPECT_EQ(rest, "a;\n#ifdef FRAGMENT\nb;\n");
    // A block ending the text: nothing follows the "#endif".
    rest = "#ifdef VERTEX\nv;\n#endif";
    EXPECT_EQ(ExtractDefineBlock("VERTEX", rest, rest), "\nv;\n");
    EXPECT_EQ(rest, "");
}

// GLSL wants "#version" before any other statement and "#extension" before ordinary declarations,
// so the precision line cannot simply go to the top of the text. The flag picks the precision:
// false gives mediump, true gives highp.
TEST(GlslProgramText, PrecisionLineGoesAfterVersionAndExtensions)
{
    // Leading blank space and a line ending in "\r\n" are both included: the insertion point has
    // to be after the full line ending, or the "\n" would be torn from its "\r".
    const std::string text = "  \n#version 100\n#extension GL_OES_standard_derivatives : enable\r\nvoid main(){}\n";
    EXPECT_EQ(InsertPrecisionLine(text, false),
              "  \n#version 100\n#extension GL_OES_standard_derivatives : enable\r\nprecision mediump float;\n"
              "void main(){}\n");
    EXPECT_EQ(InsertPrecisionLine("void main(){}", true), "precision highp float;\nvoid main(){}");
}

// The registered device is a member of the fixture, so TearDown clears the global pointer before
// the member is destroyed.
class HeaderDispatch : public ::testing::Test
{
protected:
    void SetUp() override { SetGfxDevice(&m_Device); }
    void TearDown() override { SetGfxDevice(nullptr); }
    NullGfxDevice m_Device;
};

// Whether a text is supported depends on its header and on the current renderer number together:
// "!!GLES" passes on 8 and 10 but not on 11, while "!!GLES3" passes on 11 and fails on 8. A text
// with no known header counts as supported, and renderer 4 accepts even "ps_3_0".
TEST_F(HeaderDispatch, HeadersByRenderer)
{
    struct Case { int renderer; const char* source; bool supported; };
    const Case cases[] = {
        { 8, "!!GLES\n", true },     { 10, "!!GLES\n", true },     { 11, "!!GLES\n", false },
        { 8, "!!GLES3\n", false },   { 11, "!!GLES3\n", true },    { 8, "!!ARBvp1.0", false },
        { 8, "3.0-!!ARBfp1.0", false }, { 8, "!!GLSL", false },    { 8, "ps_3_0", false },
        { 8, "sce_gs", false },      { 16, "metal_vs", true },     { 8, "metal_fs", false },
        { 8, "anything else", true }, { 4, "!!GLES3", true },     { 4, "ps_3_0", true },
    };
    for (const Case& c : cases)
    {
        m_Device.SetRenderer(c.renderer);
        EXPECT_EQ(IsProgramSourceSupported(c.source), c.supported) << c.renderer << " " << c.source;
    }

    // A recognised header that this renderer can't run gives no program and no error either:
    // errors stays null, which sets it apart from the empty and unrecognised texts in the next
    // test.
    m_Device.SetRenderer(8);
    for (const char* source : { "!!GLES3\nvoid main(){}", "ps_2_0 x", "metal_vs", "!!ATIfs1.0 x" })
    {
        ProgramCreateResult result;
        EXPECT_EQ(CreateGpuProgramFromSource(source, result), nullptr) << source;
        EXPECT_EQ(result.errors, nullptr) << source;
    }
}

// The errors object exists only when there is something to report, so a null program alone doesn't
// tell the caller whether a message was recorded.
TEST_F(HeaderDispatch, MessagesForTextsWithoutAProgram)
{
    m_Device.SetRenderer(8);
    ProgramCreateResult empty;
    EXPECT_EQ(CreateGpuProgramFromSource("", empty), nullptr);
    ASSERT_NE(empty.errors, nullptr);
    ASSERT_EQ(empty.errors->Size(), 1u);
    EXPECT_EQ(empty.errors->GetEntries().begin()->message, "Empty program string");
    // Line -1 marks a message that belongs to no source line.
    EXPECT_EQ(empty.errors->GetEntries().begin()->line, -1);

    // "!!error" yields no program and adds no message of its own.
    ProgramCreateResult error;
    EXPECT_EQ(CreateGpuProgramFromSource("!!error", error), nullptr);
    EXPECT_EQ(error.errors, nullptr);

    // The message quotes at most the first ten characters of the text. The " ..." is added
    // regardless of length, so "abc" gets it too although nothing was cut.
    ProgramCreateResult longText, shortText;
    CreateGpuProgramFromSource("0123456789ABCDEF", longText);
    CreateGpuProgramFromSource("abc", shortText);
    EXPECT_EQ(longText.errors->GetEntries().begin()->message, "Unrecognized program string: 0123456789 ...");
    EXPECT_EQ(shortText.errors->GetEntries().begin()->message, "Unrecognized program string: abc ...");

    // An empty GLSL text is a program without GL objects that counts as supported.
    ProgramCreateResult emptyGLSL;
    // The caller owns the returned program, hence the unique_ptr.
    std::unique_ptr<GpuProgram> program(CreateGpuProgramFromSource("!!GLES", emptyGLSL));
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(program->IsSupported());
    EXPECT_EQ(program->GetKind(), kGpuProgramKindGLSL);
    EXPECT_TRUE(emptyGLSL.perFogParams);
}

// A program whose stages come from one text, with attributes of every kind.
const char kAttributeProgram[] =
    "!!GLES\n"
    "#version 100\n"
    "varying lowp vec4 vColor;\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\nattribute vec4 _glesColor;\nattribute vec4 _glesMultiTexCoord0;\n"
    "attribute vec4 _glesTANGENT;\n"
    "#if 1\n#define TANGENT_SCALE 0.5\n#endif\n"
    "void main() { vColor = _glesColor + _glesMultiTexCoord0 * 0.25 + _glesTANGENT * TANGENT_SCALE;"
    " gl_Position = _glesVertex; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "void main() { gl_FragColor = vColor; }\n"
    "#endif\n";

// Base for tests that compile real GLSL and judge the result by drawn pixels.
class GlslOnMesa : public MesaDeviceTest
{
protected:
    // Render targets are applied before the program and the draw, so the rectangle lands in the
    // target that Pixel later reads. The default z of 0.25 is the same depth the fog tests use for
    // their hand-computed factors.
    void DrawFullScreen(TestProgram& program, const Tintforge::PropertySheet& sheet, float z = 0.25f)
    {
        m_Device->ApplyRenderTargets();
        program.program->ApplyGpuProgramGLES(program.Params(), program.Values(sheet));
        glestests::DrawPositions(glestests::Rectangle(-1, -1, 1, 1, z));
    }
    // Compares red, green and blue only; alpha is not checked.
    void ExpectPixel(int x, int y, int r, int g, int b, int tolerance, const char* what)
    {
        const std::vector<uint8_t> pixel = Pixel(x, y);
        EXPECT_NEAR(pixel[0], r, tolerance) << what;
        EXPECT_NEAR(pixel[1], g, tolerance) << what;
        EXPECT_NEAR(pixel[2], b, tolerance) << what;
    }
};

// Text outside the two blocks goes to both stages, while each block reaches its own stage only.
// The attribute names decide the GL locations, so vertex data can be set up without asking each
// program where its inputs are.
TEST_F(GlslOnMesa, StagesSplitAndAttributesBindToFixedLocations)
{
    TestProgram program(kAttributeProgram);
    ASSERT_NE(program.program, nullptr);
    ASSERT_TRUE(program.program->IsSupported());
    const std::string& vertexText = program.program->GetVertexText();
    EXPECT_NE(vertexText.find("varying lowp vec4 vColor;"), std::string::npos) << "common text comes first";
    EXPECT_NE(vertexText.find("TANGENT_SCALE 0.5\n#endif"), std::string::npos) << "the nested block stays";
    EXPECT_EQ(vertexText.find("gl_FragColor"), std::string::npos);
    EXPECT_EQ(program.program->GetSourceText().find("gl_Position"), std::string::npos);
    // The stored fragment text is free of the precision line; that line is added only to what the
    // compiler gets.
    EXPECT_EQ(program.program->GetSourceText().find("precision"), std::string::npos);
    // The fragment stage compiled with its precision line after the version line, or it would not have.
    EXPECT_EQ(program.program->GetSourceText().find("\n#version 100\n"), 0u);

    const GLuint gl = program.program->GetGLProgram(0);
    EXPECT_EQ(GL().GetAttribLocation(gl, "_glesVertex"), 0);
    EXPECT_EQ(GL().GetAttribLocation(gl, "_glesColor"), 1);
    EXPECT_EQ(GL().GetAttribLocation(gl, "_glesMultiTexCoord0"), 3);
    EXPECT_EQ(GL().GetAttribLocation(gl, "_glesTANGENT"), 5);
    // The channel binding counts its inputs differently from GL locations: the vertex position is
    // location 0 but input 1, the colour 1 and 2, the first texture coordinate 3 and 5, the
    // tangent 5 and 7.
    const VertexChannelBinding& channels = *program.result.channels;
    EXPECT_EQ(channels.GetChannelOfInput(1), kVertexChannelVertex);
    EXPECT_EQ(channels.GetChannelOfInput(2), kVertexChannelColor);
    EXPECT_EQ(channels.GetChannelOfInput(5), kVertexChannelTexCoord0);
    EXPECT_EQ(channels.GetChannelOfInput(7), kVertexChannelTangent);
}

const char kUniformProgram[] =
    "!!GLES\n"
    "#ifdef VERTEX\n"
    "attribute vec4 _glesVertex;\n"
    "struct LightSource { vec4 diffuse; };\n"
    "uniform LightSource _glesLightSource[4];\n"
    "uniform highp mat4 _Warp;\n"
    "uniform highp vec4 _Offsets[3];\n"
    "uniform highp float _Scale;\n"
    "varying lowp vec4 vColor;\n"
    "void main() { vColor = _glesLightSource[2].diffuse; gl_Position = _Warp * _glesVertex * _Scale"
    " + _Offsets[0] + _Offsets[1] + _Offsets[2]; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "varying lowp vec4 vColor;\n"
    "uniform sampler2D _MainTex;\n"
    "uniform sampler2D _Detail;\n"
    "uniform lowp ivec2 _Flags;\n"
    "void main() { gl_FragColor = vColor + texture2D(_MainTex, vec2(0.5)) * texture2D(_Detail, vec2(0.5))"
    " + vec4(_Flags.x); }\n"
    "#endif\n";

// The shader reads each of its uniforms, because a linker may drop unused ones and the lookups
// below would then fail. An array becomes one parameter per element, with the index appended to
// the name: "_Offsets[1]" is found as "_Offsets1".
TEST_F(GlslOnMesa, UniformsArraysSamplersAndBuiltinNames)
{
    // The set handed to the result gathers the property names the program asks for. As the last
    // two checks show, a name such as "_Warp" is added, while the built-in light colour is left
    // out.
    SortedIntSet collected;
    ProgramCreateResult result(&collected);
    std::unique_ptr<GpuProgram> program(CreateGpuProgramFromSource(kUniformProgram, result));
    ASSERT_NE(program, nullptr);
    ASSERT_TRUE(program->IsSupported());
    ProgramParamSet& params = *result.params;
    params.EnsureReady();
    // The factory returns the base type; the cast relies on a "!!GLES" text producing a
    // GlslGpuProgramGLES.
    const GLuint gl = static_cast<GlslGpuProgramGLES*>(program.get())->GetGLProgram(0);

    const ProgramValueParam* light = params.FindValueParam(ID("zelvo_LightColor2"), nullptr);
    ASSERT_NE(light, nullptr) << "the light source is registered under its built-in name";
    EXPECT_EQ(light->index, GL().GetUniformLocation(gl, "_glesLightSource[2].diffuse"));
    for (int element = 0; element < 3; ++element)
    {
        const std::string name = "_Offsets" + std::to_string(element);
        const ProgramValueParam* offset = params.FindValueParam(ID(name.c_str()), nullptr);
        ASSERT_NE(offset, nullptr) << name;
        const std::string glName = "_Offsets[" + std::to_string(element) + "]";
        EXPECT_EQ(offset->index, GL().GetUniformLocation(gl, glName.c_str())) << name;
        EXPECT_EQ(offset->columns, 4);
    }
    const ProgramValueParam* warp = params.FindValueParam(ID("_Warp"), nullptr);
    ASSERT_NE(warp, nullptr);
    EXPECT_EQ(warp->rows, 4);
    const ProgramValueParam* flags = params.FindValueParam(ID("_Flags"), nullptr);
    ASSERT_NE(flags, nullptr);
    EXPECT_EQ(flags->type, kProgramValueInt);
    EXPECT_EQ(flags->columns, 2);
    ASSERT_EQ(params.GetTextureParams().size(), 2u);
    // Nothing is assumed about the order of the two textures, so the name is found from the
    // property index. The unit is then read back from the GL program and must equal the one stored
    // in the parameter.
    for (const ProgramTextureParam& texture : params.GetTextureParams())
    {
        const char* name = texture.nameID == ID("_MainTex") ? "_MainTex" : "_Detail";
        // Starts at -1 because a failed query leaves the variable untouched, and 0 would pass for
        // a real unit.
        GLint unit = -1;
        GL().GetUniformiv(gl, GL().GetUniformLocation(gl, name), &unit);
        EXPECT_EQ(unit, texture.unit) << name;
        EXPECT_EQ(texture.dimension, 2);
    }
    EXPECT_NE(params.GetTextureParams()[0].unit, params.GetTextureParams()[1].unit);
    EXPECT_TRUE(collected.Contains(ID("_Warp")));
    EXPECT_FALSE(collected.Contains(ID("zelvo_LightColor2")));
}

// One program is drawn twice with a changed sheet, so a value that stuck from the first draw would
// show as green at the second check.
TEST_F(GlslOnMesa, DrawsWithItsUniforms)
{
    TestProgram program(glestests::kFlatColorProgram);
    ASSERT_TRUE(program.program && program.program->IsSupported());
    Tintforge::PropertySheet sheet;
    sheet.SetVector(Tintforge::GetPropertyID("_Color"), Vector4f(0.0f, 1.0f, 0.0f, 1.0f));
    DrawFullScreen(program, sheet);
    ExpectPixel(5, 5, 0, 255, 0, 0, "green");
    sheet.SetVector(Tintforge::GetPropertyID("_Color"), Vector4f(1.0f, 0.0f, 1.0f, 1.0f));
    DrawFullScreen(program, sheet);
    ExpectPixel(20, 20, 255, 0, 255, 0, "magenta");
}

// GetGLProgram gives 0 for a mode until CreateFogVariant has built it. Creating the same variant a
// second time just returns the mode again.
TEST_F(GlslOnMesa, FogVariantsAreBuiltOnFirstUseAndDrawFoggedColours)
{
    TestProgram program(glestests::kFlatColorProgram);
    ASSERT_TRUE(program.program && program.program->IsSupported());
    Tintforge::PropertySheet sheet;
    sheet.SetVector(Tintforge::GetPropertyID("_Color"), Vector4f(1.0f, 0.0f, 0.0f, 1.0f));

    // Clip depth 0.25 with density 2 (or linear fog from 0 to 1): the fog factors by hand.
    struct Case { int mode; float factor; };
    // Linear: (1 - 0.25) / (1 - 0) = 0.75. Exp: 2 x 0.25 = 0.5, giving exp(-0.5), about 0.607.
    // Exp2 squares the 0.5 first, giving exp(-0.25), about 0.779.
    const Case cases[] = { { kFogLinear, 0.75f }, { kFogExp, std::exp(-0.5f) }, { kFogExp2, std::exp(-0.25f) } };
    for (const Case& c : cases)
    {
        ProgramParamSet fogParams;
        EXPECT_EQ(program.program->GetGLProgram(c.mode), 0u);
        EXPECT_EQ(program.program->CreateFogVariant(c.mode, fogParams, *program.result.channels), c.mode);
        EXPECT_NE(program.program->GetGLProgram(c.mode), 0u);
        EXPECT_EQ(program.program->CreateFogVariant(c.mode, fogParams, *program.result.channels), c.mode);
        EXPECT_GE(program.program->GetFogColorLocation(c.mode), 0);

        GfxFogParams fog;
        fog.mode = c.mode;
        fog.color = ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f);
        fog.start = 0.0f;
        fog.end = 1.0f;
        fog.density = 2.0f;
        m_Device->SetFog(fog);
        m_Device->ApplyRenderTargets();
        // The return value is the fog mode actually used. The parameter set passed in must be the
        // one filled for this variant.
        EXPECT_EQ(program.program->ApplyGpuProgramGLES(fogParams, program.Values(sheet)), c.mode);
        glestests::DrawPositions(glestests::Rectangle(-1, -1, 1, 1, 0.25f));
        // The factor is the share of the object's red, and the blue fog gets the rest: 0.75 gives
        // red 191 and blue 64. A tolerance of 1 allows for rounding on the GPU side.
        const int red = int(std::lround(255.0f * c.factor)), blue = int(std::lround(255.0f * (1.0f - c.factor)));
        ExpectPixel(16, 16, red, 0, blue, 1, "fogged");
    }
    m_Device->DisableFog();
}

TEST_F(GlslOnMesa, AFogModeWithoutAProgramDrawsWithoutFog)
{
    // The variant cannot compile: its fog varying is declared already.
    std::string source = glestests::kFlatColorProgram;
    // A replace of length 0 is an insertion. It needs the "_Color" declaration to be present in
    // the program text: if find returned npos, replace would throw. The extra varying does no harm
    // to the plain program, which must still be supported.
    source.replace(source.find("uniform lowp vec4 _Color;"), 0, "varying lowp vec4 _zelvo_FogVar;\n");
    TestProgram program(source);
    ASSERT_TRUE(program.program && program.program->IsSupported());
    Tintforge::PropertySheet sheet;
    sheet.SetVector(Tintforge::GetPropertyID("_Color"), Vector4f(1.0f, 1.0f, 0.0f, 1.0f));

    LogMessageCapture log;
    ProgramParamSet fogParams;
    // A failed build returns 0, marks the mode as failed and leaves no program or shader handle
    // for it, so later code can't bind a half-built variant.
    EXPECT_EQ(program.program->CreateFogVariant(kFogLinear, fogParams, *program.result.channels), 0);
    EXPECT_TRUE(program.program->HasFogFailed(kFogLinear));
    EXPECT_EQ(program.program->GetGLProgram(kFogLinear), 0u);
    EXPECT_EQ(program.program->GetVertexShader(kFogLinear), 0u);

    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.color = ColorRGBA(0.0f, 0.0f, 1.0f, 1.0f);
    fog.end = 1.0f;
    m_Device->SetFog(fog);
    m_Device->ApplyRenderTargets();
    // Fog is on, yet apply falls back to mode 0 and binds the plain program. The plain parameter
    // set goes with it.
    EXPECT_EQ(program.program->ApplyGpuProgramGLES(program.Params(), program.Values(sheet)), 0);
    EXPECT_EQ(GetGLInteger(GL_CURRENT_PROGRAM), int(program.program->GetGLProgram(0)));
    glestests::DrawPositions(glestests::Rectangle(-1, -1, 1, 1, 0.25f));
    ExpectPixel(3, 3, 255, 255, 0, 0, "unfogged, not vanished");
    m_Device->DisableFog();
}

// A text that can't be built still gives a program object, but an unsupported one with no
// parameters. CreateFogVariant has to cope with such an object and return 0.
TEST_F(GlslOnMesa, BrokenTextsGiveUnsupportedPrograms)
{
    LogMessageCapture log;
    // The single "#endif" closes the inner FRAGMENT conditional, so VERTEX has no matching end and
    // its block comes out empty.
    const std::string unbalanced = "!!GLES\n#ifdef VERTEX\nattribute vec4 _glesVertex;\n"
                                   "void main() { gl_Position = _glesVertex; }\n"
                                   "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    const std::string noBlocks = "!!GLES\nvoid main() { gl_FragColor = vec4(1.0); }\n";
    // Here the split works and the failure comes from the compiler, through the syntax error in
    // the vertex stage.
    const std::string badCode = "!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = ; }\n#endif\n"
                                "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0); }\n#endif\n";
    for (const std::string& source : { unbalanced, noBlocks, badCode })
    {
        // Cleared for each text, so an error logged for an earlier one can't satisfy the check for
        // the next.
        log.Clear();
        TestProgram program(source);
        ASSERT_NE(program.program, nullptr) << source;
        EXPECT_FALSE(program.program->IsSupported()) << source;
        EXPECT_EQ(program.result.params, nullptr) << source;
        EXPECT_TRUE(log.Contains("-------- GLSL error:")) << source;
        ProgramParamSet fogParams;
        EXPECT_EQ(program.program->CreateFogVariant(kFogLinear, fogParams, *program.result.channels), 0);
    }
}

// Shader texts here can be as short as "v" and "f": the recording GL reports the uniforms set by
// the test whatever the text says.
class GlslUnderRecordingGL : public RecordingDeviceTest
{
protected:
    std::unique_ptr<GlslGpuProgramGLES> Make(const char* source, ProgramCreateResult& result)
    {
        return std::unique_ptr<GlslGpuProgramGLES>(
            static_cast<GlslGpuProgramGLES*>(CreateGpuProgramFromSource(source, result)));
    }
};

// An array is cut at 99 elements, with one log line. The first location is 10, so the last element
// kept, "_Big98", sits at 10 + 98 = 108.
TEST_F(GlslUnderRecordingGL, LargeArraysManySamplersAndSkippedNames)
{
    m_GL.uniforms = { { "_Big[0]", 150, GL_FLOAT_VEC4, 10 },
                      { "gl_ModelViewProjectionMatrix", 1, GL_FLOAT_MAT4, 1 },
                      { "_zelvo_FogParams", 1, GL_FLOAT_VEC4, 2 },
                      { "_Ignored", 1, GL_FLOAT_MAT2, 3 } };
    for (int i = 0; i < 9; ++i)
        m_GL.uniforms.push_back({ "_Tex" + std::to_string(i), 1, GL_SAMPLER_2D, 200 + i });
    LogMessageCapture log;
    ProgramCreateResult result;
    auto program = Make("!!GLES\n#ifdef VERTEX\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n", result);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(log.CountContaining("GLSL: array sizes larger than 99 not supported"), 1u);
    ProgramParamSet& params = *result.params;
    params.EnsureReady();
    EXPECT_EQ(params.GetValueParams().size(), 99u) << "the array's elements; gl_ names, fog and mat2 are skipped";
    // Each vec4 takes 16 bytes and each texture 88, so the buffer is 1584 + 792 = 2376 bytes.
    EXPECT_EQ(params.GetValueBufferSize(), 99 * 16 + 9 * 88);
    ASSERT_NE(params.FindValueParam(ID("_Big98"), nullptr), nullptr);
    EXPECT_EQ(params.FindValueParam(ID("_Big98"), nullptr)->index, 108);
    EXPECT_EQ(params.GetTextureParams().size(), 9u);
    // One call per sampler: each is given its texture unit when the program is created, not at
    // each draw.
    EXPECT_EQ(m_GL.Count("glUniform1i"), 9u);
    EXPECT_FALSE(program->IsSupported()) << "9 samplers but 8 texture units";
}

TEST_F(GlslUnderRecordingGL, TooManyAttributesStillBuild)
{
    // The limit is set in both places, the GL's own answer and the device caps, so that they
    // agree.
    m_GL.integers[GL_MAX_VERTEX_ATTRIBS] = 8;
    GetDeviceCaps().maxVertexAttribs = 8;
    LogMessageCapture log;
    ProgramCreateResult result;
    auto program = Make("!!GLES\n#ifdef VERTEX\n_glesVertex _glesMultiTexCoord4 _glesMultiTexCoord7\n#endif\n"
                        "#ifdef FRAGMENT\nf\n#endif\n", result);
    ASSERT_NE(program, nullptr);
    EXPECT_TRUE(log.Contains("Shader uses too many vertex attributes for this platform"));
    EXPECT_TRUE(program->IsSupported()) << "the program is compiled and linked all the same";
    EXPECT_EQ(m_GL.Count("glBindAttribLocation"), 2u) << "_glesVertex and _glesMultiTexCoord4 only";
    EXPECT_EQ(m_GL.Count("glLinkProgram"), 1u);
}

// The word "texture2D" in the vertex stage is enough to trigger the check. It runs before
// compilation, so no shader is compiled at all.
TEST_F(GlslUnderRecordingGL, VertexTexturesWithoutUnitsFail)
{
    GetDeviceCaps().maxVertexTextureUnits = 0;
    LogMessageCapture log;
    ProgramCreateResult result;
    auto program = Make("!!GLES\n#ifdef VERTEX\ntexture2D\n#endif\n#ifdef FRAGMENT\nf\n#endif\n", result);
    EXPECT_TRUE(log.Contains("GLES20: vprog textures are used, but not supported.\n"));
    EXPECT_FALSE(program->IsSupported());
    EXPECT_EQ(m_GL.Count("glCompileShader"), 0u);
}

// Apply compares against what it last sent and skips what is unchanged. The exact call lists make
// both a redundant call and a lost one fail.
TEST_F(GlslUnderRecordingGL, UniformValuesAndBindsReachTheGLOnlyWhenTheyChange)
{
    m_GL.uniforms = { { "_Color", 1, GL_FLOAT_VEC4, 4 }, { "_Count", 1, GL_INT_VEC2, 6 } };
    ProgramCreateResult result;
    auto program = Make("!!GLES\n#ifdef VERTEX\nv\n#endif\n#ifdef FRAGMENT\nf\n#endif\n", result);
    ASSERT_TRUE(program->IsSupported());
    Tintforge::PropertySheet sheet;
    sheet.SetVector(Tintforge::GetPropertyID("_Color"), Vector4f(1, 2, 3, 4));
    // An integer uniform is also set through a float vector, and the fractions are cut towards
    // zero: 2.75 arrives as 2 and -1.5 as -1.
    sheet.SetVector(Tintforge::GetPropertyID("_Count"), Vector4f(2.75f, -1.5f, 0, 0));
    // The size is in bytes; storing it as 32-bit words keeps the buffer aligned for the floats and
    // integers written into it.
    std::vector<uint32_t> values(size_t(result.params->GetValueBufferSize()) / 4);
    uint8_t* buffer = reinterpret_cast<uint8_t*>(values.data());
    result.params->PrepareValues(&sheet, buffer, buffer, nullptr, nullptr);

    // Forgets the device's cached state first, so the bind below can't be skipped as already done.
    m_Device->InvalidateState();
    m_GL.ClearCalls();
    program->ApplyGpuProgramGLES(*result.params, buffer);
    EXPECT_EQ(m_GL.Texts(), (std::vector<std::string>{ "glUseProgram(" + std::to_string(program->GetGLProgram(0)) + ")",
                                                       "glUniform4fv(4, 1, 1, 2, 3, 4)",
                                                       "glUniform2iv(6, 1, 2, -1)" }));
    m_GL.ClearCalls();
    program->ApplyGpuProgramGLES(*result.params, buffer);
    EXPECT_TRUE(m_GL.Calls().empty());

    sheet.SetVector(Tintforge::GetPropertyID("_Color"), Vector4f(1, 2, 3, 5));
    result.params->PrepareValues(&sheet, buffer, buffer, nullptr, nullptr);
    program->ApplyGpuProgramGLES(*result.params, buffer);
    // Only the last component changed, yet the whole vector is sent again. "_Count" and the
    // program bind are left alone.
    EXPECT_EQ(m_GL.Texts(), (std::vector<std::string>{ "glUniform4fv(4, 1, 1, 2, 3, 5)" }));

    // Uniform values belong to the GL program object and outlast a change of binding, so losing
    // the device state calls for a new bind but not for new uploads.
    m_Device->InvalidateState();
    m_GL.ClearCalls();
    program->ApplyGpuProgramGLES(*result.params, buffer);
    EXPECT_EQ(m_GL.Count("glUseProgram"), 1u) << "after InvalidateState the bind reaches the GL again";
    EXPECT_EQ(m_GL.Count("glUniform4fv"), 0u) << "the program's own values are still in place";
}

// Equal start and end would make linear fog divide by zero, so the parameters sent for that case
// are checked one by one.
TEST_F(GlslUnderRecordingGL, LinearFogWithoutARangeAndFailedVariantsNeverRetried)
{
    m_GL.uniforms = { { "_zelvo_FogParams", 1, GL_FLOAT_VEC4, 7 }, { "_zelvo_FogColor", 1, GL_FLOAT_VEC4, 8 } };
    ProgramCreateResult result;
    auto program = Make("!!GLES\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(0.0);\n}\n#endif\n"
                        "#ifdef FRAGMENT\nvoid main() { gl_FragColor = vec4(1.0);\n}\n#endif\n", result);
    ASSERT_TRUE(program->IsSupported());
    ProgramParamSet fogParams;
    ASSERT_EQ(program->CreateFogVariant(kFogLinear, fogParams, *result.channels), kFogLinear);
    EXPECT_EQ(program->GetFogParamsLocation(kFogLinear), 7);

    GfxFogParams fog;
    fog.mode = kFogLinear;
    fog.start = fog.end = 3.0f;
    fog.density = 1.0f;
    m_Device->SetFog(fog);
    m_GL.ClearCalls();
    // No value buffer is needed, as the only uniforms are the fog's own and their values come from
    // the device's fog settings.
    program->ApplyGpuProgramGLES(fogParams, nullptr);
    const std::vector<testsupport::GLCall> sent = m_GL.CallsNamed("glUniform4fv");
    ASSERT_EQ(sent.size(), 2u);
    // The arguments are the location, the count and then the four floats, so index 2 is the first
    // fog parameter and index 4 the third.
    const std::vector<double>& params = sent[1].args;
    EXPECT_EQ(params[0], 7);
    EXPECT_FLOAT_EQ(float(params[2]), 1.2011224f);
    EXPECT_FLOAT_EQ(float(params[3]), 1.442695f);
    EXPECT_EQ(params[4], 0.0);
    // The comparison above can't tell -0.0 from 0.0 because they are equal, so the sign bit is
    // read separately.
    EXPECT_TRUE(std::signbit(params[4])) << "the third parameter is a negative zero";
    EXPECT_EQ(params[5], 0.0);

    // A variant that fails is marked and never built again.
    m_GL.linkSucceeds = false;
    LogMessageCapture log;
    EXPECT_EQ(program->CreateFogVariant(kFogExp, fogParams, *result.channels), 0);
    m_GL.ClearCalls();
    EXPECT_EQ(program->CreateFogVariant(kFogExp, fogParams, *result.channels), 0);
    EXPECT_TRUE(m_GL.Calls().empty());
    m_Device->DisableFog();
}
}
