#pragma once
// TetherAnchor: what a part gets when tethered lift parts tie themselves to it: one joint, shared by
// all of them, that holds the part's turn about the view axis against the world on a spring that
// grows with the number of lifts and their share.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Physics/ConfigurableJoint.h"

namespace Game
{
class TetherAnchor : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(TetherAnchor, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kSpringPerUser = 20.0f;

    int32_t userCount = 0;
    managed::Ref<ZelvoEngine::ConfigurableJoint> joint;

    // One more lift is tied here; the first makes the joint (breaking under a force of 2 or a
    // torque of 5, after which the next one makes a new joint).
    void Acquire();
    // One lift less; the last takes the joint away.
    void Release();
    // The turn's spring: userCount x 20 x share.
    void SetShare(float share);
};
}  // namespace Game
