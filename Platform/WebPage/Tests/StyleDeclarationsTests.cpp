// Which alignment declarations are left out before the layout reads a page's styles, and that
// everything else reaches it as written.

#include <gtest/gtest.h>

#include <string>

#include "Platform/WebPage/StyleDeclarations.h"

namespace
{
TEST(StyleDeclarationsTest, OnlyAlignmentsOfUnknownValuesAreLeftOut)
{
    struct Case
    {
        const char* written;
        const char* kept;
    };
    // A dropped declaration takes its semicolon along but not the space after it, so "Text-Align:
    // CENTRE !important; width: 10px" leaves " width: 10px". Case does not matter, and
    // "!important" neither saves an unknown value nor spoils a known one. A semicolon in quotes or
    // in url() does not end a declaration, and a value with a comment in it is left alone.
    const Case cases[] = {
        {"color:red;vertical-align:midle;text-align:center", "color:red;text-align:center"},
        {"vertical-align: midle", ""},
        {"Text-Align: CENTRE !important; width: 10px", " width: 10px"},
        {"vertical-align:", ""},
        {"vertical-align: Middle !IMPORTANT", "vertical-align: Middle !IMPORTANT"},
        {"vertical-align: -2px; vertical-align: 50%; vertical-align: inherit",
         "vertical-align: -2px; vertical-align: 50%; vertical-align: inherit"},
        {"vertical-align: calc(1px + 2px); text-align: -webkit-center",
         "vertical-align: calc(1px + 2px); text-align: -webkit-center"},
        {"font-family: 'a;b'; text-align: x", "font-family: 'a;b';"},
        {"background: url(a;b.png); text-align: x", "background: url(a;b.png);"},
        {"text-align: /* ; */ centre", "text-align: /* ; */ centre"},
        {"vertical-align: midle; width: 'unclosed", " width: 'unclosed"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webpage::DropUnknownAlignments(c.written), c.kept) << c.written;
}

TEST(StyleDeclarationsTest, SheetsKeepTheirSelectorsBlocksAndStrings)
{
    // The same rule inside whole sheets: blocks within @media are reached, a brace in a quoted
    // string opens or closes nothing, a rule inside a comment is untouched, and a last block that
    // is never closed is still cleaned, leaving "i{".
    const std::string sheet = "td{vertical-align:midle;color:red}\n"
                              "@media screen{p{text-align:centre}a[title='{']{text-align:left}}\n"
                              "/* td{vertical-align:midle} */ b{content:'}'}\n"
                              "i{vertical-align:midle";
    EXPECT_EQ(webpage::DropUnknownAlignmentsInSheet(sheet), "td{color:red}\n"
                                                            "@media screen{p{}a[title='{']{text-align:left}}\n"
                                                            "/* td{vertical-align:midle} */ b{content:'}'}\n"
                                                            "i{");
    // Blocks nested past what is followed are left as written, without harm.
    std::string deep(100000, '{');
    // The rule sits under 100000 open braces. Dropping its declaration would shorten the text, so
    // an equal size shows it was left in.
    deep += "td{vertical-align:midle}";
    EXPECT_EQ(webpage::DropUnknownAlignmentsInSheet(deep).size(), deep.size());
}
}  // namespace

namespace
{
TEST(StyleDeclarationsTest, CommentMarkersBetweenRulesAreLeftOutAndNowhereElse)
{
    struct Case
    {
        const char* written;
        const char* kept;
    };
    // Only the markers go, not the text or spaces around them: "<!-- a{} --> <!-- b{} -->" keeps
    // three spaces between its rules, one from each side and one from the middle. Markers in
    // quotes or in a style comment stay, and one without a partner is still removed.
    const Case cases[] = {
        {"<!--\np { color: red }\n-->", "\np { color: red }\n"},
        {"<!-- a{} --> <!-- b{} -->", " a{}   b{} "},
        {"p { content: '<!--' } q { content: \"-->\" }", "p { content: '<!--' } q { content: \"-->\" }"},
        {"/* <!-- */ p {}", "/* <!-- */ p {}"},
        {"p { margin: 0 } <!--", "p { margin: 0 } "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webpage::DropCommentMarkers(c.written), c.kept) << c.written;
}
}  // namespace
