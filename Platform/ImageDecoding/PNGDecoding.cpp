#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Platform/ImageDecoding/RowDecoding.h"
#include "Platform/ImageDecoding/RowDestination.h"

namespace imagedecoding
{
namespace pngdecoding_detail
{
// Eight 1-bit pixels in a filtered byte, which deflate packs at most about 1032 to one.
constexpr unsigned long long kMaxPixelsPerByte = 8 * 1032;
constexpr double kScreenGamma = 2.0;

struct MemoryReader
{
    const std::uint8_t* bytes;
    size_t size;
    size_t offset;
};

// Why the read failed, written where a libpng error can put it without taking memory.
struct ErrorText
{
    char text[256];
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset)
        png_error(png, "PNG data ends before the image does");
    std::memcpy(out, reader->bytes + reader->offset, length);
    reader->offset += length;
}

[[noreturn]] void Fail(png_structp png, png_const_charp message)
{
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void IgnoreWarning(png_structp, png_const_charp) {}

// The calls the library's simplified reader makes for 8-bit RGBA: what viewers show.
void RequestSRGB(png_structp png, int bitDepth, int colorType, bool transparency)
{
    png_set_expand(png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0)
        png_set_gray_to_rgb(png);
    // A file without a colour space is taken as sRGB, and its gamma (where it names one) taken to sRGB's.
    png_set_alpha_mode_fixed(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if (bitDepth == 16)
        png_set_scale_16(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
}

// The texture's order of transformations.
void RequestScreenGamma2(png_structp png, png_infop info, int bitDepth, int colorType, bool transparency)
{
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (bitDepth < 8)
        png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, kScreenGamma, fileGamma);
}

// Kept apart from ReadRows, whose locals a libpng error jumps over.
bool FitsLimits(png_uint_32 width, png_uint_32 height, const DecodeLimits& limits, size_t size, ErrorText* error)
{
    const std::string reason = CheckDecodeSize("PNG", width, height, limits, size, kMaxPixelsPerByte);
    std::snprintf(error->text, sizeof error->text, "%s", reason.c_str());
    return reason.empty();
}

// Every local here is trivially destructible: a libpng error jumps back into it.
// The row pointers go to *rows so the caller frees them after a jump too.
bool ReadRows(png_structp png, png_infop info, MemoryReader* reader, const DecodeLimits* limits, PNGColours colours,
              RowDestination* destination, png_bytep** rows, ErrorText* error)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, reader, ReadFromMemory);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!FitsLimits(width, height, *limits, reader->size, error))
        return false;
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (colours == PNGColours::kSRGB)
        RequestSRGB(png, bitDepth, colorType, transparency);
    else
        RequestScreenGamma2(png, info, bitDepth, colorType, transparency);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        png_error(png, "PNG rows are not four bytes a pixel after the transformations");

    const int w = int(width), h = int(height);
    if (!destination->Prepare(w, h))
    {
        std::snprintf(error->text, sizeof error->text, "no room for a PNG image of %d x %d pixels", w, h);
        return false;
    }
    *rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * size_t(h)));
    if (*rows == nullptr)
        png_error(png, "no memory for the PNG image's rows");
    for (int y = 0; y < h; ++y)
        (*rows)[y] = destination->Row(y);
    if (passes == 1)
    {
        for (int y = 0; y < h; ++y)
        {
            png_read_row(png, (*rows)[y], nullptr);
            destination->RowDone(y);
        }
    }
    else
    {
        for (int pass = 0; pass < passes; ++pass)
            png_read_rows(png, *rows, nullptr, height);
        for (int y = 0; y < h; ++y)
            destination->RowDone(y);
    }
    // To the end chunk: a file cut anywhere is refused.
    png_read_end(png, info);
    return true;
}
}  // namespace pngdecoding_detail

using namespace pngdecoding_detail;

bool ReadPNGRows(const std::uint8_t* bytes, size_t size, const DecodeLimits& limits, PNGColours colours,
                 RowDestination& destination, std::string& error)
{
    if (bytes == nullptr || size < 8 || png_sig_cmp(bytes, 0, 8) != 0)
    {
        error = "not a PNG file";
        return false;
    }
    ErrorText text{};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &text, Fail, IgnoreWarning);
    png_infop info = png == nullptr ? nullptr : png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        error = "libpng could not start";
        return false;
    }
    MemoryReader reader{bytes, size, 0};
    png_bytep* rows = nullptr;
    const bool read = ReadRows(png, info, &reader, &limits, colours, &destination, &rows, &text);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    if (!read)
        error = text.text;
    return read;
}
}  // namespace imagedecoding
