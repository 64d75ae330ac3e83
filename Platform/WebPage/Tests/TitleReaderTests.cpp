// The page title reader: the first title element's text with references decoded and white space
// collapsed, and each unsound page read as far as it is sound with the problem named.
#include <gtest/gtest.h>

#include <string>

#include "Platform/WebPage/TitleReader.h"

namespace
{
// One page with the text and the problem that reading it must give. The problem is matched as a
// part of the message, so the wording around it can change without touching the rows.
struct Case
{
    const char* name;
    std::string page;
    std::string title;
    const char* problem;  // a part of the problem's text; "" for none
};

// The checks are EXPECTs that print the row's name, so one failing row does not hide the rows
// after it.
TEST(TitleReaderTest, TitlesAreReadAsFarAsTheyAreSound)
{
    const std::string megabyte(1 << 20, 'x');
    // Some expected strings are split, as in "\xBD" "b", because a hex escape takes every hex
    // digit that follows it and would swallow the letter.
    const Case cases[] = {
        {"plain", "<html><head><title>Level 3</title></head></html>", "Level 3", ""},
        {"none", "<html><body>no title</body></html>", "", ""},
        {"empty page", "", "", ""},
        {"attributes and case", "<TITLE lang='en' data-x=\"a>b\">Hi</TiTlE>", "Hi", ""},
        {"white space", "<title>\n  Two   words\t\r\n</title>", "Two words", ""},
        {"references", "<title>Tom &amp; Jerry &lt;3 &#9731; &#x1F600; &copy; &bogus; &#;</title>",
         "Tom & Jerry <3 \xE2\x98\x83 \xF0\x9F\x98\x80 \xC2\xA9 &bogus; &#;", ""},
        {"first of two", "<title>one</title><title>two</title>", "one", ""},
        {"nested", "<title>a<title>b</title>c</title>", "a<title>b", ""},
        {"commented out", "<!-- <title>old</title> --><title>new</title>", "new", ""},
        {"in a script", "<script>var t='<title>no</title>';</script><title>yes</title>", "yes", ""},
        {"not a title", "<titles>no</titles><title>yes</title>", "yes", ""},
        {"beyond the last code point", "<title>a&#x110000;b&#99999999999999;c</title>",
         "a\xEF\xBF\xBD" "b\xEF\xBF\xBD" "c", "names no character"},
        {"a surrogate", "<title>&#xD800;</title>", "\xEF\xBF\xBD", "names no character"},
        {"zero", "<title>&#0;</title>", "\xEF\xBF\xBD", "names no character"},
        {"not UTF-8", "<title>caf\xE9 \xC0\xAF ok</title>", "caf\xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD ok",
         "not UTF-8"},
        {"unterminated", "<title>runs to the end", "runs to the end", "not closed"},
        {"a megabyte", "<title>" + megabyte + "</title>", std::string(webpage::kMaxTitleBytes, 'x'), "was cut"},
        {"cut after a space", "<title>" + std::string(webpage::kMaxTitleBytes - 1, 'x') + " yz</title>",
         std::string(webpage::kMaxTitleBytes - 1, 'x'), "was cut"},
    };
    for (const Case& c : cases)
    {
        const webpage::PageTitle title = webpage::ReadPageTitle(c.page);
        EXPECT_EQ(title.text, c.title) << c.name;
        // find("") succeeds at 0 in any text, so a row that expects no problem needs a check of
        // its own.
        if (std::string(c.problem).empty())
            EXPECT_TRUE(title.problem.empty()) << c.name << ": " << title.problem;
        else
            EXPECT_NE(title.problem.find(c.problem), std::string::npos) << c.name << ": " << title.problem;
    }
}

TEST(TitleReaderTest, ACutTitleEndsAtACharactersEnd)
{
    // Three-byte characters: the limit falls inside one.
    std::string snowmen;
    // Steps of three bytes stop at 4107, the first multiple of 3 not below 4106. Byte 4096 is then
    // the second byte of the character that starts at 4095.
    while (snowmen.size() < webpage::kMaxTitleBytes + 10)
        snowmen += "\xE2\x98\x83";
    const webpage::PageTitle title = webpage::ReadPageTitle("<title>" + snowmen + "</title>");
    EXPECT_LE(title.text.size(), webpage::kMaxTitleBytes);
    // The cut has to back up to 4095, which is 1365 whole characters; a remainder would mean a
    // split one.
    EXPECT_EQ(title.text.size() % 3, 0u);
    // A null page gives an empty title even when the size given is not 0.
    EXPECT_EQ(webpage::ReadPageTitle(nullptr, 5).text, "");
}
}  // namespace
