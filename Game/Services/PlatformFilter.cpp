/*
 * Removes its object at the wake unless the current platform value is found in AllowedPlatforms.
 */
#include "Game/Services/PlatformFilter.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Framework/Util.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::PlatformFilter, Game::kGameImage, "", "PlatformFilter")
{
    MANAGED_FIELD(AllowedPlatforms);
    MANAGED_METHOD(Awake);
}

namespace Game
{
void PlatformFilter::Awake()
{
    const int32_t platform = static_cast<int32_t>(Util::ReturnNull());
    if (AllowedPlatforms)
        for (int32_t i = 0; i < AllowedPlatforms->GetLength(); ++i)
            if (AllowedPlatforms->Data()[i] == platform)
                return;
    // Reached also with a null or empty list, which allows no platform. The object is switched off
    // before its destruction is requested.
    get_gameObject()->SetActive(false);
    ZelvoEngine::Object::Destroy(get_gameObject().Get());
}
}  // namespace Game
