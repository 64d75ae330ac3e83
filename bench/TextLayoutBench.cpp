// Text layout: a 1,000-code-unit paragraph with colour, size and bold tags,
// wrapped at 300 pixels, laid out into a cached mesh, beside a bare loop over
// the same code units that looks each glyph up in the font's ASCII table, adds
// its advance and applies the same wrap test (aim: at most 6 times the loop).
// Also the per-frame cost of 200 unchanged labels: 200 cache hits and one
// collection.

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"

namespace
{
constexpr float kWrapWidth = 300.0f;
const ColorRGBA32 kWhite(255, 255, 255, 255);

int Quiet(int, const char*, va_list)
{
    return 0;
}

Font* Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterMeshClasses();
    RegisterTextureClasses();
    RegisterFontClass();
    CallClassRegisterCallbacks();
    static NullGfxDevice device;
    SetGfxDevice(&device);
    // The glyph texture the dynamic font resets at its awake; its glyphs are all present after that.
    Texture2D* texture =
        static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    texture->AwakeFromLoad(kCreatedAwakeFromLoad);
    Font* font = static_cast<Font*>(Object::CreateByClassID(kFontClassID, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    // A dynamic font whose glyphs are all rendered already: the sized and bold runs find their own.
    font->SetConvertCase(Font::kDynamicConvertCase);
    font->SetFontSize(16);
    font->SetLineSpacing(18);
    font->SetTextureID(texture->GetInstanceID());
    font->GetFontNames().push_back("Boxes");
    // Awake first: a dynamic font empties its glyphs when its texture is reset.
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    std::vector<CharacterInfo>& rects = font->GetCharacterRects();
    rects.resize(128);
    for (uint32_t i = 0; i < 128; ++i)
    {
        rects[i].index = i;
        rects[i].width = i < 32 ? 0.0f : static_cast<float>(5 + i % 7);
        rects[i].vert = Rectf(0, 0, rects[i].width, -14);
        rects[i].uv = Rectf(static_cast<float>(i % 16) / 16, static_cast<float>(i / 16) / 8, 1.0f / 16, 1.0f / 8);
    }
    font->RebuildCharacterLookup();
    for (uint32_t i = 32; i < 128; ++i)
        for (int32_t variant = 0; variant < 2; ++variant)
        {
            CharacterInfo info = rects[i];
            info.size = variant == 0 ? 20 : 0;
            info.style = variant == 0 ? 0 : 1;
            font->InsertCharacterInfo(info);
        }
    return font;
}

Font& TheFont()
{
    static Font* font = Start();
    return *font;
}

// Words with a colour, a size and a bold run every sentence, cut to 1,000 code units.
std::u16string Paragraph()
{
    std::u16string text;
    const std::u16string sentence =
        u"The <color=#ff8000ff>quick</color> brown fox <size=20>jumps</size> over the <b>lazy</b> dog again. ";
    while (text.size() < 1000)
        text += sentence;
    text.resize(1000);
    // Cut inside a tag would leave it unclosed (and dropped): end on whole sentences instead.
    text.resize(text.rfind(u". ") + 2);
    while (text.size() < 1000)
        text += u'x';
    return text;
}

void BM_ParagraphIntoCachedMesh(benchmark::State& state)
{
    Font& font = TheFont();
    const std::u16string text = Paragraph();
    for (auto _ : state)
    {
        CachedTextMesh* entry =
            GetCachedTextMesh(text, &font, 0, 0, true, true, kWhite, 0, kWrapWidth, 4, 1, 0);
        benchmark::DoNotOptimize(entry);
        TextMeshCache::Clear();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_ParagraphIntoCachedMesh)->Unit(benchmark::kMicrosecond);

void BM_BareGlyphLoop(benchmark::State& state)
{
    Font& font = TheFont();
    const std::u16string text = Paragraph();
    for (auto _ : state)
    {
        float x = 0.0f, y = 0.0f;
        for (char16_t c : text)
        {
            const float advance = font.GetCharacterAdvance(c, 0, 0);
            if (x + advance > kWrapWidth)
            {
                x = 0.0f;
                y += 18.0f;
            }
            x += advance;
        }
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_BareGlyphLoop)->Unit(benchmark::kMicrosecond);

void BM_TwoHundredUnchangedLabels(benchmark::State& state)
{
    Font& font = TheFont();
    std::vector<std::u16string> labels;
    for (int i = 0; i < 200; ++i)
        labels.push_back(u"Label number " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) +
                         std::u16string(1, static_cast<char16_t>(u'a' + i / 26)));
    for (const std::u16string& label : labels)
        GetCachedTextMesh(label, &font, 0, 0, true, false, kWhite, 0, 0, 4, 1, 0);
    for (auto _ : state)
    {
        for (const std::u16string& label : labels)
            benchmark::DoNotOptimize(GetCachedTextMesh(label, &font, 0, 0, true, false, kWhite, 0, 0, 4, 1, 0));
        TextMeshCache::CollectUnused();
    }
    TextMeshCache::Clear();
}
BENCHMARK(BM_TwoHundredUnchangedLabels)->Unit(benchmark::kMicrosecond);
}

BENCHMARK_MAIN();
