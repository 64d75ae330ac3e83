#include "Runtime/Textures/Image/PNGDecoding.h"

#include <bit>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <png.h>

#include "Runtime/Textures/Image/ImageBuffer.h"
#include "Runtime/Textures/Image/ImageDecodeBudget.h"
#include "Runtime/Textures/Image/ImageDecodeDestination.h"
#include "Runtime/Textures/Image/TextureFormat.h"

namespace pngdecoding_detail
{
// The texture's own side limit.
constexpr png_uint_32 kMaxSide = 10000;
constexpr double kScreenGamma = 2.0;
// A PNG file holds at most this many pixels in a byte: eight 1-bit pixels a filtered byte, which
// deflate packs at most about 1032 to one.
constexpr uint64_t kMaxPixelsPerByte = 8 * 1032;

struct MemoryReader
{
    const uint8_t* bytes;
    size_t size;
    size_t offset;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    if (length > reader->size - reader->offset)
        png_error(png, "PNG data ends early");
    std::memcpy(out, reader->bytes + reader->offset, length);
    reader->offset += length;
}

void IgnoreWarning(png_structp, png_const_charp) {}

void RequestARGB32(png_structp png, png_infop info, int bitDepth, int colorType)
{
    if (bitDepth == 16)
        png_set_strip_16(png);
    if (bitDepth < 8)
        png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (transparency)
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    // Alpha is moved to the front by MoveAlphaToFront, faster than the library's swap.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency)
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    double fileGamma = 0.0;
    if (png_get_gAMA(png, info, &fileGamma))
        png_set_gamma(png, kScreenGamma, fileGamma);
}

// RGBA to ARGB: each pixel rotated by one byte.
void MoveAlphaToFront(uint8_t* row, int width)
{
    for (int x = 0; x < width; ++x)
    {
        uint32_t pixel;
        std::memcpy(&pixel, row + x * 4, 4);
        if constexpr (std::endian::native == std::endian::little)
            pixel = std::rotl(pixel, 8);
        else
            pixel = std::rotr(pixel, 8);
        std::memcpy(row + x * 4, &pixel, 4);
    }
}

// Every local here is trivially destructible: a libpng error jumps back into it.
// The row pointers go to *rows so the caller frees them after a jump too.
// Kept apart from ReadPNG, whose locals a libpng error jumps over.
bool FitsDecodeBudget(png_uint_32 width, png_uint_32 height, size_t size, std::string* refusal)
{
    const std::string reason = CheckImageDecodeBudget("PNG", width, height, size, kMaxPixelsPerByte);
    if (!reason.empty() && refusal != nullptr)
        *refusal = reason;
    return reason.empty();
}

bool ReadPNG(png_structp png, png_infop info, MemoryReader* reader, ImageDecodeDestination* destination,
             ImageBuffer* level, png_bytep** rows, std::string* refusal)
{
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_read_fn(png, reader, ReadFromMemory);
    png_set_user_limits(png, kMaxSide, kMaxSide);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    if (!FitsDecodeBudget(width, height, reader->size, refusal))
        return false;
    RequestARGB32(png, info, bitDepth, colorType);
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;

    const int w = int(width), h = int(height);
    if (!destination->Prepare(w, h, kTexFormatARGB32, *level) || !IsDecodeLevelUsable(*level, w, h, kTexFormatARGB32))
        return false;
    *rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * size_t(h)));
    if (*rows == nullptr)
        return false;
    for (int i = 0; i < h; ++i)
        (*rows)[i] = level->GetRow(h - 1 - i);
    if (passes == 1)
    {
        for (int i = 0; i < h; ++i)
        {
            png_read_row(png, (*rows)[i], nullptr);
            MoveAlphaToFront((*rows)[i], w);
        }
    }
    else
    {
        for (int pass = 0; pass < passes; ++pass)
            png_read_rows(png, *rows, nullptr, height);
        for (int i = 0; i < h; ++i)
            MoveAlphaToFront((*rows)[i], w);
    }
    png_read_end(png, info);
    return true;
}
}  // namespace pngdecoding_detail

using namespace pngdecoding_detail;

bool DecodePNG(const uint8_t* bytes, size_t size, ImageDecodeDestination& destination, std::string* refusal)
{
    if (bytes == nullptr || size < 8 || png_sig_cmp(bytes, 0, 8) != 0)
        return false;
    // Created for the installed library's version: the format rules are those of 1.2.18.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr)
    {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    MemoryReader reader{bytes, size, 0};
    ImageBuffer level;
    png_bytep* rows = nullptr;
    const bool decoded = ReadPNG(png, info, &reader, &destination, &level, &rows, refusal);
    png_destroy_read_struct(&png, &info, nullptr);
    std::free(rows);
    return decoded;
}
