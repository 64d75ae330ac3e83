/*
 * Draws a litehtml document on a cairo context and answers litehtml's questions about fonts,
 * pictures, style sheets and the viewport. litehtml carries the context and the fonts as integers,
 * which Cairo and Font turn back into pointers. A method that paints calls BeginShape, which saves
 * the cairo state and applies the clips gathered by set_clip and del_clip, and must end with
 * cairo_restore. Pictures and style sheets come from m_Resources. The title, base URL and clicked
 * link are noted as litehtml reports them, the link until TakeClickedHref collects it.
 */
#include "Platform/WebPage/PageCanvas.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "Platform/WebPage/HintedElements.h"
#include "Platform/WebPage/PageResources.h"
#include "Platform/WebPage/PageRootElement.h"
#include "Platform/WebPage/URLText.h"

namespace webpage
{
namespace
{
cairo_t* Cairo(litehtml::uint_ptr hdc) { return reinterpret_cast<cairo_t*>(hdc); }
// The handle is the address of a PageFont held in m_Fonts, valid until delete_font. Zero stands
// for no font, so callers test for it first.
const PageFont* Font(litehtml::uint_ptr font) { return reinterpret_cast<const PageFont*>(font); }

void SetColor(cairo_t* cairo, const litehtml::web_color& color)
{
    cairo_set_source_rgba(cairo, color.red / 255.0, color.green / 255.0, color.blue / 255.0, color.alpha / 255.0);
}

// Corner radii no larger than the box allows: each pair along a side is scaled to fit it.
litehtml::border_radiuses Fitted(const litehtml::position& box, litehtml::border_radiuses r)
{
    // One factor serves all eight values, so the corners keep their shape, and the tightest side
    // decides it. Top radii of 80 and 80 on a box 100 wide give 100 / 160 = 0.625, and each
    // becomes 50.
    double scale = 1.0;
    auto fit = [&](int a, int b, int side) {
        // The second test keeps a negative side with zero radii from dividing by zero. With radii
        // above zero, such a side counts as 0 and makes them all 0.
        if (a + b > side && a + b > 0)
            scale = std::min(scale, static_cast<double>(std::max(side, 0)) / (a + b));
    };
    fit(r.top_left_x, r.top_right_x, box.width);
    fit(r.bottom_left_x, r.bottom_right_x, box.width);
    fit(r.top_left_y, r.bottom_left_y, box.height);
    fit(r.top_right_y, r.bottom_right_y, box.height);
    if (scale < 1.0)
    {
        // The cast rounds down, so a scaled pair cannot grow past its side again.
        for (int* v : {&r.top_left_x, &r.top_left_y, &r.top_right_x, &r.top_right_y, &r.bottom_right_x,
                       &r.bottom_right_y, &r.bottom_left_x, &r.bottom_left_y})
            *v = static_cast<int>(*v * scale);
    }
    return r;
}

// An elliptic quarter from the end of one side to the start of the next, around (cx, cy).
void Corner(cairo_t* cairo, double cx, double cy, double rx, double ry, double from, double to)
{
    // A radius of zero is a sharp corner. It also must not reach cairo_scale, since a scale of
    // zero puts the context into an error state.
    if (rx <= 0 || ry <= 0)
    {
        cairo_line_to(cairo, cx, cy);
        return;
    }
    cairo_save(cairo);
    cairo_translate(cairo, cx, cy);
    cairo_scale(cairo, rx, ry);
    // The arc also draws a line from the current point to its start, which is how RoundedRect gets
    // its straight sides. Path points are kept already transformed, so the restore below leaves
    // the ellipse as it is.
    cairo_arc(cairo, 0, 0, 1, from, to);
    cairo_restore(cairo);
}

void RoundedRect(cairo_t* cairo, const litehtml::position& box, const litehtml::border_radiuses& given)
{
    const litehtml::border_radiuses r = Fitted(box, given);
    const double x = box.x, y = box.y, right = box.right(), bottom = box.bottom();
    // Starts afresh, with no line from a shape already in the path; draw_borders puts two of these
    // in one path. The y axis points down, so angles grow clockwise and the corners follow from
    // the top left round to the bottom left.
    cairo_new_sub_path(cairo);
    Corner(cairo, x + r.top_left_x, y + r.top_left_y, r.top_left_x, r.top_left_y, M_PI, 1.5 * M_PI);
    Corner(cairo, right - r.top_right_x, y + r.top_right_y, r.top_right_x, r.top_right_y, 1.5 * M_PI, 2 * M_PI);
    Corner(cairo, right - r.bottom_right_x, bottom - r.bottom_right_y, r.bottom_right_x, r.bottom_right_y, 0,
           0.5 * M_PI);
    Corner(cairo, x + r.bottom_left_x, bottom - r.bottom_left_y, r.bottom_left_x, r.bottom_left_y, 0.5 * M_PI, M_PI);
    cairo_close_path(cairo);
}

// A transparent side counts as not drawn, yet its width still moves the inner edge in
// draw_borders.
bool Visible(const litehtml::border& side)
{
    return side.width > 0 && side.style != litehtml::border_style_none && side.style != litehtml::border_style_hidden &&
           side.color.alpha > 0;
}

// A colour scaled so that its brightest channel gains (or loses) a third of the full range.
litehtml::web_color Toned(litehtml::web_color color, bool lighter)
{
    const double value = std::max({color.red, color.green, color.blue}) / 255.0;
    // Black has no brightest channel to scale, so the lighter tone is set outright: 84 is 0.33 *
    // 255.99 rounded down.
    if (value == 0.0)
    {
        color.red = color.green = color.blue = lighter ? 84 : 0;
        return color;
    }
    // All channels share the factor, which keeps the hue. For a red of 153 the value is 0.6:
    // lighter goes to 0.93 and gives 238, darker goes to 0.27 and gives 69.
    const double scale = lighter ? std::min(1.0, value + 0.33) / value : std::max(0.0, value - 0.33) / value;
    for (litehtml::byte* channel : {&color.red, &color.green, &color.blue})
        *channel = static_cast<litehtml::byte>(std::min(255.0, *channel / 255.0 * scale * 255.99));
    return color;
}

// An inset or outset side in its lit or its shaded tone, as browsers draw them: the colour
// lightened and darkened; one too dark to darken is lightened once for its shade and twice for
// its light.
litehtml::web_color Shaded(const litehtml::web_color& color, bool lit)
{
    // Holds for a brightest channel of up to 84. Black gets 84 as its shade and 168 as its light,
    // so the two tones still differ.
    if (std::max({color.red, color.green, color.blue}) / 255.0 <= 0.33)
        return lit ? Toned(Toned(color, true), true) : Toned(color, true);
    return Toned(color, lit);
}

// The colour a side is filled with; sides are top, right, bottom, left.
litehtml::web_color SideColor(const litehtml::border& side, int index)
{
    // The index follows the order of the sides array in draw_borders. An outset box is lit at its
    // top and left, an inset one at its bottom and right; other styles keep the plain colour.
    const bool topOrLeft = index == 0 || index == 3;
    if (side.style == litehtml::border_style_outset)
        return Shaded(side.color, topOrLeft);
    if (side.style == litehtml::border_style_inset)
        return Shaded(side.color, !topOrLeft);
    return side.color;
}

bool SameColor(const litehtml::web_color& a, const litehtml::web_color& b)
{
    return a.red == b.red && a.green == b.green && a.blue == b.blue && a.alpha == b.alpha;
}

std::string Roman(int number, bool upper)
{
    // Largest first, with the subtractive pairs as entries of their own, so taking the largest
    // value that fits is enough: 1994 becomes m, cm, xc, iv.
    static const std::pair<int, const char*> kDigits[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"},
                                                         {100, "c"},  {90, "xc"},  {50, "l"},  {40, "xl"},
                                                         {10, "x"},   {9, "ix"},   {5, "v"},   {4, "iv"}, {1, "i"}};
    std::string text;
    for (const auto& [value, digits] : kDigits)
        for (; number >= value && text.size() < 32; number -= value)
            text += digits;
    if (upper)
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

std::string Alphabetic(int number, char first)
{
    std::string text;
    // There is no digit for zero, hence the number less one at each step: 26 is z, and 28 gives b,
    // then 27 / 26 = 1 gives a in front, so ab.
    for (; number > 0 && text.size() < 16; number = (number - 1) / 26)
        text.insert(text.begin(), static_cast<char>(first + (number - 1) % 26));
    return text;
}

std::string MarkerText(const litehtml::list_marker& marker)
{
    // Roman and Alphabetic return nothing for zero or less, so such an index counts as 1.
    const int index = std::max(1, marker.index);
    switch (marker.marker_type)
    {
    case litehtml::list_style_type_lower_alpha:
    case litehtml::list_style_type_lower_latin: return Alphabetic(index, 'a') + ".";
    case litehtml::list_style_type_upper_alpha:
    case litehtml::list_style_type_upper_latin: return Alphabetic(index, 'A') + ".";
    case litehtml::list_style_type_lower_roman: return Roman(index, false) + ".";
    case litehtml::list_style_type_upper_roman: return Roman(index, true) + ".";
    case litehtml::list_style_type_decimal_leading_zero:
        return (index < 10 ? "0" : "") + std::to_string(index) + ".";
    default: return std::to_string(index) + ".";
    }
}
}  // namespace

PageCanvas::PageCanvas(PageResources& resources) : m_Resources(resources) {}

PageCanvas::~PageCanvas() = default;

// Only stores the size. A document already laid out keeps its old layout until litehtml asks
// get_client_rect and get_media_features again.
void PageCanvas::SetViewport(int width, int height)
{
    m_Width = width;
    m_Height = height;
}

// The swap empties the stored link, so a click is handed out once; until the next click the result
// is empty.
std::string PageCanvas::TakeClickedHref()
{
    std::string href;
    href.swap(m_ClickedHref);
    return href;
}

litehtml::uint_ptr PageCanvas::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                           litehtml::font_style italic, unsigned int decoration,
                                           litehtml::font_metrics* fm)
{
    std::unique_ptr<PageFont> font = MakePageFont(faceName == nullptr ? "" : faceName, std::min(size, 2048), weight,
                                                  italic == litehtml::fontStyleItalic);
    // With no font the handle is 0 and fm is left unfilled; text_width then returns 0 and
    // draw_text draws nothing.
    if (!font)
        return 0;
    font->underline = (decoration & litehtml::font_decoration_underline) != 0;
    font->lineThrough = (decoration & litehtml::font_decoration_linethrough) != 0;
    if (fm != nullptr)
    {
        fm->ascent = font->ascent;
        fm->descent = font->descent;
        fm->height = font->height;
        fm->x_height = font->xHeight;
        // Asks litehtml to draw the spaces as well; without it an underline would break between
        // words.
        fm->draw_spaces = italic == litehtml::fontStyleItalic || decoration != 0;
    }
    // The list holds pointers, so a font keeps its address, and litehtml its handle, when the list
    // grows.
    m_Fonts.push_back(std::move(font));
    return reinterpret_cast<litehtml::uint_ptr>(m_Fonts.back().get());
}

void PageCanvas::delete_font(litehtml::uint_ptr font)
{
    // Compares addresses without reading through the handle, so one that is not in the list
    // removes nothing.
    m_Fonts.erase(std::remove_if(m_Fonts.begin(), m_Fonts.end(),
                                 [&](const std::unique_ptr<PageFont>& f) { return f.get() == Font(font); }),
                  m_Fonts.end());
}

int PageCanvas::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font)
{
    return font == 0 || text == nullptr ? 0 : PageTextWidth(*Font(font), text);
}

