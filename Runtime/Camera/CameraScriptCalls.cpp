/*
 * Exposes engine cameras to managed scripts as internal calls. Functions that act on one camera
 * turn the script wrapper into a Camera through Self, which raises a managed exception when there
 * is no such object, and then forward to the camera. The static queries have no wrapper and
 * instead ask for the main camera or read the CameraManager lists. RegisterCameraScriptCalls ties
 * each function to its managed name and has to run before scripts use them.
 */
#include "Runtime/Camera/CameraScriptCalls.h"

#include "Platform/Managed/Managed.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CameraManager.h"
#include "Runtime/Geometry/Ray.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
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
    // Accepts classes derived from Camera as well as Camera itself. The dereference below relies
    // on the raise not returning.
    if (object == nullptr || !object->IsDerivedFrom(kCameraClassID))
        RaiseNullReferenceException();
    return *static_cast<Camera*>(object);
}

// Scalars cross the managed boundary by value. Self runs on every call and nothing is cached, so a
// wrapper whose camera has been destroyed raises instead of returning an old value.
float Camera_GetFieldOfView(managed::Object* self) { return Self(self).GetFov(); }
float Camera_GetFarClipPlane(managed::Object* self) { return Self(self).GetFar(); }
float Camera_GetOrthographicSize(managed::Object* self) { return Self(self).GetOrthographicSize(); }
void Camera_SetOrthographicSize(managed::Object* self, float size) { Self(self).SetOrthographicSize(size); }
bool Camera_GetOrthographic(managed::Object* self) { return Self(self).GetOrthographic(); }
void Camera_SetOrthographic(managed::Object* self, bool orthographic) { Self(self).SetOrthographic(orthographic); }
float Camera_GetDepth(managed::Object* self) { return Self(self).GetDepth(); }
float Camera_GetAspect(managed::Object* self) { return Self(self).GetAspect(); }

// Larger structs such as colours, rectangles and matrices come in through a pointer to the
// caller's storage, which is dereferenced without a null test, so the managed side must pass a
// valid one.
void Camera_SetBackgroundColor(managed::Object* self, ColorRGBA* color) { Self(self).SetBackgroundColor(*color); }

// Width and height are taken from the same GetPixelRect(true) result that Camera_GetPixelRect
// returns, so the three agree. They stay floats and are not rounded here.
float Camera_GetPixelWidth(managed::Object* self) { return Self(self).GetPixelRect(true).width; }
float Camera_GetPixelHeight(managed::Object* self) { return Self(self).GetPixelRect(true).height; }

// Getters for matrices write the result into the caller's storage. Self is resolved as part of the
// assignment, so when it raises, that storage is left unwritten.
void Camera_GetProjectionMatrix(managed::Object* self, Matrix4x4f* matrix) { *matrix = Self(self).GetProjectionMatrix(); }
void Camera_SetProjectionMatrix(managed::Object* self, Matrix4x4f* matrix) { Self(self).SetProjectionMatrix(*matrix); }
// Takes no value: the camera itself decides what its matrix becomes once the one set by a script
// is dropped.
void Camera_ResetProjectionMatrix(managed::Object* self) { Self(self).ResetProjectionMatrix(); }
void Camera_GetWorldToCameraMatrix(managed::Object* self, Matrix4x4f* matrix) { *matrix = Self(self).GetWorldToCameraMatrix(); }

// The point conversions take their input by pointer but return the result by value, so the
// caller's input point is not modified.
Vector3f Camera_ScreenToViewportPoint(managed::Object* self, Vector3f* position)
{
    return Self(self).ScreenToViewportPoint(*position);
}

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

// Only x and y are used. A position of (100, 50, 7) gives the same ray as (100, 50, 0).
Ray Camera_ScreenPointToRay(managed::Object* self, Vector3f* position)
{
    return Self(self).ScreenPointToRay(Vector2f(position->x, position->y));
}

// Looks the main camera up afresh on each call, so a script sees a change of main camera at once
// but pays for the search every time.
managed::Ref<managed::Object> Camera_GetMain()
{
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(FindMainCamera()));
}

float Camera_GetNearClipPlane(managed::Object* self) { return Self(self).GetNear(); }
// Masks cross as signed 32-bit integers, so one with every bit set reads as -1 in the script. Bit
// tests still work, but ordering comparisons do not.
int32_t Camera_GetCullingMask(managed::Object* self) { return static_cast<int32_t>(Self(self).GetCullingMask()); }
int32_t Camera_GetEventMask(managed::Object* self) { return static_cast<int32_t>(Self(self).GetEventMask()); }
int32_t Camera_GetClearFlags(managed::Object* self) { return static_cast<int32_t>(Self(self).GetClearFlags()); }
void Camera_GetPixelRect(managed::Object* self, Rectf* rect) { *rect = Self(self).GetPixelRect(true); }
// This is the normalized viewport rectangle, while Camera_GetPixelRect above returns the one in
// pixels. Only the normalized one can be set through these calls.
void Camera_GetRect(managed::Object* self, Rectf* rect) { *rect = Self(self).GetNormalizedViewportRect(); }
void Camera_SetRect(managed::Object* self, Rectf* rect) { Self(self).SetNormalizedViewportRect(*rect); }

// The texture is handed back as its managed wrapper, not as an engine pointer.
managed::Ref<managed::Object> Camera_GetTargetTexture(managed::Object* self)
{
    return managed::Ref<managed::Object>(ObjectToScriptingWrapper(Self(self).GetTargetTexture()));
}

