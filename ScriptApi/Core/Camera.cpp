/*
 * Gives the managed Camera class its bodies by handing every member to the engine. The call
 * objects at the top pair a managed signature with a native one, the register block lists the
 * methods under the managed class, and the methods below convert between script and engine types.
 * Numbers and flags pass straight through, while points, matrices, colours and rectangles are
 * converted and handed over as pointers to locals. No camera state is kept here, so two getters
 * called in a row can disagree if the engine's camera changes in between.
 */
#include "ScriptApi/Core/Camera.h"

#include "Platform/Managed/Text/Enum.h"
#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
using CameraPointConversion = InternalCall<Vector3f(managed::Object*, Vector3f*)>;

// The string spells out the managed class, method and parameter types, and the template argument
// gives the native signature. The compiler cannot compare the two, so a change to one has to be
// made in the other by hand. For an instance getter the string lists no parameters, although the
// native signature takes the camera first.
const InternalCall<float(managed::Object*)> s_CameraGetFieldOfView("ZelvoEngine.Camera::get_fieldOfView()");
const InternalCall<float(managed::Object*)> s_CameraGetFarClipPlane("ZelvoEngine.Camera::get_farClipPlane()");
const InternalCall<float(managed::Object*)> s_CameraGetOrthographicSize("ZelvoEngine.Camera::get_orthographicSize()");
const InternalCall<void(managed::Object*, float)> s_CameraSetOrthographicSize(
    "ZelvoEngine.Camera::set_orthographicSize(System.Single)");
const InternalCall<bool(managed::Object*)> s_CameraGetOrthographic("ZelvoEngine.Camera::get_orthographic()");
const InternalCall<void(managed::Object*, bool)> s_CameraSetOrthographic(
    "ZelvoEngine.Camera::set_orthographic(System.Boolean)");
const InternalCall<float(managed::Object*)> s_CameraGetDepth("ZelvoEngine.Camera::get_depth()");
const InternalCall<float(managed::Object*)> s_CameraGetAspect("ZelvoEngine.Camera::get_aspect()");
// The colour goes by reference, written `&` in the string and as a pointer in the native
// signature, so the setter needs a local for it to point at.
const InternalCall<void(managed::Object*, ColorRGBA*)> s_CameraSetBackgroundColor(
    "ZelvoEngine.Camera::INTERNAL_set_backgroundColor(ZelvoEngine.Color&)");
const InternalCall<float(managed::Object*)> s_CameraGetPixelWidth("ZelvoEngine.Camera::get_pixelWidth()");
const InternalCall<float(managed::Object*)> s_CameraGetPixelHeight("ZelvoEngine.Camera::get_pixelHeight()");
// A matrix comes back through the pointer, not as a return value: the native signature returns
// void and the caller supplies the storage.
const InternalCall<void(managed::Object*, Matrix4x4f*)> s_CameraGetProjectionMatrix(
    "ZelvoEngine.Camera::INTERNAL_get_projectionMatrix(ZelvoEngine.Matrix4x4&)");
const InternalCall<void(managed::Object*, Matrix4x4f*)> s_CameraSetProjectionMatrix(
    "ZelvoEngine.Camera::INTERNAL_set_projectionMatrix(ZelvoEngine.Matrix4x4&)");
const InternalCall<void(managed::Object*, Matrix4x4f*)> s_CameraGetWorldToCameraMatrix(
    "ZelvoEngine.Camera::INTERNAL_get_worldToCameraMatrix(ZelvoEngine.Matrix4x4&)");
// In the INTERNAL_CALL_ entries the camera is written out as the first parameter of the string; in
// the INTERNAL_get_ and INTERNAL_set_ entries it is implied. The native signature starts with the
// camera in both forms.
const InternalCall<void(managed::Object*)> s_CameraResetProjectionMatrix(
    "ZelvoEngine.Camera::INTERNAL_CALL_ResetProjectionMatrix(ZelvoEngine.Camera)");
