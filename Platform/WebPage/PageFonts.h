#pragma once
// The fonts pages are drawn in: the fixed DejaVu Sans, Serif and Sans Mono
// files in four styles (Platform/FontFiles) read through FreeType, never
// matched through fontconfig, drawn by cairo with fixed antialiasing and no
// hinting, so every run and every machine of the build draws the same pixels.
// A family list picks the first generic or known family it names; anything
// else is the sans face. Main thread.

#include <memory>
#include <string>

typedef struct _cairo cairo_t;
typedef struct _cairo_scaled_font cairo_scaled_font_t;

namespace webpage
{
struct PageFont
{
    cairo_scaled_font_t* scaled = nullptr;
    int size = 0;
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int xHeight = 0;
    bool underline = false;
    bool lineThrough = false;

    ~PageFont();
};

// Null when no font file of the family can be read.
std::unique_ptr<PageFont> MakePageFont(const std::string& families, int pixelSize, int weight, bool italic);
int PageTextWidth(const PageFont& font, const std::string& utf8);
// The text's baseline starts at (x, baseline); the colour is cairo's source.
void DrawPageText(cairo_t* cairo, const PageFont& font, const std::string& utf8, double x, double baseline);
}  // namespace webpage
