#pragma once
// SpriteDef: one sprite of the sprite atlas: where its layout rectangle and quad lie in pixels and
// which region of the atlas texture it shows (uvRect, set by the UV table).
#include "Platform/Managed/String.h"
#include "ScriptApi/Math/Rect.h"

namespace Game
{
class SpriteDef final : public managed::Object
{
    MANAGED_CLASS(SpriteDef, managed::Object)
public:
    static constexpr int32_t kDefaultSize = 16;

    SpriteDef() = default;
    SpriteDef(managed::Ref<managed::String> id, managed::Ref<managed::String> name, managed::Ref<managed::String> note,
              managed::Ref<managed::String> extra, int32_t x, int32_t y, int32_t rectWidth, int32_t rectHeight,
              int32_t offsetX, int32_t offsetY, int32_t pivotX, int32_t pivotY, int32_t width = kDefaultSize,
              int32_t height = kDefaultSize, int32_t aux = kDefaultSize, int32_t border = 0,
              managed::Ref<managed::String> tag = {});

    managed::Ref<managed::String> id;
    managed::Ref<managed::String> name;
    managed::Ref<managed::String> note;
    managed::Ref<managed::String> extra;
    int32_t x = 0;
    int32_t y = 0;
    int32_t rectWidth = 0;
    int32_t rectHeight = 0;
    int32_t offsetX = 0;
    int32_t offsetY = 0;
    int32_t pivotX = 0;
    int32_t pivotY = 0;
    int32_t width = kDefaultSize;
    int32_t height = kDefaultSize;
    int32_t aux = kDefaultSize;
    int32_t border = 0;
    managed::Ref<managed::String> tag;
    ZelvoEngine::Rect uvRect;
};
}  // namespace Game