const InternalCall<Vector3f(managed::Object*, Vector3f*)> s_CameraScreenToViewportPoint(
    "ZelvoEngine.Camera::INTERNAL_CALL_ScreenToViewportPoint(ZelvoEngine.Camera,ZelvoEngine.Vector3&)");
const CameraPointConversion s_CameraWorldToScreenPoint(
    "ZelvoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(ZelvoEngine.Camera,ZelvoEngine.Vector3&)");
const CameraPointConversion s_CameraWorldToViewportPoint(
    "ZelvoEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(ZelvoEngine.Camera,ZelvoEngine.Vector3&)");
const CameraPointConversion s_CameraViewportToWorldPoint(
    "ZelvoEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(ZelvoEngine.Camera,ZelvoEngine.Vector3&)");
const CameraPointConversion s_CameraScreenToWorldPoint(
    "ZelvoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(ZelvoEngine.Camera,ZelvoEngine.Vector3&)");
// The global ::Ray is the engine's type, not the ZelvoEngine::Ray that ScreenPointToRay returns.
const InternalCall<::Ray(managed::Object*, Vector3f*)> s_CameraScreenPointToRay(
    "ZelvoEngine.Camera::INTERNAL_CALL_ScreenPointToRay(ZelvoEngine.Camera,ZelvoEngine.Vector3&)");
const InternalCall<managed::Ref<managed::Object>()> s_CameraGetMain("ZelvoEngine.Camera::get_main()");
const InternalCall<float(managed::Object*)> s_CameraGetNearClipPlane("ZelvoEngine.Camera::get_nearClipPlane()");
const InternalCall<int32_t(managed::Object*)> s_CameraGetCullingMask("ZelvoEngine.Camera::get_cullingMask()");
const InternalCall<int32_t(managed::Object*)> s_CameraGetEventMask("ZelvoEngine.Camera::get_eventMask()");
const InternalCall<int32_t(managed::Object*)> s_CameraGetClearFlags("ZelvoEngine.Camera::get_clearFlags()");
const InternalCall<void(managed::Object*, Rectf*)> s_CameraGetPixelRect(
    "ZelvoEngine.Camera::INTERNAL_get_pixelRect(ZelvoEngine.Rect&)");
const InternalCall<void(managed::Object*, Rectf*)> s_CameraGetRect("ZelvoEngine.Camera::INTERNAL_get_rect(ZelvoEngine.Rect&)");
const InternalCall<void(managed::Object*, Rectf*)> s_CameraSetRect("ZelvoEngine.Camera::INTERNAL_set_rect(ZelvoEngine.Rect&)");
const InternalCall<managed::Ref<managed::Object>(managed::Object*)> s_CameraGetTargetTexture(
    "ZelvoEngine.Camera::get_targetTexture()");
const InternalCall<int32_t()> s_CameraGetAllCamerasCount("ZelvoEngine.Camera::get_allCamerasCount()");
const InternalCall<int32_t(managed::ArrayBase*)> s_CameraGetAllCameras(
    "ZelvoEngine.Camera::GetAllCameras(ZelvoEngine.Camera[])");
}  // namespace

namespace ZelvoEngine
{
// The names cover the values 1 to 4. There is none for 0, so a zero-initialised CameraClearFlags
// matches no listed member.
MANAGED_ENUM(CameraClearFlags, kEngineImage, "ZelvoEngine", "CameraClearFlags")
MANAGED_ENUM_NAMES(CameraClearFlags, {"Skybox", CameraClearFlags::Skybox}, {"SolidColor", CameraClearFlags::SolidColor},
                   {"Depth", CameraClearFlags::Depth}, {"Nothing", CameraClearFlags::Nothing})
}  // namespace ZelvoEngine

