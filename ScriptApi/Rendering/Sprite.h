#pragma once
// ZelvoEngine.Sprite: the proxy of an engine sprite, a rectangle of a texture drawn as a 2D shape.
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector4.h"

namespace ZelvoEngine
{
class Texture2D;

class Sprite final : public Object
{
    MANAGED_CLASS(Sprite, Object)
public:
    Rect get_rect();
    float get_pixelsPerUnit();
    managed::Ref<Texture2D> get_texture();
    // ZelvoException for a tightly packed sprite, whose texture rectangle means nothing.
    Rect get_textureRect();
    // Left, bottom, right and top border widths in pixels.
    Vector4 get_border();
};
}  // namespace ZelvoEngine
