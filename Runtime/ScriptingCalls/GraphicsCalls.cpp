// Graphics and GL: immediate drawing of meshes, blits and the viewport.
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSlots.h"
#include "Runtime/GfxDevice/PixelRects.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace graphicscalls_detail
{
// Rounded to whole pixels (negative sizes and NaN give 0), flipped to the target's orientation.
void GL_Viewport(Rectf* rect)
{
    if (GfxDevice* device = GetGfxDevice())
        SetViewportFromRect(*device, *rect);
}
}  // namespace graphicscalls_detail

using namespace graphicscalls_detail;

void RegisterGraphicsCalls()
{
    RegisterInternalCall("ZelvoEngine.GL::INTERNAL_CALL_Viewport", &GL_Viewport);
}