// Every shape is drawn inside the clips litehtml set, in order.
void PageCanvas::BeginShape(cairo_t* cairo) const
{
    // The caller must restore this, or the clips below would stay on for later shapes.
    cairo_save(cairo);
    for (const Clip& clip : m_Clips)
    {
        RoundedRect(cairo, clip.box, clip.radii);
        // Each clip is cut to the ones before it, so nested clips can narrow the area but not
        // widen it. The call also clears the path for the next one.
        cairo_clip(cairo);
    }
}

void PageCanvas::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                           litehtml::web_color color, const litehtml::position& pos)
{
    if (font == 0 || text == nullptr)
        return;
    cairo_t* cairo = Cairo(hdc);
    const PageFont& face = *Font(font);
    BeginShape(cairo);
    SetColor(cairo, color);
    // The descent is the part of the line below the baseline: a box ending at 120 with a descent
    // of 4 puts the baseline at 116.
    const int baseline = pos.bottom() - face.descent;
    DrawPageText(cairo, face, text, pos.x, baseline);
    // A whole-number division, held to at least one pixel: size 16 gives 1, size 40 gives 2.
    const double thickness = std::max(1, face.size / 16);
    if (face.underline)
        cairo_rectangle(cairo, pos.x, baseline + thickness, pos.width, thickness);
    if (face.lineThrough)
        cairo_rectangle(cairo, pos.x, baseline - face.xHeight / 2, pos.width, thickness);
    cairo_fill(cairo);
    cairo_restore(cairo);
}

