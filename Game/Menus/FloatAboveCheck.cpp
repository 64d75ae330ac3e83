/*
 * Registers the check with the managed runtime and passes its own IsAbove to the achievement
 * reporter as the threshold test, so the fractional part of the measured value still counts.
 */
#include "Game/Menus/FloatAboveCheck.h"

#include "Game/Contraption/AchievementReporter.h"
#include "Game/Framework/GameScripts.h"

MANAGED_REGISTER(Game::FloatAboveCheck, Game::kGameImage, "", "FloatAboveCheck")
{
    builder.Sealed();
    MANAGED_FIELD(value);
    MANAGED_METHOD(IsAbove);
}

namespace Game
{
bool FloatAboveCheck::Report(std::initializer_list<const char*> identifiers)
{
    managed::Ref<AchievementReporter> reporter = AchievementReporter::get_Instance();
    // Without a reporter the result is the same false as when no identifier was reported.
    if (!reporter)
        return false;
    managed::Ref<AchievementReporter::ThresholdCheck> check =
        AchievementReporter::ThresholdCheck::FromMethod(managed::Ref<FloatAboveCheck>(this), &FloatAboveCheck::IsAbove);
    for (const char* identifier : identifiers)
        if (reporter->ReportProgressChecked(managed::String::FromUtf8(identifier), check, 100))
            return true;
    return false;
}
}  // namespace Game
