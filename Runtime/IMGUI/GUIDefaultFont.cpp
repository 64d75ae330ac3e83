#include "Runtime/IMGUI/GUIDefaultFont.h"

#include "Runtime/IMGUI/CachedTextMesh.h"
#include "Runtime/IMGUI/Font.h"
#include "Runtime/Objects/CachedInstanceID.h"

namespace guidefaultfont_detail
{
CachedInstanceID g_DefaultGUIFont;
}

using namespace guidefaultfont_detail;

void SetDefaultGUIFont(Object* font)
{
    if (font != nullptr && font->IsDerivedFrom(kFontClassID))
    {
        g_DefaultGUIFont.Set(font->GetInstanceID());
        return;
    }
    Font* builtin = GetDefaultTextFont();
    g_DefaultGUIFont.Set(builtin != nullptr ? builtin->GetInstanceID() : 0);
}

Font* GetDefaultGUIFont()
{
    if (Font* font = dynamic_cast<Font*>(Object::IDToPointer(g_DefaultGUIFont.Get())))
        return font;
    return GetDefaultTextFont();
}
