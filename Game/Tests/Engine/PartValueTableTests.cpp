// The part value table's text: the header, short and empty lines, line ends and spacing.
#include <gtest/gtest.h>

#include "Game/Contraption/PartKind.h"
#include "Game/Framework/PartValueTable.h"

namespace partvaluetabletests
{
// Joins the parsed rows into one string, so that a whole table compares with a single literal.
// std::to_string prints six decimals, which is why 1.5 is expected as 1.500000 and 7 as 7.000000.
std::string Rows(const std::string& text)
{
    std::string joined;
    for (const Game::PartValueRow& row : Game::ParsePartValueTable(text))
        joined += row.name + "=" + std::to_string(row.valueA) + "/" + std::to_string(row.valueB) + ";";
    return joined;
}

TEST(PartValueTableTest, ReadsLinesAfterTheHeaderTheWayTheyAreWritten)
{
    struct Case
    {
        const char* text;
        const char* rows;
    };
    // The first line that isn't empty is taken as the header and dropped. After it, a row needs a
    // name and two numbers: a row with fewer pieces, or with "one" or "1,5" as a number, is left
    // out without stopping the rows below it, so Rope still comes through.
    const Case cases[] = {
        {"kind a b\nWheel 1.5 2\n", "Wheel=1.500000/2.000000;"},
        {"\n\n   \nCore 1 2\nWheel 3 4", "Core=1.000000/2.000000;Wheel=3.000000/4.000000;"},  // spaces make a header
        {"head\r\nWheel 1.5 2\r\nCore 3 4\r\n", "Wheel=1.500000/2.000000;Core=3.000000/4.000000;"},
        {"head\nWheel    7   -0.25   extra pieces\n", "Wheel=7.000000/-0.250000;"},
        {"head\n\tWheel 1 2\n", "Wheel=1.000000/2.000000;"},
        {"head\nWheel 1\nCore\n\n", ""},
        {"head\nWheel one 2\nCore 1,5 2\nRope 2 3\n", "Rope=2.000000/3.000000;"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Rows(c.text), c.rows) << c.text;
}

TEST(PartValueTableTest, KindNamesAreTheEnumerationsMemberNames)
{
    EXPECT_EQ(Game::PartKindName(10)->ToUtf8(), "Core");
    EXPECT_EQ(Game::PartKindName(0)->ToUtf8(), "None");
    EXPECT_EQ(Game::PartKindName(45)->ToUtf8(), "WidePartB");
    // A number without a member gives its own digits as text.
    EXPECT_EQ(Game::PartKindName(999)->ToUtf8(), "999");
}

}  // namespace partvaluetabletests
