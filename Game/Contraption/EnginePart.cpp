/*
 * Switches an engine part on and off and shows its running state. SetOn changes the flag and the
 * particle effects at once, while UpdatePart follows the flag each update, starting or ending the
 * sound loop and jittering the shake target. Start must have picked a loop prefab before any sound
 * can play, and the contraption's liveCountedParts, shared by its parts, sets the pitch.
 */
#include "Game/Contraption/EnginePart.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"
#include "ScriptApi/Math/Random.h"
#include "ScriptApi/Math/Vector2.h"

MANAGED_REGISTER(Game::EnginePart, Game::kGameImage, "", "EnginePart")
{
    MANAGED_FIELD(isOn).Private();
    MANAGED_FIELD(shakeTarget).Private();
    MANAGED_FIELD(shakeBasePosition).Private();
    MANAGED_FIELD(isBroken).Private();
    MANAGED_FIELD(loopObject).Private().NotSerialized();
    MANAGED_FIELD(loopSoundPrefab).Private().NotSerialized();
    MANAGED_FIELD(soundPlayer).Private().NotSerialized();
    MANAGED_FIELD(effectA);
    MANAGED_FIELD(effectB);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(LoopPitch);
}

namespace Game
{
using managed::Ref;

bool EnginePart::IsStructural() { return static_cast<bool>(holder); }

void EnginePart::Start()
{
    soundPlayer = SoundPlayer::get_Instance();
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    if (!sounds)
        return;
    if (kind == 16)
        loopSoundPrefab = sounds->engineLoopA;
    else if (kind == 26)
        loopSoundPrefab = sounds->engineLoopB;
    else if (kind == 25)
        loopSoundPrefab = sounds->engineLoopC;
}

void EnginePart::OnContraptionStart()
{
    if (contraption)
        contraption->liveCountedParts += 1;
    managed::Ref<ZelvoEngine::Transform> transform = get_transform();
    if (transform->get_childCount() > 0)
    {
        shakeTarget = transform->GetChild(0);
        shakeBasePosition = shakeTarget->get_localPosition();
    }
}

void EnginePart::SetOn(bool on)
{
    // Once isBroken is set, a request to switch on ends as off, and the effects are stopped.
    isOn = on && !isBroken;
    for (Ref<ZelvoEngine::ParticleSystem>* effect : {&effectA, &effectB})
    {
        if (!*effect)
            continue;
        if (isOn)
            (*effect)->Play();
        else
            (*effect)->Stop();
    }
}

void EnginePart::Toggle()
{
    // A result above 0 means the group did the switching; flipping this engine as well would undo
    // its share.
    if (contraption && contraption->ToggleGroupEngines(groupIndex) > 0)
        return;
    SetOn(!isOn);
}

void EnginePart::UpdatePart()
{
    if (!isOn)
    {
        StopLoop();
        return;
    }
    // The loopObject test keeps it to one loop per engine. Pitch is set only here, so a running
    // loop keeps it when the count changes.
    if (!loopObject && soundPlayer && loopSoundPrefab)
    {
        loopObject = soundPlayer->PlayLoop(loopSoundPrefab, get_transform());
        Ref<ZelvoEngine::AudioSource> source = loopObject ? loopObject->GetComponent<ZelvoEngine::AudioSource>() : nullptr;
        if (source)
            source->set_pitch(LoopPitch(contraption ? contraption->liveCountedParts : 0));
    }
    if (!shakeTarget || !(ZelvoEngine::Time::get_deltaTime() > 0))
        return;
    ZelvoEngine::Vector2 offset;
    // The offset is added to the stored base, not the current position, so the jitter cannot
    // drift: base x 2 with offset 0.6 gives 2.06.
    ZelvoEngine::Random::GetRandomUnitCircle(offset);
    const ZelvoEngine::Vector3 base = shakeBasePosition;
    shakeTarget->set_localPosition(ZelvoEngine::Vector3(base.x + 0.1f * offset.x, base.y + 0.1f * offset.y, base.z));
}

void EnginePart::OnReleasedFromHolder()
{
    // Set before SetOn, so that no later call can switch the engine on again.
    isBroken = true;
    if (isOn)
        SetOn(false);
    if (contraption)
        contraption->liveCountedParts -= 1;
    StopLoop();
    FitColliders(true);
}

void EnginePart::StopLoop()
{
    if (!loopObject)
        return;
    if (soundPlayer)
        soundPlayer->StopLoop(loopObject->GetComponent<ZelvoEngine::AudioSource>());
    loopObject = nullptr;
}

float EnginePart::LoopPitch(int32_t liveEngines)
{
    return ZelvoEngine::Mathf::Clamp(static_cast<float>(liveEngines) * 0.1f + 0.8f, 0.0f, 1.0f);
}
}  // namespace Game
