/*
 * Passes viewport and matrix commands on to the engine. The public methods take their structs by
 * value and hand the address to an INTERNAL_CALL twin, which converts to the engine's type before
 * the native call. Pushes and pops must be paired by the caller, since no count is kept.
 */
#include "ScriptApi/Rendering/GL.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
const InternalCall<void(Rectf*)> s_GLViewport("ZelvoEngine.GL::INTERNAL_CALL_Viewport(ZelvoEngine.Rect&)");
const InternalCall<void()> s_GLPushMatrix("ZelvoEngine.GL::PushMatrix()");
const InternalCall<void()> s_GLPopMatrix("ZelvoEngine.GL::PopMatrix()");
const InternalCall<void(Matrix4x4f*)> s_GLLoadProjectionMatrix(
    "ZelvoEngine.GL::INTERNAL_CALL_LoadProjectionMatrix(ZelvoEngine.Matrix4x4&)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::GL, ZelvoEngine::kEngineImage, "ZelvoEngine", "GL")
{
    builder.Sealed();
    MANAGED_METHOD(Viewport);
    MANAGED_METHOD(INTERNAL_CALL_Viewport);
    MANAGED_METHOD(PushMatrix);
    MANAGED_METHOD(PopMatrix);
    MANAGED_METHOD(LoadProjectionMatrix);
    MANAGED_METHOD(INTERNAL_CALL_LoadProjectionMatrix);
}

namespace ZelvoEngine
{
// The address is that of the by-value parameter, which lives until the call returns.
void GL::Viewport(Rect pixelRect) { INTERNAL_CALL_Viewport(&pixelRect); }
void GL::INTERNAL_CALL_Viewport(Rect* pixelRect)
{
    // The native call takes a mutable pointer, so it gets a converted copy and the caller's Rect
    // stays unchanged.
    Rectf rect = ToEngine(*pixelRect);
    s_GLViewport(&rect);
}

void GL::PushMatrix() { s_GLPushMatrix(); }
void GL::PopMatrix() { s_GLPopMatrix(); }
void GL::LoadProjectionMatrix(Matrix4x4 matrix) { INTERNAL_CALL_LoadProjectionMatrix(&matrix); }
void GL::INTERNAL_CALL_LoadProjectionMatrix(Matrix4x4* matrix)
{
    // Converted into a local for the same reason as the viewport rectangle.
    Matrix4x4f engineMatrix = ToEngine(*matrix);
    s_GLLoadProjectionMatrix(&engineMatrix);
}
}  // namespace ZelvoEngine
