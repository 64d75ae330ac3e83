/*
 * Turns trigger contacts into switch events for the level. Entering or staying contacts lead to
 * Press, and leaving ones start PopBack, which waits before it calls Release. isPressed links the
 * two: PopBack clears it at once, and a contact that sets it again during the wait cancels the
 * release. Game state changes also call Release, so a run starts and ends with the switch up.
 */
#include "Game/Contraption/LevelObjects/PressureSwitch.h"

#include <cmath>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/GameState.h"
#include "Game/Framework/GameTags.h"
#include "Game/Framework/SoundLibrary.h"
#include "Game/Framework/TypedEventHub.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/LayerMask.h"

MANAGED_REGISTER(Game::PressureSwitch, Game::kGameImage, "", "PressureSwitch")
{
    MANAGED_FIELD(switchId);
    MANAGED_FIELD(releaseDelay);
    MANAGED_FIELD(latching);
    MANAGED_FIELD(indicator);
    MANAGED_FIELD(isPressed).Private().NotSerialized();
    MANAGED_FIELD(lastGameState).Private().NotSerialized();
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnDestroy);
    MANAGED_METHOD(OnTriggerEnter);
    MANAGED_METHOD(OnTriggerStay);
    MANAGED_METHOD(OnTriggerExit);
    MANAGED_METHOD(OnGameStateChanged);
    MANAGED_METHOD(Press);
    MANAGED_METHOD(Release);
    MANAGED_METHOD(PopBack).Private();
}

namespace Game
{
using managed::Ref;
using ZelvoEngine::Collider;
using SwitchStateHub = TypedEventHub<GameStateChange>;

void PressureSwitch::Start()
{
    // An indicator set in the level wins; the child is looked up by name only when there is none.
    if (!indicator)
        if (Ref<ZelvoEngine::Transform> child = get_transform()->Find(managed::String::FromUtf8(kIndicatorName)))
            indicator = child->get_gameObject();
    SwitchStateHub::AddListener(
        SwitchStateHub::Handler::FromMethod(Ref<PressureSwitch>(this), &PressureSwitch::OnGameStateChanged));
}

void PressureSwitch::OnDestroy()
{
    SwitchStateHub::RemoveListener(
        SwitchStateHub::Handler::FromMethod(Ref<PressureSwitch>(this), &PressureSwitch::OnGameStateChanged));
    StopAllCoroutines();
}

bool PressureSwitch::IsOnContraptionLayer(const Ref<Collider>& other)
{
    return other && other->get_gameObject()->get_layer() ==
                        ZelvoEngine::LayerMask::NameToLayer(managed::String::FromUtf8(kPartLayer));
}

bool PressureSwitch::IsLoosePhysics(const Ref<Collider>& other)
{
    return other && other->get_gameObject()->CompareTag(managed::String::FromUtf8(kLoosePhysicsTag));
}

// Stopping the coroutines drops a pending pop-back, so an object arriving during the delay keeps
// the plate down.
void PressureSwitch::OnTriggerEnter(Ref<Collider> other)
{
    if (latching && isPressed)
        return;
    if (IsOnContraptionLayer(other) || IsLoosePhysics(other))
    {
        StopAllCoroutines();
        Press();
    }
}

// Covers the case where one of two resting objects leaves. PopBack clears isPressed, the next stay
// contact of the other presses again, and when the delay of, say, 0.1 s is over PopBack finds the
// flag set and does not release.
void PressureSwitch::OnTriggerStay(Ref<Collider> other)
{
    if (latching && isPressed)
        return;
    if ((IsOnContraptionLayer(other) || IsLoosePhysics(other)) && !isPressed)
        Press();
}

void PressureSwitch::OnTriggerExit(Ref<Collider> other)
{
    // The latch holds against contraption parts leaving; a loose object that leaves starts the
    // pop-back on a latching switch too.
    if (!latching && IsOnContraptionLayer(other))
        StartCoroutine(PopBack());
    else if (IsLoosePhysics(other))
        StartCoroutine(PopBack());
}

managed::IEnumerator PressureSwitch::PopBack()
{
    isPressed = false;
    // Level data may give NaN or no delay: the switch still waits the shortest pop-back.
    const float delay = std::isnan(releaseDelay) || releaseDelay <= 0 ? kDefaultReleaseDelay : releaseDelay;
    co_yield managed::New<ZelvoEngine::WaitForSeconds>(delay);
    // Set again during the wait means something still rests on the plate.
    if (!isPressed)
        Release();
}

void PressureSwitch::PlaySwitchSound(const Ref<ZelvoEngine::AudioSource>& sound)
{
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (!player || !sound)
        return;
    const ZelvoEngine::Vector3 at = get_transform()->get_position();
    player->PlayAtPosition(sound, at.x, at.y, at.z);
}

void PressureSwitch::Press()
{
    // Read before the flag is set below, so a repeated press of a held switch makes no sound,
    // though the event is sent again.
    if (!isPressed)
        if (Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds())
            PlaySwitchSound(sounds->switchPress);
    isPressed = true;
    if (indicator)
        indicator->SetActive(false);
    TypedEventHub<SwitchActivated>::Send(SwitchActivated(switchId));
}

void PressureSwitch::Release()
{
    // PopBack has already cleared the flag, so its release is heard; one forced on a held switch
    // by a state change is silent.
    if (!isPressed)
        if (Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds())
            PlaySwitchSound(sounds->switchRelease);
    if (indicator)
        indicator->SetActive(true);
    TypedEventHub<SwitchDeactivated>::Send(SwitchDeactivated(switchId));
    isPressed = false;
}

// Releases on leaving a run for building and on going from building into a run. Pausing and
// resuming leave the switch as it is.
void PressureSwitch::OnGameStateChanged(GameStateChange change)
{
    const int32_t n = change.newState;
    const bool fromRun = lastGameState == GameState::Running || lastGameState == GameState::PausedRunning;
    if (((n == GameState::Building || n == GameState::AddingCollectedParts) && fromRun) ||
        (n == GameState::Running && lastGameState == GameState::Building))
        Release();
    lastGameState = n;
}
}  // namespace Game
