/*
 * Builds lists of named pictures as SVG shapes and writes any such list into a folder as PNG
 * files. Small helpers return SVG fragments (boxes, discs, crosses, spinner frames), which the
 * list functions join by plain string addition, so later fragments are painted over earlier ones.
 * WriteViewImages then wraps each entry in an SVG document of its size, rasterises it and saves it
 * under its name. An entry's size is often given twice, once for the picture and once for the
 * helper that fills it, and the two must agree or the drawing is cut off or leaves a gap.
 */
#include "tools/LoginImages/ViewImages.h"

#include <sys/stat.h>

#include <cstdint>

#include "Platform/UIKit/Image.h"
#include "tools/SvgAtlas/SvgAtlas.h"

namespace
{
std::string Num(int value) { return std::to_string(value); }

// A rounded box filling the image, with a rim.
std::string Box(int width, int height, const char* fill, const char* rim, int radius)
{
    // A stroke lies half on each side of its edge, so the box is set in by 1 to keep the 2 wide
    // rim whole. For a width of 80 the box runs from 1 to 79 and its rim reaches 0 and 80.
    return "<rect x='1' y='1' width='" + Num(width - 2) + "' height='" + Num(height - 2) + "' rx='" + Num(radius) + "' fill='" + fill +
           "' stroke='" + rim + "' stroke-width='2'/>";
}

// A rimmed disc in the middle of a square. With the 2 wide rim it stops half a pixel short of the
// sides: a side of 30 gives centre 15 and radius 13.5, so the rim ends at 14.5 from the centre.
std::string Round(int side, const char* fill, const char* rim)
{
    // Dividing by 2.0 keeps the half pixel when the side is odd.
    const std::string half = std::to_string(side / 2.0), radius = std::to_string(side / 2.0 - 1.5);
    return "<circle cx='" + half + "' cy='" + half + "' r='" + radius + "' fill='" + fill + "' stroke='" + rim + "' stroke-width='2'/>";
}

// A cross of two strokes over the middle of a square.
std::string Cross(int side, int inset, const char* ink, double width)
{
    // The same two numbers serve for x and y, so the cross is centred only in a square. Side 30
    // with inset 10 draws from 10,10 to 20,20 and from 20,10 to 10,20; the round caps reach half
    // the stroke's width further.
    const std::string a = Num(inset), b = Num(side - inset);
    return "<path d='M" + a + " " + a + " L" + b + " " + b + " M" + b + " " + a + " L" + a + " " + b + "' stroke='" + ink +
           "' stroke-width='" + std::to_string(width) + "' stroke-linecap='round'/>";
}

// One frame of a turning spinner of twelve spokes: the frame's spoke brightest, those behind it
// fading, as the platform's activity indicator turns.
std::string SpinnerFrame(int frame)
{
    // Two spokes per frame over twelve spokes make six frames a full turn, so frames 0 to 5 loop
    // without a jump. Changing either number changes how many frames the list of pictures needs.
    constexpr int kSpokes = 12, kStepPerFrame = 2;
    std::string shapes;
    for (int spoke = 0; spoke < kSpokes; ++spoke)
    {
        // How many spokes this one trails the brightest. Adding kSpokes keeps the value positive
        // before the remainder: in frame 1 the brightest is spoke 2, and spoke 3 gives (2 - 3 +
        // 12) % 12 = 11, the faintest.
        const int behind = (frame * kStepPerFrame - spoke + kSpokes) % kSpokes;
        // Falls evenly from 1.0 for the brightest spoke to 0.25 for the one 11 behind. The 0.75
        // comes first so that the division is not done in whole numbers.
        const double opacity = 1.0 - 0.75 * behind / (kSpokes - 1);
        // Every spoke is the same upright bar, centred on x = 20 and turned about 20,20 in steps
        // of 30 degrees. The picture therefore has to be 40 by 40.
        shapes += "<rect x='18.5' y='3' width='3' height='10' rx='1.5' fill='#ffffff' fill-opacity='" + std::to_string(opacity) +
                  "' transform='rotate(" + Num(spoke * 360 / kSpokes) + " 20 20)'/>";
    }
    return shapes;
}

// The view box equals the pixel size, so one unit in the shapes is one pixel and 0,0 is the top
// left corner. The shapes go in as they are, without escaping, so they must be well-formed SVG.
std::string Svg(const ViewImage& image)
{
    const std::string w = Num(image.width), h = Num(image.height);
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "' height='" + h + "' viewBox='0 0 " + w + " " + h + "'>" + image.shapes +
           "</svg>";
}

// The atlas's rows are premultiplied and bottom first; the image's are straight and top first.
bool WriteImage(const std::string& path, const ViewImage& image, std::string& error)
{
    // An atlas of exactly one sprite, with the picture's own size and no padding, so that the
    // atlas as a whole is the picture.
    SvgAtlasSpec spec;
    spec.width = image.width;
    spec.height = image.height;
    spec.padding = 0;
    spec.sprites.push_back({image.name, "", "", Svg(image), image.width, image.height, 0});
    SvgAtlasImage drawn;
    if (!BuildSvgAtlas(spec, drawn, error))
        return false;
    std::vector<uint8_t> rgba(size_t(image.width) * size_t(image.height) * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            // Takes the rows from the other end: in a picture 40 high, row 0 is read from atlas
            // row 39 and row 39 from atlas row 0.
            const uint8_t* in = &drawn.rgba[(size_t(image.height - 1 - y) * size_t(image.width) + size_t(x)) * 4];
            uint8_t* out = &rgba[(size_t(y) * size_t(image.width) + size_t(x)) * 4];
            // Undoes the premultiplied alpha with rounding. A channel equal to its alpha comes
            // back as exactly 255, and since a premultiplied channel is no larger than its alpha,
            // the result fits a byte. Fully clear pixels become black instead of dividing by zero.
            for (int channel = 0; channel < 3; ++channel)
                out[channel] = in[3] == 0 ? 0 : uint8_t((in[channel] * 255 + in[3] / 2) / in[3]);
            out[3] = in[3];
        }
    if (uikit::Image(image.width, image.height, rgba).WritePNGFile(path))
        return true;
    // The PNG writer only answers yes or no, so the reason is made up here; a drawing fault has
    // its reason from BuildSvgAtlas.
    error = "cannot write " + path;
    return false;
}

// Covers the picture to its very edges, with no rim or rounding, so that it can meet a
// neighbouring piece without a visible line.
std::string Flat(int width, int height, const char* fill)
{
    return "<rect width='" + Num(width) + "' height='" + Num(height) + "' fill='" + fill + "'/>";
}

// A picture of the help pages: a card with a symbol.
std::string HelpPicture(const char* fill, const std::string& symbol)
{
    // The card is always 160 by 120, so an entry using it must give that size and place its symbol
    // in those coordinates.
    return Box(160, 120, fill, "#ffffff", 12) + symbol;
}
}  // namespace

