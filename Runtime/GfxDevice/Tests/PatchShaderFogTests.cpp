/*
 * Feeds small GLSL vertex and fragment pairs to PatchShaderFog, which edits both strings in place
 * to add fog, and checks the result in two ways. The plain tests compare exact text: where
 * declarations land, which names are used and how the colour output is redirected. The fixture
 * tests compile and link the patched pairs in a headless GL context and stop when there is none.
 * Because the patch changes its arguments, the tests pass it copies of the shared sources.
 */
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/PatchShaderFog.h"
#include "TestSupport/GL/HeadlessGLContext.h"
#include "TestSupport/RequireGL.h"

#include <GLES2/gl2.h>
#include <gtest/gtest.h>

namespace {

// Shaders as the device's shader translator writes them: GLSL ES 1.00 and 3.00.
const char kVertex100[] =
    "attribute vec4 a_position;\n"
    "attribute vec4 a_color;\n"
    "uniform highp mat4 u_modelViewProjection;\n"
    "varying lowp vec4 v_color;\n"
    "void main() {\n"
    "  gl_Position = (u_modelViewProjection * a_position);\n"
    "  v_color = a_color;\n"
    "}\n";
// There is no default float precision in this fragment source, and GLSL ES fragment shaders have
// none built in, so declarations the patch adds must carry their own precision qualifier.
const char kFragment100[] =
    "varying lowp vec4 v_color;\n"
    "void main() {\n"
    "  gl_FragData[0] = v_color;\n"
    "}\n";
// The #version line has to stay first in a GLSL ES 3.00 source. The #define after it gives the
// patch a second directive to step over before it inserts declarations.
const char kVertex300[] =
    "#version 300 es\n"
    "#define FOG_TEST 1\n"
    "in vec4 a_position;\n"
    "in vec4 a_color;\n"
    "uniform highp mat4 u_modelViewProjection;\n"
    "out lowp vec4 v_color;\n"
    "void main() {\n"
    "  gl_Position = (u_modelViewProjection * a_position);\n"
    "  v_color = a_color;\n"
    "}\n";
const char kFragment300[] =
    "#version 300 es\n"
    "#define FOG_TEST 1\n"
    "precision mediump float;\n"
    "in lowp vec4 v_color;\n"
    "out lowp vec4 _glesFragColor;\n"
    "void main() {\n"
    "  _glesFragColor = v_color;\n"
    "}\n";

// Counts overlapping matches too, because the search resumes one character after the last hit:
// "aa" occurs twice in "aaa".
size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + 1))
        ++n;
    return n;
}

}

TEST(PatchShaderFog, Version300GetsInOutDeclarationsAfterTheDirectives)
{
    std::string vs = kVertex300, fs = kFragment300;
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogExp, true));
    // Offset of the first line that is not a directive. The text before it must stay unchanged, so
    // the same offset in the patched source is where the inserted block begins.
    const size_t codeStart = std::string(kVertex300).find("in vec4");
    // 37 is the length of the expected line with its newline; the two have to be changed together
    // or the comparison fails on length alone.
    EXPECT_EQ(vs.compare(codeStart, 37, "uniform highp vec4 _zelvo_FogParams;\n"), 0) << vs;
    EXPECT_NE(vs.find("out lowp vec4 _zelvo_FogColorPreMul;\nout lowp vec4 _zelvo_FogVar;\n"), std::string::npos);
    // Finding the text at 0 means the source starts with it. The new inputs therefore come before
    // the precision statement and cannot rely on it.
    EXPECT_EQ(fs.find("#version 300 es\n#define FOG_TEST 1\nin lowp vec4 _zelvo_FogColorPreMul;\nin lowp vec4 _zelvo_FogVar;\n"), 0u) << fs;
    // GLSL ES 3.00 dropped the varying keyword, so a single leftover would stop the shader from
    // compiling.
    EXPECT_EQ(Count(vs, "varying"), 0u);
}

TEST(PatchShaderFog, SourceWithoutVersionGetsVaryingDeclarations)
{
    std::string vs = kVertex100, fs = kFragment100;
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogLinear, false));
    // Per-pixel fog passes one float between the stages, where the per-vertex variant passes two
    // vec4 values. The trailing "attribute" shows that the original source follows the block
    // directly.
    EXPECT_EQ(vs.find("uniform highp vec4 _zelvo_FogParams;\nvarying lowp float _zelvo_FogVar;\nattribute"), 0u) << vs;
    EXPECT_EQ(fs.find("uniform lowp vec4 _zelvo_FogColor;\nvarying lowp float _zelvo_FogVar;\nvarying lowp vec4 v_color;"), 0u) << fs;
}

TEST(PatchShaderFog, LinearPerPixelGoesRightAfterThePositionLine)
{
    std::string vs = kVertex100, fs = kFragment100;
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogLinear, false));
    // The fog line reads gl_Position.z, so it has to come after the statement that writes it. With
    // z = -0.1 and w = 1.0 in the parameters, a position z of 4 gives a factor of 0.6.
    EXPECT_NE(vs.find("a_position);\n"
                      "  _zelvo_FogVar = clamp (_zelvo_FogParams.z * gl_Position.z + _zelvo_FogParams.w, 0.0, 1.0);\n"
                      "  v_color"),
              std::string::npos) << vs;
}

