#pragma once
// ZelvoEngine.TextMesh: text drawn as a mesh in the scene. The engine keeps the colour in 8 bits per
// channel, so a colour reads back in steps of 1/255.
#include "ScriptApi/Core/Component.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/Font.h"

namespace ZelvoEngine
{
class TextMesh final : public Component
{
    MANAGED_CLASS(TextMesh, Component)
public:
    managed::Ref<managed::String> get_text();
    void set_text(managed::Ref<managed::String> value);
    managed::Ref<Font> get_font();
    void set_font(managed::Ref<Font> value);
    void set_offsetZ(float value);
    float get_characterSize();
    void set_characterSize(float value);
    float get_lineSpacing();
    void set_lineSpacing(float value);
    Color get_color();
    void set_color(Color value);
    void INTERNAL_get_color(Color* value);
    void INTERNAL_set_color(Color* value);
};
}  // namespace ZelvoEngine
