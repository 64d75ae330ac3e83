/*
 * Waits for a touch release and then loads the level scene. Update counts the time and calls
 * Continue; Tapped stops Update from asking again, and Continued lets Continue act only once,
 * whoever calls it.
 */
#include "Game/MenusTwo/TapToContinue.h"

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Framework/LevelContext.h"
#include "Game/Utility/InputRouter.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"
#include "ScriptApi/Core/Time.h"

MANAGED_REGISTER(Game::TapToContinue, Game::kGameImage, "", "TapToContinue")
{
    MANAGED_FIELD(Tapped);
    MANAGED_FIELD(Continued);
    MANAGED_FIELD(Elapsed);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(Update);
    MANAGED_METHOD(Continue);
}

namespace Game
{
using managed::Ref;

void TapToContinue::Start()
{
    // Each link in this chain may be absent; the screen then starts in silence.
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<ZelvoEngine::GameObject> sound = sounds ? sounds->GetSceneSound3() : nullptr;
    Ref<ZelvoEngine::AudioSource> source = sound ? sound->GetComponent<ZelvoEngine::AudioSource>() : nullptr;
    if (source)
        if (Ref<SoundPlayer> player = SoundPlayer::get_Instance())
            player->PlayOneShot(source);
}

void TapToContinue::Update()
{
    Elapsed += ZelvoEngine::Time::get_deltaTime();
    Ref<InputState> input = InputRouter::GetActiveInput();
    // A release within the first second is dropped, not remembered: one at 0.8 s does nothing, and
    // the player has to tap again.
    if (input && input->up && !Tapped && Elapsed > kWaitSeconds)
    {
        Tapped = true;
        Continue();
    }
}

void TapToContinue::Continue()
{
    if (Continued)
        return;
    Continued = true;
    if (LevelContext::get_Instance())
        LevelContext::LoadLevelScene();
}
}  // namespace Game
