/*
 * Checks the text helpers that read, skip and rewrite parts of GLSL source, mainly at their edges:
 * empty text, starts past the end and truncated directives.
 */
#include "Runtime/GfxDevice/GLSLSource.h"

#include <gtest/gtest.h>

TEST(GLSLSource, GetGLSLVersionReadsOnlyTheFirstDirective)
{
    struct Case { const char* source; size_t start; int version; };
    // Whitespace may surround the tokens, even a line break before the number, but another
    // directive in front gives 0.
    const Case cases[] = {
        { "#version 300 es\nvoid main(){}", 0, 300 },
        { " \t\r\n\v\f# \t version \n 150\n", 0, 150 },
        { "#extension GL_OES_x : enable\n#version 300 es\n", 0, 0 },
        { "void main(){}", 0, 0 },
        { "", 0, 0 },
        { "xx#version 120", 2, 120 },
        { "#versio", 0, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetGLSLVersion(c.source, c.start), c.version) << c.source;
}

TEST(GLSLSource, SkipGLSLPreambleStopsAtFirstCodeCharacter)
{
    const std::string source = "\n  #version 300 es\r#define A 1\n\n#extension X : enable\nprecision mediump float;";
    EXPECT_EQ(SkipGLSLPreamble(source, 0), source.find("precision"));
    EXPECT_EQ(SkipGLSLPreamble("#only directives", 0), std::string("#only directives").size());
    EXPECT_EQ(SkipGLSLPreamble("", 0), 0u);
    // A directive that runs to the end of the text returns the length, here 4.
    EXPECT_EQ(SkipGLSLPreamble("a #b", 1), 4u);
}

TEST(GLSLSource, ReplaceAllFromSkipsTextBeforeStartAndInsertedText)
{
    std::string text = "ab ab ab";
    // Start 1 skips the first ab; the ab inside each inserted xaby is not searched again, which
    // would never end.
    ReplaceAllFrom(text, "ab", "xaby", 1);
    EXPECT_EQ(text, "ab xaby xaby");

    std::string unchanged = "abc";
    ReplaceAllFrom(unchanged, "", "x", 0);
    EXPECT_EQ(unchanged, "abc");
    ReplaceAllFrom(unchanged, "abc", "x", 5);
    EXPECT_EQ(unchanged, "abc");
}

TEST(GLSLSource, IsArrayUniformName)
{
    bool flag = true;
    EXPECT_TRUE(IsArrayUniformName("lights[0]", 9, 1, &flag));
    EXPECT_TRUE(flag);
    EXPECT_TRUE(IsArrayUniformName("bones", 5, 4, &flag));
    EXPECT_FALSE(flag);
    // Brackets without a name in front do not make an array.
    EXPECT_FALSE(IsArrayUniformName("[0]", 3, 1, &flag));
    EXPECT_FALSE(flag);
    EXPECT_FALSE(IsArrayUniformName("color", 5, 1, nullptr));
}
