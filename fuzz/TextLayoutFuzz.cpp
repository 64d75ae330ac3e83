// Lays arbitrary UTF-16 text out with rich text on through the text mesh
// cache: markup parsing, the layout with its wrapping, tabs, sizes, quads and
// materials, the glyph requests of a dynamic font (FreeType rendering box
// glyphs into the packed glyph texture, which fills, rebuilds and grows), and
// the mesh build. Texts come from names, messages and level data, so any crash
// or sanitizer report is a finding. The first bytes pick the wrap width, the
// anchor, the tab size and the line spacing.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/GfxDevice/DeviceCaps.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/IMGUI/FontEngine.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TextureSystem.h"
#include "TestSupport/GfxDevice/NullGfxDevice.h"
#include "tools/TrueTypeFixture/TrueTypeFixtureWriter.h"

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

// A dynamic font over a TrueType file of box glyphs for printable ASCII, with kerning pairs;
// every other code renders as the empty glyph.
Font* MakeBoxFont()
{
    Texture2D* texture =
        static_cast<Texture2D*>(Object::CreateByClassID(kTexture2DClassID, 0, kMemTexture, kCreateObjectDefault));
    texture->Reset();
    texture->AwakeFromLoad(kCreatedAwakeFromLoad);
    Font* font = static_cast<Font*>(Object::CreateByClassID(kFontClassID, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->SetConvertCase(Font::kDynamicConvertCase);
    font->SetFontSize(16);
    font->SetLineSpacing(18);
    font->SetAscent(14);
    font->SetTextureID(texture->GetInstanceID());
    BoxFontFace face;
    face.familyName = "Boxes";
    face.glyphs = AsciiBoxGlyphs(face.unitsPerEm, face.ascender);
    font->GetFontData() = WriteBoxFont(face);
    font->GetFontNames() = {"Boxes"};
    font->GetKerningValues() = {{'A', 'V', -2}, {'T', 'o', -1.5f}};
    font->AwakeFromLoad(kDefaultAwakeFromLoad);
    return font;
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
    // Uploads are dropped: the device keeps nothing from one input to the next.
    static NullGfxDevice device;
    SetGfxDevice(&device);
    GetDeviceCaps().maxTextureSize = 4096;
    SetSystemFontFolderProvider(NoFontFolders);
    StartFontServices();
    return MakeBoxFont();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Font* font = Start();
    if (size < 4)
        return 0;
    const float wrapWidth = static_cast<float>(data[0]) * 2.0f;
    const int32_t anchor = data[1] % 10;
    const float tabSize = static_cast<float>(static_cast<int8_t>(data[2])) / 8.0f;
    const float lineSpacing = static_cast<float>(data[3]) / 64.0f;
    data += 4;
    size -= 4;
    std::u16string text(size / 2, u'\0');
    std::memcpy(text.data(), data, text.size() * 2);
    for (bool pixelCorrect : {false, true})
        if (CachedTextMesh* entry = GetCachedTextMesh(text, font, anchor, 3, true, pixelCorrect,
                                                      ColorRGBA32(255, 255, 255, 255), 0, wrapWidth, tabSize,
                                                      lineSpacing, 0))
            entry->GetCursorPosition(Rectf(0, 0, 100, 100), static_cast<int32_t>(text.size() / 2));
    TextMeshCache::Clear();
    return 0;
}
