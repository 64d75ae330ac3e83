#pragma once
// LevelTimerDisplay: the clock of a timed level. While the contraption runs it shows the run time
// and the next target time still within reach, coloured by how many targets have been missed. It
// also gives the game's clock text (FormatClock), which the results screen uses as well.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "Platform/Managed/Array.h"
#include "Platform/Managed/List.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Math/Color.h"
#include "ScriptApi/Rendering/TextMesh.h"

namespace Game
{
class LevelTimerDisplay : public BaseBehaviour
{
    MANAGED_CLASS(LevelTimerDisplay, BaseBehaviour)
public:
    static constexpr const char* kClockName = "Clock";
    static constexpr const char* kTargetName = "Target";
    static constexpr const char* kShadowName = "Shadow";
    static constexpr const char* kTargetMarkerName = "TargetMarker";
    static constexpr const char* kClockFormat = "{0:00}:{1:00}:{2:00}";
    static constexpr const char* kTargetFormat = "{0}:{1:00}.{2:00}";
    static constexpr float kLongestClock = 3599.999f;
    static constexpr float kLongestTarget = 3599.99f;

    managed::Ref<managed::Array<ZelvoEngine::Color>> tierColours;
    managed::Ref<ZelvoEngine::GameObject> clockObject;
    managed::Ref<ZelvoEngine::TextMesh> clockText;
    managed::Ref<ZelvoEngine::TextMesh> clockShadow;
    managed::Ref<ZelvoEngine::GameObject> targetObject;
    managed::Ref<ZelvoEngine::TextMesh> targetText;
    managed::Ref<ZelvoEngine::TextMesh> targetShadow;
    bool running = false;
    managed::Ref<managed::List<float>> targets;
    float shownTarget = 0;
    managed::Ref<ZelvoEngine::GameObject> targetMarker;

    void Construct();
    void Awake();
    void OnEnable();
    void Start();
    void Update();
    void OnDestroy();
    void OnGameStateChanged(GameStateChange change);
    void UpdateClock();
    void UpdateTarget();

    // Minutes, seconds and hundredths, at most 59:59:99.
    static managed::Ref<managed::String> FormatClock(float seconds);

private:
    bool m_Listening = false;
};
}  // namespace Game
