#pragma once
// ZelvoEngine.RenderTexture: a texture that cameras and blits draw into.
#include "ScriptApi/Rendering/Texture.h"

namespace ZelvoEngine
{
class RenderTexture final : public Texture
{
    MANAGED_CLASS(RenderTexture, Texture)
public:
    int32_t get_width() override;
    int32_t get_height() override;
    static int32_t Internal_GetWidth(RenderTexture* texture);
    static int32_t Internal_GetHeight(RenderTexture* texture);
};
}  // namespace ZelvoEngine
