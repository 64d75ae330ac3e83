#pragma once
// HoverMotion: makes a floating object hover: it bobs along its up axis and sways along its right
// axis around its start position, tilts its children forward while it sinks, and pulses its scale.
// With useRealTime it advances by real time, so it keeps moving while the game is paused.
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class HoverMotion : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(HoverMotion, ZelvoEngine::MonoBehaviour)
public:
    // A real-time gap longer than this (a stall, a pause of the application) counts as this step.
    static constexpr float kLongestRealStep = 0.2f;
    static constexpr float kStallStep = 0.05f;
    static constexpr float kSinkingTilt = 50.0f;

    bool useRealTime = false;
    float bobAmplitude = 0;
    float bobSpeed = 0;
    float swayAmplitude = 0;
    float swaySpeed = 0;
    float bobPhaseStart = 0;
    float swayPhaseStart = 0;
    float pulseAmplitude = 1.5f;
    float pulseSpeed = 0;
    float pulsePhaseStart = 1.0f;
    ZelvoEngine::Vector3 startPosition;
    ZelvoEngine::Vector3 startScale;
    float bobPhase = 0;
    float swayPhase = 0;
    float pulsePhase = 0;
    float lastRealTime = 0;
    managed::Ref<ZelvoEngine::Transform> cachedTransform;

    void Start();
    void Update();

private:
    float NextStep();
    void CheckSettings();
};
}  // namespace Game