// A point is 1/72 inch and a CSS pixel 1/96 inch, so 12 points are 16 pixels, and 10 points round
// to 13.
int PageCanvas::pt_to_px(int pt) const { return static_cast<int>(std::lround(pt * 96.0 / 72.0)); }
int PageCanvas::get_default_font_size() const { return 16; }
const litehtml::tchar_t* PageCanvas::get_default_font_name() const { return "serif"; }

// Relies on draw_list_marker for the colour, the clips and the restore.
void PageCanvas::DrawMarkerText(cairo_t* cairo, const litehtml::list_marker& marker)
{
    if (marker.font == 0)
        return;
    const PageFont& face = *Font(marker.font);
    const std::string text = MarkerText(marker);
    // Measured first because the text is placed by its right end: with the box ending at 40 and a
    // width of 13 it starts at 27. Numbers of different lengths so end in line.
    const int width = PageTextWidth(face, text);
    // The number stands right of nothing: it ends a small gap before the item's text.
    DrawPageText(cairo, face, text, marker.pos.right() - width, marker.pos.bottom() - face.descent);
}

void PageCanvas::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker)
{
    cairo_t* cairo = Cairo(hdc);
    BeginShape(cairo);
    const litehtml::position& box = marker.pos;
    // A marker picture that cannot be had leaves the marker of the list's type, as in a browser.
    cairo_surface_t* image =
        marker.image.empty() ? nullptr : m_Resources.Image(marker.image, marker.baseurl == nullptr ? "" : marker.baseurl);
    if (image != nullptr)
    {
        // Moves before scaling, so that the box's position is not scaled with the picture.
        cairo_translate(cairo, box.x, box.y);
        cairo_scale(cairo, static_cast<double>(box.width) / cairo_image_surface_get_width(image),
                    static_cast<double>(box.height) / cairo_image_surface_get_height(image));
        cairo_set_source_surface(cairo, image, 0, 0);
        cairo_paint(cairo);
        // This branch returns early and so needs its own restore to match BeginShape.
        cairo_restore(cairo);
        return;
    }
    SetColor(cairo, marker.color);
    switch (marker.marker_type)
    {
    case litehtml::list_style_type_none: break;
    case litehtml::list_style_type_disc:
    case litehtml::list_style_type_circle:
        cairo_arc(cairo, box.x + box.width / 2.0, box.y + box.height / 2.0, std::min(box.width, box.height) / 2.0, 0,
                  2 * M_PI);
        if (marker.marker_type == litehtml::list_style_type_disc)
            cairo_fill(cairo);
        else
        {
            cairo_set_line_width(cairo, 1.0);
            cairo_stroke(cairo);
        }
        break;
    case litehtml::list_style_type_square:
        cairo_rectangle(cairo, box.x, box.y, box.width, box.height);
        cairo_fill(cairo);
        break;
    // Types without a shape of their own are drawn as text; MarkerText falls back to decimal
    // numbers.
    default: DrawMarkerText(cairo, marker); break;
    }
    cairo_restore(cairo);
}

