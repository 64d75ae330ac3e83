/*
 * Reports a render texture's size by asking the engine on each call, with nothing cached. The
 * getters pass this to static helpers that make the engine call.
 */
#include "ScriptApi/Rendering/RenderTexture.h"

#include "Runtime/Mono/InternalCalls.h"

namespace
{
const InternalCall<int32_t(managed::Object*)> s_RenderTextureGetWidth(
    "ZelvoEngine.RenderTexture::Internal_GetWidth(ZelvoEngine.RenderTexture)");
const InternalCall<int32_t(managed::Object*)> s_RenderTextureGetHeight(
    "ZelvoEngine.RenderTexture::Internal_GetHeight(ZelvoEngine.RenderTexture)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::RenderTexture, ZelvoEngine::kEngineImage, "ZelvoEngine", "RenderTexture")
{
    builder.Sealed();
    // The size getters are marked virtual for managed callers, so they can be dispatched on the
    // object's actual type; the static helpers take the texture as an argument instead.
    MANAGED_METHOD(get_width).Virtual();
    MANAGED_METHOD(get_height).Virtual();
    MANAGED_METHOD(Internal_GetWidth);
    MANAGED_METHOD(Internal_GetHeight);
}

namespace ZelvoEngine
{
int32_t RenderTexture::get_width() { return Internal_GetWidth(this); }
int32_t RenderTexture::get_height() { return Internal_GetHeight(this); }
int32_t RenderTexture::Internal_GetWidth(RenderTexture* texture) { return s_RenderTextureGetWidth(texture); }
int32_t RenderTexture::Internal_GetHeight(RenderTexture* texture) { return s_RenderTextureGetHeight(texture); }
}  // namespace ZelvoEngine
