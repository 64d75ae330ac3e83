#include "TestSupport/PNG/DecodedPNG.h"

#include <cstdio>
#include <cstring>
#include <png.h>

namespace testsupport {

std::vector<uint8_t> DecodedPNG::Pixel(int x, int y) const
{
    const size_t offset = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return std::vector<uint8_t>(rgba.begin() + long(offset), rgba.begin() + long(offset) + 4);
}

namespace {

// The second half of a read begun on the image: its size and pixels into out.
bool FinishRead(png_image& image, DecodedPNG& out, std::string* error)
{
    out.width = int(image.width);
    out.height = int(image.height);
    out.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.rgba.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr))
    {
        if (error != nullptr)
            *error = image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}

bool DecodePNG(const std::vector<uint8_t>& bytes, DecodedPNG& out, std::string* error)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
    {
        if (error != nullptr)
            *error = image.message;
        return false;
    }
    return FinishRead(image, out, error);
}

// Read straight from the file: the tests decode thousands of frames, and copying each file into
// memory first through stream iterators cost more than the decoding.
bool DecodePNGFile(const std::string& path, DecodedPNG& out, std::string* error)
{
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
    {
        if (error != nullptr)
            *error = "cannot open " + path;
        return false;
    }
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    bool decoded = false;
    if (!png_image_begin_read_from_stdio(&image, file))
    {
        if (error != nullptr)
            *error = image.message;
    }
    else
        decoded = FinishRead(image, out, error);
    std::fclose(file);
    return decoded;
}

}
