// Decoding a 1024 x 1024 RGBA PNG and a 1024 x 1024 JPEG into a texture, beside
// bare libpng and libjpeg loops reading the same files into a plain buffer, so
// the cost of the texture path over the libraries shows as a ratio of rates.

#include <benchmark/benchmark.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>
#include <png.h>
#include <random>
#include <vector>

#include "Runtime/Core/ThreadID.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Textures/ImageFileLoading.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "tools/Writers/Images/ImageFileWriters.h"

namespace
{
// Shared by the encoders, the plain buffers and the item counts, so all four benchmarks report
// pixels of the same image size.
const int kSide = 1024;

// A smooth picture with some noise, so both codecs have real work.
std::vector<uint8_t> Picture(int components)
{
    std::mt19937 random(11);
    std::vector<uint8_t> samples(size_t(kSide) * kSide * size_t(components));
    // Samples are interleaved by pixel. Each channel is a ramp of its own slope plus noise of 0 to
    // 15, and the cast wraps at 256: at x = y = 1000, channel 0 gives 4000 / 8 = 500, stored as
    // 244 when the noise is 0.
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            for (int c = 0; c < components; ++c)
                samples[(size_t(y) * kSide + size_t(x)) * size_t(components) + size_t(c)] =
                    uint8_t((x * (c + 1) + y * (3 - c)) / 8 + int(random() % 16));
    return samples;
}

// Encoded once, on the first call, and shared by both PNG benchmarks. They call it before their
// timed loops, so the encoding is not measured.
const std::vector<uint8_t>& PNGFile()
{
    static const std::vector<uint8_t> file = []
    {
        const std::vector<uint8_t> samples = Picture(4);
        imagefiles::PNGFileDescription d{.width = kSide, .height = kSide, .bitDepth = 8, .colorType = 6};
        // Each row is a copy of 4096 bytes, 1024 pixels of 4 samples, with the top row first.
        for (int y = 0; y < kSide; ++y)
            d.rows.emplace_back(samples.begin() + long(y) * kSide * 4, samples.begin() + long(y + 1) * kSide * 4);
        return imagefiles::WritePNGFile(d);
    }();
    return file;
}

const std::vector<uint8_t>& JPEGFile()
{
    static const std::vector<uint8_t> file = imagefiles::WriteJPEGFile(kSide, kSide, 3, Picture(3), 90);
    return file;
}

// The class registrations run once per process, on the first call, however many benchmarks ask for
// a texture. They must come before CreateByClassID, which looks the class up by its ID.
Texture2D* MakeTexture()
{
    static bool started = []
    {
        SetMainThreadID();
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterTextureClasses();
        CallClassRegisterCallbacks();
        return true;
    }();
    (void)started;
    auto* texture =
        static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemBaseObject, kCreateObjectDefault));
    texture->Reset();
    return texture;
}

void BM_LoadPNGIntoTexture(benchmark::State& state)
{
    const std::vector<uint8_t>& file = PNGFile();
    Texture2D* texture = MakeTexture();
    // The same texture receives each decode, so creating the object stays outside the measurement.
    for (auto _ : state)
        if (!LoadPNGIntoTexture(*texture, file.data(), file.size()))
            state.SkipWithError("decode failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

// Read position in a file held in memory. The bytes are borrowed and must outlive the read.
struct Reader
{
    const uint8_t* bytes;
    size_t offset;
};

// Called by libpng whenever it wants input. It expects exactly the requested length, and the
// advanced offset makes the next call continue from there.
void ReadBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    std::memcpy(out, reader->bytes + reader->offset, length);
    reader->offset += length;
}

bool BarePNGRead(const std::vector<uint8_t>& file, std::vector<png_bytep>& rows)
{
    // With no error handlers given, libpng reports a failure by jumping to the setjmp point below.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader reader{file.data(), 0};
    bool ok = false;
    // The first return is zero and enters the block. A libpng error comes back here with a nonzero
    // value, skips the block and still reaches the cleanup.
    if (!setjmp(png_jmpbuf(png)))
    {
        png_set_read_fn(png, &reader, ReadBytes);
        png_read_info(png, info);
        // No transformations were requested, so rows arrive as stored, 4 bytes per pixel, which is
        // what the caller's row pointers allow for.
        png_read_update_info(png, info);
        png_read_rows(png, rows.data(), nullptr, png_uint_32(rows.size()));
        png_read_end(png, info);
        // Set after the last call that can jump, so an error leaves it false.
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

void BM_BareLibpngLoop(benchmark::State& state)
{
    const std::vector<uint8_t>& file = PNGFile();
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 4);
    std::vector<png_bytep> rows(kSide);
    // Rows are stored bottom up: the file's first row goes to byte 1023 * 4096 = 4190208 and its
    // last row to byte 0.
    for (int i = 0; i < kSide; ++i)
        rows[size_t(i)] = pixels.data() + size_t(kSide - 1 - i) * kSide * 4;
    for (auto _ : state)
        if (!BarePNGRead(file, rows))
            state.SkipWithError("decode failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_LoadJPEGIntoTexture(benchmark::State& state)
{
    const std::vector<uint8_t>& file = JPEGFile();
    Texture2D* texture = MakeTexture();
    for (auto _ : state)
        if (!LoadJPEGIntoTexture(*texture, file.data(), file.size()))
            state.SkipWithError("decode failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_BareLibjpegLoop(benchmark::State& state)
{
    const std::vector<uint8_t>& file = JPEGFile();
    std::vector<uint8_t> pixels(size_t(kSide) * kSide * 3);
    for (auto _ : state)
    {
        // The decoder is built and destroyed in every iteration, so its setup is part of the
        // measured time.
        jpeg_decompress_struct info{};
        jpeg_error_mgr errors{};
        // Must be set before jpeg_create_decompress, which already reports through it. The
        // standard handler exits the process on a fatal error, so the loop has no failure branch.
        info.err = jpeg_std_error(&errors);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, file.data(), file.size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        // jpeg_read_scanlines advances output_scanline. All lines must be read before
        // jpeg_finish_decompress, which treats an early finish as an error.
        while (info.output_scanline < info.output_height)
        {
            // Bottom up like the PNG loop, with 3 bytes per pixel: scanline 0 goes to byte 1023 *
            // 3072 = 3142656.
            JSAMPROW row = pixels.data() + size_t(kSide - 1 - int(info.output_scanline)) * kSide * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}
}  // namespace

BENCHMARK(BM_LoadPNGIntoTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibpngLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadJPEGIntoTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibjpegLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
