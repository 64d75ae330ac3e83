/*
 * Forwards line settings to the engine and keeps no copy of them. The instance methods are the
 * script-facing side; the static INTERNAL_CALL twins take the renderer as an explicit first
 * argument, and where a colour or position is involved they convert it to the engine's type. A
 * line is set up by giving the vertex count first and then the positions, since a position needs
 * an existing index.
 */
#include "ScriptApi/Rendering/LineRenderer.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
using Self = managed::Object*;

// The static twins are the bound engine entries, so the renderer is named as the first parameter
// in the signature.
const InternalCall<void(Self, float, float)> s_LineSetWidth(
    "ZelvoEngine.LineRenderer::INTERNAL_CALL_SetWidth(ZelvoEngine.LineRenderer,System.Single,System.Single)");
const InternalCall<void(Self, ColorRGBA*, ColorRGBA*)> s_LineSetColors(
    "ZelvoEngine.LineRenderer::INTERNAL_CALL_SetColors(ZelvoEngine.LineRenderer,ZelvoEngine.Color&,ZelvoEngine.Color&)");
const InternalCall<void(Self, int32_t)> s_LineSetVertexCount(
    "ZelvoEngine.LineRenderer::INTERNAL_CALL_SetVertexCount(ZelvoEngine.LineRenderer,System.Int32)");
const InternalCall<void(Self, int32_t, Vector3f*)> s_LineSetPosition(
    "ZelvoEngine.LineRenderer::INTERNAL_CALL_SetPosition(ZelvoEngine.LineRenderer,System.Int32,ZelvoEngine.Vector3&)");
// The one setting bound as an instance method; its signature therefore lists just the bool, though
// the renderer is still passed first.
const InternalCall<void(Self, bool)> s_LineSetUseWorldSpace("ZelvoEngine.LineRenderer::set_useWorldSpace(System.Boolean)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::LineRenderer, ZelvoEngine::kEngineImage, "ZelvoEngine", "LineRenderer")
{
    builder.Sealed();
    MANAGED_METHOD(SetWidth);
    MANAGED_METHOD(SetColors);
    MANAGED_METHOD(SetVertexCount);
    MANAGED_METHOD(SetPosition);
    MANAGED_METHOD(set_useWorldSpace);
    MANAGED_METHOD(INTERNAL_CALL_SetWidth);
    MANAGED_METHOD(INTERNAL_CALL_SetColors);
    MANAGED_METHOD(INTERNAL_CALL_SetVertexCount);
    MANAGED_METHOD(INTERNAL_CALL_SetPosition);
}

namespace ZelvoEngine
{
// Plain floats need no conversion, so this skips the static twin and makes the same native call.
void LineRenderer::SetWidth(float start, float end) { s_LineSetWidth(this, start, end); }
// Goes through the static twin, which holds the colour conversion; the addresses are those of the
// by-value parameters.
void LineRenderer::SetColors(Color start, Color end) { INTERNAL_CALL_SetColors(managed::Ref<LineRenderer>(this), &start, &end); }
void LineRenderer::SetVertexCount(int32_t count) { s_LineSetVertexCount(this, count); }
// After SetVertexCount(2) the valid indices are 0 and 1. The index is not tested on this side; the
// engine judges it.
void LineRenderer::SetPosition(int32_t index, Vector3 position)
{
    INTERNAL_CALL_SetPosition(managed::Ref<LineRenderer>(this), index, &position);
}
void LineRenderer::set_useWorldSpace(bool value) { s_LineSetUseWorldSpace(this, value); }

void LineRenderer::INTERNAL_CALL_SetWidth(managed::Ref<LineRenderer> self, float start, float end)
{
    s_LineSetWidth(self.Get(), start, end);
}

void LineRenderer::INTERNAL_CALL_SetColors(managed::Ref<LineRenderer> self, Color* start, Color* end)
{
    // Both colours are converted into locals first, because the engine takes pointers to its own
    // colour type.
    ColorRGBA first = ToEngine(*start), last = ToEngine(*end);
    s_LineSetColors(self.Get(), &first, &last);
}

void LineRenderer::INTERNAL_CALL_SetVertexCount(managed::Ref<LineRenderer> self, int32_t count)
{
    s_LineSetVertexCount(self.Get(), count);
}

void LineRenderer::INTERNAL_CALL_SetPosition(managed::Ref<LineRenderer> self, int32_t index, Vector3* position)
{
    // The pointer must not be null: it is read before the engine is called.
    Vector3f point = ToEngine(*position);
    s_LineSetPosition(self.Get(), index, &point);
}
}  // namespace ZelvoEngine
