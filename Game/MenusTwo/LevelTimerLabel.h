#pragma once
// LevelTimerLabel: the head-up display's time left in a timed level, as signed whole seconds and
// hundredths (clamped to 99.99 either way) on a text and its shadow (each a sprite text or a text
// mesh), red while negative. It refreshes at most every 0.03 s of game time, only while the last
// interface command was 6 or from the frame after the level entered its running state (the run's
// own commands, Play among them, arrive after that state change) until it leaves it; while the
// extra-time countdown runs, it drives the countdown instead of writing its own text.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class CountdownTimer;

class LevelTimerLabel : public BaseBehaviour
{
    MANAGED_CLASS(LevelTimerLabel, BaseBehaviour)
public:
    static constexpr const char* kRootName = "LevelTimer";
    static constexpr const char* kShadowName = "LevelTimerShadow";
    static constexpr const char* kTextName = "LevelTimerText";
    static constexpr const char* kPositivePrefix = "+";
    static constexpr const char* kNegativePrefix = "-";
    static constexpr int32_t kRunningCommand = 6;
    static constexpr float kRefreshInterval = 0.03f;
    static constexpr float kLimit = 99.999f;

    managed::Ref<ZelvoEngine::GameObject> CountdownObject;
    managed::Ref<CountdownTimer> Countdown;
    managed::Ref<ZelvoEngine::GameObject> LabelRoot;
    managed::Ref<ZelvoEngine::GameObject> ShadowText;
    managed::Ref<ZelvoEngine::GameObject> MainText;
    bool Running = false;
    float LastUpdate = 0;
    bool IsNegative = false;
    // The level entered its running state; the next update starts the refresh.
    bool RunEntered = false;

    void Awake();
    void OnDestroy();
    void OnUiCommand(UiEvent event);
    void OnGameStateChanged(GameStateChange change);
    void Start();
    void Update();
    void ShowTime(float seconds);

private:
    bool CountdownRuns();
};
}  // namespace Game
