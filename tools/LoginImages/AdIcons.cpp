/*
 * Draws fixed tables of small icons from SVG text and saves each as a PNG file. An icon's shapes
 * carry a colour mark that is filled in just before drawing, so one table entry can give both the
 * normal and the pressed file. The finished SVG is rasterised as an atlas of one sprite, whose
 * pixels are then reordered and converted for the PNG writer. The first icon that fails ends the
 * run, and the files written before it stay.
 */
#include "tools/LoginImages/AdIcons.h"

#include <sys/stat.h>

#include <cstdint>
#include <vector>

#include "Platform/UIKit/Image.h"
#include "tools/SvgAtlas/SvgAtlas.h"

namespace
{
struct Icon
{
    const char* name;
    int width;
    int height;
    // The drawing inside the icon's box, in its own pixels; {ink} stands for the drawing's colour.
    const char* shapes;
};

// In ads_gotobutton only the rim takes the ink, so its green face is the same in both looks.
const Icon kIcons[] = {
    {"ads_close", 24, 24,
     "<circle cx='12' cy='12' r='11' fill='#202020' stroke='{ink}' stroke-width='2'/>"
     "<path d='M7.5 7.5 L16.5 16.5 M16.5 7.5 L7.5 16.5' stroke='{ink}' stroke-width='2.5' stroke-linecap='round'/>"},
    {"ads_skip", 24, 24,
     "<circle cx='12' cy='12' r='11' fill='#202020' stroke='{ink}' stroke-width='2'/>"
     "<path d='M8 7 L14 12 L8 17 Z M14 7 H16.5 V17 H14 Z' fill='{ink}'/>"},
    {"ads_gotobutton", 120, 36, "<rect x='1' y='1' width='118' height='34' rx='8' fill='#2e9d3a' stroke='{ink}' stroke-width='2'/>"},
    {"ads_browser_back", 30, 30,
     "<path d='M9 9 L21 21 M21 9 L9 21' stroke='{ink}' stroke-width='3' stroke-linecap='round'/>"},
    {"ads_browser_refresh", 30, 30,
     "<path d='M22 15 A7 7 0 1 1 19.9 10' fill='none' stroke='{ink}' stroke-width='3'/><path d='M17 6 L23 10 L17 13 Z' fill='{ink}'/>"},
    {"ads_browser_backward", 30, 30, "<path d='M19 7 L10 15 L19 23 Z' fill='{ink}'/>"},
    {"ads_browser_forward", 30, 30, "<path d='M11 7 L20 15 L11 23 Z' fill='{ink}'/>"},
    {"ads_browser_open_in_browser", 30, 30,
     "<rect x='7' y='11' width='12' height='12' fill='none' stroke='{ink}' stroke-width='2.5'/>"
     "<path d='M13 17 L23 7 M17 7 H23 V13' fill='none' stroke='{ink}' stroke-width='2.5'/>"},
};

// Plain pieces without a pressed look.
const Icon kPlain[] = {
    {"ads_skip_empty_dim", 8, 8, "<rect width='8' height='8' fill='#000000' fill-opacity='0.5'/>"},
    {"ads_progressbar_timer_bg", 8, 8, "<rect width='8' height='8' fill='#000000' fill-opacity='0.6'/>"},
};

std::string WithInk(const std::string& shapes, const std::string& ink)
{
    std::string drawing = shapes;
    // The 5 is the length of "{ink}". The search goes on after the inserted colour, so the loop
    // ends even if the ink itself held the mark.
    for (size_t at = drawing.find("{ink}"); at != std::string::npos; at = drawing.find("{ink}", at + ink.size()))
        drawing.replace(at, 5, ink);
    return drawing;
}

std::string Svg(const Icon& icon, const std::string& ink)
{
    const std::string w = std::to_string(icon.width), h = std::to_string(icon.height);
    return "<svg xmlns='http://www.w3.org/2000/svg' width='" + w + "' height='" + h + "' viewBox='0 0 " + w + " " + h + "'>" +
           WithInk(icon.shapes, ink) + "</svg>";
}

// The atlas's rows are premultiplied and bottom first; the image's are straight and top first.
bool WriteIcon(const std::string& path, const Icon& icon, const std::string& ink, std::string& error)
{
    SvgAtlasSpec spec;
    spec.width = icon.width;
    spec.height = icon.height;
    spec.padding = 0;
    // The sprite is as large as the atlas and has no padding, so atlas pixels map one to one to
    // icon pixels.
    spec.sprites.push_back({icon.name, "", "", Svg(icon, ink), icon.width, icon.height, 0});
    SvgAtlasImage drawn;
    if (!BuildSvgAtlas(spec, drawn, error))
        return false;
    std::vector<uint8_t> rgba(size_t(icon.width) * size_t(icon.height) * 4);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x)
        {
            const uint8_t* in = &drawn.rgba[(size_t(icon.height - 1 - y) * size_t(icon.width) + size_t(x)) * 4];
            uint8_t* out = &rgba[(size_t(y) * size_t(icon.width) + size_t(x)) * 4];
            // Divides the alpha back out, rounded: 77 at alpha 128 gives (77 * 255 + 64) / 128 =
            // 153. A clear pixel is set to black, which also avoids dividing by zero.
            for (int channel = 0; channel < 3; ++channel)
                out[channel] = in[3] == 0 ? 0 : uint8_t((in[channel] * 255 + in[3] / 2) / in[3]);
            out[3] = in[3];
        }
    if (uikit::Image(icon.width, icon.height, rgba).WritePNGFile(path))
        return true;
    error = "cannot write " + path;
    return false;
}
}  // namespace

bool WriteAdIcons(const std::string& folder, std::string& error)
{
    // Makes the last level only, so the parent must exist. The result is not checked, as the
    // folder may be there already.
    mkdir(folder.c_str(), 0755);
    for (const Icon& icon : kIcons)
        if (!WriteIcon(folder + "/" + icon.name + ".png", icon, "#ffffff", error) ||
            !WriteIcon(folder + "/" + icon.name + "_down.png", icon, "#9a9a9a", error))
            return false;
    // These shapes hold no {ink}, so the colour passed here changes nothing.
    for (const Icon& icon : kPlain)
        if (!WriteIcon(folder + "/" + icon.name + ".png", icon, "#ffffff", error))
            return false;
    return true;
}
