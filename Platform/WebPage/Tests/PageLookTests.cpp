// Pages drawn as a browser draws them: old pages' commented style sheets,
// presentational attributes, quirks-mode margins, justified text, the default
// faces, inset and outset borders, and two pages laid against a browser's
// rendering of them (Tests/Pages, made by make-chromium-pngs.sh there).

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "Platform/UIKit/Image.h"
#include "Platform/WebPage/DocumentMode.h"
#include "Platform/WebPage/PageFetcher.h"
#include "Platform/WebPage/PageLog.h"
#include "Platform/WebPage/PageRenderer.h"
#include "Platform/WebPage/Tests/ServedPages.h"

namespace pagelook
{
// Equality is exact in all three channels and alpha is not kept; Differs is the loose comparison.
struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb& o) const { return r == o.r && g == o.g && b == o.b; }
};

// Lets a failed expectation print the channels; it has to stay in Rgb's namespace to be found by
// the test library.
std::ostream& operator<<(std::ostream& out, const Rgb& p) { return out << "(" << p.r << "," << p.g << "," << p.b << ")"; }

// A picture's pixels, whichever way they are stored.
struct Picture
{
    int width = 0;
    int height = 0;
    std::vector<Rgb> pixels;

    // Rows follow each other without padding: in a picture 200 wide, (3, 2) is pixel 403. Nothing
    // checks the range, so callers keep x and y inside the picture.
    Rgb At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The bytes come blue first, so red is at offset 2. The loop's bound leaves out a last pixel that
// is not whole.
Picture FromLayer(const uikit::LayerImage& image)
{
    Picture picture{image.width, image.height, {}};
    for (size_t i = 0; i + 3 < image.bgra.size(); i += 4)
        picture.pixels.push_back(Rgb{image.bgra[i + 2], image.bgra[i + 1], image.bgra[i]});
    return picture;
}

// The same for pixels stored red first, so that both kinds of picture can be compared with one
// another.
Picture FromImage(const uikit::Image& image)
{
    Picture picture{image.GetPixelWidth(), image.GetPixelHeight(), {}};
    const std::vector<uint8_t>& rgba = image.GetPixels();
    for (size_t i = 0; i + 3 < rgba.size(); i += 4)
        picture.pixels.push_back(Rgb{rgba[i], rgba[i + 1], rgba[i + 2]});
    return picture;
}

// A band of rows holding something other than the page's background, and the columns it spans.
struct Band
{
    // Both ends are inclusive: a band of a single row has its top equal to its bottom.
    int top, bottom, left, right;
};

// The sum over the channels must pass 120, so faint smoothing at a letter's edge is not taken for
// ink: against white, a grey of 215 sums to exactly 120 and is passed over, one of 214 sums to 123
// and counts.
bool Differs(const Rgb& a, const Rgb& b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 120; }

// Groups neighbouring rows with ink into bands, which a blank row ends. With ink in rows 6 to 15
// and again from 22, the result is two bands with tops 6 and 22. The bottom right pixel is taken
// as the background, so a page must leave that corner empty, and the picture must have at least
// one pixel.
std::vector<Band> Bands(const Picture& picture)
{
    const Rgb background = picture.At(picture.width - 1, picture.height - 1);
    std::vector<Band> bands;
    bool open = false;
    for (int y = 0; y < picture.height; ++y)
    {
        int left = -1;
        int right = -1;
        for (int x = 0; x < picture.width; ++x)
            if (Differs(picture.At(x, y), background))
            {
                left = left < 0 ? x : left;
                right = x;
            }
        if (left < 0)
        {
            open = false;
            continue;
        }
        // A new band starts as this one row; the lines below then stretch it, or the band already
        // open, to take in the row's ink.
        if (!open)
            bands.push_back(Band{y, y, left, right});
        Band& band = bands.back();
        band.bottom = y;
        band.left = std::min(band.left, left);
        band.right = std::max(band.right, right);
        open = true;
    }
    return bands;
}

// The first pixel of the colour, row by row; (-1, -1) when there is none.
std::pair<int, int> FirstOf(const Picture& picture, const Rgb& colour)
{
    // The match is exact, so blended pixels at the edges of letters are passed over and text is
    // found at its first fully covered pixel.
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (picture.At(x, y) == colour)
                return {x, y};
    return {-1, -1};
}

// The last column of a row range with anything but white in it.
int RightmostInk(const Picture& picture, int top, int bottom)
{
    // Stays -1 when the rows are blank. Both ends of the range are read, so bottom must be less
    // than the picture's height.
    int right = -1;
    for (int y = top; y <= bottom; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (Differs(picture.At(x, y), Rgb{255, 255, 255}))
                right = std::max(right, x);
    return right;
}

// kGreen is #00ff00 as the pages write it, not the darker colour that CSS names green.
const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kYellow{255, 255, 0};
}  // namespace pagelook

// Pages here load their sheets and pictures through servedpages instead of the real source. Each
// test gets a renderer of its own, which its calls of Draw then share.
class PageLookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The served pages outlive a test, so they are emptied first; otherwise an address served
        // by an earlier test would still answer.
        servedpages::Served().clear();
        webpage::SetPageSource(&servedpages::Serve);
        webpage::SetPageLogHandler([](const std::string&) {});
    }
    void TearDown() override
    {
        // The source and the log handler are set for the whole process, so both are taken out
        // again before another test runs.
        webpage::SetPageSource(nullptr);
        webpage::SetPageLogHandler(nullptr);
    }

    static void ServeBody(const std::string& url, const std::string& body) { servedpages::ServeBody(url, body); }

    pagelook::Picture Draw(const std::string& html, int width = 200, int height = 150)
    {
        m_Renderer.SetDocument(html, "http://pages.test/page.html");
        m_Renderer.SetViewport(width, height);
        return pagelook::FromLayer(*m_Renderer.Draw(0, 0, 1.0, uikit::Color::White()));
    }

    webpage::PageRenderer m_Renderer;
};

