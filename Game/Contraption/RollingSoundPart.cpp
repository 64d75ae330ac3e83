/*
 * Sets the part's damping and starts a muted, looping scrape when the run starts, then steers its
 * volume every frame. The volume eases toward the target, so landing and lift-off fade instead of
 * clicking.
 */
#include "Game/Contraption/RollingSoundPart.h"

#include <cmath>

#include "Game/Framework/GameDataRegistry.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Utility/SoundPlayer.h"
#include "ScriptApi/Core/Time.h"
#include "ScriptApi/Math/Mathf.h"

MANAGED_REGISTER(Game::RollingSoundPart, Game::kGameImage, "", "RollingSoundPart")
{
    MANAGED_FIELD(scrapeSound).Private().NotSerialized();
    MANAGED_FIELD(targetVolume).Private();
}

namespace Game
{
using managed::Ref;

void RollingSoundPart::OnContraptionStart()
{
    if (body)
    {
        body->set_drag(0.5f);
        body->set_angularDrag(1.0f);
    }
    // A source kept from an earlier start is reused, so a second loop is never stacked on it.
    if (scrapeSound)
        return;
    Ref<SoundLibrary> sounds = GameDataRegistry::GetSounds();
    Ref<SoundPlayer> player = SoundPlayer::get_Instance();
    if (!sounds || !sounds->rollingScrape || !player)
        return;
    // A loop, so that it keeps sounding past the clip's length.
    Ref<ZelvoEngine::GameObject> loop = player->PlayLoop(sounds->rollingScrape, get_transform());
    scrapeSound = loop ? loop->GetComponent<ZelvoEngine::AudioSource>() : nullptr;
    if (!scrapeSound)
        return;
    scrapeSound->set_volume(0);
    scrapeSound->Play();
}

void RollingSoundPart::OnPartUpdate()
{
    if (!scrapeSound)
        return;
    const float speed = body ? body->get_velocity().get_magnitude() : 0;
    // Full volume is reached at a speed of 1; in the air the target is 0. At a 0.02 s frame the
    // volume covers a tenth of the remaining gap.
    targetVolume = onGround ? ZelvoEngine::Mathf::Clamp01(speed) : 0;
    scrapeSound->set_volume(
        ZelvoEngine::Mathf::Lerp(scrapeSound->get_volume(), targetVolume, 5 * ZelvoEngine::Time::get_deltaTime()));
}
}  // namespace Game
