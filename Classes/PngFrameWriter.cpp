#include "Classes/PngFrameWriter.h"

#include <png.h>

#include "Platform/Files/AtomicFile.h"

#include <cstdio>
#include <filesystem>
#include <vector>

namespace
{
struct PngFailure
{
    std::string message;
};

void OnPngError(png_structp png, png_const_charp message)
{
    static_cast<PngFailure*>(png_get_error_ptr(png))->message = message;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {}

void AppendToBytes(png_structp png, png_bytep data, png_size_t length)
{
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp) {}

// Kept apart from locals with destructors: the error path returns by a long jump.
bool WriteRows(std::string& bytes, png_bytep* rows, int width, int height, PngFailure& failure)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &failure, OnPngError, OnPngWarning);
    if (png == nullptr)
    {
        failure.message = "out of memory";
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png)))
    {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        if (failure.message.empty())
            failure.message = "out of memory";
        return false;
    }
    png_set_write_fn(png, &bytes, AppendToBytes, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Frames are written every frame of a run: the fastest deflate level and no row filter keep the
    // encoder a small part of a headless frame; flat rendered colour still packs well. A hash table
    // of a quarter of the default size stays in cache: a tenth faster, and the files no larger.
    png_set_compression_level(png, 1);
    png_set_compression_mem_level(png, 6);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}
}  // namespace

bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error)
{
    return WritePngFile(path, rgba, width, height, false, error);
}

bool WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
                  std::string& error)
{
    if (width <= 0 || height <= 0 || rgba == nullptr)
    {
        error = "no image to write to " + path;
        return false;
    }
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
    {
        const int source = bottomRowFirst ? height - 1 - y : y;
        rows[static_cast<size_t>(y)] =
            const_cast<png_bytep>(rgba + static_cast<size_t>(source) * static_cast<size_t>(width) * 4);
    }
    PngFailure failure;
    std::string bytes;
    if (!WriteRows(bytes, rows.data(), width, height, failure))
    {
        error = "cannot write " + path + ": " + failure.message;
        return false;
    }
    // Frames come every frame of a run: a power cut may lose the last ones, but the rename keeps
    // each whole, and no sync holds the run up.
    files::AtomicFileOptions options;
    options.sync = false;
    files::FileError failed;
    if (!files::ReplaceFile(path, bytes, failed, options))
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

bool PngFrameWriter::Open(const std::string& folder, std::string& error)
{
    std::error_code failure;
    std::filesystem::create_directories(folder, failure);
    if (failure || !std::filesystem::is_directory(folder))
    {
        error = "cannot make the folder " + folder + (failure ? ": " + failure.message() : "");
        return false;
    }
    m_Folder = folder;
    return true;
}

std::string PngFrameWriter::PathOf(uint64_t frameNumber) const
{
    char name[32];
    std::snprintf(name, sizeof(name), "frame-%06llu.png", static_cast<unsigned long long>(frameNumber));
    return (std::filesystem::path(m_Folder) / name).string();
}

bool PngFrameWriter::Write(uint64_t frameNumber, const uint8_t* rgba, int width, int height, bool bottomRowFirst,
                           std::string& error)
{
    return WritePngFile(PathOf(frameNumber), rgba, width, height, bottomRowFirst, error);
}
