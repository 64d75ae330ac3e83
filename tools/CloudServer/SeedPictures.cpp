/*
 * Checks a seed's "pictures" and turns each entry into the bytes of a PNG file in memory.
 * PicturesFault has to pass first, since DrawPicture reads the members without testing them again.
 * An entry with "svg" is rasterised through an atlas holding that one sprite and flattened to
 * opaque RGB; one without is painted pixel by pixel. Both ways end in the same PNG writer.
 */
#include "tools/CloudServer/SeedPictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/SvgAtlas/SvgAtlas.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace cloudserver
{
namespace
{
// PicturesFault spells this limit out as 1024 in its message, so the two change together.
constexpr int64_t kLargestSide = 1024;

// Tests presence first, because reading a missing member of a const JSON object is undefined. A
// size written as 320.0 is a floating-point number and is refused.
bool IsSide(const nlohmann::json& picture, const char* member)
{
    return picture.contains(member) && picture[member].is_number_integer() && picture[member].get<int64_t>() >= 1 &&
           picture[member].get<int64_t>() <= kLargestSide;
}

// The demo channel's thumbnail: a sky over the ground, a play mark in a dark disc in the middle.
std::string ThumbnailPNG(int width, int height)
{
    imagefiles::PNGFileDescription png;
    png.width = width;
    png.height = height;
    // Colour type 2 is PNG's RGB without alpha, hence three bytes a pixel in the rows below.
    png.colorType = 2;
    const double cx = width / 2.0, cy = height / 2.0, radius = std::min(width, height) / 4.0;
    for (int y = 0; y < height; ++y)
    {
        std::vector<uint8_t> row;
        for (int x = 0; x < width; ++x)
        {
            uint8_t pixel[3] = {120, 180, 230};
            if (y >= height * 2 / 3)
                pixel[0] = 90, pixel[1] = 160, pixel[2] = 70;
            const double dx = x - cx, dy = y - cy;
            // At 320x180 the radius is 45 around (160, 90). The mark runs from x 144.25 to 182.5,
            // its half height shrinking from about 23 to 0 at the tip.
            if (dx * dx + dy * dy <= radius * radius)
            {
                pixel[0] = 30, pixel[1] = 40, pixel[2] = 50;
                // The play mark: a triangle pointing right.
                const double left = cx - radius * 0.35, right = cx + radius * 0.5;
                if (x >= left && x <= right && std::abs(dy) <= (right - x) * 0.6)
                    pixel[0] = 255, pixel[1] = 255, pixel[2] = 255;
            }
            row.insert(row.end(), std::begin(pixel), std::end(pixel));
        }
        png.rows.push_back(std::move(row));
    }
    const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(png);
    return std::string(bytes.begin(), bytes.end());
}
}  // namespace

std::string PicturesFault(const nlohmann::json& pictures)
{
    if (!pictures.is_object())
        return "\"pictures\" is not an object";
    for (const auto& [name, picture] : pictures.items())
        if (!picture.is_object() || !IsSide(picture, "width") || !IsSide(picture, "height") ||
            (picture.contains("svg") && !picture["svg"].is_string()))
            return "picture \"" + name + "\" needs a \"width\" and \"height\" of 1 to 1024, and an \"svg\" drawing may be a text only";
    return {};
}

bool DrawPicture(const nlohmann::json& picture, std::string& png, std::string& error)
{
    if (!picture.contains("svg"))
    {
        png = ThumbnailPNG(int(picture["width"].get<int64_t>()), int(picture["height"].get<int64_t>()));
        return true;
    }
    // The atlas is exactly the picture's size with no padding, so its single sprite fills it and
    // atlas pixels map one to one to the file's.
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
            // A premultiplied channel is at most its alpha, so the sum stays within 255: red 128
            // at alpha 128 gives 128 + 127 = 255, and the other two channels 127.
            for (int channel = 0; channel < 3; ++channel)
                out[channel] = uint8_t(in[channel] + (255 - in[3]));
        }
    const std::vector<uint8_t> bytes = imagefiles::WritePNGFile(file);
    png.assign(bytes.begin(), bytes.end());
    return true;
}
}  // namespace cloudserver
