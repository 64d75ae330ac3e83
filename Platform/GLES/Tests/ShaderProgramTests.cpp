/*
 * Checks BuildShaderProgram against a real driver, on an ES 2 context made anew for each test. One
 * test follows a program that links, its attribute indices and the life of its stages; the other
 * makes each step fail in turn and checks the message.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <memory>
#include <string>

#include "Platform/GLES/Context.h"
#include "Platform/GLES/EGLConnection.h"
#include "Platform/GLES/ShaderProgram.h"
#include "TestSupport/RequireGL.h"

namespace
{
// Both attributes feed the output, so the linker keeps them; an unused one could be dropped and
// report location -1.
const char* const kVertex = "attribute vec2 a_First;\n"
                            "attribute vec2 a_Second;\n"
                            "varying vec2 v_Sum;\n"
                            "void main() { v_Sum = a_First + a_Second; gl_Position = vec4(a_First, 0.0, 1.0); }\n";
// Fragment shaders have no default float precision in ES, so this one declares it.
const char* const kFragment = "precision mediump float;\n"
                              "varying vec2 v_Sum;\n"
                              "void main() { gl_FragColor = vec4(v_Sum, 0.0, 1.0); }\n";

class ShaderProgramTest : public ::testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the tests can take a current
    // context for granted.
    void SetUp() override
    {
        if (!gles::GetEGLConnection().IsValid())
            STOP_WITHOUT_GL() << "no EGL display: " << gles::GetEGLConnection().error;
        context = gles::Context::Create(2);
        ASSERT_NE(context, nullptr) << gles::Context::LastError();
        ASSERT_TRUE(gles::Context::SetCurrent(context.get()));
    }
    ~ShaderProgramTest() override { gles::Context::SetCurrent(nullptr); }

    std::unique_ptr<gles::Context> context;
};

TEST_F(ShaderProgramTest, StagesLinkWithTheirAttributesWhereAsked)
{
    std::string error;
    // The indices are out of order and leave gaps, so a linker numbering from 0 by itself would
    // hardly produce them.
    const GLuint program = gles::BuildShaderProgram(kVertex, kFragment, {{3, "a_First"}, {1, "a_Second"}}, error);
    ASSERT_NE(program, 0u) << error;
    EXPECT_TRUE(error.empty()) << error;
    EXPECT_EQ(glGetAttribLocation(program, "a_First"), 3);
    EXPECT_EQ(glGetAttribLocation(program, "a_Second"), 1);
    // The stages went with the program: none is left attached to be deleted later.
    GLint attached = -1;
    glGetProgramiv(program, GL_ATTACHED_SHADERS, &attached);
    // The stages are already marked for deletion but live on while the program holds them.
    EXPECT_EQ(attached, 2);
    GLuint shaders[2] = {0, 0};
    // The names must be fetched before the program goes, as it can no longer be asked afterwards.
    glGetAttachedShaders(program, 2, nullptr, shaders);
    glDeleteProgram(program);
    for (GLuint shader : shaders)
        EXPECT_FALSE(glIsShader(shader)) << shader;
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
}

TEST_F(ShaderProgramTest, AFailureNamesWhatFailedWithTheCompilersWords)
{
    // It compiles by itself, but the vertex stage never declares v_Other, so the mismatch appears
    // only at the link. The string is a local that must outlive the table, which keeps its c_str
    // pointer.
    const std::string fragmentWithoutItsInput = "precision mediump float;\n"
                                                "varying vec3 v_Other;\n"
                                                "void main() { gl_FragColor = vec4(v_Other, 1.0); }\n";
    const struct
    {
        const char* name;
        const char* vertex;
        const char* fragment;
        const char* start;
    } cases[] = {
        {"a vertex stage that is no shader", "void main() { undeclared = 1; }", kFragment,
         "the vertex stage does not compile: "},
        {"a fragment stage that is no shader", kVertex, "void main( {", "the fragment stage does not compile: "},
        {"stages that do not fit", kVertex, fragmentWithoutItsInput.c_str(), "the program does not link: "},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(gles::BuildShaderProgram(c.vertex, c.fragment, {}, error), 0u);
        // Found at position 0 means that the message starts with the expected words; being longer
        // than them, it also carries the driver's log, whose wording varies.
        EXPECT_EQ(error.find(c.start), 0u) << error;
        EXPECT_GT(error.size(), std::string(c.start).size()) << "the compiler's log";
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    }
}
}  // namespace
