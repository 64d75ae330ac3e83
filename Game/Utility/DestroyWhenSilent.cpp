/*
 * Polls the audio source every frame and destroys the whole object on the first frame it is not
 * playing; an object with no source stays.
 */
#include "Game/Utility/DestroyWhenSilent.h"

#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Core/AudioSource.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::DestroyWhenSilent, Game::kGameImage, "", "DestroyWhenSilent")
{
    MANAGED_METHOD(Update);
}

namespace Game
{
void DestroyWhenSilent::Update()
{
    managed::Ref<ZelvoEngine::AudioSource> source = GetComponent<ZelvoEngine::AudioSource>();
    if (source && !source->get_isPlaying())
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
