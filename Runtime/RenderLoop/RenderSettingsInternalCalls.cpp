#include "Runtime/RenderLoop/RenderSettingsInternalCalls.h"

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/RenderLoop/RenderSettings.h"

namespace rendersettingsinternalcalls_detail
{
// A level without render settings has no ambient light to set.
void RenderSettings_SetAmbientLight(ColorRGBA* color)
{
    if (RenderSettings* settings = GetRenderSettings())
        settings->SetAmbientLight(*color);
}
}  // namespace rendersettingsinternalcalls_detail

using namespace rendersettingsinternalcalls_detail;

void RegisterRenderSettingsInternalCalls()
{
    RegisterInternalCall("ZelvoEngine.RenderSettings::INTERNAL_set_ambientLight", &RenderSettings_SetAmbientLight);
}