TEST_F(PageLookTest, ASheetWrappedInCommentMarkersKeepsEveryRule)
{
    ServeBody("http://pages.test/wrapped.css", "<!-- div.a { height: 30px; background: #00ff00 } -->\n"
                                               "div.b { height: 30px; background: #0000ff }");
    // The heights come from the sheet too, so a lost rule shows in both checks: without the rule
    // for a, the blue block would move up to row 0, making row 15 blue and row 45 white.
    const std::string blocks = "<body style='margin:0'><div class=a></div><div class=b></div></body>";
    const struct
    {
        const char* name;
        std::string page;
    } cases[] = {
        {"in the page", "<style><!--\ndiv.a { height: 30px; background: #00ff00 }\n-->\n"
                        "div.b { height: 30px; background: #0000ff }</style>" + blocks},
        {"linked", "<link rel=stylesheet href=wrapped.css>" + blocks},
    };
    for (const auto& c : cases)
    {
        const pagelook::Picture picture = Draw(c.page);
        EXPECT_EQ(picture.At(100, 15), pagelook::kGreen) << c.name << ": the rule after the opening marker";
        EXPECT_EQ(picture.At(100, 45), pagelook::kBlue) << c.name << ": the rule after the closing marker";
    }
}

TEST_F(PageLookTest, PresentationalAttributesAreStyledBelowThePagesOwnSheets)
{
    servedpages::ServeRedPicture("http://pages.test/pic.png");
    struct Case
    {
        const char* name;
        std::string page;
        pagelook::Rgb colour;
        // Where the first pixel of the colour is.
        int x, y;
    };
    // The positions follow from the markup. Spacing 10 and padding 6 put a cell's content at 16.
    // In the 100 by 60 cell, a picture aligned right and bottom starts at (60, 40), so it is 40 by
    // 20. The div after the 40 pixel image starts at 44, since an image stands on its line's
    // baseline and leaves room for descenders below. The text cases use large letters I, whose
    // straight stems hold pixels of the pure colour.
    const Case cases[] = {
        {"a body's bgcolor", "<body bgcolor='#ffff00'></body>", pagelook::kYellow, 0, 0},
        {"a body's bgcolor without its #", "<body bgcolor='ffff00'></body>", pagelook::kYellow, 0, 0},
        {"a body's text colour", "<body text='#ff0000' style='margin:0;font-size:40px'>IIII</body>", pagelook::kRed, 3, 10},
        {"a body's link colour",
         "<body link='#0000ff' text='#ff0000' style='margin:0;font-size:40px'><a href=x>IIII</a></body>", pagelook::kBlue, 3,
         10},
        {"a cellspacing and cellpadding",
         "<body style='margin:0'><table cellspacing=10 cellpadding=6><tr><td bgcolor='#00ff00'>"
         "<div style='width:10px;height:10px;background:#ff0000'></div></td></tr></table></body>",
         pagelook::kRed, 16, 16},
        {"a cell's bgcolor, align, valign and width",
         "<body style='margin:0'><table cellspacing=0 cellpadding=0><tr><td width=100 height=60 align=right "
         "valign=bottom><img src=pic.png></td></tr></table></body>",
         pagelook::kRed, 60, 40},
        {"a row's bgcolor", "<body style='margin:0'><table cellspacing=0><tr bgcolor='#0000ff'><td>x</td></tr></table>",
         pagelook::kBlue, 0, 0},
        {"a link is in the link colour", "<body style='margin:0;font-size:40px'><a href=x>IIII</a></body>",
         pagelook::Rgb{0, 0, 238}, 3, 10},
        {"a named anchor is no link", "<body style='margin:0;font-size:40px'><a name=here>IIII</a></body>",
         pagelook::Rgb{0, 0, 238}, -1, -1},
        {"an image's width and height",
         "<body style='margin:0'><img src=pic.png width=80 height=40><div style='height:5px;background:#0000ff'>",
         pagelook::kBlue, 0, 44},
        {"the page's own sheet wins over an attribute",
         "<style>td { background-color: #0000ff }</style><body style='margin:0'><table cellspacing=0>"
         "<tr><td bgcolor='#00ff00'>x</td></tr></table>",
         pagelook::kBlue, 0, 0},
    };
    for (const Case& c : cases)
    {
        const pagelook::Picture picture = Draw(c.page);
        // An expected (-1, -1) means the colour must appear nowhere, as with the named anchor,
        // which must not get the link colour.
        const auto [x, y] = pagelook::FirstOf(picture, c.colour);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
    }
}

