#include "ScriptApi/Core/Camera.h"

#include "Runtime/Mono/InternalCalls.h"
#include "ScriptApi/Math/EngineValues.h"

namespace
{
using CameraPointConversion = InternalCall<Vector3f(managed::Object*, Vector3f*)>;

const InternalCall<float(managed::Object*)> s_CameraGetFarClipPlane("ZelvoEngine.Camera::get_farClipPlane()");
const CameraPointConversion s_CameraWorldToScreenPoint(
    "ZelvoEngine.Camera::INTERNAL_CALL_WorldToScreenPoint(ZelvoEngine.Camera,ZelvoEngine.Vector3&)");
const CameraPointConversion s_CameraWorldToViewportPoint(
    "ZelvoEngine.Camera::INTERNAL_CALL_WorldToViewportPoint(ZelvoEngine.Camera,ZelvoEngine.Vector3&)");
const CameraPointConversion s_CameraViewportToWorldPoint(
    "ZelvoEngine.Camera::INTERNAL_CALL_ViewportToWorldPoint(ZelvoEngine.Camera,ZelvoEngine.Vector3&)");
const CameraPointConversion s_CameraScreenToWorldPoint(
    "ZelvoEngine.Camera::INTERNAL_CALL_ScreenToWorldPoint(ZelvoEngine.Camera,ZelvoEngine.Vector3&)");
const InternalCall<::Ray(managed::Object*, Vector3f*)> s_CameraScreenPointToRay(
    "ZelvoEngine.Camera::INTERNAL_CALL_ScreenPointToRay(ZelvoEngine.Camera,ZelvoEngine.Vector3&)");
const InternalCall<managed::Ref<managed::Object>()> s_CameraGetMain("ZelvoEngine.Camera::get_main()");
}  // namespace

MANAGED_REGISTER(ZelvoEngine::Camera, ZelvoEngine::kEngineImage, "ZelvoEngine", "Camera")
{
    MANAGED_METHOD(get_farClipPlane);
    MANAGED_METHOD(WorldToScreenPoint);
    MANAGED_METHOD(WorldToViewportPoint);
    MANAGED_METHOD(ViewportToWorldPoint);
    MANAGED_METHOD(ScreenToWorldPoint);
    MANAGED_METHOD(ScreenPointToRay);
    MANAGED_METHOD(get_main);
}

namespace ZelvoEngine
{
float Camera::get_farClipPlane() { return s_CameraGetFarClipPlane(this); }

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

Ray Camera::ScreenPointToRay(Vector3 position)
{
    Vector3f point = ToEngine(position);
    return detail::Reinterpret<Ray>(s_CameraScreenPointToRay(this, &point));
}

managed::Ref<Camera> Camera::get_main() { return managed::Cast<Camera>(s_CameraGetMain()); }
}  // namespace ZelvoEngine
