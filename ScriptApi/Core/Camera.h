#pragma once
// ZelvoEngine.Camera: the proxy of an engine camera. Every member is an internal call; conversions
// pass their point by reference. Screen points are pixels of what the camera draws into, viewport
// points run from 0 to 1 over its viewport, and the z of either is the distance in front of the
// camera.
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Matrix4x4.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Rect.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
enum class CameraClearFlags : int32_t
{
    Skybox = 1,
    SolidColor = 2,
    Depth = 3,
    Nothing = 4,
};
MANAGED_ENUM_DECL(CameraClearFlags)

class Camera : public Behaviour
{
    MANAGED_CLASS(Camera, Behaviour)
public:
    float get_fieldOfView();
    float get_farClipPlane();
    // Half the height of the view of an orthographic camera.
    float get_orthographicSize();
    void set_orthographicSize(float value);
    bool get_orthographic();
    void set_orthographic(bool value);
    bool get_isOrthographic();
    float get_depth();
    float get_aspect();
    // The clear colour; it has no getter.
    void set_backgroundColor(Color value);
    float get_pixelWidth();
    float get_pixelHeight();
    Matrix4x4 get_projectionMatrix();
    // An explicit projection; ResetProjectionMatrix goes back to the one of the camera's settings.
    void set_projectionMatrix(Matrix4x4 value);
    void ResetProjectionMatrix();
    // The view: world space to the camera's space.
    Matrix4x4 get_worldToCameraMatrix();

    Vector3 WorldToScreenPoint(Vector3 position);
    Vector3 WorldToViewportPoint(Vector3 position);
    Vector3 ViewportToWorldPoint(Vector3 position);
    Vector3 ScreenToWorldPoint(Vector3 position);
    Vector3 ScreenToViewportPoint(Vector3 position);
    Ray ScreenPointToRay(Vector3 position);

    // The first enabled camera of the objects tagged "MainCamera", or null.
    static managed::Ref<Camera> get_main();

    float get_nearClipPlane();
    int32_t get_cullingMask();
    // The layers that receive mouse messages through this camera.
    int32_t get_eventMask();
    CameraClearFlags get_clearFlags();
    // The viewport in pixels of what the camera draws into.
    Rect get_pixelRect();
    // The viewport as fractions of what the camera draws into.
    Rect get_rect();
    void set_rect(Rect value);
    // The texture the camera draws into, or null for the screen.
    managed::Ref<Object> get_targetTexture();

    // The cameras of the screen list, then those that draw into textures.
    static int32_t get_allCamerasCount();
    // Fills the array from index 0 and clears the rest; returns the count. NullReferenceException
    // for null, ArgumentException for an array shorter than the count.
    static int32_t GetAllCameras(managed::Ref<managed::Array<managed::Ref<Camera>>> cameras);
};
}  // namespace ZelvoEngine