std::vector<ViewImage> IdentityImages()
{
    // Drawn around 50,20, the middle of the 100 by 40 OK button, and shared by its two looks.
    const std::string kTick = "<path d='M38 20 L46 28 L62 12' fill='none' stroke='#ffffff' stroke-width='4' stroke-linecap='round' stroke-linejoin='round'/>";
    // The text box's end pieces below repeat these two colours by hand, so a change here has to be
    // made there too or the ends will no longer match the middle.
    const char* kField = "#ffffff";
    const char* kFieldError = "#ffdcdc";
    // Each text box end is a rounded box 20 wide in a picture 10 wide, so half of it falls
    // outside. The left piece shows 0 to 10 and keeps its left corners round; the right one starts
    // at -10 and keeps its right corners. The cut side is straight and joins the flat middle.
    return {
        {"milkshake_textbox", 32, 40, Flat(32, 40, kField)},
        {"milkshake_textbox_left", 10, 40, "<rect x='0' y='0' width='20' height='40' rx='6' fill='#ffffff'/>"},
        {"milkshake_textbox_right", 10, 40, "<rect x='-10' y='0' width='20' height='40' rx='6' fill='#ffffff'/>"},
        {"milkshake_textbox_error", 32, 40, Flat(32, 40, kFieldError)},
        {"milkshake_textbox_error_left", 10, 40, "<rect x='0' y='0' width='20' height='40' rx='6' fill='#ffdcdc'/>"},
        {"milkshake_textbox_error_right", 10, 40, "<rect x='-10' y='0' width='20' height='40' rx='6' fill='#ffdcdc'/>"},
        {"milkshake_datemonthyear_button", 80, 36, Box(80, 36, "#f0f0f0", "#9aa4b4", 6)},
        {"milkshake_datemonthyear_button_up", 80, 36, Box(80, 36, "#d2e6ff", "#3f7fd0", 6)},
        {"milkshake_datemonthyear_button_error", 80, 36, Box(80, 36, "#ffc8c8", "#c03030", 6)},
        {"milkshake_gender_button_on", 30, 30, Round(30, "#5ac85a", "#ffffff") + "<circle cx='15' cy='15' r='6' fill='#ffffff'/>"},
        {"milkshake_gender_button_off", 30, 30, Round(30, "#c8c8c8", "#ffffff")},
        {"save_online", 160, 120, HelpPicture("#4682c8", "<path d='M50 80 A22 22 0 0 1 62 42 A28 28 0 0 1 112 48 A18 18 0 0 1 110 80 Z' fill='#ffffff'/>")},
        {"gw_help_sync", 160, 120, HelpPicture("#5aaa5a", "<rect x='40' y='36' width='30' height='50' rx='4' fill='#ffffff'/><rect x='90' y='36' width='30' height='50' rx='4' fill='#ffffff'/><path d='M72 61 H88' stroke='#ffffff' stroke-width='5'/>")},
        {"powerup_help", 160, 120, HelpPicture("#dca03c", "<path d='M80 28 L90 52 L116 54 L96 70 L103 96 L80 82 L57 96 L64 70 L44 54 L70 52 Z' fill='#ffffff'/>")},
        // The pages' OK and next buttons say what they do without words: a tick, an arrow.
        {"button_ok", 100, 40, Box(100, 40, "#50b450", "#2e7d32", 10) + kTick},
        {"button_ok_down", 100, 40, Box(100, 40, "#3c8c3c", "#1b5e20", 10) + kTick},
        {"button_next", 100, 40, Box(100, 40, "#508cdc", "#2c5aa0", 10) +
                                     "<path d='M36 20 H62 M54 12 L63 20 L54 28' fill='none' stroke='#ffffff' stroke-width='4' stroke-linecap='round' stroke-linejoin='round'/>"},
        {"button_green", 240, 44, Box(240, 44, "#50b450", "#2e7d32", 10)},
        {"close_button", 30, 30, Round(30, "#c83c3c", "#ffffff") + Cross(30, 10, "#ffffff", 3)},
        {"back_button", 30, 30, Round(30, "#788090", "#ffffff") + "<path d='M18 8 L10 15 L18 22' fill='none' stroke='#ffffff' stroke-width='3' stroke-linecap='round'/>"},
        {"question_button", 30, 30, Round(30, "#3c78c8", "#ffffff") +
                                         "<path d='M11 11 A4 4 0 1 1 17 15 Q15 16 15 19' fill='none' stroke='#ffffff' stroke-width='3' stroke-linecap='round'/>"
                                         "<circle cx='15' cy='23.5' r='1.8' fill='#ffffff'/>"},
        {"error_icon", 24, 24, Round(24, "#dc2828", "#ffffff") + "<rect x='10.5' y='5' width='3' height='9' rx='1.5' fill='#ffffff'/><circle cx='12' cy='18' r='1.8' fill='#ffffff'/>"},
        {"tooltip_icon", 24, 24, Round(24, "#3c78c8", "#ffffff") + "<circle cx='12' cy='6.5' r='1.8' fill='#ffffff'/><rect x='10.5' y='10' width='3' height='9' rx='1.5' fill='#ffffff'/>"},
        {"error_popup_one_row", 100, 50, Box(100, 50, "#282828", "#dc2828", 6)},
        {"no_network", 80, 80, Round(80, "#a0a0a0", "#ffffff") +
                                   "<path d='M20 34 A30 30 0 0 1 60 34 M28 44 A18 18 0 0 1 52 44' fill='none' stroke='#ffffff' stroke-width='5' stroke-linecap='round'/>"
                                   "<circle cx='40' cy='55' r='5' fill='#ffffff'/>" + Cross(80, 22, "#c83c3c", 6)},
        // The progress page's activity indicator, turned through these frames.
        {"dot-1", 40, 40, SpinnerFrame(0)},
        {"dot-2", 40, 40, SpinnerFrame(1)},
        {"dot-3", 40, 40, SpinnerFrame(2)},
        {"dot-4", 40, 40, SpinnerFrame(3)},
        {"dot-5", 40, 40, SpinnerFrame(4)},
        {"dot-6", 40, 40, SpinnerFrame(5)},
    };
}

