#pragma once
// PromoDocument: the promotion panel's configuration document read into plain data: the layout
// record, the promoted apps in document order and the atlases and fonts to download. The document
// is a JSON object:
//   "layout": {"columns", "rowSpacing", "rows", "slideTime", "reserved1", "dimColour" ("#rrggbbaa"),
//              "heightFraction", "verticalPosition", "backgroundImage", "overlayPrefix",
//              "handleImage", "countImage", "installBadge", "updateBadge", "reserved2", "dotImage",
//              "activeDotImage", "dotSpacing", "scrollSpring", "reserved3"},
//   "items": [{"id", "installedImage", "updateImage", "installImage", "urlScheme", "schemeSuffix",
//              "storeId", "trackingId"}],
//   "assets": {"atlases": [{"document", "texture"}], "fonts": {"<name>": {"font", "texture"}}}
// Every value must be there with its type; counts and sizes are bounded, and app schemes, suffixes
// and store ids are plain tokens, since the shell turns them into URLs.
#include <string>
#include <vector>

#include "ScriptApi/Math/Color.h"

namespace Game
{
struct PromoLayout
{
    int32_t columns = 1;
    float rowSpacing = 1;
    int32_t rows = 1;
    float slideTime = 1;
    float reserved1 = 0;
    ZelvoEngine::Color dimColour{1, 1, 1, 1};
    float heightFraction = 1;
    float verticalPosition = 1;
    std::u16string backgroundImage, overlayPrefix, handleImage, countImage, installBadge, updateBadge, reserved2,
        dotImage, activeDotImage;
    float dotSpacing = 1;
    float scrollSpring = 1;
    double reserved3 = 0;
};

struct PromoItemText
{
    std::u16string id, installedImage, updateImage, installImage, urlScheme, schemeSuffix, storeId, trackingId;
};

struct PromoAssetUrls
{
    std::u16string first;   // the atlas document or the font file
    std::u16string second;  // the texture
};

struct PromoDocument
{
    static constexpr int32_t kMaxGridSide = 16;
    static constexpr int32_t kMaxItems = 256;
    static constexpr int32_t kMaxAssets = 16;

    PromoLayout layout;
    bool hasItems = false;
    std::vector<PromoItemText> items;
    std::vector<PromoAssetUrls> atlases;
    std::vector<PromoAssetUrls> fonts;

    // False with the reason when the text is not a whole, valid document. A document without
    // "items" is valid and has no items (hasItems false).
    static bool Parse(const std::string& utf8, PromoDocument& document, std::string& problem);
    // (1, 1, 1, 1) unless the text is "#" and four two-digit hexadecimal values.
    static ZelvoEngine::Color ParseColour(std::u16string_view text);
};
}  // namespace Game
