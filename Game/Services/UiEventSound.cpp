/*
 * Listens on the typed event hub from Awake to OnDestroy and plays its source on a matching code.
 * The player is fetched only in Start, so an event that arrives before then is ignored.
 */
#include "Game/Services/UiEventSound.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/SoundPlayer.h"

MANAGED_REGISTER(Game::UiEventSound, Game::kGameImage, "", "UiEventSound")
{
    builder.Sealed();
    MANAGED_FIELD(EventCode);
    MANAGED_FIELD(Once);
    MANAGED_FIELD(Sound);
    MANAGED_FIELD(Player);
    MANAGED_FIELD(Played);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnUiEvent);
    MANAGED_METHOD(HandleUiEvent);
}

namespace Game
{
namespace
{
managed::Ref<TypedEventHub<UiEvent>::Handler> UiEventSoundHandler(UiEventSound* sound)
{
    // Each call builds a new delegate, so removal relies on delegates being equal by object and
    // method.
    return TypedEventHub<UiEvent>::Handler::FromMethod(managed::Ref<UiEventSound>(sound), &UiEventSound::HandleUiEvent);
}
}  // namespace

void UiEventSound::Awake()
{
    Sound = GetComponent<ZelvoEngine::AudioSource>();
    DebugUtil::AssertNotNull(Sound, managed::String::FromUtf8("The UI event sound has no audio source."));
    // Keeps the source from sounding by itself, so that the event is what starts it.
    if (Sound)
        Sound->set_playOnAwake(false);
    TypedEventHub<UiEvent>::AddListener(UiEventSoundHandler(this));
}

void UiEventSound::Start() { Player = SoundPlayer::get_Instance(); }

void UiEventSound::OnDestroy() { TypedEventHub<UiEvent>::RemoveListener(UiEventSoundHandler(this)); }

void UiEventSound::OnUiEvent(int32_t code)
{
    if (code != EventCode || (Once && Played) || !Player || !Sound || Player->IsShortSoundClone(Sound))
        return;
    Player->PlayOneShot(Sound);
    // Set only after a play, so ignored events do not use up the single play of Once.
    Played = true;
}
}  // namespace Game
