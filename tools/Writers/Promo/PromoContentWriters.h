#pragma once
// Promotion content of our own for promocontent and the tests: bitmap font files written field by field (big-endian, as
// the reader expects), and a configuration document with its atlas for a grid of tiles.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/Managed/Array.h"
#include "Platform/Managed/Text/Encoding.h"

namespace promowriters
{
class FontWriter
{
public:
    FontWriter& U32(uint32_t v)
    {
        for (int shift : {24, 16, 8, 0})
            bytes.push_back(uint8_t(v >> shift));
        return *this;
    }
    FontWriter& U16(int v)
    {
        bytes.push_back(uint8_t(uint16_t(v) >> 8));
        bytes.push_back(uint8_t(v));
        return *this;
    }
    FontWriter& Text(const std::string& text)
    {
        for (char c : text)
            bytes.push_back(uint8_t(c));
        return *this;
    }
    managed::Ref<managed::ByteArray> Done() const
    {
        managed::Ref<managed::ByteArray> array = managed::ByteArray::New(int32_t(bytes.size()));
        std::copy(bytes.begin(), bytes.end(), array->Data());
        return array;
    }
    std::string AsString() const { return std::string(bytes.begin(), bytes.end()); }
    std::vector<uint8_t> bytes;
};

struct Glyph
{
    uint32_t code;
    int x, y, w, h, baseline;
};

// "QBMX", four ignored bytes, an optional chunk of another tag, then one FONT chunk.
inline FontWriter FontFile(int version, const std::vector<Glyph>& glyphs, int spacing, bool otherChunkFirst = false)
{
    FontWriter body;
    body.U16(version).U16(4).Text("demo").U16(0).U16(spacing).U16(int(glyphs.size()));
    for (const Glyph& g : glyphs)
    {
        if (version == 1)
            body.U16(int(g.code));
        else
            body.U32(g.code);
        body.U16(g.x).U16(g.y).U16(g.w).U16(g.h).U16(g.baseline);
    }
    FontWriter file;
    file.U32(0x51424D58).U32(0);
    if (otherChunkFirst)
        file.Text("KERN").U32(3).Text("xyz");
    file.Text("FONT").U32(uint32_t(body.bytes.size()));
    file.bytes.insert(file.bytes.end(), body.bytes.begin(), body.bytes.end());
    return file;
}

// The ten digits, 6 by 8 pixels each in one row of a 64 by 16 texture.
inline FontWriter DigitFont()
{
    std::vector<Glyph> glyphs;
    for (int d = 0; d < 10; ++d)
        glyphs.push_back({uint32_t('0' + d), d * 6, 0, 6, 8, 7});
    return FontFile(1, glyphs, 1);
}

// The panel's atlas (512 by 256): a background 260 by 200 with its pivot at the top left, a
// handle 20 by 60 hanging left of the panel, an installed and a get icon of 100 by 80 centred,
// badges, a counter, dots and one overlay.
inline std::string PanelAtlas()
{
    return R"({"format": "frames-2", "frames": [
        {"filename": "bg", "frame": {"x": 0, "y": 0, "w": 260, "h": 200}, "pivot": {"x": 0, "y": 0}},
        {"filename": "handle", "frame": {"x": 260, "y": 0, "w": 20, "h": 60}, "pivot": {"x": 20, "y": 0}},
        {"filename": "icon", "frame": {"x": 300, "y": 0, "w": 100, "h": 80}},
        {"filename": "get", "frame": {"x": 300, "y": 80, "w": 100, "h": 80}},
        {"filename": "install", "frame": {"x": 400, "y": 0, "w": 10, "h": 10}},
        {"filename": "update", "frame": {"x": 410, "y": 0, "w": 10, "h": 10}},
        {"filename": "count", "frame": {"x": 420, "y": 0, "w": 20, "h": 20}},
        {"filename": "dot", "frame": {"x": 440, "y": 0, "w": 8, "h": 8}},
        {"filename": "dotOn", "frame": {"x": 450, "y": 0, "w": 8, "h": 8}},
        {"filename": "ov1", "frame": {"x": 460, "y": 0, "w": 4, "h": 4}}]})";
}

inline std::string PanelLayout(int columns = 2, int rows = 2)
{
    return R"({"columns": )" + std::to_string(columns) + R"(, "rowSpacing": 1, "rows": )" + std::to_string(rows) +
           R"(, "slideTime": 0.5, "reserved1": 0, "dimColour": "#00000080", "heightFraction": 0.3,
        "verticalPosition": 1, "backgroundImage": "bg", "overlayPrefix": "ov", "handleImage": "handle",
        "countImage": "count", "installBadge": "install", "updateBadge": "update", "reserved2": "",
        "dotImage": "dot", "activeDotImage": "dotOn", "dotSpacing": 2, "scrollSpring": 10, "reserved3": 0})";
}

// `count` apps "app0", "app1", ... all naming the same two icons; atlas and font at the given URLs.
inline std::string PanelDocument(int count, const std::string& atlasUrl, const std::string& atlasTextureUrl,
                                 const std::string& fontUrl, const std::string& fontTextureUrl, int columns = 2,
                                 int rows = 2)
{
    std::string items;
    for (int i = 0; i < count; ++i)
    {
        const std::string n = std::to_string(i);
        items += std::string(i ? "," : "") + R"({"id": "app)" + n +
                 R"(", "installedImage": "icon", "updateImage": "icon", "installImage": "get", "urlScheme": "app)" + n +
                 R"(", "schemeSuffix": "v2", "storeId": "10)" + n + R"(", "trackingId": "t)" + n + R"("})";
    }
    std::string fonts = fontUrl.empty() ? "{}"
                                        : R"({"digits": {"font": ")" + fontUrl + R"(", "texture": ")" + fontTextureUrl + R"("}})";
    return R"({"layout": )" + PanelLayout(columns, rows) + R"(, "items": [)" + items +
           R"(], "assets": {"atlases": [{"document": ")" + atlasUrl + R"(", "texture": ")" + atlasTextureUrl +
           R"("}], "fonts": )" + fonts + "}}";
}
}  // namespace promowriters