// Shared by the count query and the array fill, so the size a script is told to allocate follows
// the same rule as the size check. It counts list entries, including any camera whose removal is
// still queued during a pass.
int32_t CameraCount()
{
    CameraManager* manager = GetCameraManager();
    // With no manager there are no cameras, so scripts get 0 rather than an exception.
    if (manager == nullptr)
        return 0;
    return static_cast<int32_t>(manager->GetOnscreenCameras().size() + manager->GetOffscreenCameras().size());
}

int32_t Camera_GetAllCamerasCount() { return CameraCount(); }

// The screen list, then the render-texture list; the rest of the array is cleared.
int32_t Camera_GetAllCameras(managed::ArrayBase* cameras)
{
    // Has to come before the length is read below.
    RaiseNullReferenceIfNull(cameras);
    const int32_t count = CameraCount();
    // Tested before anything is written, so an array that is too short raises with its contents
    // unchanged. A longer array is accepted.
    if (cameras->GetLength() < count)
        RaiseArgumentException("Passed in array to fill with cameras is to small to hold the number of cameras. "
                               "Use Camera.allCamerasCount to get the needed size.");
    // Every slot of a reference array holds one reference, whatever the element class.
    auto slot = [cameras](int32_t index) -> managed::Ref<managed::Object>& {
        return *static_cast<managed::Ref<managed::Object>*>(cameras->GetElementAddress(index));
    };
    // The index runs on across both lists and into the clearing loop. With two screen cameras, one
    // texture camera and an array of five, slots 0 and 1 take the screen cameras, slot 2 the
    // texture camera, and slots 3 and 4 are cleared.
    int32_t index = 0;
    if (CameraManager* manager = GetCameraManager())
        for (const CameraManager::CameraList* list : {&manager->GetOnscreenCameras(), &manager->GetOffscreenCameras()})
            for (int32_t instanceID : *list)
                slot(index++) = managed::Ref<managed::Object>(ObjectToScriptingWrapper(Object::IDToPointer(instanceID)));
    // Clearing the tail stops a reused array from keeping references to cameras of an earlier,
    // longer result alive.
    for (; index < cameras->GetLength(); ++index)
        slot(index) = managed::Ref<managed::Object>();
    // The number of slots filled from the lists, not the array length, so a caller reusing a
    // larger array knows where to stop.
    return count;
}
}  // namespace camerascriptcalls_detail

using namespace camerascriptcalls_detail;

// Each string must match the managed class and method name exactly. It carries no parameter types,
// so a changed C++ signature has to be matched by hand in the managed declaration.
void RegisterCameraScriptCalls()
{
    RegisterInternalCall("ZelvoEngine.Camera::get_fieldOfView", &Camera_GetFieldOfView);
    RegisterInternalCall("ZelvoEngine.Camera::get_nearClipPlane", &Camera_GetNearClipPlane);
    RegisterInternalCall("ZelvoEngine.Camera::get_farClipPlane", &Camera_GetFarClipPlane);
    RegisterInternalCall("ZelvoEngine.Camera::get_orthographicSize", &Camera_GetOrthographicSize);
    RegisterInternalCall("ZelvoEngine.Camera::set_orthographicSize", &Camera_SetOrthographicSize);
    RegisterInternalCall("ZelvoEngine.Camera::get_orthographic", &Camera_GetOrthographic);
    RegisterInternalCall("ZelvoEngine.Camera::set_orthographic", &Camera_SetOrthographic);
    RegisterInternalCall("ZelvoEngine.Camera::get_depth", &Camera_GetDepth);
    RegisterInternalCall("ZelvoEngine.Camera::get_aspect", &Camera_GetAspect);
    RegisterInternalCall("ZelvoEngine.Camera::get_cullingMask", &Camera_GetCullingMask);
    RegisterInternalCall("ZelvoEngine.Camera::get_eventMask", &Camera_GetEventMask);
    // The INTERNAL_get_ and INTERNAL_set_ names go with functions that pass a struct through a
    // pointer, while plain get_ and set_ names go with those that pass or return by value.
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_set_backgroundColor", &Camera_SetBackgroundColor);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_get_rect", &Camera_GetRect);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_set_rect", &Camera_SetRect);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_get_pixelRect", &Camera_GetPixelRect);
    RegisterInternalCall("ZelvoEngine.Camera::get_targetTexture", &Camera_GetTargetTexture);
    RegisterInternalCall("ZelvoEngine.Camera::get_pixelWidth", &Camera_GetPixelWidth);
    RegisterInternalCall("ZelvoEngine.Camera::get_pixelHeight", &Camera_GetPixelHeight);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_get_projectionMatrix", &Camera_GetProjectionMatrix);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_set_projectionMatrix", &Camera_SetProjectionMatrix);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_ResetProjectionMatrix", &Camera_ResetProjectionMatrix);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_get_worldToCameraMatrix", &Camera_GetWorldToCameraMatrix);
    RegisterInternalCall("ZelvoEngine.Camera::get_clearFlags", &Camera_GetClearFlags);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint", &Camera_WorldToScreenPoint);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_WorldToViewportPoint", &Camera_WorldToViewportPoint);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint", &Camera_ViewportToWorldPoint);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint", &Camera_ScreenToWorldPoint);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint", &Camera_ScreenToViewportPoint);
    RegisterInternalCall("ZelvoEngine.Camera::INTERNAL_CALL_ScreenPointToRay", &Camera_ScreenPointToRay);
    // From here on the calls are static on the managed side, so their C++ functions have no self
    // parameter.
    RegisterInternalCall("ZelvoEngine.Camera::get_main", &Camera_GetMain);
    RegisterInternalCall("ZelvoEngine.Camera::get_allCamerasCount", &Camera_GetAllCamerasCount);
    RegisterInternalCall("ZelvoEngine.Camera::GetAllCameras", &Camera_GetAllCameras);
}
