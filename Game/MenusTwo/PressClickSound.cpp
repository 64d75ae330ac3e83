/*
 * Plays one click each time the widget on the same game object reports a press. Start subscribes
 * to the widget's input event and OnDestroy unsubscribes. The sound is looked up anew on every
 * press, first in the sound library and then as a prefab in the resources, so nothing is cached
 * between presses.
 */
#include "Game/MenusTwo/PressClickSound.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Rendering/Resources.h"

MANAGED_REGISTER(Game::PressClickSound, Game::kGameImage, "", "PressClickSound")
{
    MANAGED_FIELD(Widget);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnWidgetState);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::AudioSource;

namespace
{
// Start and OnDestroy both build their handler here, so the removal names the same object and
// method as the subscription did.
Ref<UiWidget::WidgetEventHandler> ClickSoundHandler(PressClickSound* sound)
{
    return UiWidget::WidgetEventHandler::FromMethod(Ref<PressClickSound>(sound), &PressClickSound::OnWidgetState);
}

Ref<AudioSource> MenuClickSource()
{
    if (Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds())
        if (sounds->menuClick)
            return sounds->menuClick;
    Ref<ZelvoEngine::GameObject> prefab =
        managed::As<ZelvoEngine::GameObject>(ZelvoEngine::Resources::Load(managed::String::FromUtf8(PressClickSound::kFallbackClick)));
    return prefab ? prefab->GetComponent<AudioSource>() : Ref<AudioSource>();
}
}  // namespace

void PressClickSound::Start()
{
    Widget = get_gameObject()->GetComponent<UiWidget>();
    if (Widget)
        Widget->add_InputEvent(ClickSoundHandler(this));
}

void PressClickSound::OnDestroy()
{
    if (Widget)
        Widget->remove_InputEvent(ClickSoundHandler(this));
}

void PressClickSound::OnWidgetState(InputEvent event)
{
    if (event.type != InputEvent::kPress)
        return;
    // With no click source or no sound player the press simply stays silent.
    Ref<AudioSource> click = MenuClickSource();
    if (click)
        if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
            player->PlayOneShot(click);
}
}  // namespace Game
