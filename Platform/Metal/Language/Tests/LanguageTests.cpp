/*
 * Feeds small program texts through CompileProgram and checks what comes out. Accepted programs go
 * on to TranslateToGlsl, and a headless OpenGL context then compiles the result; the layout test
 * compares offsets with fixed numbers, and the rejection test compares messages and lines. Checks
 * that need no context come before one is created, so they still count where OpenGL is absent.
 */
#include <GLES3/gl3.h>

#include "Platform/Metal/Language/GlslTranslator.h"
#include "Platform/Metal/Language/Program.h"
#include "Platform/Metal/Language/StructLayout.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"

namespace
{
// A program pair of the kind shader assets carry: a flat colour with fog anchors.
const char kVertexProgram[] = R"(#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  float4 _glesVertex [[attribute(0)]];
  float3 _glesNormal [[attribute(1)]];
};
struct xlatMtlShaderOutput {
  float4 gl_Position [[position]];
  float gl_PointSize [[point_size]];
  half4 xlv_COLOR0;
};
struct xlatMtlShaderUniform {
  float4x4 glstate_matrix_mvp;
  float4 _Color;
  half _Scale;
  bool _Flag;
};
vertex xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  _mtl_o.gl_Position = _mtl_u.glstate_matrix_mvp * _mtl_i._glesVertex;
  _mtl_o.gl_PointSize = 1.0f;
  _mtl_o.xlv_COLOR0 = half4(_mtl_u._Color * (_mtl_u._Flag ? _mtl_u._Scale : 1.0h));
  return _mtl_o;
}
)";

// The input member xlv_COLOR0 repeats the vertex output's name and type, because the two stages
// are linked together. The body gathers forms that are awkward to translate: a local named
// texture, which is also GLSL's sampling function, an integer literal scaling a float3, an
// assignment to a swizzle, a cast to void and a call to a helper function.
const char kFragmentProgram[] = R"(#include <metal_stdlib>
using namespace metal;
struct xlatMtlShaderInput {
  half4 xlv_COLOR0;
};
struct xlatMtlShaderOutput {
  half4 _glesFragData_0 [[color(0)]];
};
struct xlatMtlShaderUniform {
  float4 _Tint;
};
float4 tint(float4 c, float4 t) { return c * t; }
fragment xlatMtlShaderOutput xlatMtlMain (xlatMtlShaderInput _mtl_i [[stage_in]], constant xlatMtlShaderUniform& _mtl_u [[buffer(0)]],
    texture2d<half> _MainTex [[texture(0)]], sampler _mtlsmp__MainTex [[sampler(0)]])
{
  xlatMtlShaderOutput _mtl_o;
  float4 texture = float4(_MainTex.sample(_mtlsmp__MainTex, float2(0.5, 0.5)));
  float4 c = tint(float4(_mtl_i.xlv_COLOR0), _mtl_u._Tint) * texture;
  if (c.a < 0.01)
    discard_fragment();
  (void)texture;
  c.rgb = saturate(c.rgb * 2);
  _mtl_o._glesFragData_0 = half4(c);
  return _mtl_o;
}
)";

// Takes a program from text to GLSL. Failures of either stage end up as text in error, so that the
// tests can print them with the assertion.
bool Translate(const char* source, msl::GlslShader& shader, std::string& error)
{
    msl::Module module;
    msl::Diagnostic diagnostic;
    if (!msl::CompileProgram(source, module, diagnostic))
    {
        error = diagnostic.Format();
        return false;
    }
    // The entry is passed on as an index into the module, and a negative one means that no
    // definition has the name. Both programs above call their entry xlatMtlMain.
    const int entry = module.FindDefinition("xlatMtlMain");
    if (entry < 0)
    {
        error = "no entry";
        return false;
    }
    if (!msl::TranslateToGlsl(module, entry, shader, diagnostic))
    {
        error = diagnostic.Format();
        return false;
    }
    return true;
}

