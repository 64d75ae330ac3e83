#include "ScriptApi/Rendering/GL.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
const InternalCall<void(Rectf*)> s_GLViewport("ZelvoEngine.GL::INTERNAL_CALL_Viewport(ZelvoEngine.Rect&)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::GL, ZelvoEngine::kEngineImage, "ZelvoEngine", "GL")
{
    builder.Sealed();
    MANAGED_METHOD(Viewport);
    MANAGED_METHOD(INTERNAL_CALL_Viewport);
}

namespace ZelvoEngine
{
void GL::Viewport(Rect pixelRect) { INTERNAL_CALL_Viewport(&pixelRect); }
void GL::INTERNAL_CALL_Viewport(Rect* pixelRect)
{
    Rectf rect = ToEngine(*pixelRect);
    s_GLViewport(&rect);
}
}  // namespace ZelvoEngine
