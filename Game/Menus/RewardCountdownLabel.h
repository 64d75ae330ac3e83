#pragma once
// RewardCountdownLabel: the time left until the next timed video reward, refreshed ten times a
// second; it hides itself when the cooldown is over. One instance at a time.
#include "Platform/Managed/Array.h"
#include "ScriptApi/Core/MonoBehaviour.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class RewardCountdownLabel : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(RewardCountdownLabel, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kHoursFormat = "{0}:{1:00}:{2:00}";
    static constexpr const char* kMinutesFormat = "{0}:{1:00}";
    static constexpr const char* kSecondsFormat = "{0}";
    static constexpr float kStepSeconds = 0.1f;

    static managed::Ref<RewardCountdownLabel> instance;
    managed::Ref<managed::Array<managed::Ref<ZelvoEngine::TextMesh>>> labels;

    static managed::Ref<RewardCountdownLabel> get_Instance() { return instance; }
    void Awake();
    void OnEnable();
    void OnDisable();
    void OnDestroy();
    managed::IEnumerator Countdown();
    // Whole hours (all of them, past a day too), minutes and seconds of the time left.
    static managed::Ref<managed::String> FormatRemaining(double seconds);
};
}  // namespace Game