// The age query's pictures. Only the done button has a pressed look. The chosen radio button is
// the other one in green with a white dot, at the same size, so swapping them moves nothing.
std::vector<ViewImage> AgeQueryImages()
{
    return {
        {"agequery_background", 300, 400, Box(300, 400, "#1e283c", "#8aa0c8", 16)},
        {"agequery_dmy_button", 80, 30, Box(80, 30, "#f0f0f0", "#9aa4b4", 6) + "<path d='M64 12 L70 18 L76 12' fill='none' stroke='#5a6474' stroke-width='2'/>"},
        {"agequery_done_button", 120, 40, Box(120, 40, "#ffc83c", "#b48214", 10)},
        {"agequery_done_button_down", 120, 40, Box(120, 40, "#dcaa28", "#8c640a", 10)},
        {"agequery_close_button", 20, 20, Round(20, "#c83c3c", "#ffffff") + Cross(20, 6, "#ffffff", 2.5)},
        {"agequery_radio_button_off", 16, 16, Round(16, "#c8c8c8", "#ffffff")},
        {"agequery_radio_button_on", 16, 16, Round(16, "#5ac85a", "#ffffff") + "<circle cx='8' cy='8' r='3' fill='#ffffff'/>"},
    };
}

// The in-app browser's toolbar icons (the video overlay's images are drawn by the ad images tool).
std::vector<ViewImage> StoreImages()
{
    // The demo's one product, another game of the maker's: a rover over a hill.
    return {{"product-1000001", 120, 120,
             Box(120, 120, "#3f7fd0", "#1e2e4a", 24) + "<path d='M2 92 Q40 70 80 84 T118 80 V104 Q118 118 104 118 H16 Q2 118 2 104 Z' fill='#4caf50'/>"
             "<rect x='26' y='50' width='64' height='22' rx='6' fill='#f4c430' stroke='#1e2e4a' stroke-width='3'/>"
             "<rect x='48' y='34' width='28' height='20' rx='5' fill='#f4c430' stroke='#1e2e4a' stroke-width='3'/>"
             "<rect x='54' y='39' width='16' height='10' rx='2' fill='#cfe8f7'/>"
             "<circle cx='38' cy='76' r='11' fill='#222'/><circle cx='78' cy='76' r='11' fill='#222'/>"
             "<circle cx='38' cy='76' r='4' fill='#ddd'/><circle cx='78' cy='76' r='4' fill='#ddd'/>"}};
}

