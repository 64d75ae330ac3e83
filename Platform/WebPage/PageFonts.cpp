/*
 * Maps a CSS family list to one of three fixed families, opens the file once per process and
 * builds a cairo font of the wanted pixel size with its metrics rounded to whole pixels. Measuring
 * and drawing go through the same scaled font and the same UTF-8 repair, so a text takes the room
 * that layout gave it. The face cache is a plain static map without a lock. Each PageFont owns its
 * scaled font and drops it when destroyed.
 */
#include "Platform/WebPage/PageFonts.h"

#include <cairo-ft.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>

#include "Platform/FontFiles/FixedFonts.h"
#include "Platform/FontFiles/FontFaceLoader.h"

namespace webpage
{
namespace
{
using fontfiles::FixedFamily;

// Only the address of this key matters to cairo; its content is not read.
const cairo_user_data_key_t kFaceKey = {};

// Run by cairo when it is done with the face, which ties the FreeType face's life to the cairo
// face built on it.
void DoneFace(void* face) { fontfiles::FontFaceCloser()(static_cast<FT_Face>(face)); }

// The faces read so far, by file; kept for the process, as cairo keeps its own caches.
cairo_font_face_t* FaceFor(const std::string& path)
{
    static std::map<std::string, cairo_font_face_t*> faces;
    const auto found = faces.find(path);
    if (found != faces.end())
        return found->second;
    std::string error;
    fontfiles::FontFaceHandle face = fontfiles::OpenFontFace(path, error);
    cairo_font_face_t* cairoFace = nullptr;
    if (face != nullptr)
    {
        // Cairo does not take ownership of the FreeType face. Without the user data set below, the
        // handle would close it on return while cairo still used it.
        cairoFace = cairo_ft_font_face_create_for_ft_face(face.get(), 0);
        if (cairo_font_face_set_user_data(cairoFace, &kFaceKey, face.get(), &DoneFace) == CAIRO_STATUS_SUCCESS)
            face.release();
        else
        {
            cairo_font_face_destroy(cairoFace);
            cairoFace = nullptr;
        }
    }
    // A failure is stored too, as null, so an unreadable file is tried only once.
    faces[path] = cairoFace;
    return cairoFace;
}

std::string LowerFamily(std::string text)
{
    // The unsigned char matters: tolower is undefined for the negative values a plain char can
    // hold.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// Takes the names in order and returns at the first one it knows. For "Foo, 'Courier New', serif"
// the name foo matches nothing, then couriernew contains courier, so the result is the mono face
// and serif is not looked at.
FixedFamily FamilyOf(const std::string& families)
{
    size_t start = 0;
    // An empty list or a trailing comma gives one empty name, which matches nothing, and the next
    // start then lies past the end.
    while (start <= families.size())
    {
        size_t end = families.find(',', start);
        if (end == std::string::npos)
            end = families.size();
        std::string name = LowerFamily(families.substr(start, end - start));
        name.erase(std::remove_if(name.begin(), name.end(), [](char c) { return c == '"' || c == '\'' || c == ' '; }),
                   name.end());
        // Tested before the sans names, because "DejaVu Sans Mono" contains both words.
        if (name == "monospace" || name.find("mono") != std::string::npos || name.find("courier") != std::string::npos ||
            name.find("consol") != std::string::npos)
            return FixedFamily::kDejaVuSansMono;
        // The generic name is compared whole, since sans-serif contains serif as well.
        if (name == "serif" || name.find("times") != std::string::npos || name.find("georgia") != std::string::npos ||
            name == "dejavuserif")
            return FixedFamily::kDejaVuSerif;
        if (name == "sans-serif" || name.find("sans") != std::string::npos || name.find("arial") != std::string::npos ||
            name.find("helvetica") != std::string::npos || name.find("verdana") != std::string::npos)
            return FixedFamily::kDejaVuSans;
        start = end + 1;
    }
    return FixedFamily::kDejaVuSans;
}

// Cairo refuses a text that is not UTF-8, and its surface or font stays broken after that.
std::string ValidUTF8(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();)
    {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte's high bits give the sequence length: 0xE2 gives 3. Zero marks a byte that
        // cannot start a character, such as a stray continuation byte.
        const int length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
        bool sound = length > 0 && i + length <= text.size();
        unsigned long code = length == 1 ? lead : length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
        for (int k = 1; sound && k < length; ++k)
        {
            const auto next = static_cast<unsigned char>(text[i + k]);
            sound = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        // The smallest code each length may carry. The bytes C0 80 decode to 0, below 0x80, and
        // are rejected as overlong; surrogates and codes above 0x10FFFF go the same way.
        static const unsigned long kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        sound = sound && code >= kLeast[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (sound)
            out.append(text, i, static_cast<size_t>(length));
        else
            out += "\xEF\xBF\xBD";
        // After a bad sequence only one byte is skipped, so that a good character behind it
        // survives: E2 41 becomes the replacement character followed by A.
        i += sound ? static_cast<size_t>(length) : 1;
    }
    return out;
}
}  // namespace

PageFont::~PageFont()
{
    if (scaled != nullptr)
        cairo_scaled_font_destroy(scaled);
}

std::unique_ptr<PageFont> MakePageFont(const std::string& families, int pixelSize, int weight, bool italic)
{
    // Bold counts 1 and italic 2, so weight 700 in italics gives 3. This relies on the numbering
    // of FixedStyle.
    const auto style = static_cast<fontfiles::FixedStyle>((weight >= 600 ? 1 : 0) + (italic ? 2 : 0));
    cairo_font_face_t* face = FaceFor(fontfiles::FixedFontPath(FamilyOf(families), style));
    // A family whose file cannot be read falls back to the sans face in the same style.
    if (face == nullptr)
        face = FaceFor(fontfiles::FixedFontPath(FixedFamily::kDejaVuSans, style));
    if (face == nullptr)
        return nullptr;
    auto font = std::make_unique<PageFont>();
    // A size of zero would give a matrix that cannot be inverted, and cairo would put the font in
    // an error state.
    font->size = std::max(1, pixelSize);
    cairo_matrix_t matrix;
    cairo_matrix_t identity;
    cairo_matrix_init_scale(&matrix, font->size, font->size);
    // Measured without any scaling, so layout works in page pixels whatever scale the page is
    // drawn at.
    cairo_matrix_init_identity(&identity);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    font->scaled = cairo_scaled_font_create(face, &matrix, &identity, options);
    cairo_font_options_destroy(options);
    if (cairo_scaled_font_status(font->scaled) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(font->scaled, &extents);
    // Each value is rounded by itself, so height need not equal ascent plus descent: 9.4, 2.4 and
    // 11.8 become 9, 2 and 12.
    font->ascent = static_cast<int>(std::lround(extents.ascent));
    font->descent = static_cast<int>(std::lround(extents.descent));
    font->height = static_cast<int>(std::lround(extents.height));
    cairo_text_extents_t x;
    cairo_scaled_font_text_extents(font->scaled, "x", &x);
    // Cairo's y axis points down, so the top of the x has a negative bearing.
    font->xHeight = static_cast<int>(std::lround(-x.y_bearing));
    return font;
}

int PageTextWidth(const PageFont& font, const std::string& utf8)
{
    cairo_text_extents_t extents;
    cairo_scaled_font_text_extents(font.scaled, ValidUTF8(utf8).c_str(), &extents);
    // The advance, not the inked width: a space has no ink but still takes room.
    return static_cast<int>(std::lround(extents.x_advance));
}

void DrawPageText(cairo_t* cairo, const PageFont& font, const std::string& utf8, double x, double baseline)
{
    cairo_set_scaled_font(cairo, font.scaled);
    cairo_move_to(cairo, x, baseline);
    cairo_show_text(cairo, ValidUTF8(utf8).c_str());
}
}  // namespace webpage
