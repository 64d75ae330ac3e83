#pragma once
// GoalPointerLine: a one-unit line just inside the view edge that points from the camera towards
// the level's goal while the goal is out of view; it fades in while the goal is well outside and
// out when the goal comes back in.
#include "Game/Framework/BaseBehaviour.h"
#include "ScriptApi/Core/Camera.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Rendering/LineRenderer.h"

namespace Game
{
class GoalPointerLine : public BaseBehaviour
{
    MANAGED_CLASS(GoalPointerLine, BaseBehaviour)
public:
    static constexpr float kFadeRate = 5.0f;
    // Distance between the goal mark and the clipped end below which the goal counts as in view.
    static constexpr float kInViewGap = 1.0f;
    static constexpr const char* kCameraTag = "MainCamera";

    managed::Ref<ZelvoEngine::Object> lineMaterial;
    managed::Ref<ZelvoEngine::LineRenderer> line;
    managed::Ref<ZelvoEngine::Transform> goal;
    float alpha = 0;
    managed::Ref<ZelvoEngine::Camera> viewCamera;
    // Of the last frame: the clipped end of the segment towards the goal, and its distance from the
    // goal mark.
    ZelvoEngine::Vector3 clippedEnd;
    float gap = 0;

    void Start();
    void Update();
};
}  // namespace Game
