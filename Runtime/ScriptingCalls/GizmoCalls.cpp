// Gizmos: debug drawing, which the player does not draw; every call returns at once.
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingTypes.h"
#include "Runtime/ScriptingCalls/ScriptingCalls.h"

namespace gizmocalls_detail
{
// Gizmo calls from scripts end in empty functions, so drawing and the color and matrix settings
// have no effect and no state is kept. The parameters stay unnamed but still have to mirror the
// script declarations, because the functions are registered by address.
void Gizmos_DrawLine(Vector3f*, Vector3f*) {}
void Gizmos_DrawWireSphere(Vector3f*, float) {}
void Gizmos_DrawSphere(Vector3f*, float) {}
void Gizmos_DrawWireCube(Vector3f*, Vector3f*) {}
void Gizmos_DrawCube(Vector3f*, Vector3f*) {}
void Gizmos_DrawIcon(Vector3f*, managed::String*, bool) {}
void Gizmos_SetColor(ColorRGBA*) {}
void Gizmos_SetMatrix(Matrix4x4f*) {}
}  // namespace gizmocalls_detail

using namespace gizmocalls_detail;

// Binding the empty functions lets scripts that use gizmos call them without special cases.
// Removing an entry would leave its script method without a native function to run.
void RegisterGizmoCalls()
{
    RegisterInternalCall("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawLine", &Gizmos_DrawLine);
    RegisterInternalCall("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawWireSphere", &Gizmos_DrawWireSphere);
    RegisterInternalCall("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawSphere", &Gizmos_DrawSphere);
    RegisterInternalCall("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawWireCube", &Gizmos_DrawWireCube);
    RegisterInternalCall("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawCube", &Gizmos_DrawCube);
    RegisterInternalCall("ZelvoEngine.Gizmos::INTERNAL_CALL_DrawIcon", &Gizmos_DrawIcon);
    RegisterInternalCall("ZelvoEngine.Gizmos::INTERNAL_set_color", &Gizmos_SetColor);
    RegisterInternalCall("ZelvoEngine.Gizmos::INTERNAL_set_matrix", &Gizmos_SetMatrix);
}
