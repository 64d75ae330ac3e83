/*
 * Bridges script calls to the engine's line renderer. Each entry point first turns the script
 * wrapper into the engine object through Self and then forwards to the setter of the same purpose,
 * which does its own range checks. Nothing is reachable from scripts until the registration
 * function has run.
 */
#include "Runtime/Camera/LineRendererScriptCalls.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Camera/LineRenderer.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace linerendererscriptcalls_detail
{
// `this` as the engine line renderer; NullReferenceException when it is gone.
LineRenderer& Self(managed::Object* wrapper)
{
    ::Object* object = ScriptingWrapperToObject(wrapper, kLineRendererClassID);
    // The class test guards the unchecked cast below. The raise has to leave this function,
    // because the code after it dereferences the object.
    if (object == nullptr || !object->IsDerivedFrom(kLineRendererClassID))
        RaiseNullReferenceException();
    return *static_cast<LineRenderer*>(object);
}

void LineRenderer_SetWidth(managed::Object* self, float start, float end) { Self(self).SetWidth(start, end); }
// The colours arrive by address and are read during the call; no pointer to them is kept here.
void LineRenderer_SetColors(managed::Object* self, ColorRGBA* start, ColorRGBA* end)
{
    Self(self).SetColors(*start, *end);
}
void LineRenderer_SetVertexCount(managed::Object* self, int32_t count) { Self(self).SetVertexCount(count); }
void LineRenderer_SetPosition(managed::Object* self, int32_t index, Vector3f* point)
{
    Self(self).SetPosition(index, *point);
}
void LineRenderer_SetUseWorldSpace(managed::Object* self, bool useWorldSpace)
{
    Self(self).SetUseWorldSpace(useWorldSpace);
}
} // namespace linerendererscriptcalls_detail

using namespace linerendererscriptcalls_detail;

void RegisterLineRendererScriptCalls()
{
    // The string is the key a script method is bound by, and the function's parameters have to
    // match that method's, so the two sides must change together.
    RegisterInternalCall("ZelvoEngine.LineRenderer::INTERNAL_CALL_SetWidth", &LineRenderer_SetWidth);
    RegisterInternalCall("ZelvoEngine.LineRenderer::INTERNAL_CALL_SetColors", &LineRenderer_SetColors);
    RegisterInternalCall("ZelvoEngine.LineRenderer::INTERNAL_CALL_SetVertexCount", &LineRenderer_SetVertexCount);
    RegisterInternalCall("ZelvoEngine.LineRenderer::INTERNAL_CALL_SetPosition", &LineRenderer_SetPosition);
    RegisterInternalCall("ZelvoEngine.LineRenderer::set_useWorldSpace", &LineRenderer_SetUseWorldSpace);
}
