#pragma once
// ZelvoEngine.Texture: the proxy of an engine texture. Its own constructor makes no engine object;
// Texture2D and RenderTexture make theirs.
#include <cstdint>

#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Rendering/TextureEnums.h"

namespace ZelvoEngine
{
class Texture : public Object
{
    MANAGED_CLASS(Texture, Object)
public:
    virtual int32_t get_width();
    virtual int32_t get_height();
    void set_filterMode(FilterMode value);
    void set_anisoLevel(int32_t value);
    void set_wrapMode(TextureWrapMode value);
    // The graphics API's handle of the texture (0 while it has none).
    void* GetNativeTexturePtr();
    int32_t GetNativeTextureID();

    static int32_t Internal_GetWidth(Texture* texture);
    static int32_t Internal_GetHeight(Texture* texture);
};
}  // namespace ZelvoEngine