// Five toolbar icons, each drawn twice, which makes ten files. AdIcons.cpp holds the same five
// names and shapes in its own table, so a change of shape has to be made in both to keep them
// alike.
std::vector<ViewImage> AdImages()
{
    std::vector<ViewImage> images;
    // Each icon also in its pressed look, its ink dimmed.
    const auto both = [&images](const char* name, const char* down, int width, int height, const std::string& white, const std::string& grey) {
        // The normal look goes in under the first name and the dimmed one under the second; both
        // share one size.
        images.push_back({name, width, height, white});
        images.push_back({down, width, height, grey});
    };
    const auto toolbarClose = [](const char* ink) { return Cross(30, 9, ink, 3); };
    const auto refresh = [](const char* ink) {
        // The ink is made a std::string first, because a literal and a const char* cannot be
        // joined with +.
        return "<path d='M22 15 A7 7 0 1 1 19.9 10' fill='none' stroke='" + std::string(ink) + "' stroke-width='3'/><path d='M17 6 L23 10 L17 13 Z' fill='" +
               ink + "'/>";
    };
    const auto backward = [](const char* ink) { return "<path d='M19 7 L10 15 L19 23 Z' fill='" + std::string(ink) + "'/>"; };
    // The mirror image of the backward arrow about x = 15: its tip at 10 becomes 20, and its base
    // at 19 becomes 11.
    const auto forward = [](const char* ink) { return "<path d='M11 7 L20 15 L11 23 Z' fill='" + std::string(ink) + "'/>"; };
    const auto openIn = [](const char* ink) {
        const std::string i = ink;
        return "<rect x='7' y='11' width='12' height='12' fill='none' stroke='" + i + "' stroke-width='2.5'/><path d='M13 17 L23 7 M17 7 H23 V13' fill='none' stroke='" +
               i + "' stroke-width='2.5'/>";
    };
    // The picture named "back" is the cross; the arrow to the left is "backward".
    both("ads_browser_back", "ads_browser_back_down", 30, 30, toolbarClose("#ffffff"), toolbarClose("#9a9a9a"));
    both("ads_browser_refresh", "ads_browser_refresh_down", 30, 30, refresh("#ffffff"), refresh("#9a9a9a"));
    both("ads_browser_backward", "ads_browser_backward_down", 30, 30, backward("#ffffff"), backward("#9a9a9a"));
    both("ads_browser_forward", "ads_browser_forward_down", 30, 30, forward("#ffffff"), forward("#9a9a9a"));
    both("ads_browser_open_in_browser", "ads_browser_open_in_browser_down", 30, 30, openIn("#ffffff"), openIn("#9a9a9a"));
    return images;
}

