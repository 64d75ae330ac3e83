/*
 * Both methods key on achievementId: Start drops zones with nothing left to do, and OnTriggerEnter
 * reports from the zones that remain.
 */
#include "Game/Utility/AchievementZone.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/Pilot.h"
#include "Game/Framework/GameScripts.h"
#include "Game/Services/SecondaryXmlStore.h"
#include "ScriptApi/Core/GameObject.h"

MANAGED_REGISTER(Game::AchievementZone, Game::kGameImage, "", "AchievementZone")
{
    MANAGED_FIELD(achievementId);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnTriggerEnter);
}

namespace Game
{
void AchievementZone::Start()
{
    managed::Ref<SecondaryXmlStore> store = SecondaryXmlStore::instance;
    // A missing store also removes the zone, and is tested first because the lookup goes through
    // it. The whole game object goes, not just this component.
    if (!store || store->DictionaryLookupOrDefault(achievementId).Completed)
        ZelvoEngine::Object::Destroy(get_gameObject().Get());
}

void AchievementZone::OnTriggerEnter(managed::Ref<ZelvoEngine::Collider> other)
{
    // Without a reporter there is nowhere to report to.
    if (!other || !other->GetComponent<Pilot>() || !AchievementReporter::get_IsInstantiated())
        return;
    AchievementReporter::get_Instance()->ReportProgress(achievementId, 100.0);
}
}  // namespace Game
