#include "tools/CloudServer/SeedPictures.h"

#include <nlohmann/json.hpp>

#include "tools/SvgAtlas/SvgAtlas.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace cloudserver
{
namespace
{
constexpr int64_t kLargestSide = 2048;

bool IsSide(const nlohmann::json& picture, const char* member)
{
    return picture.contains(member) && picture[member].is_number_integer() && picture[member].get<int64_t>() >= 1 &&
           picture[member].get<int64_t>() <= kLargestSide;
}
}  // namespace

std::string PicturesFault(const nlohmann::json& pictures)
{
    if (!pictures.is_object())
        return "\"pictures\" is not an object";
    for (const auto& [name, picture] : pictures.items())
        if (!picture.is_object() || !IsSide(picture, "width") || !IsSide(picture, "height") || !picture.contains("svg") ||
            !picture["svg"].is_string())
            return "picture \"" + name + "\" needs a \"width\" and \"height\" of 1 to 2048 and an \"svg\" drawing";
    return {};
}

bool DrawPicture(const nlohmann::json& picture, std::string& png, std::string& error)
{
    SvgAtlasSpec spec;
    spec.width = int(picture["width"].get<int64_t>());
    spec.height = int(picture["height"].get<int64_t>());
    spec.padding = 0;
    spec.sprites.push_back({"picture", "", "", picture["svg"].get<std::string>(), spec.width, spec.height, 0});
    SvgAtlasImage drawn;
    if (!BuildSvgAtlas(spec, drawn, error))
        return false;
    // The atlas's rows are premultiplied and bottom first; the file's are top first, laid over white.
    imagefiles::PNGFileDescription file;
    file.width = spec.width;
    file.height = spec.height;
    file.colorType = 2;
    file.rows.assign(size_t(spec.height), std::vector<uint8_t>(size_t(spec.width) * 3));
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
        {
            const uint8_t* in = &drawn.rgba[(size_t(spec.height - 1 - y) * size_t(spec.width) + size_t(x)) * 4];
            uint8_t* out = &file.rows[size_t(y)][size_t(x) * 3];
            for (int channel = 0; channel < 3; ++channel)
                out[channel] = uint8_t(in[channel] + (255 - in[3]));
        }
    const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(file);
    png.assign(bytes.begin(), bytes.end());
    return true;
}
}  // namespace cloudserver
