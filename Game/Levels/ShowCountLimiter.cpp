/*
 * Reads the stored count at start, then either destroys its object or stores the count plus one.
 * Limiters with the same counterId share one count.
 */
#include "Game/Levels/ShowCountLimiter.h"

#include "Game/Framework/GameScripts.h"
#include "Game/Levels/ProgressStore.h"
#include "Platform/Managed/Text/StringFunctions.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::ShowCountLimiter, Game::kGameImage, "", "ShowCountLimiter")
{
    MANAGED_FIELD(counterId);
    MANAGED_FIELD(maxShows);
    MANAGED_METHOD(Start);
}

namespace Game
{
void ShowCountLimiter::Construct()
{
    MonoBehaviour::Construct();
    counterId = managed::String::New(u"");
}

void ShowCountLimiter::Start()
{
    const managed::Ref<managed::String> key =
        managed::String::FromUtf8(kShowCountPrefix) + (counterId.IsNull() ? managed::String::New(u"") : counterId);
    const int32_t count = ProgressStore::GetInt(key, 0, ProgressStore::LocalStore, nullptr);
    // With maxShows 1, the first start finds 0, stores 1 and stays; the next finds 1 and removes
    // the object, leaving the count alone.
    if (count >= maxShows)
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
    else
        ProgressStore::SetIntCounter(key, count + 1, ProgressStore::LocalStore);
}
}  // namespace Game