// Checks the description of the interface first and the generated text last, since a context may
// not be available.
TEST(MetalLanguage, AssetProgramsTranslateToShadersThatMesaCompilesAndLinks)
{
    msl::GlslShader vertex, fragment;
    std::string error;
    ASSERT_TRUE(Translate(kVertexProgram, vertex, error)) << error;
    ASSERT_TRUE(Translate(kFragmentProgram, fragment, error)) << error;

    // Both attributes are expected although the program never reads _glesNormal. The size checks
    // are ASSERTs because the lines after them index into the vectors.
    ASSERT_EQ(vertex.inputs.size(), 2u);
    EXPECT_EQ(vertex.inputs[1].location, 1);
    ASSERT_EQ(vertex.blocks.size(), 1u);
    // 64 + 16 + 2, padded to the widest alignment: 96 bytes.
    EXPECT_EQ(vertex.blocks[0].size, 96u);
    EXPECT_TRUE(vertex.blocks[0].plain) << "a small buffer is a plain uniform array";
    // Only the colour counts as a varying: the position and point size members go to GLSL
    // built-ins.
    ASSERT_EQ(vertex.varyings.size(), 1u);
    EXPECT_EQ(vertex.varyings[0].memberName, "xlv_COLOR0");
    ASSERT_EQ(fragment.samplers.size(), 1u);
    EXPECT_EQ(fragment.samplers[0].textureIndex, 0);
    EXPECT_EQ(fragment.colorOutputs, std::vector<int>{0});
    // Metal's clip-space depth runs from 0 to w and OpenGL's from -w to w. The expected line maps
    // one onto the other: z = 0 becomes -w, and z = w stays w.
    EXPECT_NE(vertex.source.find("gl_Position.z = 2.0 * gl_Position.z - gl_Position.w"), std::string::npos);
    // Members such as _Color begin with an underscore, so joining one to a prefix that ends in an
    // underscore would produce a reserved name.
    EXPECT_EQ(vertex.source.find("__"), std::string::npos) << "no GLSL-reserved names";

    testsupport::HeadlessGLContext gl(testsupport::HeadlessGLContext::Options{3, 0, 0});
    // Without a context the test ends here, with the checks above already done.
    if (!gl.IsValid())
        STOP_WITHOUT_GL() << gl.Error();
    std::string log;
    // Linking also catches varyings whose types differ between the stages, which compiling each
    // shader alone would miss. Both sources are printed on failure, as the log refers to their
    // lines.
    EXPECT_TRUE(gl.CompileAndLink(vertex.source, fragment.source, log)) << log << "\n"
                                                                       << vertex.source << "\n"
                                                                       << fragment.source;
}

// The members alternate narrow and wide types so that nearly every step needs padding.
TEST(MetalLanguage, MemberOffsetsFollowTheBufferLayout)
{
    msl::Module module;
    msl::Diagnostic error;
    // A text with just a struct is a complete program here; no entry function is required.
    ASSERT_TRUE(msl::CompileProgram("struct S { float a; float3 b; half c; half4 d; float2 e; float4x4 m; bool f; };",
                                    module, error))
        << error.Format();
    // Traced: a ends at 4, so b moves to 16 and ends at 32; c ends at 34, so d moves to 40; e
    // fills 48 to 56, so m moves to 64 and ends at 128, where f follows.
    EXPECT_EQ(msl::MemberOffsets(module, 0), (std::vector<uint32_t>{0, 16, 32, 40, 48, 64, 128}));
    // The bool ends at 129, and the widest alignment, 16, rounds that up to 144.
    EXPECT_EQ(msl::LayoutOf(module, msl::Type::Struct(0)).size, 144u);
}

