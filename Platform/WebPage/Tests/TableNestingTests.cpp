/*
 * Checks that tables nested too deep are turned into plain blocks, whether the markup nests them
 * or a style sheet makes them tables. The first test works on the parsed tree alone; the second
 * goes through the renderer and judges by the log and the drawn pixels. That second test installs
 * a page source and a log handler that would outlive it, so it takes both out again at its end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/WebPage/MarkupTree.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageRenderer.h"
#include "Platform/WebPage/TableNesting.h"

namespace
{
// The tables on the way down through each element's last element child.
int TablesOnTheWayDown(const webpage::MarkupNode& node)
{
    const int tables = node.name == "table" ? 1 : 0;
    // Goes from the back past text nodes and follows one element only, which is enough here
    // because each deeper table is in its parent's last element.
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
    // Nothing is closed, so each new table lands in the cell of the one before: 20 levels.
    for (int level = 0; level < 20; ++level)
        html += "<table><tr><td>x";
    webpage::ParsedMarkup parsed = webpage::ParseMarkup(html, webpage::MarkupLimits());
    ASSERT_EQ(TablesOnTheWayDown(parsed.root), 20);
    EXPECT_TRUE(webpage::FlattenDeepTables(parsed.root));
    EXPECT_EQ(TablesOnTheWayDown(parsed.root), webpage::kMaxTableNesting);
    EXPECT_NE(webpage::SerializeChildren(parsed.root).find("<div>x"), std::string::npos) << "their text kept";

    webpage::ParsedMarkup shallow = webpage::ParseMarkup("<table><tr><td><table><tr><td>x</table></table>",
                                                         webpage::MarkupLimits());
    // False means nothing had to be changed, and both tables are still there.
    EXPECT_FALSE(webpage::FlattenDeepTables(shallow.root));
    EXPECT_EQ(TablesOnTheWayDown(shallow.root), 2);
}

namespace
{
// Kept outside the test so that a log handler without captures can reach it. It lives as long as
// the program, hence the clearing before use.
std::vector<std::string>& NestingLog()
{
    static std::vector<std::string> lines;
    return lines;
}

webpage::FetchResult NestingSheets(const std::string& url)
{
    webpage::FetchResult result;
    // A 404 is still an answer, so ok stays true and the status alone tells the sheet from an
    // address that is not served.
    result.ok = true;
    result.status = url == "http://pages.test/tables.css" ? 200 : 404;
    if (result.status == 200)
        result.body = "div{display:table} body{margin:0;background:#ff0000}";
    return result;
}
}  // namespace

// The same by style: nested blocks that a linked sheet makes tables; the sheet still holds when the
// page is parsed again (its scripts changed it).
TEST(TableNestingTest, TablesNestedByTheirStylePastTheLimitAreLaidOutAsBlocks)
{
    NestingLog().clear();
    webpage::SetPageSource(&NestingSheets);
    webpage::SetPageLogHandler([](const std::string& line) { NestingLog().push_back(line); });
    std::string html = "<link rel=stylesheet href='tables.css'>";
    for (int level = 0; level < 20; ++level)
        html += "<div>x";
    webpage::PageRenderer renderer;
    renderer.SetDocument(html, "http://pages.test/page.html");
    renderer.SetViewport(200, 100);
    // A height needs a finished layout, so the line about the cut must be in the log by now.
    EXPECT_GT(renderer.GetContentHeight(), 0);
    ASSERT_EQ(NestingLog().size(), 1u);
    EXPECT_NE(NestingLog()[0].find("cut to its limits (tables nested more than four deep)"), std::string::npos) << NestingLog()[0];
    for (int again = 0; again < 2; ++again)
    {
        const auto picture = renderer.Draw(0, 0, 1.0, uikit::Color::White());
        // Pixels are stored blue, green, red, alpha. Red 255 with green 0 is the sheet's
        // background; the white handed to Draw would give green 255.
        EXPECT_EQ(picture->bgra[2], 255) << "the linked sheet's background, parse " << again;
        EXPECT_EQ(picture->bgra[1], 0);
        // Replaces the markup but not the document's address, so the next round draws from a fresh
        // parse of the changed page.
        renderer.SetMarkup(html + "<p>changed</p>");
    }
    EXPECT_EQ(NestingLog().size(), 1u) << "nothing refused on the next parse";
    webpage::SetPageLogHandler(nullptr);
    webpage::SetPageSource(nullptr);
}
