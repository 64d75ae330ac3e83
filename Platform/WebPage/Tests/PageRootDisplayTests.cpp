#include <gtest/gtest.h>

#include <string>

#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageRenderer.h"
#include "Platform/WebPage/PageRootElement.h"

namespace
{
const char* const kDisplays[] = {"none",         "block",        "inline",       "inline-block",
                                 "inline-table", "list-item",    "table",        "table-caption",
                                 "table-cell",   "table-column", "table-column-group", "table-footer-group",
                                 "table-header-group", "table-row", "table-row-group", "contents"};

webpage::FetchResult NothingServed(const std::string&)
{
    webpage::FetchResult missing;
    missing.ok = true;
    missing.status = 404;
    return missing;
}

// Whether some pixel of the picture is mostly red: the page's marker block.
bool ShowsRed(const uikit::LayerImage& image)
{
    for (size_t at = 0; at + 3 < image.bgra.size(); at += 4)
        if (image.bgra[at + 2] > 200 && image.bgra[at + 1] < 80 && image.bgra[at] < 80)
            return true;
    return false;
}
}  // namespace

class PageRootDisplayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        webpage::SetPageSource(&NothingServed);
        webpage::SetPageLogHandler([](const std::string&) {});
    }
    void TearDown() override
    {
        webpage::SetPageSource(nullptr);
        webpage::SetPageLogHandler(nullptr);
    }

    // The page laid out and drawn; false when it shows nothing of its red block.
    static bool DrawsRed(const std::string& html)
    {
        webpage::PageRenderer renderer;
        renderer.SetDocument(html, "http://pages.test/page.html");
        renderer.SetViewport(120, 80);
        const auto picture = renderer.Draw(0, 0, 1.0, uikit::Color::White());
        EXPECT_EQ(picture->width, 120);
        EXPECT_GE(renderer.GetContentHeight(), 0);
        return ShowsRed(*picture);
    }
};

// A table's parts on the root once stopped the program inside litehtml's table repair, which wraps a
// cell or a row through its parent; every display on the root and on elements outside a table is drawn.
TEST_F(PageRootDisplayTest, EveryDisplayOnTheRootOrOnALoneElementIsDrawn)
{
    const std::string block = "<div style='width:40px;height:20px;background:#ff0000'>x</div>";
    for (const char* display : kDisplays)
    {
        SCOPED_TRACE(display);
        const std::string value = display;
        const bool hidden = value == "none";
        EXPECT_EQ(DrawsRed("<style>html{display:" + value + "}</style>" + block), !hidden);
        EXPECT_EQ(DrawsRed("<html style='display:" + value + "'><body>" + block), !hidden);
        // Every element takes it: the root, the head and its parts, the body and the block.
        DrawsRed("<style>*{display:" + value + "}</style><p>a<b>b</b></p>" + block);
        DrawsRed("<style>html,body{display:" + value + "}</style>" + block);
        // Alone inside blocks, cells, rows and inline parents, with no table around it.
        EXPECT_TRUE(DrawsRed("<span>a<i style='display:" + value + "'>b</i>c</span>" + block));
        EXPECT_TRUE(DrawsRed("<div style='display:table-cell'><p style='display:" + value + "'>x</p></div>" + block));
        EXPECT_TRUE(DrawsRed("<div style='display:table-row'><p style='display:" + value + "'>x</p></div>" + block));
        EXPECT_TRUE(DrawsRed("<table><tr><td><p style='display:" + value + "'>x</p></td></tr></table>" + block));
        DrawsRed("<div style='display:" + value + "'>" + block + "</div>");
        DrawsRed("<style>html::before,body::after{display:" + value + ";content:'x'}</style>" + block);
    }
}

TEST(PageRootElementTest, TheRootTakesABlockLevelDisplay)
{
    EXPECT_EQ(webpage::RootDisplay(litehtml::display_table_cell), litehtml::display_block);
    EXPECT_EQ(webpage::RootDisplay(litehtml::display_table_row), litehtml::display_block);
    EXPECT_EQ(webpage::RootDisplay(litehtml::display_table_row_group), litehtml::display_block);
    EXPECT_EQ(webpage::RootDisplay(litehtml::display_inline), litehtml::display_block);
    EXPECT_EQ(webpage::RootDisplay(litehtml::display_inline_table), litehtml::display_table);
    EXPECT_EQ(webpage::RootDisplay(litehtml::display_table), litehtml::display_table);
    EXPECT_EQ(webpage::RootDisplay(litehtml::display_list_item), litehtml::display_list_item);
    EXPECT_EQ(webpage::RootDisplay(litehtml::display_none), litehtml::display_none);
}