MANAGED_REGISTER(ZelvoEngine::Camera, ZelvoEngine::kEngineImage, "ZelvoEngine", "Camera")
{
    MANAGED_METHOD(get_fieldOfView);
    MANAGED_METHOD(get_farClipPlane);
    MANAGED_METHOD(get_orthographicSize);
    MANAGED_METHOD(set_orthographicSize);
    MANAGED_METHOD(get_orthographic);
    MANAGED_METHOD(set_orthographic);
    // Registered as a managed method in its own right, although its body shares the engine call of
    // get_orthographic.
    MANAGED_METHOD(get_isOrthographic);
    MANAGED_METHOD(get_depth);
    MANAGED_METHOD(get_aspect);
    MANAGED_METHOD(set_backgroundColor);
    MANAGED_METHOD(get_pixelWidth);
    MANAGED_METHOD(get_pixelHeight);
    MANAGED_METHOD(get_projectionMatrix);
    MANAGED_METHOD(set_projectionMatrix);
    MANAGED_METHOD(ResetProjectionMatrix);
    MANAGED_METHOD(get_worldToCameraMatrix);
    MANAGED_METHOD(WorldToScreenPoint);
    MANAGED_METHOD(WorldToViewportPoint);
    MANAGED_METHOD(ViewportToWorldPoint);
    MANAGED_METHOD(ScreenToWorldPoint);
    MANAGED_METHOD(ScreenToViewportPoint);
    MANAGED_METHOD(ScreenPointToRay);
    MANAGED_METHOD(get_main);
    MANAGED_METHOD(get_nearClipPlane);
    MANAGED_METHOD(get_cullingMask);
    MANAGED_METHOD(get_eventMask);
    MANAGED_METHOD(get_clearFlags);
    MANAGED_METHOD(get_pixelRect);
    MANAGED_METHOD(get_rect);
    MANAGED_METHOD(set_rect);
    MANAGED_METHOD(get_targetTexture);
    MANAGED_METHOD(get_allCamerasCount);
    MANAGED_METHOD(GetAllCameras);
}

