/*
 * Serves small HTML pages from memory, renders each one into a 200 by 150 bitmap and checks the
 * result by reading single pixels, content sizes, tap results and log lines. The fixture routes
 * page fetches and log lines to test doubles before a test and unhooks them afterwards, since both
 * are set through free functions rather than on a renderer. A test registers the resources it
 * needs, calls the fixture's Draw, then samples the returned image or queries the same renderer,
 * which still holds that document. Expected coordinates are worked out by hand from the sizes in
 * the markup.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageRenderer.h"
#include "Platform/WebPage/Tests/ServedPages.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace {

// Channels are ints so that tests can add them without casts and a failure prints numbers; a
// uint8_t would be streamed as a character.
struct Pixel
{
    int r, g, b, a;
    bool operator==(const Pixel& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// GoogleTest finds this through the argument's namespace and uses it to print both pixels when an
// EXPECT_EQ fails.
std::ostream& operator<<(std::ostream& out, const Pixel& p)
{
    return out << "(" << p.r << "," << p.g << "," << p.b << "," << p.a << ")";
}

const Pixel kWhite{255, 255, 255, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kBlack{0, 0, 0, 255}, kYellow{255, 255, 0, 255};

Pixel At(const uikit::LayerImage& image, int x, int y)
{
    // The buffer holds four bytes per pixel with rows packed without padding, in blue, green, red,
    // alpha order, hence p[2] for red below. Nothing checks the range: x and y must lie inside the
    // image.
    const std::uint8_t* p = image.bgra.data() + (static_cast<size_t>(y) * image.width + x) * 4;
    return Pixel{p[2], p[1], p[0], p[3]};
}

// Pixels of a row that are mostly the colour's own channel: text drawn in it, antialiased.
bool RowHasInk(const uikit::LayerImage& image, int y, int channel)
{
    // The channel is 0 for red, 1 for green, anything else for blue. White fails because its other
    // two channels add up to 510, and faint antialiased edges fail too, so a row counts only if
    // some pixel is close to the full colour.
    for (int x = 0; x < image.width; ++x)
    {
        const Pixel p = At(image, x, y);
        const int own = channel == 0 ? p.r : channel == 1 ? p.g : p.b;
        const int others = channel == 0 ? p.g + p.b : channel == 1 ? p.r + p.b : p.r + p.g;
        if (own > 200 && others < 200)
            return true;
    }
    return false;
}

using servedpages::Serve;
using servedpages::Served;

// The log handler appends here and the tests read from here. The list outlives each test, so it
// has to be cleared before a count or an index into it means anything.
std::vector<std::string>& LoggedLines()
{
    static std::vector<std::string> lines;
    return lines;
}

}

// GoogleTest builds a new fixture object for every test, so the renderer starts fresh each time,
// while the served pages and the logged lines are shared and are emptied in SetUp.
class PageRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Served().clear();
        LoggedLines().clear();
        webpage::SetPageSource(&Serve);
        webpage::SetPageLogHandler([](const std::string& line) { LoggedLines().push_back(line); });
    }
    void TearDown() override
    {
        webpage::SetPageSource(nullptr);
        webpage::SetPageLogHandler(nullptr);
    }

    static void ServeBody(const std::string& url, const std::string& body) { servedpages::ServeBody(url, body); }

    std::shared_ptr<uikit::LayerImage> Draw(const std::string& html, int scrollY = 0, int width = 200, int height = 150)
    {
        m_Renderer.SetDocument(html, "http://pages.test/page.html");
        m_Renderer.SetViewport(width, height);
        return m_Renderer.Draw(0, scrollY, 1.0, uikit::Color::White());
    }

    webpage::PageRenderer m_Renderer;
};

TEST_F(PageRendererTest, BlocksStackAndTextIsDrawnInItsColourAtItsRows)
{
    const std::string page =
        "<html><head><title>Blocks</title><style>body{margin:0} p{margin:0;color:#0000ff;font-size:20px}</style>"
        "<script>document.write('never drawn')</script></head><body>"
        "<div style='height:40px;background-color:#ff0000'></div><div style='height:30px;background:#00ff00'></div>"
        "<p>Hello</p></body></html>";
    const auto image = Draw(page);
    ASSERT_EQ(image->width, 200);
    ASSERT_EQ(image->height, 150);
    EXPECT_EQ(At(*image, 100, 0), kRed);
    EXPECT_EQ(At(*image, 100, 39), kRed);
    EXPECT_EQ(At(*image, 100, 40), kGreen);
    EXPECT_EQ(At(*image, 100, 69), kGreen);
    EXPECT_EQ(m_Renderer.GetTitle(), "Blocks");
    // The paragraph's line is the 20 px font's height below the blocks: ink only there, and in blue.
    bool inkInLine = false;
    // The blocks take rows 0 to 69, so the text line starts at row 70. The search covers rows 70
    // to 93 and the check for no ink starts at 96.
    for (int y = 70; y < 70 + 24; ++y)
        inkInLine = inkInLine || RowHasInk(*image, y, 2);
    EXPECT_TRUE(inkInLine);
    for (int y = 96; y < 150; ++y)
        EXPECT_FALSE(RowHasInk(*image, y, 2)) << "row " << y << ": nothing below the text (nor the script's)";
    EXPECT_EQ(At(*image, 199, 149), kWhite);
    // 70 rows of blocks plus a 23 px line for the 20 px font; a change in font metrics or line
    // height shows up here first.
    EXPECT_EQ(m_Renderer.GetContentHeight(), 70 + 23);

    // Scrolled down by 40, the green block is at the top.
    const auto scrolled = m_Renderer.Draw(0, 40, 1.0, uikit::Color::White());
    EXPECT_EQ(At(*scrolled, 100, 0), kGreen);
}

TEST_F(PageRendererTest, BordersWithRadiiBackgroundsAndClipping)
{
    // With its 4 px borders the first box is 108 by 68 and covers x 10 to 117 and y 10 to 77. The
    // clipped box then takes rows 78 to 107, and the last one has 10 empty rows, 108 to 117, above
    // its 6 px border at 118 to 123.
    const auto image = Draw(
        "<body style='margin:0;padding-top:10px'>"
        "<div style='margin:0 10px;width:100px;height:60px;border:4px solid #000000;border-radius:20px;"
        "background-color:#ffff00'></div>"
        "<div style='width:50px;height:30px;overflow:hidden'><div style='width:200px;height:200px;background:#f00'>"
        "</div></div><div style='height:10px;border-bottom:6px solid #0000ff'></div></body>");
    EXPECT_EQ(At(*image, 10 + 54, 11), kBlack) << "the top border's middle";
    EXPECT_EQ(At(*image, 10 + 54, 10 + 4 + 30), kYellow) << "the background inside";
    // The corner's circle has radius 20 and its centre near (30, 30), so (11, 11) is about 26 px
    // away and falls outside the curve.
    EXPECT_EQ(At(*image, 11, 11), kWhite) << "the rounded corner leaves the page showing";
    EXPECT_EQ(At(*image, 10 + 2, 10 + 34), kBlack) << "the left border";
    // The second box's child is cut at its 50 x 30.
    const int top = 10 + 68;
    EXPECT_EQ(At(*image, 25, top + 15), kRed);
    EXPECT_EQ(At(*image, 100, top + 15), kWhite);
    EXPECT_EQ(At(*image, 25, top + 35), kWhite);
    // A border on one side alone runs to the box's ends, square.
    EXPECT_EQ(At(*image, 0, top + 30 + 10), kBlue);
    EXPECT_EQ(At(*image, 199, top + 30 + 15), kBlue);
    EXPECT_EQ(At(*image, 100, top + 30 + 9), kWhite);
}

TEST_F(PageRendererTest, ImagesAreDrawnAndMissingOnesKeepTheirPlace)
{
    imagefiles::PNGFileDescription png;
    png.width = 40;
    png.height = 20;
    // Colour type 2 is plain RGB, so each pixel appended below is three bytes: red for the left 20
    // columns, blue for the right 20.
    png.colorType = 2;
    for (int y = 0; y < png.height; ++y)
    {
        png.rows.emplace_back();
        for (int x = 0; x < png.width; ++x)
            png.rows.back().insert(png.rows.back().end(), {uint8_t(x < 20 ? 255 : 0), 0, uint8_t(x < 20 ? 0 : 255)});
    }
    const std::vector<uint8_t> file = imagefiles::WritePNGFile(png);
    ServeBody("http://pages.test/pic.png", std::string(file.begin(), file.end()));
    // The length is the 8-byte PNG signature plus 10 characters of text: the file announces itself
    // as a PNG but has no valid chunks after that.
    ServeBody("http://pages.test/corrupt.png", std::string("\x89PNG\r\n\x1a\nnot really", 18));
    const std::vector<uint8_t> jpeg = imagefiles::WriteJPEGFile(40, 10, 3, std::vector<uint8_t>(40 * 10 * 3, 0));
    ServeBody("http://pages.test/dark.jpg", std::string(jpeg.begin(), jpeg.end()));
    // As blocks the images stack without line gaps: rows 0 to 19, 20 to 39 and 40 to 59, then the
    // green bar at 60 to 69 and the JPEG from 70. The two broken images hold their rows through
    // their width and height attributes.
    const auto image = Draw("<body style='margin:0'><style>img{display:block}</style>"
                            "<img src='pic.png'><img src='gone.png' width='40' height='20'>"
                            "<img src='corrupt.png' width='40' height='20'>"
                            "<div style='height:10px;background:#00ff00'></div><img src='dark.jpg'></body>");
    EXPECT_EQ(At(*image, 5, 10), kRed) << "the image at its own size";
    EXPECT_EQ(At(*image, 35, 10), kBlue);
    EXPECT_EQ(At(*image, 20, 30), kWhite) << "a missing image draws nothing";
    EXPECT_EQ(At(*image, 20, 50), kWhite) << "nor does a corrupt one";
    EXPECT_EQ(At(*image, 20, 65), kGreen) << "the block after them, below their three rows";
    const Pixel dark = At(*image, 20, 75);
    // JPEG is lossy, so black is checked with a tolerance instead of exactly.
    EXPECT_LT(dark.r + dark.g + dark.b, 30) << "a JPEG image below it";
    // An ASSERT, because the next lines index the list. The order matters as well: the missing
    // image is reported before the corrupt one.
    ASSERT_EQ(LoggedLines().size(), 2u);
    EXPECT_NE(LoggedLines()[0].find("gone.png left out: status 404"), std::string::npos) << LoggedLines()[0];
    EXPECT_NE(LoggedLines()[1].find("corrupt.png left out"), std::string::npos);
}

TEST_F(PageRendererTest, ListMarkersAreDrawnBeforeTheirItems)
{
    const auto image = Draw("<body style='margin:0;color:#000'><ul style='margin:0'><li>One</li></ul>"
                            "<ol style='margin:0'><li>Two</li></ol></body>");
    bool discLeftOfText = false;
    // Each item is taken as a 19 px line, and both windows end at x 37 so that the item's own text
    // is not counted as its marker. Testing red alone is enough for black on white.
    for (int y = 0; y < 19; ++y)
        for (int x = 20; x < 38; ++x)
            discLeftOfText = discLeftOfText || At(*image, x, y).r < 80;
    EXPECT_TRUE(discLeftOfText) << "a disc in the first item's indent";
    bool numberLeftOfText = false;
    for (int y = 19; y < 38; ++y)
        for (int x = 10; x < 38; ++x)
            numberLeftOfText = numberLeftOfText || At(*image, x, y).r < 80;
    EXPECT_TRUE(numberLeftOfText) << "the number in the second list's indent";
}

TEST_F(PageRendererTest, TheSamePageGivesTheSamePixels)
{
    const std::string page = "<h1>Channel</h1><p style='color:#336699'>Some <b>bold</b> and <i>italic</i> text, "
                             "<a href='x'>a link</a>, wrapped over lines of a narrow page.</p>";
    const auto first = Draw(page);
    // A second renderer, so the match cannot come from anything the first one kept.
    webpage::PageRenderer other;
    other.SetDocument(page, "http://pages.test/page.html");
    other.SetViewport(200, 150);
    const auto second = other.Draw(0, 0, 1.0, uikit::Color::White());
    EXPECT_EQ(first->bgra, second->bgra);
    bool anyInk = false;
    // Guards against two equally blank images passing. Index i is the blue byte, and the
    // paragraph's #336699 has blue 153, so its text does not satisfy the test by itself.
    for (size_t i = 0; i < first->bgra.size(); i += 4)
        anyInk = anyInk || first->bgra[i] < 128;
    EXPECT_TRUE(anyInk);
}

TEST_F(PageRendererTest, ATapOnALinkFollowsItAndATapBesideItDoesNot)
{
    // The image is dropped; the call is made for the document and viewport that the taps below
    // work on.
    Draw("<body style='margin:0'><a href='next.html' style='display:block;width:100px;height:30px'>Go</a>"
         "<a href='js-call:Tamber.Platform.Channel.close'>Back</a>"
         "<form action='/search'><input type='hidden' name='q' value='a b'><input name='empty'>"
         "<input type='checkbox' name='off'><input type='checkbox' name='on' checked>"
         "<button style='display:block;width:80px;height:20px' name='go' value='1'>Find</button></form></body>");
    EXPECT_EQ(m_Renderer.Tap(10, 10, 0, 0).href, "next.html");
    const webpage::PageTap beside = m_Renderer.Tap(150, 10, 0, 0);
    EXPECT_EQ(beside.href, "");
    EXPECT_FALSE(beside.submitsForm);
    EXPECT_EQ(m_Renderer.Tap(5, 35, 0, 0).href, "js-call:Tamber.Platform.Channel.close");
    // The last argument is the vertical scroll: row 40 scrolled by 10 is page row 50, past the
    // link's line that starts at row 30.
    EXPECT_EQ(m_Renderer.Tap(5, 40, 0, 10).href, "") << "scrolled, the same point is below the link";
    // The button's top depends on the height of the inputs before it, so the scan takes the first
    // row that submits. Zero means none was found.
    int buttonY = 0;
    for (int y = 40; y < 120 && buttonY == 0; ++y)
        if (m_Renderer.Tap(10, y, 0, 0).submitsForm)
            buttonY = y;
    ASSERT_NE(buttonY, 0) << "the button sends its form";
    const webpage::PageTap submit = m_Renderer.Tap(10, buttonY, 0, 0);
    EXPECT_EQ(submit.form.action, "/search");
    EXPECT_EQ(submit.form.method, "get");
    // Fields come in document order: the empty text input is sent, the unchecked box is not, a
    // checked box without a value sends "on", and the pressed button adds its own pair. The
    // parentheses keep the macro from splitting the type at its comma.
    EXPECT_EQ(submit.form.fields,
              (std::vector<std::pair<std::string, std::string>>{{"q", "a b"}, {"empty", ""}, {"on", "on"}, {"go", "1"}}));
}

TEST_F(PageRendererTest, BadPagesAreDrawnWithinTheirLimits)
{
    struct Case
    {
        const char* name;
        std::string html;
        // Logged, when the case must say so.
        const char* logged;
        int maxContentWidth;
        int maxContentHeight;
    };
    std::string deep;
    // The divs are never closed, so each nests in the one before and adds 1 px of padding. Uncut,
    // the text would sit some 20,000 px to the right, far beyond the 457 px allowed below.
    for (int i = 0; i < 20000; ++i)
        deep += "<div style='padding-left:1px'>";
    deep += "bottom";
    // The two sheets import each other, so loading ends only if a repeated address is noticed.
    ServeBody("http://pages.test/a.css", "@import url(b.css); body { color: #123456 }");
    ServeBody("http://pages.test/b.css", "@import url('a.css'); p { margin: 0 }");
    ServeBody("http://pages.test/huge.css", std::string(50u << 20, ' '));
    const Case cases[] = {
        {"unclosed and misnested", "<div><p>one<b>two<i>three</b>four</p></div><table><tr><td>cell<td>next", nullptr,
         200, 400},
        {"bogus entities", "<p>&bogus; &#xFFFFFFFF; &#0; &amp &#x110000; &lt</p>", nullptr, 200, 400},
        {"an empty document", "", nullptr, 200, 16},
        {"20,000 elements deep", deep, "cut to its limits (depth", 200 + 257, 20000},
        {"a huge width in an attribute", "<img src='gone.png' width='1000000000' height='1000000000'>", nullptr,
         8192 + 32, 8192 + 32},
        {"a huge width in style", "<div style='width:1000000000px;height:1e9px;margin-left:-1000000000px'></div>",
         nullptr, 100000 + 16, 100000 + 16},
        {"an import loop", "<link rel='stylesheet' href='a.css'><p>text</p>", "loaded before (an import loop)", 200, 400},
        {"a 50 MB style sheet", "<link rel='stylesheet' href='huge.css'><p>text</p>", "huge.css left out", 200, 400},
    };
    for (const Case& c : cases)
    {
        // Otherwise a line logged by an earlier case could satisfy this one.
        LoggedLines().clear();
        const auto image = Draw(c.html);
        // The image keeps the viewport's size however large the content claims to be.
        EXPECT_EQ(image->width, 200) << c.name;
        EXPECT_EQ(image->height, 150) << c.name;
        EXPECT_LE(m_Renderer.GetContentWidth(), c.maxContentWidth) << c.name;
        EXPECT_LE(m_Renderer.GetContentHeight(), c.maxContentHeight) << c.name;
        // A case without an expected text passes whatever was logged, and starting at true also
        // keeps the null pointer from reaching find.
        bool logged = c.logged == nullptr;
        for (const std::string& line : LoggedLines())
            logged = logged || line.find(c.logged) != std::string::npos;
        EXPECT_TRUE(logged) << c.name;
    }
}

// A declaration whose value is none of its property's is ignored, as a browser ignores it: a cell
// of a full-page table keeps the middle its row group hands down, wherever the style is written.
TEST_F(PageRendererTest, AnAlignmentOfAnUnknownValueIsIgnored)
{
    servedpages::ServeRedPicture("http://pages.test/pic.png");
    ServeBody("http://pages.test/cell.css", "td { vertical-align: midle !important }");

    const std::string full = "<style>html,body{height:100%;margin:0}</style>";
    // The string ends inside the open style attribute and the picture string begins with the quote
    // that closes it, so a case can slip a declaration in between.
    const std::string table = "<table style='height:100%;width:100%'><tr><td style='text-align:center;";
    const std::string picture = "'><img src='pic.png'></td></tr></table>";
    struct Case
    {
        const char* name;
        std::string page;
        int left;
        int top;
    };
    // Centred in 200 px, a left edge at 80 means a picture 40 px wide. The top tells the outcomes
    // apart: 65 when the bad value is ignored and the middle stays, 3 when a valid top applies. In
    // the last case the inner div keeps the centring it inherits.
    const Case cases[] = {
        {"in the cell's own style", full + table + "vertical-align:midle" + picture, 80, 65},
        {"in a sheet's @media block", full + "<style>@media screen { td { vertical-align: midle } }</style>" + table + picture,
         80, 65},
        {"in an imported sheet", full + "<link rel='stylesheet' href='cell.css'>" + table + picture, 80, 65},
        {"a known value still applies", full + table + "vertical-align:top" + picture, 80, 3},
        {"a text alignment, too",
         "<body style='margin:0'><div style='text-align:center'><div style='text-align:centre'><img src='pic.png'>"
         "</div></div></body>",
         80, 0},
    };
    for (const Case& c : cases)
    {
        const auto image = Draw(c.page);
        int left = -1;
        int top = -1;
        // Scanning row by row, the first pure red pixel is the picture's top left corner. Setting
        // top ends both loops, and -1 remains if no red was drawn, which fails both checks.
        for (int y = 0; y < image->height && top < 0; ++y)
            for (int x = 0; x < image->width && top < 0; ++x)
                if (At(*image, x, y) == kRed)
                    left = x, top = y;
        EXPECT_EQ(left, c.left) << c.name;
        EXPECT_EQ(top, c.top) << c.name;
    }
}