void PageCanvas::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool)
{
    // The surface is not used here. get_image_size and the drawing methods ask m_Resources for it
    // again.
    if (src != nullptr)
        m_Resources.Image(src, baseurl == nullptr ? "" : baseurl);
}

void PageCanvas::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz)
{
    // The surface is borrowed: nothing here destroys it. A picture that cannot be had measures 0
    // by 0.
    cairo_surface_t* image = src == nullptr ? nullptr : m_Resources.Image(src, baseurl == nullptr ? "" : baseurl);
    sz.width = image == nullptr ? 0 : cairo_image_surface_get_width(image);
    sz.height = image == nullptr ? 0 : cairo_image_surface_get_height(image);
}

// Leaves its clip, translation and scale on the context; the cairo_restore in draw_background
// takes them off, so it must be called between that and BeginShape.
void PageCanvas::DrawImage(cairo_t* cairo, const litehtml::background_paint& bg)
{
    cairo_surface_t* image = m_Resources.Image(bg.image, bg.baseurl);
    // An empty size would mean a scale of zero, which cairo treats as an error.
    if (image == nullptr || bg.image_size.width <= 0 || bg.image_size.height <= 0)
        return;
    const int width = cairo_image_surface_get_width(image), height = cairo_image_surface_get_height(image);
    // A picture that does not repeat along an axis covers one band of it.
    const litehtml::position& clip = bg.clip_box;
    switch (bg.repeat)
    {
    case litehtml::background_repeat_no_repeat:
        cairo_rectangle(cairo, bg.position_x, bg.position_y, bg.image_size.width, bg.image_size.height);
        break;
    case litehtml::background_repeat_repeat_x:
        cairo_rectangle(cairo, clip.x, bg.position_y, clip.width, bg.image_size.height);
        break;
    case litehtml::background_repeat_repeat_y:
        cairo_rectangle(cairo, bg.position_x, clip.y, bg.image_size.width, clip.height);
        break;
    default: cairo_rectangle(cairo, clip.x, clip.y, clip.width, clip.height); break;
    }
    // Must come before the translation and scale, since the bands are given in page coordinates.
    // It narrows the clips set by draw_background, so a band reaching past the box is cut there.
    cairo_clip(cairo);
    cairo_translate(cairo, bg.position_x, bg.position_y);
    // From here one unit is a pixel of the picture: 100 pixels shown 50 wide give a scale of 0.5.
    // Repeats spread from the background position in both directions.
    cairo_scale(cairo, static_cast<double>(bg.image_size.width) / width,
                static_cast<double>(bg.image_size.height) / height);
    cairo_set_source_surface(cairo, image, 0, 0);
    // Padded, not cleared, past its edge: a scaled picture keeps its edge pixels' colours.
    cairo_pattern_set_extend(cairo_get_source(cairo), bg.repeat == litehtml::background_repeat_no_repeat
                                                          ? CAIRO_EXTEND_PAD
                                                          : CAIRO_EXTEND_REPEAT);
    cairo_paint(cairo);
}

