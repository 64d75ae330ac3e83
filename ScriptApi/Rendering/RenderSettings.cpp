/*
 * Sends a script's ambient colour to the engine. The by-value setter passes the address of its own
 * parameter to the pointer form, which does the conversion.
 */
#include "ScriptApi/Rendering/RenderSettings.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Core/Object.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
const InternalCall<void(ColorRGBA*)> s_SetAmbientLight(
    "ZelvoEngine.RenderSettings::INTERNAL_set_ambientLight(ZelvoEngine.Color&)");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::RenderSettings, ZelvoEngine::kEngineImage, "ZelvoEngine", "RenderSettings")
{
    builder.Sealed();
    MANAGED_METHOD(set_ambientLight);
    MANAGED_METHOD(INTERNAL_set_ambientLight);
}

namespace ZelvoEngine
{
void RenderSettings::set_ambientLight(Color value) { INTERNAL_set_ambientLight(&value); }
void RenderSettings::INTERNAL_set_ambientLight(Color* value)
{
    // The engine call expects its own colour type, and the local copy leaves the caller's value
    // unchanged.
    ColorRGBA color = ToEngine(*value);
    s_SetAmbientLight(&color);
}
}  // namespace ZelvoEngine
