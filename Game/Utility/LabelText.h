#pragma once
// LabelText: shows a text on a label object: in glyph sprites when the object has a sprite text,
// else in its text mesh. Screens use it for their numbers, so that the scene decides how a number
// is drawn.
#include "Platform/Managed/String.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class LabelText final : public managed::Object
{
    MANAGED_CLASS(LabelText, managed::Object)
public:
    // False when the object is null or has neither. On a sprite text that has not started (its font
    // has no glyphs) the text is only stored: the sprite text's start draws it.
    static bool Show(const managed::Ref<ZelvoEngine::GameObject>& label, const managed::Ref<managed::String>& text);
};
}  // namespace Game
