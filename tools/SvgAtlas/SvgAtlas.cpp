/*
 * Builds an atlas texture and its two text tables from a list of SVG sprites. BuildSvgAtlas
 * validates the whole spec, gives every sprite a position, and only then draws each one with
 * librsvg on a cairo surface and copies it into the image. Placements are matched to sprites by
 * index, so both lists keep the same order. All work is done with the top row first; the rows are
 * reversed once at the end, while the UV table is computed from the bottom edge directly. The
 * first failure stops the build with a message and leaves the caller's atlas untouched.
 */
#include "tools/SvgAtlas/SvgAtlas.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cstdio>
#include <set>

namespace svgatlas_detail
{
struct Placement
{
    int x = 0, y = 0;  // top left, pixels from the atlas's top left
};

// Rows left to right, top to bottom, in the given order.
bool Pack(const SvgAtlasSpec& spec, std::vector<Placement>& placements, std::string& error)
{
    const int pad = spec.padding;
    int x = pad, y = pad, rowHeight = 0;
    for (const SvgAtlasSprite& sprite : spec.sprites)
    {
        // Starts a new row only when the current one already holds a sprite. One that is too wide
        // for an empty row stays where it is and fails the check below. In an atlas 8 wide without
        // padding, a sprite 9 wide after one 4 wide moves to x 0 and is then refused.
        if (x + sprite.width + pad > spec.width && x > pad)
        {
            x = pad;
            y += rowHeight + pad;
            rowHeight = 0;
        }
        if (x + sprite.width + pad > spec.width || y + sprite.height + pad > spec.height)
        {
            error = "sprite '" + sprite.id + "' does not fit the " + std::to_string(spec.width) + " x " +
                    std::to_string(spec.height) + " atlas";
            return false;
        }
        placements.push_back({x, y});
        x += sprite.width + pad;
        // The tallest sprite of the row decides where the next row starts, so sprites of mixed
        // heights never overlap the row below.
        rowHeight = std::max(rowHeight, sprite.height);
    }
    return true;
}

// The drawing scaled to width x height, premultiplied RGBA, top row first.
bool Rasterise(const SvgAtlasSprite& sprite, std::vector<uint8_t>& pixels, std::string& error)
{
    // librsvg allocates the error, so each path that may have set it has to free it, and only
    // after its message has been copied.
    GError* failure = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(sprite.svg.data()), sprite.svg.size(),
                                                   &failure);
    if (handle == nullptr)
    {
        error = "sprite '" + sprite.id + "': " + (failure != nullptr ? failure->message : "not an SVG drawing");
        if (failure != nullptr)
            g_error_free(failure);
        return false;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, sprite.width, sprite.height);
    cairo_t* cr = cairo_create(surface);
    const RsvgRectangle viewport{0, 0, double(sprite.width), double(sprite.height)};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure) != FALSE;
    cairo_destroy(cr);
    // Cairo requires a flush before the surface's memory is read directly, as drawing may still be
    // pending.
    cairo_surface_flush(surface);
    if (!drawn)
        error = "sprite '" + sprite.id + "': " + (failure != nullptr ? failure->message : "the drawing failed");
    if (failure != nullptr)
        g_error_free(failure);
    if (drawn)
    {
        const unsigned char* data = cairo_image_surface_get_data(surface);
        // Cairo may pad its rows, so the source is stepped by the stride while the output is
        // packed at width x 4 bytes.
        const int stride = cairo_image_surface_get_stride(surface);
        pixels.assign(size_t(sprite.width) * sprite.height * 4, 0);
        for (int row = 0; row < sprite.height; ++row)
            for (int column = 0; column < sprite.width; ++column)
            {
                // Cairo's ARGB32 is one native 32-bit word a pixel.
                uint32_t word = 0;
                std::copy_n(data + size_t(row) * stride + size_t(column) * 4, 4, reinterpret_cast<unsigned char*>(&word));
                uint8_t* out = &pixels[(size_t(row) * sprite.width + column) * 4];
                // The word holds alpha in its top byte, then red, green and blue. Opaque #80ff00
                // is 0xff80ff00 and comes out as 80 ff 00 ff. Shifting the word, rather than
                // picking bytes, gives the same result on either byte order.
                out[0] = uint8_t(word >> 16);
                out[1] = uint8_t(word >> 8);
                out[2] = uint8_t(word);
                out[3] = uint8_t(word >> 24);
            }
    }
    // Reached whether or not the drawing succeeded, so the surface and handle are released in both
    // cases.
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return drawn;
}

// Copies the sprite into the atlas (top row first) and repeats its edge pixels `extrude` pixels out.
void Blit(const std::vector<uint8_t>& pixels, int width, int height, const Placement& at, int extrude, SvgAtlasImage& atlas)
{
    for (int row = -extrude; row < height + extrude; ++row)
        for (int column = -extrude; column < width + extrude; ++column)
        {
            const int x = at.x + column, y = at.y + row;
            if (x < 0 || y < 0 || x >= atlas.width || y >= atlas.height)
                continue;
            // Positions outside the sprite take the nearest edge pixel: with a width of 4 and an
            // extrude of 1, column -1 reads column 0 and column 4 reads column 3. Corners repeat
            // the corner pixel.
            const int sx = std::clamp(column, 0, width - 1), sy = std::clamp(row, 0, height - 1);
            std::copy_n(&pixels[(size_t(sy) * width + sx) * 4], 4, &atlas.rgba[(size_t(y) * atlas.width + x) * 4]);
        }
}