// Pictures for a dialog and its sharing buttons. States differ only in colour, and each pair is
// built from the same shape, so a button keeps its outline when its state changes.
std::vector<ViewImage> SocialImages()
{
    const std::string check = "<path d='M34 22 L44 32 L62 13' fill='none' stroke='#ffffff' stroke-width='5' stroke-linecap='round' stroke-linejoin='round'/>";
    // Written out because Cross() centres only in a square, while this button is 96 by 44 with its
    // middle at 48,22.
    const std::string cross = "<path d='M38 12 L58 32 M58 12 L38 32' stroke='#ffffff' stroke-width='5' stroke-linecap='round'/>";
    // One bubble serves all four 37 pixel buttons. Only the box's colour tells the two enabled
    // ones apart, and the two disabled ones are the same drawing under two names.
    const std::string bubble = "<path d='M9 11 H28 A3 3 0 0 1 31 14 V23 A3 3 0 0 1 28 26 H17 L11 31 V26 H9 A3 3 0 0 1 6 23 V14 A3 3 0 0 1 9 11 Z' fill='#ffffff'/>";
    const auto share = [](const char* ink) {
        const std::string i = ink;
        return "<path d='M5 13 V20 H19 V13' fill='none' stroke='" + i + "' stroke-width='2.5'/><path d='M12 15 V4 M7.5 8.5 L12 4 L16.5 8.5' fill='none' stroke='" +
               i + "' stroke-width='2.5' stroke-linecap='round'/>";
    };
    return {
        {"dialog_bg", 420, 260, Box(420, 260, "#28303c", "#8a96a8", 18) + "<rect x='12' y='12' width='396' height='36' rx='10' fill='#384456'/>"},
        {"pencil", 12, 12, "<path d='M2 10 L3 7 L8.5 1.5 L10.5 3.5 L5 9 Z' fill='#d0d0d0'/>"},
        {"share_other", 24, 24, share("#e6e6e6")},
        {"share_other_onpress", 24, 24, share("#9a9a9a")},
        {"check_normal_state", 96, 44, Box(96, 44, "#5ab446", "#2e7d32", 12) + check},
        {"check_press_state", 96, 44, Box(96, 44, "#3c8c32", "#1b5e20", 12) + check},
        {"close_normal_state", 96, 44, Box(96, 44, "#c83c3c", "#8c1c1c", 12) + cross},
        {"close_press_state", 96, 44, Box(96, 44, "#962828", "#6c1010", 12) + cross},
        {"facebook", 37, 37, Box(37, 37, "#3b5998", "#ffffff", 7) + bubble},
        {"facebook_disabled", 37, 37, Box(37, 37, "#787878", "#b4b4b4", 7) + bubble},
        {"twitter", 37, 37, Box(37, 37, "#00acdd", "#ffffff", 7) + bubble},
        {"twitter_disabled", 37, 37, Box(37, 37, "#787878", "#b4b4b4", 7) + bubble},
    };
}

// Writes the list in order and stops at the first failure, leaving the earlier files in place. An
// empty list succeeds. Two entries of one name would share a file, the later replacing the
// earlier.
bool WriteViewImages(const std::string& folder, const std::vector<ViewImage>& images, std::string& error)
{
    // Makes one level only, so the caller has to create the parent first, as main does with the
    // root folder. An existing folder is fine, as the result is not checked.
    mkdir(folder.c_str(), 0755);
    for (const ViewImage& image : images)
        if (!WriteImage(folder + "/" + image.name + ".png", image, error))
            return false;
    return true;
}
