#include "Runtime/IMGUI/GUIDefaultFont.h"

#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"

namespace guidefaultfont_detail
{
int g_DefaultGUIFont = 0;
}

using namespace guidefaultfont_detail;

void SetDefaultGUIFont(Object* font)
{
    if (font != nullptr && font->IsDerivedFrom(kFontClassID))
    {
        g_DefaultGUIFont = font->GetInstanceID();
        return;
    }
    Font* builtin = GetDefaultTextFont();
    g_DefaultGUIFont = builtin != nullptr ? builtin->GetInstanceID() : 0;
}

Font* GetDefaultGUIFont()
{
    if (Font* font = dynamic_cast<Font*>(Object::IDToPointer(g_DefaultGUIFont)))
        return font;
    return GetDefaultTextFont();
}
