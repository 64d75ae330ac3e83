/*
 * Plays the object's audio source when an accepted collider enters its trigger volume. Awake
 * gathers the collider, the source and the shared player; the enter and exit handlers both filter
 * through Accepts and then hand the source to the player. Looping sounds stop on exit, while
 * others play to their end.
 */
#include "Game/Services/SoundTrigger.h"

#include "Game/Contraption/LevelObjects/PhysicsProp.h"
#include "Game/Contraption/PartBase.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/IMGUI/Gizmos.h"

MANAGED_REGISTER(Game::SoundTrigger, Game::kGameImage, "", "SoundTrigger")
{
    builder.Sealed();
    MANAGED_FIELD(Mode);
    MANAGED_FIELD(Volume);
    MANAGED_FIELD(Sound);
    MANAGED_FIELD(Player);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Accepts);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(OnTriggerExit);
    MANAGED_METHOD(OnDrawGizmos);
}

namespace Game
{
void SoundTrigger::Awake()
{
    Volume = GetComponent<ZelvoEngine::BoxCollider>();
    Sound = GetComponent<ZelvoEngine::AudioSource>();
    Player = SoundPlayer::get_Instance();
    DebugUtil::AssertNotNull(Volume, managed::String::FromUtf8("The sound trigger has no box collider."));
    DebugUtil::AssertNotNull(Sound, managed::String::FromUtf8("The sound trigger has no audio source."));
}

// Mode picks the component that the collider's own object must carry: 1 asks for PartBase, 0 for
// PhysicsProp, and any other value accepts nothing.
bool SoundTrigger::Accepts(managed::Ref<ZelvoEngine::Collider> other)
{
    if (!other)
        return false;
    if (Mode == 1)
        return static_cast<bool>(other->get_gameObject()->GetComponent<PartBase>());
    if (Mode == 0)
        return static_cast<bool>(other->get_gameObject()->GetComponent<PhysicsProp>());
    return false;
}

void SoundTrigger::OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other)
{
    // A source that is already playing is left alone, so a second object entering does not restart
    // the sound.
    if (!Accepts(other) || !Sound || Sound->get_isPlaying() || !Player || Player->IsShortSoundClone(Sound))
        return;
    if (Sound->get_loop())
        Player->StartLoop(Sound);
    else
        Player->PlayOneShot(Sound);
}

void SoundTrigger::OnTriggerExit(managed::Ref<ZelvoEngine::Collider> other)
{
    if (Accepts(other) && Sound && Sound->get_isPlaying() && Sound->get_loop() && Player)
        Player->StopLoop(Sound);
}

void SoundTrigger::OnDrawGizmos()
{
    // Gizmos can be drawn in the editor before Awake has run, so the collider is looked up here as
    // well.
    if (!Volume)
        Volume = GetComponent<ZelvoEngine::BoxCollider>();
    if (!Volume)
        return;
    ZelvoEngine::Gizmos::set_color(ZelvoEngine::Color(0, 1, 1, 1));
    ZelvoEngine::Gizmos::DrawWireCube(get_transform()->get_position(), Volume->get_bounds().get_size());
}
}  // namespace Game
