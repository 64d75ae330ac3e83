#pragma once
// SoundToggleButton: the sound on/off button: pressing it mutes or unmutes the sound player, and
// it shows its muted view or its sound-on view to match the player (sound on without a player).
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/MonoBehaviour.h"

namespace Game
{
class SoundToggleButton : public ZelvoEngine::MonoBehaviour
{
    MANAGED_CLASS(SoundToggleButton, ZelvoEngine::MonoBehaviour)
public:
    static constexpr const char* kMutedViewName = "Muted";
    static constexpr const char* kSoundOnViewName = "SoundOn";

    managed::Ref<ZelvoEngine::GameObject> mutedView;
    managed::Ref<ZelvoEngine::GameObject> soundOnView;

    void Start();
    void Refresh();
    void OnMuteChanged(bool muted);
    void OnPressed();
    void OnDestroy();

private:
    managed::Ref<managed::Delegate<void(bool)>> MuteHandler();
};
}  // namespace Game
