#pragma once
// ZelvoEngine.Sprites.DataUtility: what sprite meshes are built from. Texture coordinates are
// (left, bottom, right, top); a sprite without a texture gives (0, 0, 1, 1).
#include "Platform/Managed/Managed.h"
#include "ScriptApi/Math/Vector2.h"
#include "ScriptApi/Math/Vector4.h"

namespace ZelvoEngine
{
class Sprite;
}

namespace ZelvoEngine::Sprites
{
class DataUtility final : public managed::Object
{
    MANAGED_CLASS(DataUtility, managed::Object)
public:
    // Inside the border.
    static Vector4 GetInnerUV(managed::Ref<Sprite> sprite);
    static Vector4 GetOuterUV(managed::Ref<Sprite> sprite);
    // The transparent margins in pixels (left, bottom, right, top).
    static Vector4 GetPadding(managed::Ref<Sprite> sprite);
    // Left plus right and bottom plus top border.
    static Vector2 GetMinSize(managed::Ref<Sprite> sprite);
};
}  // namespace ZelvoEngine::Sprites
