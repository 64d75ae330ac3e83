#include "Runtime/Camera/CameraScriptCalls.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Mono/InternalCalls.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Component.h"
#include "Runtime/Objects/GameObjectQueries.h"

namespace camerascriptcalls_detail
{
// `this` as the engine camera; NullReferenceException when it is gone.
Camera& Self(managed::Object* wrapper)
{
    ::Object* object = ScriptingWrapperToObject(wrapper, kCameraClassID);
    if (object == nullptr || !object->IsDerivedFrom(kCameraClassID))
        RaiseNullReferenceException();
    return *static_cast<Camera*>(object);
}

float Camera_GetFarClipPlane(managed::Object* self) { return Self(self).GetFar(); }

Vector3f Camera_WorldToScreenPoint(managed::Object* self, Vector3f* position)
{
    return Self(self).WorldToScreenPoint(*position);
}

Vector3f Camera_WorldToViewportPoint(managed::Object* self, Vector3f* position)
{
    return Self(self).WorldToViewportPoint(*position);
}

Vector3f Camera_ViewportToWorldPoint(managed::Object* self, Vector3f* position)
{
    return Self(self).ViewportToWorldPoint(*position);
}

Vector3f Camera_ScreenToWorldPoint(managed::Object* self, Vector3f* position)
{
    return Self(self).ScreenToWorldPoint(*position);
}

Ray Camera_ScreenPointToRay(managed::Object* self, Vector3f* position)
{
    return Self(self).ScreenPointToRay(Vector2f(position->x, position->y));
}

managed::Ref<managed::Object> Camera_GetMain()
{
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(FindMainCamera()));
}
}  // namespace camerascriptcalls_detail

using namespace camerascriptcalls_detail;

void RegisterCameraScriptCalls()
{
    RegisterInternalCall("ZelvoEngine.Camera::get_farClipPlane", &Camera_GetFarClipPlane);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint", &Camera_WorldToScreenPoint);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_WorldToViewportPoint", &Camera_WorldToViewportPoint);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint", &Camera_ViewportToWorldPoint);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint", &Camera_ScreenToWorldPoint);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_ScreenPointToRay", &Camera_ScreenPointToRay);
    RegisterInternalCall("ZelvoEngine.Camera::get_main", &Camera_GetMain);
}
