/*
 * Checks how Format turns a template and its arguments into text, and how the exception classes
 * carry that text. Tables of cases cover placeholder options and error messages, while separate
 * tests cover long output and writing into a fixed buffer. Rendering errors surface as
 * FormatException, also when the rendering happens inside another exception's constructor.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Quillon/source/lang/Format.h"
#include "Quillon/source/lang/Throwable.h"

using lang::Format;

TEST(LangFormat, RendersPlaceholdersAndOptions)
{
    struct Case
    {
        const char* text;
        Format::Arg arg;
        const char* expected;
    };
    // Zeros before the point set a minimum width for the whole number, point and decimals
    // included: "000.0" asks for three characters, so 2.0 stays "2.0", while "0000.0" asks for
    // four and gives "02.0". The d option cuts toward zero, so -7.9 becomes -7. A brace that opens
    // nothing at the end of the text stays literal.
    const Case cases[] = {
        {"{0}", 3.0, "3"},
        {"{0}", 0.5, "0.5"},
        {"{0}", 1234567.0, "1.23457e+06"},
        {"{0,0.00}", 3.14159, "3.14"},
        {"{0,000.0}", 3.14159, "3.1"},
        {"{0,000.0}", 2.0, "2.0"},
        {"{0,0000.0}", 2.0, "02.0"},
        {"{0,#.##}", 3.14159, "3.14"},
        {"{0,x}", 255.0, "ff"},
        {"{0,X}", 255.0, "FF"},
        {"{0,d}", -7.9, "-7"},
        {"{0,5}", 0.25, "0.25"},
        {"{0}", std::string("text"), "text"},
        {"{0,0.00}", std::string("options ignored"), "options ignored"},
        {"a \\{0} b", 1.0, "a {0} b"},
        {"end {", 1.0, "end {"},
        {"} {0}", 1.0, "} 1"},
        {"a\\\\b", 1.0, "a\\b"},
        {"{0}", Format::Arg(), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.text, c.arg).format(), c.expected) << c.text;
}

TEST(LangFormat, SecondDigitIsAnOptionAndOrderFollowsIndices)
{
    // Only the first digit is the index: "{12}" picks argument 1 and takes the 2 as an option.
    EXPECT_EQ(Format("{12}", "zero", "one").format(), "one");
    EXPECT_EQ(Format("Failed to write {1} bytes to {0}", "/p", 10.0).format(), "Failed to write 10 bytes to /p");
}

TEST(LangFormat, FaultyPlaceholdersThrowWithTextAndPosition)
{
    struct Case
    {
        const char* text;
        const char* message;
    };
    // Positions count from zero. In "ab{0" the last character is at 3, and in "x{}" the closing
    // brace stands at 2 where a digit was due. The last case fails because a single argument is
    // supplied, so index 1 is out of range.
    const Case cases[] = {
        {"ab{0", "Failed to format \"ab{0\", '}' not found after 3"},
        {"x{}", "Failed to format \"x{}\", argument index not found at 2"},
        {"{a}", "Failed to format \"{a}\", digit expected at 1"},
        {"  {1}", "Failed to format \"  {1}\", invalid argument index at 3"},
    };
    for (const Case& c : cases)
    {
        try
        {
            Format(c.text, 1.0).format();
            // Reached only if no exception came, which would otherwise let the case pass
            // unnoticed.
            ADD_FAILURE() << c.text;
        }
        catch (const lang::FormatException& e)
        {
            EXPECT_STREQ(e.what(), c.message);
        }
    }
}

TEST(LangFormat, FaultyFormatSurfacesFromExceptionConstructor)
{
    EXPECT_THROW(lang::Exception(Format("bad {x")), lang::FormatException);
    try
    {
        // The FormatException leaves while the operand is still being constructed, so the
        // lang::Exception itself is never thrown.
        throw lang::Exception(Format("bad {3}", 1.0));
    }
    catch (const lang::FormatException& e)
    {
        EXPECT_NE(std::string(e.what()).find("invalid argument index"), std::string::npos);
    }
}

TEST(LangFormat, LongRenderingGrowsTheBuffer)
{
    const std::string longText(1500, 'q');
    const std::string rendered = Format("<{0}>", longText).format();
    EXPECT_EQ(rendered, "<" + longText + ">");
}

TEST(LangFormat, SmallBufferHoldsTerminatedPrefix)
{
    char buffer[6];
    // Filling with a visible character means that a missing terminator would show in the string
    // comparison.
    std::memset(buffer, 'X', sizeof(buffer));
    // The full text "value=abcdef!" has 13 characters. Six bytes hold five of them and the
    // terminator.
    const int32_t needed = Format("value={0}!", "abcdef").format(buffer, sizeof(buffer));
    EXPECT_GT(needed, 6);
    EXPECT_STREQ(buffer, "value");

    char exact[32];
    // "n=12" is four characters, so the result of 5 counts the terminator as well.
    EXPECT_EQ(Format("n={0}", 12.0).format(exact, sizeof(exact)), 5);
    EXPECT_STREQ(exact, "n=12");
}

TEST(LangThrowable, EveryClassCarriesItsMessage)
{
    const Format format("code {0}", 42.0);
    EXPECT_STREQ(lang::Throwable(format).what(), "code 42");
    EXPECT_STREQ(lang::Exception(format).what(), "code 42");
    EXPECT_STREQ(lang::FormatException(format).what(), "code 42");
    EXPECT_STREQ(lang::ThreadInterruptedException(format).what(), "code 42");
    lang::Exception copy(format);
    // The exception keeps the template and its arguments besides the rendered text, so both can
    // still be read from it.
    EXPECT_EQ(copy.getMessage().getText(), "code {0}");
    EXPECT_EQ(copy.getMessage().getArg(0).number, 42.0);
}
