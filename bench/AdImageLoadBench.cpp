// A downloaded 1024 x 768 PNG ad taken by the game's ad image path (the size and chunk checks, then
// the texture's LoadImage) in a running player, beside bare libpng reading the same file into a
// plain buffer: the cost of the checked path over the library shows as a ratio of rates.

#include <benchmark/benchmark.h>
#include <png.h>
#include <unistd.h>

#include <csetjmp>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "Game/Services/AdImage.h"
#include "tools/Writers/Images/ImageFileWriters.h"
#include "bench/EmptyLevelPlayer.h"

namespace
{
constexpr int kWidth = 1024;
constexpr int kHeight = 768;

// A smooth picture with some noise, as an ad's photograph gives the codec real work.
const std::vector<uint8_t>& AdFile()
{
    static const std::vector<uint8_t> file = [] {
        std::mt19937 random(7);
        imagefiles::PNGFileDescription d{.width = kWidth, .height = kHeight, .bitDepth = 8, .colorType = 6};
        for (int y = 0; y < kHeight; ++y)
        {
            std::vector<uint8_t> row(size_t(kWidth) * 4);
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 4; ++c)
                    row[size_t(x) * 4 + size_t(c)] = uint8_t((x * (c + 1) + y * (3 - c)) / 8 + int(random() % 16));
            d.rows.push_back(std::move(row));
        }
        return imagefiles::WritePNGFile(d);
    }();
    return file;
}

using Player = emptylevelplayer::Player;

std::unique_ptr<Player>& ThePlayerRun()
{
    static std::unique_ptr<Player> player = std::make_unique<Player>("ad-image-bench");
    return player;
}

Player& ThePlayer() { return *ThePlayerRun(); }

void BM_AdImageDecode(benchmark::State& state)
{
    if (!ThePlayer().shell->IsRunning())
    {
        state.SkipWithError("the player did not start");
        return;
    }
    const std::vector<uint8_t>& file = AdFile();
    managed::Ref<managed::Array<uint8_t>> bytes = managed::Array<uint8_t>::New(int32_t(file.size()));
    std::memcpy(bytes->Data(), file.data(), file.size());
    for (auto _ : state)
        if (!Game::AdImage::Decode(bytes))
            state.SkipWithError("the ad was refused");
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

struct Reader
{
    const uint8_t* bytes;
    size_t offset;
};

void ReadBytes(png_structp png, png_bytep out, png_size_t length)
{
    auto* reader = static_cast<Reader*>(png_get_io_ptr(png));
    std::memcpy(out, reader->bytes + reader->offset, length);
    reader->offset += length;
}

bool BarePNGRead(const std::vector<uint8_t>& file, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    Reader reader{file.data(), 0};
    bool ok = false;
    if (!setjmp(png_jmpbuf(png)))
    {
        png_set_read_fn(png, &reader, ReadBytes);
        png_read_info(png, info);
        png_read_update_info(png, info);
        png_read_rows(png, rows.data(), nullptr, png_uint_32(rows.size()));
        png_read_end(png, info);
        ok = true;
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

void BM_BareLibpng(benchmark::State& state)
{
    const std::vector<uint8_t>& file = AdFile();
    std::vector<uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    std::vector<png_bytep> rows(kHeight);
    for (int i = 0; i < kHeight; ++i)
        rows[size_t(i)] = pixels.data() + size_t(kHeight - 1 - i) * kWidth * 4;
    for (auto _ : state)
        if (!BarePNGRead(file, rows))
            state.SkipWithError("decode failed");
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
}

BENCHMARK(BM_AdImageDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareLibpng)->Unit(benchmark::kMillisecond);
}  // namespace

// The player stops before the statics go.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    ThePlayerRun().reset();
    benchmark::Shutdown();
    return 0;
}
