/*
 * Checks a seed's "videos" and encodes each into the bytes of a video file. VideosFault must
 * accept the JSON before DrawVideos runs, as the drawing code reads members and narrows sizes
 * without checking again. A video with a "backdrop" is composed from SVG drawings in the art
 * folder: backdrop and sprites are rasterised to BGRA pictures, then handed to the art writer with
 * the sprites' end points. Other videos go to the numbered writer. The first failure stops the
 * run, its reason passed up through the shared error text.
 */
#include "tools/CloudServer/SeedVideos.h"

#include <cstdint>

#include <nlohmann/json.hpp>

#include "TestSupport/TempDirectory.h"
#include "tools/SvgAtlas/SvgAtlas.h"
#include "tools/Writers/Video/ArtVideo.h"
#include "tools/Writers/Video/NumberedVideo.h"

namespace cloudserver
{
namespace
{
using json = nlohmann::json;

// Bounds one sprite's pixels to 1024 x 1024 x 4 bytes, 4 MiB. It is separate from the frame
// limits, so a sprite may be larger than its video.
constexpr int64_t kLargestSprite = 1024;

// Both bounds are inclusive. The range is tested at 64 bits, so a value that passes fits the int
// it is later cast to.
bool IsInteger(const json& value, const char* member, int64_t least, int64_t most)
{
    return value.contains(member) && value[member].is_number_integer() && value[member].get<int64_t>() >= least &&
           value[member].get<int64_t>() <= most;
}

// A name of the art folder's own: no folders, no way out of it.
bool IsArtName(const json& value)
{
    if (!value.is_string())
        return false;
    const std::string name = value.get<std::string>();
    // DrawArt appends the name to the folder after a slash: "sea.svg" passes, while "sky/sea.svg"
    // and ".." do not.
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// Only the shape is checked, not the range: [-40, 12.5] is a valid point, so a sprite may start or
// end outside the frame.
bool IsPoint(const json& value, const char* member)
{
    return value.contains(member) && value[member].is_array() && value[member].size() == 2 && value[member][0].is_number() &&
           value[member][1].is_number();
}

// Sprites are optional, and an empty list is fine too. They are checked even in a video without a
// backdrop, although DrawVideos draws them only over one.
std::string SpritesFault(const std::string& name, const json& video)
{
    if (!video.contains("sprites"))
        return {};
    if (!video["sprites"].is_array())
        return "video \"" + name + "\": \"sprites\" is not a list";
    for (const json& sprite : video["sprites"])
        if (!sprite.is_object() || !sprite.contains("art") || !IsArtName(sprite["art"]) ||
            !IsInteger(sprite, "width", 1, kLargestSprite) || !IsInteger(sprite, "height", 1, kLargestSprite) ||
            !IsPoint(sprite, "from") || !IsPoint(sprite, "to"))
            return "video \"" + name + "\": a sprite needs \"art\" (a drawing's file name), \"width\" and \"height\" of 1 to 1024, \"from\" and \"to\" ([x, y])";
    return {};
}

// The drawing rasterised at the size, premultiplied, rows top first.
bool DrawArt(const std::string& artFolder, const std::string& name, int width, int height,
             videofiles::ArtPicture& picture, std::string& error)
{
    std::string svg;
    // An empty folder means there is no art to read from; without this test the path would become
    // "/" + name, at the root of the file system.
    if (artFolder.empty() || !testsupport::ReadFileBytes(artFolder + "/" + name, svg))
    {
        error = "cannot read the drawing " + name + " in the demo's art";
        return false;
    }
    SvgAtlasSpec spec;
    spec.width = width;
    spec.height = height;
    spec.padding = 0;
    spec.sprites.push_back({"art", "", "", svg, width, height, 0});
    SvgAtlasImage drawn;
    if (!BuildSvgAtlas(spec, drawn, error))
        return false;
    picture.width = width;
    picture.height = height;
    picture.bgra.resize(size_t(width) * size_t(height) * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The atlas has its bottom row first and RGBA order. At height 180 output row 0 comes
            // from atlas row 179, and red and blue trade places for BGRA. Alpha is kept and the
            // colours stay premultiplied, so the picture can still be laid over others.
            const uint8_t* in = &drawn.rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
            uint8_t* out = &picture.bgra[(size_t(y) * size_t(width) + size_t(x)) * 4];
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = in[3];
        }
    return true;
}

// The caller fills clip.file beforehand: the backdrop is rasterised at the frame size found there.
// On failure the clip may be left partly filled.
bool DrawArtVideo(const json& video, const std::string& artFolder, int frameCount, videofiles::ArtVideo& clip,
                  std::string& error)
{
    clip.frameCount = frameCount;
    if (!DrawArt(artFolder, video["backdrop"].get<std::string>(), clip.file.video.width, clip.file.video.height,
                 clip.backdrop, error))
        return false;
    if (video.contains("sprites"))
        for (const json& sprite : video["sprites"])
        {
            videofiles::ArtSprite drawn;
            if (!DrawArt(artFolder, sprite["art"].get<std::string>(), int(sprite["width"].get<int64_t>()),
                         int(sprite["height"].get<int64_t>()), drawn.picture, error))
                return false;
            drawn.fromX = sprite["from"][0].get<double>();
            drawn.fromY = sprite["from"][1].get<double>();
            drawn.toX = sprite["to"][0].get<double>();
            drawn.toY = sprite["to"][1].get<double>();
            clip.sprites.push_back(std::move(drawn));
        }
    return true;
}
}  // namespace

std::string VideosFault(const json& videos)
{
    if (!videos.is_object())
        return "\"videos\" is not an object";
    // Encoded when the seed is applied: short and small, so the server starts at once.
    for (const auto& [name, video] : videos.items())
    {
        // The sides must be even because H.264's usual 4:2:0 colour is stored at half size each
        // way: 320x180 passes, 321x180 does not. Zero seconds is refused, exactly 30 is accepted.
        if (!video.is_object() || !video.contains("seconds") || !video["seconds"].is_number() || video["seconds"].get<double>() <= 0 ||
            video["seconds"].get<double>() > 30 || !IsInteger(video, "width", 16, 1280) || !IsInteger(video, "height", 16, 720) ||
            video["width"].get<int64_t>() % 2 != 0 || video["height"].get<int64_t>() % 2 != 0)
            return "video \"" + name + "\" needs \"seconds\" (above 0, at most 30) and an even \"width\" of 16 to 1280 and \"height\" of 16 to 720";
        if (video.contains("backdrop") && !IsArtName(video["backdrop"]))
            return "video \"" + name + "\": \"backdrop\" is not a drawing's file name";
        if (std::string fault = SpritesFault(name, video); !fault.empty())
            return fault;
    }
    return {};
}

bool DrawVideos(const json& videos, const std::string& artFolder, std::vector<std::pair<std::string, std::string>>& files,
                std::string& error)
{
    for (const auto& [name, video] : videos.items())
    {
        // Also used for art videos, which take their file settings and frame count from it, so
        // both kinds derive their length from "seconds" in the same way.
        const videofiles::NumberedVideo numbered = videofiles::NumberedVideoOf(
            video["seconds"].get<double>(), int(video["width"].get<int64_t>()), int(video["height"].get<int64_t>()));
        std::vector<uint8_t> bytes;
        bool written = false;
        if (video.contains("backdrop"))
        {
            videofiles::ArtVideo clip;
            clip.file = numbered.file;
            // Encoding starts only once the backdrop and every sprite have been drawn.
            written = DrawArtVideo(video, artFolder, numbered.frameCount, clip, error) &&
                      videofiles::WriteArtVideo(clip, bytes, error);
        }
        else
        {
            written = videofiles::WriteNumberedVideo(numbered, bytes, error);
        }
        if (!written)
        {
            // The reason from below may name only a drawing, so the video is put in front: video
            // "intro": cannot read the drawing sea.svg in the demo's art.
            error = "video \"" + name + "\": " + error;
            return false;
        }
        // Appends to what the list already holds. If a later video fails, the ones finished before
        // it stay in the list, so the caller must go by the result, not by the list.
        files.emplace_back(name, std::string(bytes.begin(), bytes.end()));
    }
    return true;
}
}  // namespace cloudserver
