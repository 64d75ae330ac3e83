#pragma once
// ZelvoEngine.Camera: the proxy of an engine camera. Every member is an internal call; conversions
// pass their point by reference. Screen points are pixels of what the camera draws into, viewport
// points run from 0 to 1 over its viewport, and the z of either is the distance in front of the
// camera.
#include "ScriptApi/Core/Behaviour.h"
#include "ScriptApi/Math/Ray.h"
#include "ScriptApi/Math/Vector3.h"

namespace ZelvoEngine
{
class Camera : public Behaviour
{
    MANAGED_CLASS(Camera, Behaviour)
public:
    float get_farClipPlane();

    Vector3 WorldToScreenPoint(Vector3 position);
    Vector3 WorldToViewportPoint(Vector3 position);
    Vector3 ViewportToWorldPoint(Vector3 position);
    Vector3 ScreenToWorldPoint(Vector3 position);
    Ray ScreenPointToRay(Vector3 position);

    // The first enabled camera of the objects tagged "MainCamera", or null.
    static managed::Ref<Camera> get_main();
};
}  // namespace ZelvoEngine