TEST_F(PageLookTest, InsetAndOutsetBordersAreLitAndShaded)
{
    // A browser's tones of these colours, read off its rendering.
    struct Case
    {
        const char* colour;
        pagelook::Rgb lit, shaded;
    };
    // For dark colours both tones are lighter than the colour itself: #202020 is 32 in each
    // channel, yet its lit side is 200 and its shaded side 116. #808080, at 128, is lit to 212 and
    // shaded to 44. Pure red stays as it is on the lit side.
    const Case cases[] = {
        {"#336699", pagelook::Rgb{79, 158, 238}, pagelook::Rgb{23, 46, 69}},
        {"#808080", pagelook::Rgb{212, 212, 212}, pagelook::Rgb{44, 44, 44}},
        {"#000000", pagelook::Rgb{168, 168, 168}, pagelook::Rgb{84, 84, 84}},
        {"#202020", pagelook::Rgb{200, 200, 200}, pagelook::Rgb{116, 116, 116}},
        {"#ff0000", pagelook::Rgb{255, 0, 0}, pagelook::Rgb{171, 0, 0}},
    };
    for (const Case& c : cases)
    {
        // With its borders the box is 48 by 28. The right border takes columns 44 to 47 and the
        // bottom one rows 24 to 27, hence the points at 46 and 26. The inset box starts at row 28,
        // which is added to its rows below.
        const std::string box = std::string("width:40px;height:20px;border:4px solid ") + c.colour;
        const pagelook::Picture picture = Draw("<body style='margin:0'><div style='" + box + ";border-style:outset'></div><div style='" +
                                     box + ";border-style:inset'></div></body>");
        EXPECT_EQ(picture.At(20, 1), c.lit) << c.colour << " outset, top";
        EXPECT_EQ(picture.At(1, 14), c.lit) << c.colour << " outset, left";
        EXPECT_EQ(picture.At(20, 26), c.shaded) << c.colour << " outset, bottom";
        EXPECT_EQ(picture.At(46, 14), c.shaded) << c.colour << " outset, right";
        EXPECT_EQ(picture.At(20, 28 + 1), c.shaded) << c.colour << " inset, top";
        EXPECT_EQ(picture.At(20, 28 + 26), c.lit) << c.colour << " inset, bottom";
    }
    // A table's border attribute: the table outset, its cells inset; with no colour of their own
    // they take the text's.
    const pagelook::Picture picture =
        Draw("<body style='margin:0;color:#336699'><table border=3><tr><td>x</td></tr></table>");
    // The parentheses round the colour are needed: the macro would otherwise split its arguments
    // at the commas inside the braces.
    EXPECT_EQ(picture.At(10, 1), (pagelook::Rgb{79, 158, 238})) << "the table's top";
    EXPECT_EQ(picture.At(1, 10), (pagelook::Rgb{79, 158, 238})) << "the table's left";
    // The table's border takes columns 0 to 2 and the default spacing of 2 takes columns 3 and 4,
    // so the cell's own border is at 5.
    EXPECT_EQ(picture.At(5, 10), (pagelook::Rgb{23, 46, 69})) << "its cell's left";
}

