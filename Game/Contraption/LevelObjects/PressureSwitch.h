#pragma once
// PressureSwitch: a plate held down by the contraption or a loose physics object resting on it. It
// tells the level's gates through the switch events with its number, and pops back up a moment after
// the last object left; a latching switch stays down once the contraption pressed it.
#include "Game/Framework/BaseBehaviour.h"
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/Collider.h"
#include "ScriptApi/Core/GameObject.h"

namespace Game
{
class PressureSwitch : public BaseBehaviour
{
    MANAGED_CLASS(PressureSwitch, BaseBehaviour)
public:
    static constexpr const char* kIndicatorName = "Indicator";
    static constexpr float kDefaultReleaseDelay = 0.1f;

    int32_t switchId = 0;
    float releaseDelay = 0;
    bool latching = false;
    managed::Ref<ZelvoEngine::GameObject> indicator;
    bool isPressed = false;
    int32_t lastGameState = 0;

    void Start();
    void OnDestroy();
    void OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerStay(managed::Ref<ZelvoEngine::Collider> other);
    void OnTriggerExit(managed::Ref<ZelvoEngine::Collider> other);
    void OnGameStateChanged(GameStateChange change);
    void Press();
    void Release();

    static bool IsOnContraptionLayer(const managed::Ref<ZelvoEngine::Collider>& other);
    static bool IsLoosePhysics(const managed::Ref<ZelvoEngine::Collider>& other);

private:
    managed::IEnumerator PopBack();
    void PlaySwitchSound(const managed::Ref<ZelvoEngine::AudioSource>& sound);
};
}  // namespace Game