// Nine significant digits are enough to restore any float exactly, and %g drops trailing zeros, so
// a half is written as 0.5.
std::string Number(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// The scene compiler's bound for an atlas; a sprite's keeps its pixels, and the surface it is drawn
// on, to 64 MiB each.
constexpr int kMaxAtlasSide = 16384;
constexpr int kMaxSpriteSide = 4096;

bool Check(const SvgAtlasSpec& spec, std::string& error)
{
    if (spec.width < 1 || spec.height < 1 || spec.padding < 0)
    {
        error = "the atlas needs a size of at least 1 x 1 and a padding of 0 or more";
        return false;
    }
    if (spec.width > kMaxAtlasSide || spec.height > kMaxAtlasSide)
    {
        error = "the atlas is " + std::to_string(spec.width) + " x " + std::to_string(spec.height) + " pixels; the atlas may be at most " +
                std::to_string(kMaxAtlasSide) + " x " + std::to_string(kMaxAtlasSide) + " pixels";
        return false;
    }
    std::set<std::string> ids;
    for (const SvgAtlasSprite& sprite : spec.sprites)
    {
        // Tabs separate the fields and line breaks the rows of both tables, so either one inside
        // an ID would shift what follows. Name and note are checked below for the same reason.
        if (sprite.id.empty() || sprite.id.find_first_of("\t\r\n") != std::string::npos)
            error = "a sprite needs an ID without tabs or line breaks";
        else if (!ids.insert(sprite.id).second)
            error = "sprite '" + sprite.id + "' is given twice";
        else if (sprite.width < 1 || sprite.height < 1)
            error = "sprite '" + sprite.id + "' needs a size of at least 1 x 1";
        else if (sprite.width > kMaxSpriteSide || sprite.height > kMaxSpriteSide)
            error = "sprite '" + sprite.id + "' is " + std::to_string(sprite.width) + " x " + std::to_string(sprite.height) +
                    " pixels; a sprite may be at most " + std::to_string(kMaxSpriteSide) + " x " + std::to_string(kMaxSpriteSide);
        else if (sprite.name.find_first_of("\t\r\n") != std::string::npos || sprite.note.find_first_of("\t\r\n") != std::string::npos)
            error = "sprite '" + sprite.id + "': its name and note may hold no tabs or line breaks";
        // A refusal is recognised by the message being non-empty, so the caller has to pass error
        // in empty.
        if (!error.empty())
            return false;
    }
    return true;
}
}  // namespace svgatlas_detail

bool BuildSvgAtlas(const SvgAtlasSpec& spec, SvgAtlasImage& atlas, std::string& error)
{
    using namespace svgatlas_detail;
    std::vector<Placement> placements;
    if (!Check(spec, error) || !Pack(spec, placements, error))
        return false;
    SvgAtlasImage made;
    made.width = spec.width;
    made.height = spec.height;
    // Starts fully transparent, so areas that no sprite or repeated edge covers stay at zero.
    made.rgba.assign(size_t(spec.width) * spec.height * 4, 0);
    // Each sprite spreads over half the gap, so two neighbours meet without overwriting each
    // other. A padding of 2 repeats one pixel, while 1 rounds down to none.
    const int extrude = spec.padding / 2;
    for (size_t i = 0; i < spec.sprites.size(); ++i)
    {
        const SvgAtlasSprite& sprite = spec.sprites[i];
        std::vector<uint8_t> pixels;
        if (!Rasterise(sprite, pixels, error))
            return false;
        Blit(pixels, sprite.width, sprite.height, placements[i], extrude, made);
        const std::string w = std::to_string(sprite.width), h = std::to_string(sprite.height);
        // The sprite's size is written twice, first for the layout rectangle and again for the
        // quad. An empty note becomes "-" so that its field is never blank.
        made.spriteTable += sprite.id + "\t\"" + sprite.name + "\"\t" + (sprite.note.empty() ? "-" : sprite.note) + "\t0\t0\t" +
                            w + "\t" + h + "\t0\t0\t0\t0\t" + w + "\t" + h + "\t0\t" + std::to_string(sprite.border) + "\n";
        // UV rows measure from the texture's bottom edge.
        const double u = double(placements[i].x) / spec.width;
        // A sprite 2 high at the top of an atlas 4 high gives (4 - 0 - 2) / 4 = 0.5, its lower
        // edge seen from the bottom.
        const double v = double(spec.height - placements[i].y - sprite.height) / spec.height;
        made.uvTable += sprite.id + "\t" + Number(u) + "\t" + Number(v) + "\t" + Number(double(sprite.width) / spec.width) +
                        "\t" + Number(double(sprite.height) / spec.height) + "\n";
    }
    // Texture rows run bottom to top.
    const size_t rowBytes = size_t(spec.width) * 4;
    // Swaps rows in pairs from the outside in: with 4 rows, 0 with 3 and 1 with 2. An odd height
    // leaves the middle row in place. This has to follow the last Blit, which counts rows from the
    // top.
    for (int row = 0; row < spec.height / 2; ++row)
        std::swap_ranges(made.rgba.begin() + long(row * rowBytes), made.rgba.begin() + long((row + 1) * rowBytes),
                         made.rgba.begin() + long((spec.height - 1 - row) * rowBytes));
    atlas = std::move(made);
    return true;
}
