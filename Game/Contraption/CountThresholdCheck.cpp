/*
 * Offers one count to the achievement reporter under several identifiers, using a callback that
 * compares the count with a threshold.
 */
#include "Game/Contraption/CountThresholdCheck.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::CountThresholdCheck, Game::kGameImage, "", "CountThresholdCheck")
{
    builder.Sealed();
    MANAGED_FIELD(count);
    MANAGED_METHOD(IsReached);
}

namespace Game
{
bool CountThresholdCheck::Report(std::initializer_list<const char*> identifiers)
{
    managed::Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    if (!reporter)
        return false;
    // The callback is bound to this object, so one check serves all identifiers. Order them by
    // preference, since the first success ends the loop.
    managed::Ref<AchievementReporter::ThresholdCheck> check =
        AchievementReporter::ThresholdCheck::FromMethod(managed::Ref<CountThresholdCheck>(this), &CountThresholdCheck::IsReached);
    for (const char* identifier : identifiers)
        if (reporter->ReportProgressChecked(managed::String::FromUtf8(identifier), check, 100))
            return true;
    return false;
}
}  // namespace Game
