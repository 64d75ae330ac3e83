/*
 * Plays an audio source at random intervals from a coroutine. Start looks up the source and the
 * shared player once, and PlayLoop uses both until Repeat is cleared.
 */
#include "Game/Services/RandomIntervalSound.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Utility/DebugUtil.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Transform.h"
#include "ScriptApi/Core/YieldInstructions.h"
#include "ScriptApi/Math/Random.h"

MANAGED_REGISTER(Game::RandomIntervalSound, Game::kGameImage, "", "RandomIntervalSound")
{
    builder.Sealed();
    MANAGED_FIELD(MinInterval);
    MANAGED_FIELD(MaxInterval);
    MANAGED_FIELD(AtPosition);
    MANAGED_FIELD(Sound);
    MANAGED_FIELD(Player);
    MANAGED_FIELD(Repeat);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(StopRepeating);
    MANAGED_METHOD(PlayLoop);
}

namespace Game
{
void RandomIntervalSound::Start()
{
    Sound = GetComponent<ZelvoEngine::AudioSource>();
    Player = SoundPlayer::get_Instance();
    DebugUtil::AssertNotNull(Sound, managed::String::FromUtf8("The interval sound has no audio source."));
    // The player's clones run Start too; without this return each clone would begin playing sounds
    // of its own.
    if (Player && Player->IsShortSoundClone(Sound))
        return;
    StartCoroutine(PlayLoop());
}

managed::IEnumerator RandomIntervalSound::PlayLoop()
{
    managed::Ref<RandomIntervalSound> self(this);
    while (Repeat)
    {
        // The wait comes before the tests, so a pass without a sound or player still yields
        // instead of spinning within one frame. The interval is drawn anew each time.
        co_yield managed::New<ZelvoEngine::WaitForSeconds>(ZelvoEngine::Random::Range(MinInterval, MaxInterval));
        if (!Sound || !Player)
            continue;
        if (AtPosition)
        {
            // The position is read after the wait, so a moving object sounds from where it is now.
            const ZelvoEngine::Vector3 at = get_transform()->get_position();
            Player->PlayAtPosition(Sound, at.x, at.y, at.z);
        }
        else
            Player->PlayOneShot(Sound);
    }
}
}  // namespace Game
