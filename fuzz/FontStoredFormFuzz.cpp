// Reads Font objects from arbitrary stored bytes (level files and bundles),
// awakes them and lays a text out with whatever loaded: character tables and
// kerning lists whose counts disagree with the bytes, old metrics, odd sizes
// and names, font data FreeType cannot read or that ends early. A dynamic font
// gets a glyph texture of its own, so its font data goes through FreeType and
// the glyph packing as a text asks for glyphs at a few sizes and styles, and a
// few glyphs are rendered on their own. Any crash or sanitizer report is a finding.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/IMGUI/TextFormat.h"
#include "Runtime/IMGUI/TextFormatter.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Serialize/MemorySerialization.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

// No system folders: only the font's own data is searched for faces.
std::vector<std::string> NoFontFolders()
{
    return {};
}

void Start()
{
    SetMainThreadID();
    SetConsolePrintHook(Quiet);
    RegisterObjectModelClasses();
    RegisterSceneServiceClasses();
    RegisterTextureClasses();
    RegisterFontClass();
    CallClassRegisterCallbacks();
    // Uploads are dropped: the device keeps nothing from one input to the next.
    static NullGfxDevice device;
    SetGfxDevice(&device);
    GetDeviceCaps().maxTextureSize = 4096;
    SetSystemFontFolderProvider(NoFontFolders);
    StartFontServices();
}

// Asks for the text's glyphs at the font's own size and a larger one, plain
// and bold italic, so that FreeType renders them into the glyph texture.
void RequestGlyphs(Font& font)
{
    const std::u16string text = u"AVa g\u0141\u4E00";
    for (int32_t size : {0, 24})
        for (int32_t style : {0, kFormatBold | kFormatItalic})
            font.RequestCharactersForText(reinterpret_cast<const uint16_t*>(text.data()),
                                          static_cast<int32_t>(text.size()), size, style, {});
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool started = (Start(), true);
    (void)started;
    Font* font = static_cast<Font*>(Object::CreateByClassID(kFontClassID, 0, kMemFont, kCreateObjectDefault));
    ReadObjectFromVector(*font, std::vector<uint8_t>(data, data + size), 0);
    Texture2D* texture = nullptr;
    if (font->IsDynamic())
    {
        texture = static_cast<Texture2D*>(
            Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->AwakeFromLoad(kCreatedAwakeFromLoad);
        font->SetTextureID(texture->GetInstanceID());
    }
    font->AwakeFromLoad(kPersistentManagerAwakeFromLoad);
    if (font->IsDynamic())
        RequestGlyphs(*font);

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
        std::vector<TextVertex> vertices;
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
    if (texture != nullptr)
        DestroySingleObject(texture);
    return 0;
}
