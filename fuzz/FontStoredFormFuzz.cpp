// Reads Font objects from arbitrary stored bytes (level files and bundles),
// awakes them and lays a text out with whatever loaded: character tables and
// kerning lists whose counts disagree with the bytes, old metrics, odd sizes
// and names, font data FreeType cannot read, with a few glyphs rendered from
// whatever faces it opened. Any crash or sanitizer report is a finding.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/IMGUI/TextFormatter.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Serialize/MemorySerialization.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

void Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterFontClass();
    CallClassRegisterCallbacks();
    StartFontServices();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    Font* font = static_cast<Font*>(Object::CreateByClassID(kFontClassID, 0, kMemFont, kCreateObjectDefault));
    ReadObjectFromVector(*font, std::vector<uint8_t>(data, data + size), 0);
    font->AwakeFromLoad(kPersistentManagerAwakeFromLoad);

    const std::u16string text = u"AVa\tTo <b>x</b><size=40>\u0141</size>\n<quad width=2 height=1>z";
    for (int32_t fontSize : {0, 12})
    {
        TextLayoutSettings settings;
        settings.text = reinterpret_cast<const uint16_t*>(text.data());
        settings.length = static_cast<int32_t>(text.size());
        settings.font = font;
        settings.fontSize = fontSize;
        settings.extents = Vector2f(60, 1000);
        settings.richText = true;
        settings.pixelCorrect = fontSize != 0;
        std::vector<UIVertex> vertices;
        TextFormatter formatter(settings, vertices);
        formatter.Prepare();
        formatter.Layout();
        formatter.GetTextRect();
    }
    if (font->IsDynamic())
    {
        Font::GlyphBitmap glyph;
        for (int32_t code : {int32_t('A'), int32_t('g'), 0x141, 0x4E00})
            for (int32_t glyphSize : {0, 16, 5000})
                font->RasterizeGlyph(code, glyphSize, code & 3, glyph);
    }
    DestroySingleObject(font);
    return 0;
}