void PageCanvas::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg)
{
    cairo_t* cairo = Cairo(hdc);
    BeginShape(cairo);
    cairo_rectangle(cairo, bg.clip_box.x, bg.clip_box.y, bg.clip_box.width, bg.clip_box.height);
    cairo_clip(cairo);
    // A second clip on top of the clip box, so both the colour and the picture follow the rounded
    // corners.
    RoundedRect(cairo, bg.border_box, bg.border_radius);
    cairo_clip(cairo);
    // The colour goes first, so that it shows through where the picture is transparent or does not
    // reach.
    if (bg.color.alpha > 0)
    {
        SetColor(cairo, bg.color);
        cairo_paint(cairo);
    }
    if (!bg.image.empty())
        DrawImage(cairo, bg);
    cairo_restore(cairo);
}

void PageCanvas::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                              const litehtml::position& draw_pos, bool)
{
    // Clockwise from the top. The arrays below share this order, and corner i is where side i
    // begins, so 0 is the top left.
    const litehtml::border* sides[] = {&borders.top, &borders.right, &borders.bottom, &borders.left};
    // Returns before BeginShape, so there is no saved state to restore.
    if (std::none_of(std::begin(sides), std::end(sides), [](const litehtml::border* s) { return Visible(*s); }))
        return;
    cairo_t* cairo = Cairo(hdc);
    BeginShape(cairo);
    // The ring between the outer edge and the padding edge, each with its own corners.
    litehtml::position inner = draw_pos;
    inner.x += borders.left.width;
    inner.y += borders.top.width;
    inner.width -= borders.left.width + borders.right.width;
    inner.height -= borders.top.width + borders.bottom.width;
    litehtml::border_radiuses innerRadii = borders.radius;
    // The inner curve is tighter by the border's width: a radius of 10 inside a border of 4 leaves
    // 6, and a border wider than the radius leaves a sharp inner corner.
    innerRadii.top_left_x = std::max(0, innerRadii.top_left_x - borders.left.width);
    innerRadii.top_left_y = std::max(0, innerRadii.top_left_y - borders.top.width);
    innerRadii.top_right_x = std::max(0, innerRadii.top_right_x - borders.right.width);
    innerRadii.top_right_y = std::max(0, innerRadii.top_right_y - borders.top.width);
    innerRadii.bottom_right_x = std::max(0, innerRadii.bottom_right_x - borders.right.width);
    innerRadii.bottom_right_y = std::max(0, innerRadii.bottom_right_y - borders.bottom.width);
    innerRadii.bottom_left_x = std::max(0, innerRadii.bottom_left_x - borders.left.width);
    innerRadii.bottom_left_y = std::max(0, innerRadii.bottom_left_y - borders.bottom.width);
    // Both rectangles run the same way round, so the default winding rule would fill the middle as
    // well. Even-odd leaves it open.
    cairo_set_fill_rule(cairo, CAIRO_FILL_RULE_EVEN_ODD);
    RoundedRect(cairo, draw_pos, borders.radius);
    // Borders that take up the whole box leave no middle, and the ring is then the full outer
    // shape.
    if (inner.width > 0 && inner.height > 0)
        RoundedRect(cairo, inner, innerRadii);
    const litehtml::web_color colors[] = {SideColor(borders.top, 0), SideColor(borders.right, 1),
                                          SideColor(borders.bottom, 2), SideColor(borders.left, 3)};
    // Compares the toned colours, so an inset border in one colour is usually not uniform. A
    // single fill avoids faint seams where separately painted sides would meet.
    bool uniform = true;
    for (int i = 0; i < 4; ++i)
        uniform = uniform && Visible(*sides[i]) && SameColor(colors[i], colors[0]);
    if (uniform)
    {
        SetColor(cairo, colors[0]);
        cairo_fill(cairo);
        cairo_restore(cairo);
        return;
    }
    // The ring becomes the clip, so the shapes below can be plain polygons: what they cover
    // outside it is not painted.
    cairo_clip(cairo);
    // Each side paints its part of the ring, up to the line from each outer corner to the inner
    // corner of that corner's square (its border widths or radii, whichever reach further).
    const double x0 = draw_pos.x, y0 = draw_pos.y, x1 = draw_pos.right(), y1 = draw_pos.bottom();
    const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
    const litehtml::border_radiuses& r = borders.radius;
    const int lw = borders.left.width, tw = borders.top.width, rw = borders.right.width, bw = borders.bottom.width;
    // The point where two neighbouring sides part. A left width of 4 with a horizontal radius of
    // 10 puts it 10 in from the left edge; the centre bounds it, so opposite corners cannot cross.
    const double corners[4][2] = {
        {std::min(cx, x0 + std::max(lw, r.top_left_x)), std::min(cy, y0 + std::max(tw, r.top_left_y))},
        {std::max(cx, x1 - std::max(rw, r.top_right_x)), std::min(cy, y0 + std::max(tw, r.top_right_y))},
        {std::max(cx, x1 - std::max(rw, r.bottom_right_x)), std::max(cy, y1 - std::max(bw, r.bottom_right_y))},
        {std::min(cx, x0 + std::max(lw, r.bottom_left_x)), std::max(cy, y1 - std::max(bw, r.bottom_left_y))}};
    const double outer[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    // Where the side beside a corner draws nothing, this side takes the whole corner: its part
    // reaches the outer edge of that side (a rounded left border alone curves round both ends).
    const auto takeCorner = [&](int side, int corner) {
        // Even sides are horizontal and reach out along x, odd ones are vertical and reach out
        // along y.
        if (side % 2 == 0)
            cairo_line_to(cairo, outer[corner][0], corners[corner][1]);
        else
            cairo_line_to(cairo, corners[corner][0], outer[corner][1]);
    };
    for (int i = 0; i < 4; ++i)
    {
        if (!Visible(*sides[i]))
            continue;
        const int next = (i + 1) % 4;
        // The side before, written as plus three so that the index stays above zero: for the top
        // it is 3, the left.
        const int before = (i + 3) % 4;
        // The points go round in order, so the outline does not cross itself. For a left border
        // alone with radii of 10, they make a strip 10 wide over the full height, which the ring
        // then trims to the curved border.
        cairo_move_to(cairo, outer[i][0], outer[i][1]);
        cairo_line_to(cairo, outer[next][0], outer[next][1]);
        if (!Visible(*sides[next]))
            takeCorner(i, next);
        cairo_line_to(cairo, corners[next][0], corners[next][1]);
        cairo_line_to(cairo, corners[i][0], corners[i][1]);
        if (!Visible(*sides[before]))
            takeCorner(i, i);
        cairo_close_path(cairo);
        SetColor(cairo, colors[i]);
        cairo_fill(cairo);
    }
    cairo_restore(cairo);
}

void PageCanvas::set_caption(const litehtml::tchar_t* caption) { m_Title = caption == nullptr ? "" : caption; }
void PageCanvas::set_base_url(const litehtml::tchar_t* base_url) { m_BaseURL = base_url == nullptr ? "" : base_url; }
void PageCanvas::link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) {}

