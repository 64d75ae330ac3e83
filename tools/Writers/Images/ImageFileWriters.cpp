/*
 * Encodes PNG and JPEG files into byte vectors through libpng and libjpeg. For PNG, libpng hands
 * its output to a callback that appends to the result, and a failed write yields an empty vector.
 * For JPEG, libjpeg fills a buffer of its own, which is copied out and freed.
 */
#include "tools/Writers/Images/ImageFileWriters.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <png.h>

namespace imagefiles {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

// With a null flush callback libpng would use its default, which takes the io pointer for a FILE*,
// while here it is a vector.
void FlushNothing(png_structp) {}

bool WritePNGRows(png_structp png, png_infop info, const PNGFileDescription* d, png_bytep* rows)
{
    // A libpng error jumps back to this point and returns false. The vectors live in the caller,
    // so the jump skips no destructors of this function.
    if (setjmp(png_jmpbuf(png)))
        return false;
    png_set_IHDR(png, info, png_uint_32(d->width), png_uint_32(d->height), d->bitDepth, d->colorType,
                 d->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!d->palette.empty())
    {
        png_color entries[256];
        const int count = int(d->palette.size() / 3);
        for (int i = 0; i < count; ++i)
            entries[i] = png_color{d->palette[size_t(i) * 3], d->palette[size_t(i) * 3 + 1], d->palette[size_t(i) * 3 + 2]};
        png_set_PLTE(png, info, entries, count);
    }
    if (!d->paletteAlpha.empty())
        png_set_tRNS(png, info, d->paletteAlpha.data(), int(d->paletteAlpha.size()), nullptr);
    if (d->gamma > 0.0)
        png_set_gAMA(png, info, d->gamma);
    png_set_rows(png, info, rows);
    // Writes the header, the rows and the end in one call. The rows go out untransformed, and for
    // an interlaced image libpng picks the passes out of the full rows.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return true;
}

}  // namespace

std::vector<uint8_t> WritePNGFile(const PNGFileDescription& description)
{
    std::vector<uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_set_write_fn(png, &out, AppendBytes, FlushNothing);
    std::vector<png_bytep> rows;
    for (const std::vector<uint8_t>& row : description.rows)
        rows.push_back(const_cast<png_bytep>(row.data()));
    if (!WritePNGRows(png, info, &description, rows.data()))
        out.clear();
    png_destroy_write_struct(&png, &info);
    return out;
}

std::vector<uint8_t> WriteJPEGFile(int width, int height, int components, const std::vector<uint8_t>& samples,
                                   int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // The error handler has to be in place before jpeg_create_compress, which can already report
    // errors.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    // Must be set before jpeg_set_defaults, which chooses the file's colour space from it.
    info.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height)
    {
        // The write call advances next_scanline, which ends the loop. For width 4 and 3
        // components, scanline 2 starts at sample 24.
        JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(info.next_scanline) * size_t(width) * size_t(components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    // The buffer and size are final only after jpeg_finish_compress. The buffer came from malloc
    // inside libjpeg, and destroying the compressor does not release it.
    std::vector<uint8_t> out(buffer, buffer + size);
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return out;
}

}
