#pragma once
// CountdownTimer: the head-up display's count of the extra seconds won by the rewarded time offer,
// down to zero before the level's own clock goes on. It shows whole seconds and hundredths on a
// text and its shadow (each a sprite text or a text mesh), plays a short intro when first begun, turns reddish at zero and starts over
// from the full amount after the level returns to building. The level timer label drives it with
// Tick while it runs.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Math/Vector3.h"

namespace Game
{
class CountdownTimer : public BaseBehaviour
{
    MANAGED_CLASS(CountdownTimer, BaseBehaviour)
public:
    static constexpr const char* kPrefix = "+";
    static constexpr const char* kSeparator = ".";
    static constexpr float kBackdropTargetX = -0.88f;
    static constexpr float kBackdropTargetScaleX = 1.8f;

    managed::Ref<ZelvoEngine::GameObject> TextObject;
    managed::Ref<ZelvoEngine::GameObject> ShadowObject;
    managed::Ref<ZelvoEngine::GameObject> Backdrop;
    float Duration = 0;
    float Remaining = 0;
    bool NeedsRestart = true;
    bool Running = false;
    bool Initialized = false;
    bool ResumePending = false;
    bool Animating = false;
    float BackdropStartX = 0;
    float BackdropTargetX = kBackdropTargetX;
    float BackdropStartScaleX = 0;
    float BackdropTargetScaleX = kBackdropTargetScaleX;
    ZelvoEngine::Vector3 TextScale;
    float AnimDuration = 0.25f;
    float AnimElapsed = 0;

    void Start();
    void OnEnable();
    void OnDisable();
    bool IsRunning();
    void Begin(bool show);
    // Hidden until begun.
    void HideIfIdle();
    void OnGameStateChanged(GameStateChange change);
    void Reset();
    void Tick();
    void Update();
    void Display(float seconds);
    void set_Duration(float value) { Duration = value; }

    // Whole seconds and hundredths of a non-negative time, from its whole milliseconds rounded
    // once (so 1.29 gives 1 and 29, and 2.01 gives 2 and 1).
    static void SplitSeconds(float seconds, int32_t& whole, int32_t& hundredths);
    // prefix, whole (two digits), separator, hundredths (two digits).
    static managed::Ref<managed::String> FormatSeconds(const char* prefix, int32_t whole, int32_t hundredths);

private:
    void InitIntro();
    void SetTextColour(ZelvoEngine::Color colour);
};
}  // namespace Game
