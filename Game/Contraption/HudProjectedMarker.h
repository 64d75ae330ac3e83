#pragma once
// HudProjectedMarker: shows a marker child where the interface camera sees its object, scaled to
// keep the object's on-screen size. Without an interface camera the object removes itself.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"
#include "ScriptApi/Core/Camera.h"

namespace Game
{
class HudProjectedMarker : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(HudProjectedMarker, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kInterfaceCameraName = "InterfaceCamera";
    static constexpr const char* kSceneCameraName = "MainCamera";
    static constexpr const char* kMarkerName = "Marker";

    managed::Ref<ZelvoEngine::Camera> sceneCamera;
    managed::Ref<ZelvoEngine::Camera> interfaceCamera;
    managed::Ref<ZelvoEngine::Transform> anchor;
    managed::Ref<ZelvoEngine::Transform> marker;

    void Update();

private:
    // False when the object went away for want of an interface camera.
    bool Attach();
    ZelvoEngine::Vector3 Project(ZelvoEngine::Vector3 world);
};
}  // namespace Game
