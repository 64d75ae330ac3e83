#pragma once
// DebrisToss: throws its rigidbody upwards, 30 to 60 degrees off vertical to the left or the right
// (equal chances), spinning, and destroys the object after three seconds.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class DebrisToss : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(DebrisToss, ZelvoEngine::MonoBehaviour)
public:
    static constexpr float kMinAngle = 30.0f;
    static constexpr float kMaxAngle = 60.0f;
    static constexpr float kForce = 15.0f;
    static constexpr float kSpin = 5.0f;
    static constexpr float kLifetime = 3.0f;

    void Start();
    // The throw's direction for an angle in [30, 60] and a side draw in [0, 1): below 0.5 the
    // angle turns from up towards the left (positive about the forward axis).
    static ZelvoEngine::Vector3 TossDirection(float angle, float side);
};
}  // namespace Game
