#pragma once
// The screen-space GUI elements: GUIText, a text placed on the screen, and GUITexture, a picture
// placed on the screen. The texture travels as an engine-object proxy: the texture class belongs to
// the rendering API, which builds on this library.
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Core/TextLayout.h"
#include "ScriptApi/Math/Vector2.h"

namespace ZelvoEngine
{
class GUIElement : public Behaviour
{
    MANAGED_CLASS(GUIElement, Behaviour)
};

class GUIText : public GUIElement
{
    MANAGED_CLASS(GUIText, GUIElement)
public:
    void set_text(managed::Ref<managed::String> value);
    // The offset in pixels from the element's position.
    void set_pixelOffset(Vector2 value);
    void Internal_SetPixelOffset(Vector2 offset);
    static void INTERNAL_CALL_Internal_SetPixelOffset(managed::Ref<GUIText> self, Vector2* offset);
    void set_alignment(TextAlignment value);
    void set_anchor(TextAnchor value);
};

class GUITexture : public GUIElement
{
    MANAGED_CLASS(GUITexture, GUIElement)
public:
    managed::Ref<Object> get_texture();
    void set_texture(managed::Ref<Object> value);
};
}  // namespace ZelvoEngine