void PageCanvas::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&)
{
    // Only notes the link; a later click replaces one not yet taken.
    m_ClickedHref = url == nullptr ? "" : url;
}

void PageCanvas::set_cursor(const litehtml::tchar_t*) {}

void PageCanvas::transform_text(litehtml::tstring& text, litehtml::text_transform tt)
{
    bool wordStart = true;
    for (char& c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (tt == litehtml::text_transform_uppercase || (tt == litehtml::text_transform_capitalize && wordStart))
            c = static_cast<char>(std::toupper(byte));
        else if (tt == litehtml::text_transform_lowercase)
            c = static_cast<char>(std::tolower(byte));
        // Tests the byte as it was before the change. A word starts only after white space, so
        // "well-known fact" is capitalized as "Well-known Fact".
        wordStart = std::isspace(byte) != 0;
    }
}

void PageCanvas::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl)
{
    std::string resolved;
    text.clear();
    // baseurl goes in as the base to resolve against, with the page's own when empty, and comes
    // out as the sheet's address, so that imports inside the sheet resolve from there. It is
    // replaced only on success.
    if (m_Resources.StyleSheet(url, baseurl.empty() ? m_BaseURL : baseurl, text, resolved))
        baseurl = resolved;
}

void PageCanvas::set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool, bool)
{
    // Clips nest: del_clip takes off the latest, so each call needs its match. Shapes drawn in
    // between pick the clip up in BeginShape.
    m_Clips.push_back(Clip{pos, bdr_radius});
}