namespace ZelvoEngine
{
float Camera::get_fieldOfView() { return s_CameraGetFieldOfView(this); }
float Camera::get_farClipPlane() { return s_CameraGetFarClipPlane(this); }
float Camera::get_orthographicSize() { return s_CameraGetOrthographicSize(this); }
void Camera::set_orthographicSize(float value) { s_CameraSetOrthographicSize(this, value); }
bool Camera::get_orthographic() { return s_CameraGetOrthographic(this); }
void Camera::set_orthographic(bool value) { s_CameraSetOrthographic(this, value); }
// Reads through the get_orthographic call, so both properties give the same answer and
// set_orthographic affects both.
bool Camera::get_isOrthographic() { return s_CameraGetOrthographic(this); }
float Camera::get_depth() { return s_CameraGetDepth(this); }
float Camera::get_aspect() { return s_CameraGetAspect(this); }

void Camera::set_backgroundColor(Color value)
{
    // The engine call wants the address of a ColorRGBA, so the converted colour needs a named
    // local that lives until the call returns.
    ColorRGBA color = ToEngine(value);
    s_CameraSetBackgroundColor(this, &color);
}

float Camera::get_pixelWidth() { return s_CameraGetPixelWidth(this); }
float Camera::get_pixelHeight() { return s_CameraGetPixelHeight(this); }

Matrix4x4 Camera::get_projectionMatrix()
{
    // Left for the engine to fill: the call below must run before the matrix is converted, or the
    // result would not be the camera's projection.
    Matrix4x4f matrix;
    s_CameraGetProjectionMatrix(this, &matrix);
    return FromEngine(matrix);
}

void Camera::set_projectionMatrix(Matrix4x4 value)
{
    // The parameter is already a copy of the caller's matrix, and the engine gets a second one in
    // its own type. Changing the caller's matrix afterwards therefore does not alter the camera;
    // it has to be set again.
    Matrix4x4f matrix = ToEngine(value);
    s_CameraSetProjectionMatrix(this, &matrix);
}

void Camera::ResetProjectionMatrix() { s_CameraResetProjectionMatrix(this); }

Matrix4x4 Camera::get_worldToCameraMatrix()
{
    Matrix4x4f matrix;
    s_CameraGetWorldToCameraMatrix(this, &matrix);
    return FromEngine(matrix);
}

// The pattern of the point conversions: the argument is turned into an engine vector, its address
// is passed, and the vector returned by value is turned back. The caller's point is never written
// to.
Vector3 Camera::WorldToScreenPoint(Vector3 position)
{
    Vector3f point = ToEngine(position);
    return FromEngine(s_CameraWorldToScreenPoint(this, &point));
}

Vector3 Camera::WorldToViewportPoint(Vector3 position)
{
    Vector3f point = ToEngine(position);
    return FromEngine(s_CameraWorldToViewportPoint(this, &point));
}

// The z of the argument picks the depth: (0.5, 0.5, 10) asks for the middle of the viewport at
// distance 10. A caller that leaves z at 0 asks for a point at no distance from the camera.
Vector3 Camera::ViewportToWorldPoint(Vector3 position)
{
    Vector3f point = ToEngine(position);
    return FromEngine(s_CameraViewportToWorldPoint(this, &point));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 position)
{
    Vector3f point = ToEngine(position);
    return FromEngine(s_CameraScreenToWorldPoint(this, &point));
}

// Changes only the unit of x and y, from pixels to fractions. For a viewport 800 by 600 pixels
// that starts at pixel (0, 0), the point (400, 300, 5) becomes (0.5, 0.5, 5).
Vector3 Camera::ScreenToViewportPoint(Vector3 position)
{
    Vector3f point = ToEngine(position);
    return FromEngine(s_CameraScreenToViewportPoint(this, &point));
}

Ray Camera::ScreenPointToRay(Vector3 position)
{
    Vector3f point = ToEngine(position);
    // The ray goes through detail::Reinterpret, not through FromEngine as the vectors do, so a
    // change to the fields of either ray type has to be checked against this line.
    return detail::Reinterpret<Ray>(s_CameraScreenPointToRay(this, &point));
}

// Static, so no camera is passed. The engine is asked on every call and the result is not
// remembered; a caller that needs the camera several times can keep the reference.
managed::Ref<Camera> Camera::get_main() { return managed::Cast<Camera>(s_CameraGetMain()); }

float Camera::get_nearClipPlane() { return s_CameraGetNearClipPlane(this); }
int32_t Camera::get_cullingMask() { return s_CameraGetCullingMask(this); }
int32_t Camera::get_eventMask() { return s_CameraGetEventMask(this); }
// The engine answers with a plain integer, and the cast does not check its range: 2 becomes
// SolidColor, while a number outside 1 to 4 would pass through as a value without a name.
CameraClearFlags Camera::get_clearFlags() { return static_cast<CameraClearFlags>(s_CameraGetClearFlags(this)); }

Rect Camera::get_pixelRect()
{
    Rectf rect;
    s_CameraGetPixelRect(this, &rect);
    return FromEngine(rect);
}

Rect Camera::get_rect()
{
    Rectf rect;
    s_CameraGetRect(this, &rect);
    return FromEngine(rect);
}

void Camera::set_rect(Rect value)
{
    // Position first, then size, not two corners. With the fractions of get_rect, x 0.5, y 0,
    // width 0.5 and height 1 cover the right half of the target.
    Rectf rect(value.x, value.y, value.width, value.height);
    s_CameraSetRect(this, &rect);
}

managed::Ref<Object> Camera::get_targetTexture() { return managed::Cast<Object>(s_CameraGetTargetTexture(this)); }

int32_t Camera::get_allCamerasCount() { return s_CameraGetAllCamerasCount(); }
// The array has to be large enough beforehand, which get_allCamerasCount allows for. With three
// cameras and an array of five, indices 0 to 2 are filled, 3 and 4 are cleared and the result is
// 3, so loop to the result and not to the array's length.
int32_t Camera::GetAllCameras(managed::Ref<managed::Array<managed::Ref<Camera>>> cameras)
{
    // Get() hands over the bare pointer without a null test here; the exceptions for a null or
    // short array come from the engine call.
    return s_CameraGetAllCameras(cameras.Get());
}
}  // namespace ZelvoEngine
