// Lays arbitrary UTF-16 text out with rich text on through the text mesh
// cache: markup parsing, the layout with its wrapping, tabs, sizes, quads and
// materials, and the mesh build. Texts come from names, messages and level
// data, so any crash or sanitizer report is a finding. The first bytes pick
// the wrap width, the anchor, the tab size and the line spacing.

#include <cstdint>
#include <cstring>
#include <string>

#include "Runtime/Core/Log.h"
#include "Runtime/Core/ThreadID.h"
#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/Mesh/MeshClasses.h"
#include "Runtime/Objects/ClassRegistry.h"
#include "Runtime/Objects/ObjectModelRegistration.h"
#include "Runtime/Objects/SceneServicesRegistration.h"

namespace
{
int Quiet(int, const char*, va_list)
{
    return 0;
}

// Box glyphs for every code below 256 but the control codes, with kerning pairs.
Font* MakeBoxFont()
{
    Font* font = static_cast<Font*>(Object::CreateByClassID(kFontClassID, 0, kMemFont, kCreateObjectDefault));
    font->Reset();
    font->SetFontSize(16);
    font->SetLineSpacing(18);
    font->SetAscent(14);
    std::vector<CharacterInfo>& rects = font->GetCharacterRects();
    rects.resize(256);
    for (uint32_t i = 0; i < 256; ++i)
    {
        rects[i].index = i;
        if (i < 32)
            continue;
        rects[i].width = static_cast<float>(4 + i % 9);
        rects[i].vert = Rectf(0, 0, rects[i].width, -12);
        rects[i].uv = Rectf(static_cast<float>(i % 16) / 16, static_cast<float>(i / 16) / 16, 1.0f / 16, 1.0f / 16);
    }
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
    RegisterFontClass();
    CallClassRegisterCallbacks();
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
