#include <gtest/gtest.h>

#include <string>

#include "Platform/WebPage/MarkupTree.h"
#include "Platform/WebPage/TableNesting.h"

namespace
{
// The tables on the way down through each element's last element child.
int TablesOnTheWayDown(const webpage::MarkupNode& node)
{
    const int tables = node.name == "table" ? 1 : 0;
    for (auto child = node.children.rbegin(); child != node.children.rend(); ++child)
        if (!child->isText)
            return tables + TablesOnTheWayDown(*child);
    return tables;
}
}  // namespace

// Each level of tables in tables multiplies the layout's time: past the limit they are plain blocks.
TEST(TableNestingTest, TablesNestedPastTheLimitAreLaidOutAsBlocks)
{
    std::string html;
    for (int level = 0; level < 20; ++level)
        html += "<table><tr><td>x";
    webpage::ParsedMarkup parsed = webpage::ParseMarkup(html, webpage::MarkupLimits());
    ASSERT_EQ(TablesOnTheWayDown(parsed.root), 20);
    EXPECT_TRUE(webpage::FlattenDeepTables(parsed.root));
    EXPECT_EQ(TablesOnTheWayDown(parsed.root), webpage::kMaxTableNesting);
    EXPECT_NE(webpage::SerializeChildren(parsed.root).find("<div>x"), std::string::npos) << "their text kept";

    webpage::ParsedMarkup shallow = webpage::ParseMarkup("<table><tr><td><table><tr><td>x</table></table>",
                                                         webpage::MarkupLimits());
    EXPECT_FALSE(webpage::FlattenDeepTables(shallow.root));
    EXPECT_EQ(TablesOnTheWayDown(shallow.root), 2);
}
