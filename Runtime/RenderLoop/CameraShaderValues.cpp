/*
 * Hands shaders the camera's position, matrices, clip range and pixel size, along with the time
 * and a colour-space grey. SetCameraShaderProps runs the steps; SetCameraMatrices calls it once
 * projection and view are on the device, and does so again after the scene's target is rebound
 * mid-frame. The reflection matrix goes to the global properties, not to the device's built-in
 * values.
 */
#include "Runtime/RenderLoop/CameraShaderValues.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ProjectionUtilities.h"
#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Vector4f.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/RenderLoop/BuiltinValues.h"
#include "Runtime/Settings/TimeManager.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/PropertySheet.h"

namespace camerashadervalues_detail
{
constexpr float kPi = 3.1415927f;
// 0.5 in sRGB, linear.
constexpr float kLinearGrey = 0.2140411f;

float HeldFrameTime(float seconds)
{
    // The lower bound also keeps 1 / dt and 1 / sdt in SetTimeValues finite: a delta of 0 becomes
    // 0.005 with an inverse of 200, and a two-second hitch becomes 0.2 with an inverse of 5.
    return std::clamp(seconds, 0.005f, 0.2f);
}

void SetTransformValues(GfxDevice& device, Camera& camera)
{
    const Vector3f position = camera.GetPosition();
    SetBuiltinVector(device, "_WorldSpaceCameraPos", Vector4f(position.x, position.y, position.z, 0.0f));
    GameObject* gameObject = camera.GetGameObjectPtr();
    Transform* transform = gameObject != nullptr ? static_cast<Transform*>(gameObject->QueryTransform()) : nullptr;
    // Without a transform only the position is updated; the matrices keep what was set before.
    if (transform == nullptr)
        return;
    SetBuiltinMatrix(device, "_WorldToCamera", transform->GetWorldToLocalMatrixNoScale());
    const Matrix4x4f cameraToWorld = transform->GetLocalToWorldMatrixNoScale();
    SetBuiltinMatrix(device, "_CameraToWorld", cameraToWorld);
    // The camera mirrored in its own horizontal plane, for reflection shaders.
    Matrix4x4f flipUp;
    flipUp.SetScale(Vector3f(1.0f, -1.0f, 1.0f));
    Matrix4x4f reflection;
    // The flip applies first, in camera space, so the mirror plane tilts with the camera.
    MultiplyMatrices4x4(cameraToWorld, flipUp, reflection);
    Tintforge::GetGlobalProperties().SetFloatArray(Tintforge::GetPropertyID("_Reflection"), reflection.GetPtr(), 16);
}

void SetTimeValues(GfxDevice& device)
{
    const TimeManager* time = GetTimeManager();
    const float t = time != nullptr ? float(time->GetCurTime()) : 0.0f;
    const float dt = HeldFrameTime(time != nullptr ? time->GetDeltaTime() : 0.0f);
    const float sdt = HeldFrameTime(time != nullptr ? time->GetSmoothDeltaTime() : 0.0f);
    SetBuiltinVector(device, "_Time", Vector4f(t / 20.0f, t, 2.0f * t, 3.0f * t));
    SetBuiltinVector(device, "_SinTime",
                     Vector4f(std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)));
    SetBuiltinVector(device, "_CosTime",
                     Vector4f(std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)));
    // Each multiple wraps on its own: t = 4 gives about (0.86, 1.72, 2.58, 0.29).
    SetBuiltinVector(device, "_PiTime", Vector4f(std::fmod(t, kPi), std::fmod(2.0f * t, kPi),
                                                 std::fmod(3.0f * t, kPi), std::fmod(4.0f * t, kPi)));
    SetBuiltinVector(device, "zelvo_DeltaTime", Vector4f(dt, 1.0f / dt, sdt, 1.0f / sdt));
}

void SetProjectionValues(GfxDevice& device, Camera& camera)
{
    const float n = camera.GetProjectionNear(), f = camera.GetProjectionFar();
    const float flip = device.GetInvertProjectionMatrix() ? -1.0f : 1.0f;
    SetBuiltinVector(device, "_ProjectionParams", Vector4f(flip, n, f, 1.0f / f));
    const Rectf pixels = camera.GetPixelRect(true);
    const float w = pixels.width, h = pixels.height;
    SetBuiltinVector(device, "_ScreenParams", Vector4f(w, h, 1.0f + 1.0f / w, 1.0f + 1.0f / h));
    // Lets a shader turn a depth d from 0 to 1 into distance. Near 1 and far 100 give (-99, 100,
    // -0.99, 1): 1 / (x * d + y) runs from 0.01 to 1 as a fraction of far, and 1 / (z * d + w)
    // from 1 to 100 in world units.
    const double x = 1.0 - double(f) / double(n), y = double(f) / double(n);
    SetBuiltinVector(device, "_ZBufferParams", Vector4f(float(x), float(y), float(x / f), float(y / f)));
}
}  // namespace camerashadervalues_detail

using namespace camerashadervalues_detail;

void SetCameraShaderProps(GfxDevice& device, Camera& camera)
{
    SetTransformValues(device, camera);
    SetDeviceClipPlanes(device);
    SetTimeValues(device);
    SetProjectionValues(device, camera);
    const float grey = IsLinearColorSpace() ? kLinearGrey : 0.5f;
    SetBuiltinVector(device, "zelvo_ColorSpaceGrey", Vector4f(grey, grey, grey, 0.5f));
}