void PageCanvas::del_clip()
{
    // A del_clip with no clip left is ignored, since pop_back on an empty vector is undefined.
    if (!m_Clips.empty())
        m_Clips.pop_back();
}

void PageCanvas::get_client_rect(litehtml::position& client) const { client = litehtml::position(0, 0, m_Width, m_Height); }

std::shared_ptr<litehtml::element> PageCanvas::create_element(const litehtml::tchar_t* tagName,
                                                              const litehtml::string_map& attributes,
                                                              const std::shared_ptr<litehtml::document>& document)
{
    // The root gets an element of its own kind, and the name must match exactly in lower case. A
    // null result makes litehtml create its standard element for the tag.
    if (tagName != nullptr && std::strcmp(tagName, "html") == 0)
        return MakePageRootElement(document);
    return MakeHintedElement(tagName, attributes, document);
}

void PageCanvas::get_media_features(litehtml::media_features& media) const
{
    media.type = litehtml::media_type_screen;
    media.width = m_Width;
    media.height = m_Height;
    // The device is reported as large as the viewport, so media queries on either size give the
    // same answer.
    media.device_width = m_Width;
    media.device_height = m_Height;
    media.color = 8;
    media.color_index = 256;
    media.monochrome = 0;
    media.resolution = 96;
}

void PageCanvas::get_language(litehtml::tstring& language, litehtml::tstring& culture) const
{
    // litehtml matches :lang rules against this, whatever language the page declares.
    language = "en";
    culture.clear();
}
}  // namespace webpage
