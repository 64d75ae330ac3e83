#pragma once
// InlineIconText: turns the icon names of the inline icon registry that a text mesh's text holds
// into inline quads of the text's rich text, each showing its atlas sprite at a size relative to
// the font and drawn with the icon's material, which the renderer gains as an extra material
// (icons sharing a material share its index; index 0 stays the font's). Names are matched as plain
// substrings of the original text and replaced in registry order. An icon without an atlas sprite
// or a material keeps its name in the text. The renderer is off while the text is rebuilt, and
// keeps the enabled state it had.
#include <string>

#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class InlineIconText : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(InlineIconText, ZelvoEngine::MonoBehaviour)
public:
    managed::Ref<ZelvoEngine::TextMesh> Mesh;
    managed::Ref<managed::String> SourceText;

    void Start() { Apply(); }
    void Apply();
    // The InlineIconText of the component's object, added when there is none, applied.
    static void ApplyTo(managed::Ref<ZelvoEngine::Component> component);
    // The inline quad of one icon: size in font units, the sprite's atlas rectangle, the material index.
    static std::u16string QuadMarkup(int32_t size, float x, float y, float width, float height, int32_t material);
};
}  // namespace Game