// Each text must be refused with the expected message on the expected line.
TEST(MetalLanguage, TextsOutsideTheSubsetFailWithTheirPlace)
{
    struct Case
    {
        const char* source;
        const char* message;
        // Counted from 1 within the source, so a case with two line breaks before the fault
        // expects 3.
        int line;
    };
    // To cover a new refusal, add a row. The message is a fragment of the full one, so wording
    // around it may change freely.
    const Case cases[] = {
        {"float f(float x) { for (;;) {} }", "'for' is not supported", 1},
        {"#define X 1\n", "preprocessor directive is not supported: #define", 1},
        {"struct S { float a[4]; };", "arrays are not supported", 1},
        {"float f() {\n return y; }", "use of undeclared identifier 'y'", 2},
        {"float f(float x) { return x.y; }", "is not a struct or vector", 1},
        {"float2 f(float4 x) { return x.xyz; }", "cannot return a value of type 'float3'", 1},
        {"float f(float x) { return g(x); }\nfloat g(float x) { return x; }", "", 1},
        {"struct O { float4 p; };\nvertex O m() { O o; return o; }", "writes no [[position]]", 2},
        {"struct O { float4 p [[position]]; };\nstruct U { float4 c; };\n"
         "vertex O m(constant U& u [[buffer(0)]]) { O o; U copy = u; o.p = copy.c; return o; }",
         "can only be read through its members", 3},
        {"struct O { float4 p [[position]]; };\nstruct U { float4 c; };\n"
         "vertex O m(constant U& u [[buffer(0)]]) { O o; u.c = o.p; return o; }",
         "expression is not assignable", 3},
        {"float f(float x) { return x << 2; }", "operator '<<' is not supported", 1},
        {"float4 f(float4 x) { return x.q; }", "invalid swizzle 'q'", 1},
        {"float f(float x) { return dot(x); }", "expected 2 arguments, got 1", 1},
        {"float f(float x) { return x /* open", "unterminated /* comment", 1},
        {"float f(float x) { return x; } }", "expected a type before '}'", 1},
        {"float f(float x) { return 1.0e; }", "exponent has no digits", 1},
        {"float f(float x) { return x @ 1; }", "unexpected character '@'", 1},
    };
    for (const Case& c : cases)
    {
        // A fresh module and diagnostic for each case keep one failure from leaking into the next.
        msl::Module module;
        msl::Diagnostic error;
        // EXPECT lets the loop go on after a mismatch, and the printed source tells which row
        // failed.
        EXPECT_FALSE(msl::CompileProgram(c.source, module, error)) << c.source;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.source << " -> " << error.message;
        EXPECT_EQ(error.line, c.line) << c.source;
        EXPECT_NE(error.Format().find("program_source:"), std::string::npos);
    }
}

// GLSL ES does not convert int to float implicitly, so a translation that copied these expressions
// unchanged would not compile.
TEST(MetalLanguage, IntegerOperandsMeetFloatsAsFloatsInTheTranslation)
{
    // Each mix is a separate place for a conversion: a vector times an int, a compound assignment,
    // a call argument, the branches of a conditional and a literal inside a helper.
    const char source[] = R"(
struct I { float4 p [[attribute(0)]]; };
struct O { float4 p [[position]]; float k; };
float twice(float x) { return x * 2; }
vertex O m(I i [[stage_in]]) { O o; int n = 3; o.p = i.p * n; o.p.w += 1; o.k = n > 2 ? twice(n) : 0; return o; }
)";
    msl::Module module;
    msl::Diagnostic error;
    ASSERT_TRUE(msl::CompileProgram(source, module, error)) << error.Format();
    msl::GlslShader shader;
    ASSERT_TRUE(msl::TranslateToGlsl(module, module.FindDefinition("m"), shader, error)) << error.Format();
    testsupport::HeadlessGLContext gl(testsupport::HeadlessGLContext::Options{3, 0, 0});
    if (!gl.IsValid())
        STOP_WITHOUT_GL() << gl.Error();
    std::string log;
    // Compiling the vertex shader alone is enough, because the missing conversions would be
    // compile errors rather than link errors.
    EXPECT_TRUE(gl.CompileShader(GL_VERTEX_SHADER, shader.source, log)) << log << "\n" << shader.source;
}
}  // namespace
