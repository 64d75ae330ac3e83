// Dynamic glyphs: rendering and packing 500 new glyphs of DejaVu Sans at 32
// pixels through RequestCharactersForText on the OpenGL ES 2.0 device over
// Mesa's headless context (face lookup, FreeType rendering, transposing,
// packing, the Alpha8 sub-rectangle uploads into the GL texture), beside
// FreeType alone loading and rendering the same glyphs with the same flags
// (aim: at most 1.5 times FreeType alone), also timed in turns in one loop.

#include <benchmark/benchmark.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES20.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/IMGUI/TextFormat.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GL/HeadlessGLContext.h"

namespace
{
const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int kGlyphCount = 500;
constexpr int kPixelSize = 32;

int Quiet(int, const char*, va_list)
{
    return 0;
}

struct Setup
{
    std::vector<char> data;
    std::vector<uint16_t> codes;
    Font* font = nullptr;
    testsupport::HeadlessGLContext* context = nullptr;
};

Setup& TheSetup()
{
    static Setup* setup = []
    {
        Setup* s = new Setup;
        SetMainThreadID();
        SetConsolePrintHook(Quiet);
        RegisterObjectModelClasses();
        RegisterSceneServiceClasses();
        RegisterTextureClasses();
        RegisterFontClass();
        CallClassRegisterCallbacks();
        StartFontServices();
        testsupport::HeadlessGLContext::Options options;
        options.clientVersion = 2;
        options.width = options.height = 64;
        s->context = new testsupport::HeadlessGLContext(options);
        if (!s->context->IsValid())
        {
            std::fprintf(stderr, "no headless OpenGL ES context: %s\n", s->context->Error().c_str());
            std::exit(1);
        }
        SetGfxDevice(CreateGfxDeviceGLES20());
        // The glyphs reach the GL texture through sub-rectangle uploads, not the CPU image.
        if (GetDeviceCaps().fontTextureFlag)
        {
            std::fprintf(stderr, "the device asks for CPU-image glyph updates\n");
            std::exit(1);
        }
        std::ifstream file(kFontPath, std::ios::binary);
        s->data.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());

        // The first 500 codes from '!' on that the face has.
        FT_Face face = nullptr;
        FT_New_Memory_Face(GetFreeTypeLibrary(), reinterpret_cast<const FT_Byte*>(s->data.data()),
                           static_cast<FT_Long>(s->data.size()), 0, &face);
        for (uint32_t code = 0x21; face != nullptr && s->codes.size() < kGlyphCount && code < 0xFFFF; ++code)
            if (FT_Get_Char_Index(face, code) != 0)
                s->codes.push_back(static_cast<uint16_t>(code));
        FT_Done_Face(face);

        Texture2D* texture =
            static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->AwakeFromLoad(kCreatedAwakeFromLoad);
        s->font = static_cast<Font*>(Object::CreateByClassID(kFontClassID, 0, kMemFont, kCreateObjectDefault));
        s->font->Reset();
        s->font->SetConvertCase(Font::kDynamicConvertCase);
        s->font->SetFontSize(kPixelSize);
        s->font->SetTextureID(texture->GetInstanceID());
        s->font->GetFontData() = s->data;
        s->font->GetFontNames().push_back("DejaVu Sans");
        s->font->AwakeFromLoad(kDefaultAwakeFromLoad);
        // Grow the texture once, so that the timed requests only render and pack.
        s->font->RequestCharactersForText(s->codes.data(), static_cast<int32_t>(s->codes.size()), 0, 0, {});
        return s;
    }();
    return *setup;
}

// The glyph texture emptied, as a new frame's requests find it after a rebuild.
void StartEmpty(Setup& s)
{
    AdvanceFontFrameCount();
    s.font->ResetGlyphTexture();
}

bool RequestAll(Setup& s)
{
    return s.font->RequestCharactersForText(s.codes.data(), static_cast<int32_t>(s.codes.size()), 0, 0, {});
}

FT_Face OpenSizedFace(const Setup& s)
{
    FT_Face face = nullptr;
    FT_New_Memory_Face(GetFreeTypeLibrary(), reinterpret_cast<const FT_Byte*>(s.data.data()),
                       static_cast<FT_Long>(s.data.size()), 0, &face);
    FT_Set_Char_Size(face, 0, kPixelSize * 64, 72, 72);
    return face;
}

void RenderAllWithFreeType(FT_Face face, const std::vector<uint16_t>& codes)
{
    for (uint16_t code : codes)
    {
        FT_Load_Glyph(face, FT_Get_Char_Index(face, code), FT_LOAD_NO_HINTING);
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL);
        benchmark::DoNotOptimize(face->glyph->bitmap.buffer);
    }
}

void RequestNewGlyphs(benchmark::State& state)
{
    Setup& s = TheSetup();
    for (auto _ : state)
    {
        state.PauseTiming();
        StartEmpty(s);
        state.ResumeTiming();
        const bool placed = RequestAll(s);
        benchmark::DoNotOptimize(placed);
    }
    state.counters["glyphs"] = static_cast<double>(s.font->GetCharacterRects().size());
    state.counters["texture"] = s.font->GetGlyphTextureWidth() * 10000.0 + s.font->GetGlyphTextureHeight();
}
BENCHMARK(RequestNewGlyphs)->Unit(benchmark::kMicrosecond);

void FreeTypeAlone(benchmark::State& state)
{
    Setup& s = TheSetup();
    FT_Face face = OpenSizedFace(s);
    for (auto _ : state)
        RenderAllWithFreeType(face, s.codes);
    FT_Done_Face(face);
}
BENCHMARK(FreeTypeAlone)->Unit(benchmark::kMicrosecond);

// The two above in one loop, taking turns at going first, so that a shared machine's load weighs
// on both alike; the texture is emptied untimed before each iteration. Counters: each side's
// microseconds an iteration and their ratio.
void RequestNewGlyphsAgainstFreeTypeAlone(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    Setup& s = TheSetup();
    FT_Face face = OpenSizedFace(s);
    Clock::duration requestTime{}, aloneTime{};
    bool requestFirst = true;
    for (auto _ : state)
    {
        StartEmpty(s);
        const Clock::time_point start = Clock::now();
        if (requestFirst)
            benchmark::DoNotOptimize(RequestAll(s));
        else
            RenderAllWithFreeType(face, s.codes);
        const Clock::time_point middle = Clock::now();
        if (requestFirst)
            RenderAllWithFreeType(face, s.codes);
        else
            benchmark::DoNotOptimize(RequestAll(s));
        const Clock::time_point end = Clock::now();
        requestTime += requestFirst ? middle - start : end - middle;
        aloneTime += requestFirst ? end - middle : middle - start;
        requestFirst = !requestFirst;
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
    FT_Done_Face(face);
    const double runs = state.iterations() > 0 ? double(state.iterations()) : 1.0;
    const double request = std::chrono::duration<double, std::micro>(requestTime).count() / runs;
    const double alone = std::chrono::duration<double, std::micro>(aloneTime).count() / runs;
    state.counters["request_us"] = request;
    state.counters["alone_us"] = alone;
    state.counters["ratio"] = alone > 0 ? request / alone : 0.0;
}
BENCHMARK(RequestNewGlyphsAgainstFreeTypeAlone)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
