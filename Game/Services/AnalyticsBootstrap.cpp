/*
 * Sets up analytics at launch: the object is kept across scenes first, whatever the configuration
 * says, and gets its reporter only when analytics is on.
 */
#include "Game/Services/AnalyticsBootstrap.h"

#include "Game/Framework/GameConfig.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/AnalyticsReporter.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::AnalyticsBootstrap, Game::kGameImage, "", "AnalyticsBootstrap")
{
    MANAGED_METHOD(Awake);
}

namespace Game
{
void AnalyticsBootstrap::Awake()
{
    ZelvoEngine::Object::DontDestroyOnLoad(get_gameObject().Get());
    if (!GameConfig::get_AnalyticsEnabled())
        return;
    get_gameObject()->AddComponent<AnalyticsReporter>();
    // The reporter is taken from the shared instance, so nothing is started while none is set.
    if (managed::Ref<AnalyticsReporter> reporter = AnalyticsReporter::instance)
    {
        reporter->StartSession();
        AnalyticsReporter::LogSimpleEvent(managed::String::FromUtf8(AnalyticsReporter::kStartEvent));
    }
}
}  // namespace Game
