/*
 * A collision with an object that carries a FacePart reports the achievement at full progress, and
 * a static flag shared by all triggers keeps it from being reported again.
 */
#include "Game/Contraption/CollisionAchievementTrigger.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Contraption/FacePart.h"
#include "Game/Framework/GameScripts.h"
#include "ScriptApi/Physics/Collision.h"

MANAGED_REGISTER(Game::CollisionAchievementTrigger, Game::kGameImage, "", "CollisionAchievementTrigger")
{
    MANAGED_STATIC_FIELD(reported);
    MANAGED_METHOD(Start);
    MANAGED_METHOD(OnCollisionEnter);
}

namespace Game
{
bool CollisionAchievementTrigger::reported = false;

void CollisionAchievementTrigger::OnCollisionEnter(managed::Ref<ZelvoEngine::Collision> collision)
{
    // Leaving before the flag is set means that a collision without a reporter uses nothing up; a
    // later one can still report.
    if (reported || !AchievementReporter::get_IsInstantiated() || !collision || !collision->get_collider())
        return;
    if (!collision->get_collider()->get_gameObject()->GetComponent<FacePart>())
        return;
    reported = true;
    AchievementReporter::get_Instance()->ReportProgress(managed::String::FromUtf8(kAchievement), 100.0);
}
}  // namespace Game
