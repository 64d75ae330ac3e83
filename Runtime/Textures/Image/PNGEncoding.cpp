/*
 * Turns an image into PNG bytes by handing libpng a write callback that appends to a vector.
 * ConvertImageToPNG picks RGB or RGBA, converts the pixels if their layout differs, and calls
 * WriteRows, which alone contains the libpng calls that write the file. The string variant encodes
 * into a temporary vector first.
 */
#include "Runtime/Textures/Image/PNGEncoding.h"

#include <csetjmp>
#include <png.h>

#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace pngencoding_detail
{
constexpr size_t kInitialReserve = 4096;
constexpr int kCompressionLevel = 1;
constexpr int kFormatRGB565 = 7;
constexpr int kFormatR16 = 8;

void AppendToVector(png_structp png, png_bytep data, png_size_t length)
{
    // The io pointer is the vector registered with png_set_write_fn, which must outlive the write.
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// Given a null flush callback, libpng may fall back to one that treats the io pointer as a FILE,
// so an empty one is supplied.
void FlushNothing(png_structp) {}

bool IsRGBFormat(int format)
{
    return format == kTexFormatRGB24 || format == kFormatRGB565 || format == kFormatR16;
}

// Holds no object with a destructor: a libpng error jumps back into it.
bool WriteRows(png_structp png, png_infop info, const ImageBuffer& image, int colorType)
{
    // A libpng error in any call below returns here a second time with a nonzero value.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_compression_level(png, kCompressionLevel);
    png_set_IHDR(png, info, png_uint_32(image.GetWidth()), png_uint_32(image.GetHeight()), 8, colorType,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = image.GetHeight() - 1; y >= 0; --y)
        png_write_row(png, image.GetRow(y));
    png_write_end(png, info);
    return true;
}
}  // namespace pngencoding_detail

using namespace pngencoding_detail;

bool ConvertImageToPNG(const ImageBuffer& image, std::vector<uint8_t>& out)
{
    if (!image.HasPixels() || GetBytesFromTextureFormat(image.GetFormat()) == 0)
        return false;
    const bool rgb = IsRGBFormat(image.GetFormat());
    const int pngFormat = rgb ? kTexFormatRGB24 : kTexFormatRGBA32;
    // Only other formats are converted: an image already in the file's layout is written as it is.
    const bool convert = image.GetFormat() != pngFormat;
    // Without a conversion this is a 0 x 0 buffer that is never read.
    OwnedImageBuffer converted(convert ? image.GetWidth() : 0, convert ? image.GetHeight() : 0, pngFormat);
    if (convert)
        converted.BlitFrom(image, kBlitNone);
    // The cast gives both arms the same type, so the reference binds to an existing image and no
    // ImageBuffer is copied.
    const ImageBuffer& rows = convert ? static_cast<const ImageBuffer&>(converted) : image;

    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // out may already hold the caller's bytes; this offset lets a failed encoding cut off only
    // what it appended.
    const size_t start = out.size();
    out.reserve(start + kInitialReserve);
    png_set_write_fn(png, &out, AppendToVector, FlushNothing);
    const bool written = WriteRows(png, info, rows, rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA);
    png_destroy_write_struct(&png, &info);
    if (!written)
        out.resize(start);
    return written && out.size() > start;
}

bool ConvertImageToPNGString(const ImageBuffer& image, std::string& out)
{
    std::vector<uint8_t> bytes;
    if (!ConvertImageToPNG(image, bytes))
        return false;
    out.assign(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return true;
}