TEST_F(PageLookTest, AnOldPagesBodyAndCellsDropTheOuterMarginsOfTheirFirstAndLastBlocks)
{
    const std::string body = "<body style='margin:0'><p style='background:#ff0000;height:10px'></p>"
                             "<p style='background:#0000ff;height:10px'></p></body>";
    // The blue div after the table shows how high the cell came out, so the heading's bottom
    // margin is checked as well as its top one.
    const std::string cell = "<body style='margin:0'><table cellspacing=0 cellpadding=0><tr><td>"
                             "<h3 style='background:#ff0000;height:10px;width:10px'></h3></td></tr></table>"
                             "<div style='background:#0000ff;height:10px'></div></body>";
    struct Case
    {
        const char* name;
        std::string page;
        int redTop;
        int blueTop;
    };
    // A paragraph's default margins are 16. In quirks mode the first loses its top margin: red at
    // 0, blue at 10 + 16 = 26. In standards mode red is at 16 and blue at 16 + 10 + 16 = 42. The
    // heading's margins take 19 rows each, so the standards cell gives 19 and 19 + 10 + 19 = 48. A
    // margin the page sets itself is kept even in quirks mode: 5, then 5 + 10 + 16 = 31.
    const Case cases[] = {
        {"no doctype: a quirks-mode body", body, 0, 26},
        {"an old doctype", "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">" + body, 0, 26},
        {"a standards page keeps them", "<!DOCTYPE html>" + body, 16, 42},
        {"a quirks-mode cell", cell, 0, 10},
        {"a standards cell keeps them", "<!DOCTYPE html>" + cell, 19, 48},
        {"the page's own margin wins", "<style>p { margin-top: 5px }</style>" + body, 5, 31},
    };
    for (const Case& c : cases)
    {
        const pagelook::Picture picture = Draw(c.page);
        EXPECT_EQ(pagelook::FirstOf(picture, pagelook::kRed).second, c.redTop) << c.name;
        EXPECT_EQ(pagelook::FirstOf(picture, pagelook::kBlue).second, c.blueTop) << c.name;
    }
}

TEST_F(PageLookTest, JustifiedLinesReachBothEdgesButTheLastAndThoseABreakEnds)
{
    const std::string words = "Lorem ipsum dolor sit amet consectetur adipiscing elit sed do eiusmod tempor "
                              "incididunt ut labore et dolore magna aliqua.";
    // The picture is 100 pixels wider than the paragraph, so the edge found at 200 is the text's
    // own and not the picture's.
    const pagelook::Picture picture = Draw("<body style='margin:0'><p style='margin:0;width:200px;text-align:justify;"
                                 "line-height:20px;font-size:16px'>" +
                                 words + "<br>Ut enim ad minim veniam quis<br>nostrud</p></body>",
                                 300, 200);
    // Six lines of words, the break after them; "Ut enim ad minim" spread, "veniam quis" and its
    // break, "nostrud".
    ASSERT_EQ(m_Renderer.GetContentHeight(), 9 * 20);
    const bool spread[] = {true, true, true, true, true, false, true, false, false};
    for (int line = 0; line < 9; ++line)
    {
        const int right = pagelook::RightmostInk(picture, line * 20, line * 20 + 19);
        if (spread[line])
            EXPECT_GE(right, 197) << "line " << line;
        else
            EXPECT_LT(right, 190) << "line " << line;
    }
}

TEST_F(PageLookTest, TextIsASerifFaceAtSixteenPixelsAndCodeAMonospaceFaceAtThirteen)
{
    // Heights are compared with one another and not with fixed numbers, so the checks do not
    // depend on the metrics of the installed fonts.
    const auto heightOf = [&](const std::string& page) {
        Draw("<body style='margin:0'>" + page + "</body>");
        return m_Renderer.GetContentHeight();
    };
    // The style goes inside a single-quoted attribute, so it must not hold single quotes. The
    // ink's right edge stands for the text's width, which changes with the face and the size.
    const auto inlineWidth = [&](const std::string& style) {
        Draw("<body style='margin:0'><span style='display:inline-block;" + style + "'>Some words of text</span></body>");
        const pagelook::Picture picture = pagelook::FromLayer(*m_Renderer.Draw(0, 0, 1.0, uikit::Color::White()));
        return pagelook::RightmostInk(picture, 0, picture.height - 1);
    };
    EXPECT_EQ(inlineWidth(""), inlineWidth("font-family:serif;font-size:16px"));
    // Gives the check above its meaning: if each family name led to the same face, the serif
    // comparison would hold whatever the default was.
    EXPECT_NE(inlineWidth(""), inlineWidth("font-family:sans-serif;font-size:16px"));
    EXPECT_EQ(heightOf("<pre style='margin:0'>one\ntwo</pre>"),
              heightOf("<div style='font-family:monospace;font-size:13px;white-space:pre'>one\ntwo</div>"));
    EXPECT_EQ(heightOf("<p style='margin:0'><code>code</code></p>"), heightOf("<p style='margin:0'>text</p>"))
        << "code keeps the line of the text around it";
    EXPECT_EQ(heightOf("<pre style='margin:0'><code>one\ntwo</code></pre>"), heightOf("<pre style='margin:0'>one\ntwo</pre>"))
        << "code in pre is not made smaller again";
}

// Each page of Tests/Pages against a browser's rendering of it: the same bands of text, borders
// and backgrounds at the same rows and columns, give or take what two rasterisers of the same
// font differ by; the same colours where both fill flat areas.
TEST_F(PageLookTest, PagesLineUpWithABrowsersRenderingOfThem)
{
    struct Case
    {
        const char* page;
        // Points in areas of one colour, far enough from any edge that the small shifts allowed
        // for bands cannot move them into another colour.
        std::vector<std::pair<int, int>> flatPoints;
    };
    const Case cases[] = {
        // Background, the code's grey row, the table's lit and shaded border.
        {"old-manual", {{399, 299}, {100, 92}, {8, 100}, {183, 100}}},
        // Background, the green and the blue cells.
        {"standard-page", {{399, 299}, {14, 140}, {150, 140}, {14, 175}}},
    };
    for (const Case& c : cases)
    {
        const std::string folder = PAGE_FIXTURES_DIR;
        std::ifstream file(folder + "/" + c.page + ".html");
        ASSERT_TRUE(file) << c.page;
        const std::string html((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Draw is not used here because the page has to be loaded under its own file address, from
        // which its relative names are resolved.
        m_Renderer.SetDocument(html, "file://" + folder + "/" + c.page + ".html");
        // The browser's picture must be of this size too: (399, 299) is the last pixel of both.
        m_Renderer.SetViewport(400, 300);
        const pagelook::Picture ours = pagelook::FromLayer(*m_Renderer.Draw(0, 0, 1.0, uikit::Color::White()));
        std::string error;
        const uikit::ImagePtr browser = uikit::Image::FromPNGFile(folder + "/" + c.page + ".chromium.png", error);
        ASSERT_NE(browser, nullptr) << error;
        const pagelook::Picture theirs = pagelook::FromImage(*browser);

        const std::vector<pagelook::Band> ourBands = pagelook::Bands(ours);
        const std::vector<pagelook::Band> theirBands = pagelook::Bands(theirs);
        // Has to stop the test when it fails, since the loop below uses one index for both lists.
        ASSERT_EQ(ourBands.size(), theirBands.size()) << c.page;
        for (size_t i = 0; i < ourBands.size(); ++i)
        {
            const pagelook::Band& a = ourBands[i];
            const pagelook::Band& b = theirBands[i];
            EXPECT_NEAR(a.top, b.top, 2) << c.page << " band " << i;
            EXPECT_NEAR(a.bottom, b.bottom, 2) << c.page << " band " << i;
            EXPECT_NEAR(a.left, b.left, 2) << c.page << " band " << i;
            // The right edge is allowed one pixel more than the other sides, as small differences
            // in letter widths add up along a line.
            EXPECT_NEAR(a.right, b.right, 3) << c.page << " band " << i;
        }
        // Bands measures against each picture's own background, so a wrong background would go
        // unseen there. The corner point among these catches it.
        for (const auto& [x, y] : c.flatPoints)
            EXPECT_EQ(ours.At(x, y), theirs.At(x, y)) << c.page << " at " << x << ", " << y;
    }
}

// Rows of a browser's rendering of the same page, read off it.
TEST_F(PageLookTest, ALineBreakEndsItsLineAndTwoLeaveAnEmptyOne)
{
    const pagelook::Picture picture =
        Draw("<!DOCTYPE html><body style='margin:0'>one<br>two<br><br>three<p>four<br></p><p>five</p></body>", 300, 200);
    const std::vector<pagelook::Band> bands = pagelook::Bands(picture);
    // The step from 22 to 59 is about two lines, which is the empty line the double break leaves.
    // From "four" to "five" it is 35, about one line and a 16 pixel margin, so the break that
    // closes the first paragraph adds no line.
    const int browserTops[] = {6, 22, 59, 94, 129};
    ASSERT_EQ(bands.size(), std::size(browserTops));
    for (size_t i = 0; i < bands.size(); ++i)
        EXPECT_NEAR(bands[i].top, browserTops[i], 1) << "line " << i;
}

// Needs no fixture, as the answer depends on the four arguments alone.
TEST(DocumentModeTest, OldAndMissingDoctypesAskForQuirksMode)
{
    struct Case
    {
        bool hasDoctype;
        const char* name;
        const char* publicId;
        const char* systemId;
        bool quirks;
    };
    // The public id is matched whatever its case. Among these cases, HTML 4.01 Transitional is the
    // one where the system id decides: quirks mode without it, standards mode with it. A doctype
    // that names something other than html also asks for quirks mode.
    const Case cases[] = {
        {false, "", "", "", true},
        {true, "html", "", "", false},
        {true, "HTML", "", "", false},
        {true, "svg", "", "", true},
        {true, "html", "-//W3C//DTD HTML 4.0 Transitional//EN", "", true},
        {true, "html", "-//w3c//dtd html 3.2 final//en", "", true},
        {true, "html", "-//W3C//DTD HTML 4.01 Transitional//EN", "", true},
        {true, "html", "-//W3C//DTD HTML 4.01 Transitional//EN", "http://www.w3.org/TR/html4/loose.dtd", false},
        {true, "html", "-//W3C//DTD HTML 4.01//EN", "", false},
        {true, "html", "-//W3C//DTD XHTML 1.0 Strict//EN", "http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd", false},
        {true, "html", "HTML", "", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(webpage::IsQuirksMode(c.hasDoctype, c.name, c.publicId, c.systemId), c.quirks)
            << c.name << " " << c.publicId << " " << c.systemId;
}

// Rows of a browser's rendering of the same page, read off it: a line feed after an element
// that opens a pre, two after the pre's start tag (the parser drops one), and one inside.
TEST_F(PageLookTest, APreformattedBlockKeepsTheLineFeedsItStartsWith)
{
    const pagelook::Picture picture =
        Draw("<!DOCTYPE html><body style='margin:0'><pre style='margin:0'><b>\nline</b></pre>"
             "<pre style='margin:0'>\n\nline2</pre><pre style='margin:0'>a\n\nb</pre></body>",
             300, 200);
    const std::vector<pagelook::Band> bands = pagelook::Bands(picture);
    const int browserTops[] = {17, 47, 65, 92};
    ASSERT_EQ(bands.size(), std::size(browserTops));
    for (size_t i = 0; i < bands.size(); ++i)
        EXPECT_NEAR(bands[i].top, browserTops[i], 1) << "line " << i;
}

// Rows of a browser's rendering of the same pages, read off it: margins collapse through nested
// blocks at their tops and bottoms, and through an empty paragraph.
TEST_F(PageLookTest, MarginsCollapseThroughNestedBlocksAndEmptyParagraphs)
{
    struct Case
    {
        const char* name;
        std::string page;
        std::vector<int> browserTops;
    };
    // Where margins touch, the largest one counts and they are not added up. Above "third" the gap
    // is 16, not 5 + 16, and before "fourth" it is 30, not 30 + 16. The empty paragraph leaves one
    // margin of 16 between "a" and "b", and the empty anchor makes no line and does not keep the
    // margins around it apart.
    const Case cases[] = {
        {"nested blocks",
         "<!DOCTYPE html><body style='margin:0'><div><div><p>Users</p></div></div><p>next</p>"
         "<div style='margin-top:5px'><p style='margin:0 0 30px'>third</p></div><p>fourth</p></body>",
         {19, 54, 88, 137}},
        {"an empty paragraph", "<!DOCTYPE html><body style='margin:0'><p>a</p><p></p><p>b</p><div><a name=x></a><p>c</p></div>",
         {22, 53, 92}},
    };
    for (const Case& c : cases)
    {
        const std::vector<pagelook::Band> bands = pagelook::Bands(Draw(c.page, 300, 200));
        ASSERT_EQ(bands.size(), c.browserTops.size()) << c.name;
        for (size_t i = 0; i < bands.size(); ++i)
            EXPECT_NEAR(bands[i].top, c.browserTops[i], 1) << c.name << ", line " << i;
    }
}

TEST_F(PageLookTest, AListWhoseMarkerPictureCannotBeHadKeepsItsDiscs)
{
    // No picture is served under gone.png, so the fetch finds nothing and the list has to fall
    // back on its default marker.
    const pagelook::Picture picture = Draw("<body style='margin:0'><ul style='margin:0;list-style:url(gone.png)'>"
                                           "<li>one</li><li>two</li></ul></body>");
    // The style resets the margin but not the list's default left padding of 40, so the text
    // starts at column 40 and the columns counted here can hold markers alone. Rows 0 to 39 take
    // in both items, and a red channel below 80 means a dark pixel.
    int inkInIndent = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 20; x < 38; ++x)
            inkInIndent += picture.At(x, y).r < 80 ? 1 : 0;
    EXPECT_GT(inkInIndent, 8) << "a disc before each item";
}

// A rounded box with a left border alone: the border curves round both of its corners (as a
// browser draws it, read off its rendering).
TEST_F(PageLookTest, ABorderOnOneSideOfARoundedBoxTakesItsCorners)
{
    const pagelook::Picture picture =
        Draw("<body style='margin:0;background:#ffffff'><div style='width:60px;height:40px;background:#0000ff;"
             "border-left:8px solid #ff0000;border-radius:12px'></div></body>");
    // The border is 8 wide and takes columns 0 to 7 at the middle of the box. The points in column
    // 8 are therefore red only if the border follows the curve past its straight width. The box is
    // 40 high, so the lower points mirror the upper ones: 39 - 1 = 38 and 39 - 3 = 36.
    for (const auto& [x, y] : {std::pair{8, 1}, std::pair{6, 3}, std::pair{6, 36}, std::pair{8, 38}})
        EXPECT_EQ(picture.At(x, y), pagelook::kRed) << x << ", " << y;
    EXPECT_EQ(picture.At(3, 20), pagelook::kRed) << "the border's middle";
    EXPECT_EQ(picture.At(30, 20), pagelook::kBlue) << "the box";
}

// The web view's old error page: its font's size and colour as a browser gives them (rows read
// off a browser's rendering at this size).
TEST_F(PageLookTest, AFontsSizeAndColourAreABrowsers)
{
    // A size of +5 is added to the base of 3 and held at the largest step, 7, which is 48 pixels.
    // The text has one break but gives three lines, as one part is too wide for 480 pixels.
    const pagelook::Picture picture = Draw("<html><center><font size=+5 color='red'>An error occurred:<br>"
                                           "The network is down</font></center></html>",
                                           480, 300);
    const std::vector<pagelook::Band> bands = pagelook::Bands(picture);
    const int browserTops[] = {16, 72, 128};
    ASSERT_EQ(bands.size(), std::size(browserTops));
    for (size_t i = 0; i < bands.size(); ++i)
    {
        EXPECT_NEAR(bands[i].top, browserTops[i], 1) << "line " << i;
        // The top rows alone could fit other sizes; the height of the ink, 37 rows from top to
        // bottom, ties down the size of the letters.
        EXPECT_NEAR(bands[i].bottom, browserTops[i] + 37, 1) << "line " << i;
    }
    // Bands finds ink of any colour, so the red is checked separately, by one pixel of exactly
    // that colour.
    EXPECT_NE(pagelook::FirstOf(picture, pagelook::kRed).first, -1);
}