TEST(PatchShaderFog, FirstListedOutputWinsAndTextBeforeMainStays)
{
    std::string vs = kVertex100;
    // The comment names both outputs ahead of main, so a plain replace over the whole source would
    // damage it. Only the write inside main may be redirected.
    std::string fs =
        "// writes gl_FragData[0], not gl_FragColor\n"
        "varying lowp vec4 v_color;\n"
        "void main() {\n"
        "  gl_FragData[0] = v_color;\n"
        "}\n";
    ASSERT_TRUE(PatchShaderFog(vs, fs, kFogExp2, false));
    EXPECT_NE(fs.find("// writes gl_FragData[0], not gl_FragColor\n"), std::string::npos);
    // The shader's own write goes to a temporary declared at the top of main, so fog can be
    // applied to the finished colour before the real output is written.
    EXPECT_NE(fs.find("{\nlowp vec4 _patchFragColor;\n\n  _patchFragColor = v_color;\n"), std::string::npos) << fs;
    // mix returns its first argument at 0 and its second at 1, so a factor of 1 keeps the shader's
    // colour and 0 gives pure fog colour. The block has to sit just before the closing brace,
    // after the colour is written.
    EXPECT_NE(fs.find("_patchFragColor.rgb = mix (_zelvo_FogColor.rgb, _patchFragColor.rgb, _zelvo_FogVar); gl_FragData[0] = _patchFragColor;\n\n}"),
              std::string::npos) << fs;
    EXPECT_EQ(Count(fs, "gl_FragColor"), 1u);
}

TEST(PatchShaderFog, FailsWithoutPositionStatementOrColourOutput)
{
    struct Case { const char* vertex; const char* fragment; };
    const Case cases[] = {
        { "void main() { xlv = vec4(1.0); }\n", kFragment100 },        // no gl_Position
        { "void main() { gl_Position = vec4(1.0);\n", kFragment100 },  // nothing after the statement
        { "void main() { gl_Position = vec4(1.0)", kFragment100 },     // no semicolon
        { kVertex100, "void main() { discard; }\n" },                  // no colour output
        { kVertex100, "gl_FragColor" },                                // no main
    };
    for (const Case& c : cases)
    {
        // Only the return value is checked. What the strings hold after a failed patch is left
        // open, so callers should not count on them being unchanged.
        std::string vs = c.vertex, fs = c.fragment;
        EXPECT_FALSE(PatchShaderFog(vs, fs, kFogLinear, false)) << c.vertex << "\n" << c.fragment;
    }
}

TEST(PatchShaderFog, CanUsePerVertexFogCountsVaryings)
{
    // The caps are reached by reference and shared with other tests, so a copy is kept and put
    // back at the end. The checks in between use EXPECT, which lets a failure still reach the
    // restore.
    DeviceCaps saved = GetDeviceCaps();
    std::string source;
    for (int i = 0; i < 6; ++i)
        source += "varying lowp vec4 v" + std::to_string(i) + ";\n";
    // Contains the word without declaring anything. If it counted, there would be 7 varyings and
    // the limit of 8 below would already be too small.
    source += "// varyingless\n";
    // Per-vertex fog needs two more varyings: 6 + 2 fits in 8 but not in 7.
    GetDeviceCaps().maxVaryingVectors = 8;
    EXPECT_TRUE(CanUsePerVertexFog(source));
    GetDeviceCaps().maxVaryingVectors = 7;
    EXPECT_FALSE(CanUsePerVertexFog(source));
    GetDeviceCaps() = saved;
}

class PatchShaderFogCompile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!m_GL.IsValid())
            STOP_WITHOUT_GL() << "no headless OpenGL ES context: " << m_GL.Error();
    }
    // Built together with the fixture object, which gtest creates anew for each test, so it exists
    // before SetUp asks whether it is valid.
    testsupport::HeadlessGLContext m_GL;
};

TEST_F(PatchShaderFogCompile, EveryModeAndVariantCompilesAndLinks)
{
    struct Sources { const char* name; const char* vertex; const char* fragment; };
    const Sources sets[] = {
        { "GLSL ES 1.00", kVertex100, kFragment100 },
        { "GLSL ES 3.00", kVertex300, kFragment300 },
        { "brace right after the last statement", kVertex100, "void main(){gl_FragColor=vec4(1.0);}" },
    };
    std::string log;
    for (const Sources& set : sets)
    {
        // Building the untouched pair first means a later failure can be blamed on the patch and
        // not on the sources or the context.
        ASSERT_TRUE(m_GL.CompileAndLink(set.vertex, set.fragment, log)) << set.name << ": unpatched sources must build\n" << log;
        // Stepping with ++ relies on the fog modes being consecutive integers from kFogLinear to
        // kFogExp2.
        for (int mode = kFogLinear; mode <= kFogExp2; ++mode)
            for (bool perVertex : { false, true })
            {
                // Fresh copies for each combination; otherwise the next one would patch sources
                // that already contain fog code.
                std::string vs = set.vertex, fs = set.fragment;
                ASSERT_TRUE(PatchShaderFog(vs, fs, mode, perVertex)) << set.name;
                EXPECT_TRUE(m_GL.CompileAndLink(vs, fs, log))
                    << set.name << " mode " << mode << (perVertex ? " per-vertex" : " per-pixel") << "\n" << log << "\n" << vs << "\n" << fs;
            }
    }
}

// A control for the test above: if the context accepted broken source, the successful builds there
// would prove nothing.
TEST_F(PatchShaderFogCompile, ContextRejectsBrokenSource)
{
    std::string log;
    EXPECT_FALSE(m_GL.CompileShader(GL_FRAGMENT_SHADER, "void main() { gl_FragColor = ; }", log));
    EXPECT_FALSE(log.empty());
}
