/*
 * Awake and Start both try to run the action, and Mode lets at most one of them through. The
 * derived class overrides Act to give the object's audio source a random pitch.
 */
#include "Game/Services/AudioAction.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::AudioAction, Game::kGameImage, "", "AudioAction")
{
    MANAGED_FIELD(Mode);
    MANAGED_METHOD(RunOnModeZero);
    MANAGED_METHOD(RunOnModeOne);
    MANAGED_METHOD(Awake);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Act).Virtual();
}

MANAGED_REGISTER(Game::RandomPitch, Game::kGameImage, "", "RandomPitch")
{
    builder.Sealed();
    MANAGED_FIELD(MinPitch);
    MANAGED_FIELD(MaxPitch);
    MANAGED_METHOD(Act).Virtual();
}

namespace Game
{
namespace
{
float ClampPitch(float value, float low, float high) { return value < low ? low : (value > high ? high : value); }
}  // namespace

void AudioAction::RunOnModeZero()
{
    // Any Mode other than 0 or 1 matches neither test, so Act is not run by either message.
    if (Mode == 0)
        Act();
}

void AudioAction::RunOnModeOne()
{
    if (Mode == 1)
        Act();
}

void AudioAction::Act() { static_cast<void>(GetComponent<ZelvoEngine::AudioSource>()); }

void RandomPitch::Act()
{
    // The minimum is limited by the maximum first, then the maximum by the new minimum. With 2.5
    // and 2.0 both end at 2.0; with 1.0 and 4.0 the range is 1.0 to 3.0. The results stay in the
    // fields.
    MinPitch = ClampPitch(MinPitch, -3.0f, MaxPitch);
    MaxPitch = ClampPitch(MaxPitch, MinPitch, 3.0f);
    if (managed::Ref<ZelvoEngine::AudioSource> source = GetComponent<ZelvoEngine::AudioSource>())
        source->set_pitch(ZelvoEngine::Random::Range(MinPitch, MaxPitch));
}
}  // namespace Game
