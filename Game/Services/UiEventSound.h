#pragma once
// UiEventSound: plays its sound through the sound player when a given UI command code is sent:
// every time, or only the first time with Once. The sound player's clones of the object, which
// carry this behaviour too, stay silent.
#include "Game/Framework/GameEvents.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class SoundPlayer;

class UiEventSound final : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(UiEventSound, ZelvoEngine::MonoBehaviour)
public:
    int32_t EventCode = 6;
    bool Once = false;
    managed::Ref<ZelvoEngine::AudioSource> Sound;
    managed::Ref<SoundPlayer> Player;
    bool Played = false;

    void Awake();
    void Start();
    void OnDestroy();
    void OnUiEvent(int32_t code);
    void HandleUiEvent(UiEvent event) { OnUiEvent(event.code); }
};
}  // namespace Game
