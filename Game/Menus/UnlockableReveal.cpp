/*
 * Shows an unlockable as locked, reveals it once, or hides it, depending on the notice stored
 * under its key. Start, OnEnable and PlayRevealIfArmed all end in Refresh, which reads the notice
 * afresh. Reveal marks the notice as used, then plays the animation and sound, with the particles
 * following from a coroutine.
 */
#include "Game/Menus/UnlockableReveal.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Game/MenusTwo/LevelButton.h"
#include "Game/Utility/SoundPlayer.h"
#include "Game/Utility/UiWidget.h"
#include "ScriptApi/Animation/AnimationClip.h"
#include "ScriptApi/Core/Animation.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"

MANAGED_REGISTER(Game::UnlockableReveal, Game::kGameImage, "", "UnlockableReveal")
{
    MANAGED_FIELD(key);
    MANAGED_FIELD(revealSound);
    MANAGED_FIELD(revealParticles);
    MANAGED_FIELD(started);
    MANAGED_FIELD(episodeLevels);
    MANAGED_FIELD(wasPlaying);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnEnable);
    MANAGED_METHOD(OnDisable);
    MANAGED_METHOD(PlayRevealIfArmed);
    MANAGED_METHOD(PlayParticlesAfter);
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Transform;

void UnlockableReveal::Start()
{
    Refresh();
    started = true;
}

void UnlockableReveal::OnEnable()
{
    // Enabling refreshes just when the last disable cut off a running animation. The notice is
    // normally kHidden by then, so the object is hidden instead of stopping halfway through its
    // reveal.
    if (wasPlaying && started)
        Refresh();
}

void UnlockableReveal::OnDisable()
{
    Ref<ZelvoEngine::Animation> animation = GetComponent<ZelvoEngine::Animation>();
    wasPlaying = animation && animation->get_isPlaying();
}

void UnlockableReveal::PlayRevealIfArmed()
{
    // Before Start there is nothing to do, since Start refreshes anyway.
    if (started)
        Refresh();
}

void UnlockableReveal::SetParentWidgetOff(bool off)
{
    Ref<Transform> parent = get_transform()->get_parent();
    if (Ref<UiWidget> widget = parent ? parent->GetComponent<UiWidget>() : nullptr)
        widget->set_Flag(off);
}

void UnlockableReveal::Refresh()
{
    switch (ProgressStore::GetNotice(key))
    {
    case kRevealNow: Reveal(); break;
    case kHidden: get_gameObject()->SetActive(false); break;
    default:
        // Any other notice means still locked: the object is visible and the parent widget's flag
        // is set.
        get_gameObject()->SetActive(true);
        SetParentWidgetOff(true);
        break;
    }
}

void UnlockableReveal::Reveal()
{
    get_gameObject()->SetActive(true);
    // The notice is used up before the completed-level check, so the reveal does not come back
    // even when that check ends it early.
    ProgressStore::SetNotice(key, kHidden);
    SetParentWidgetOff(false);
    if (episodeLevels)
    {
        Ref<Transform> parent = get_transform()->get_parent();
        Ref<LevelButton> button = parent ? parent->GetComponent<LevelButton>() : nullptr;
        Ref<LevelInfo> level = button ? episodeLevels->FindLevel(button->levelKey) : nullptr;
        // A level that is already completed needs no reveal, so the object is hidden without
        // animation, sound or particles.
        if (level && ProgressStore::IsLevelCompleted(level->GetDisplayName()))
        {
            get_gameObject()->SetActive(false);
            return;
        }
    }
    Ref<ZelvoEngine::Animation> animation = GetComponent<ZelvoEngine::Animation>();
    if (animation)
        animation->Play();
    if (revealSound)
        if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
            player->PlayOneShot(revealSound);
    if (revealParticles)
    {
        Ref<ZelvoEngine::AnimationClip> clip = animation ? animation->get_clip() : nullptr;
        // The particles start when the clip's length has passed. Without an animation or clip the
        // delay is 0.
        StartCoroutine(PlayParticlesAfter(clip ? clip->get_length() : 0.0f));
    }
}

managed::IEnumerator UnlockableReveal::PlayParticlesAfter(float delay)
{
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(delay);
    // The field is checked again because it may have changed during the wait.
    if (revealParticles)
        revealParticles->Play(true);
}
}  // namespace Game
