/*
 * Keeps the button's two views in step with the sound player's mute state. Refresh reads that
 * state from the player each time instead of keeping a copy, so a press here and a change made
 * elsewhere, heard through MuteChanged, end in the same code.
 */
#include "Game/Menus/SoundToggleButton.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Transform.h"

MANAGED_REGISTER(Game::SoundToggleButton, Game::kGameImage, "", "SoundToggleButton")
{
    MANAGED_FIELD(mutedView);
    MANAGED_FIELD(soundOnView);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Refresh);
    MANAGED_METHOD(OnMuteChanged);
    MANAGED_METHOD(OnPressed);
    MANAGED_METHOD(OnDestroy);
}

namespace Game
{
using managed::Ref;
using managed::String;

// Used for both adding and removing, so the two calls name the same object and method.
Ref<managed::Delegate<void(bool)>> SoundToggleButton::MuteHandler()
{
    return SoundPlayer::MuteChangedHandler::FromMethod(Ref<SoundToggleButton>(this), &SoundToggleButton::OnMuteChanged);
}

void SoundToggleButton::Start()
{
    SoundPlayer::add_MuteChanged(MuteHandler());
    Ref<ZelvoEngine::Transform> transform = get_transform();
    // Children with these two names must be present under the button, as their game objects are
    // used right away.
    mutedView = transform->Find(String::FromUtf8(kMutedViewName))->get_gameObject();
    soundOnView = transform->Find(String::FromUtf8(kSoundOnViewName))->get_gameObject();
    mutedView->SetActive(false);
    soundOnView->SetActive(false);
    Refresh();
}

void SoundToggleButton::Refresh()
{
    // The player is asked only if it already exists; otherwise the button shows sound on.
    const bool muted = SoundPlayer::get_IsInstantiated() && SoundPlayer::get_Instance()->get_IsMuted();
    mutedView->SetActive(muted);
    soundOnView->SetActive(!muted);
}

// The argument is ignored because Refresh reads the state from the player.
void SoundToggleButton::OnMuteChanged(bool) { Refresh(); }

void SoundToggleButton::OnPressed()
{
    SoundPlayer::get_Instance()->ToggleMute();
    Refresh();
}

void SoundToggleButton::OnDestroy() { SoundPlayer::remove_MuteChanged(MuteHandler()); }
}  // namespace Game
